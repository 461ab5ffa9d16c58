/*
 * Deals computer fighters their looks and recycles the models that show them. DrawLook picks a
 * place in the roster; TakeModel hands out a waiting model of that place or builds one;
 * ReturnModel puts a worn one back in its first pose and adds it to the waiting ones. TakeModel,
 * ReturnModel and StockModels share one LookModels record per roster place, reached through Look.
 * StockModels fills those records ahead of a match, so that later takes seldom have to build.
 */
#include "fighters/CharacterList.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace fighters {

namespace {
template <class F>
void ForEachPart(plat::GameObject* o, F&& f) {
  f(o);
  for (plat::GameObject* child : o->children()) ForEachPart(child, f);
}
}  // namespace

int CharacterList::DrawLook(const std::string& besides) {
  if (characterList.empty()) return -1;
  const int n = static_cast<int>(characterList.size());
  const auto it = std::find(characterList.begin(), characterList.end(), besides);
  if (besides.empty() || it == characterList.end() || n == 1) return scene()->random().Range(0, n);
  // One draw among the others: the looks after the left-out one move up by one.
  const int skipped = static_cast<int>(it - characterList.begin());
  // With five looks and place 2 left out, the draw gives 0 to 3, and 2 and 3 become 3 and 4.
  const int look = scene()->random().Range(0, n - 1);
  return look >= skipped ? look + 1 : look;
}

CharacterList::LookModels* CharacterList::Look(int look) {
  if (look < 0 || look >= static_cast<int>(characterList.size())) return nullptr;
  // The records grow here on first use, which may move them: a pointer from an earlier call holds
  // only while the roster does not grow.
  if (looks_.size() < characterList.size()) looks_.resize(characterList.size());
  return &looks_[static_cast<size_t>(look)];
}

plat::GameObject* CharacterList::Build(int look, LookModels& models) {
  plat::GameObject* model = scene()->Instantiate(characterList[static_cast<size_t>(look)]);
  if (!model) return nullptr;
  ++models.made;
  if (models.pose.empty())
    ForEachPart(model, [&](plat::GameObject* part) {
      models.pose.push_back({part->localPosition(), part->localRotation(), part->localScale(), part->activeSelf()});
    });
  return model;
}

plat::GameObject* CharacterList::TakeModel(int look) {
  LookModels* models = Look(look);
  if (!models) return nullptr;
  while (!models->kept.empty()) {
    plat::GameObject* model = models->kept.back().get();
    models->kept.pop_back();
    if (!model) continue;  // destroyed while it waited
    scene()->Reissue(model);
    return model;
  }
  plat::GameObject* model = Build(look, *models);
  if (model) model->SetActive(false);
  return model;
}

void CharacterList::ReturnModel(int look, plat::GameObject* model) {
  LookModels* models = Look(look);
  if (!model) return;
  if (!models) {
    scene()->Destroy(model);
    return;
  }
  model->SetActive(false);
  model->SetParent(nullptr, false);
  // The clips rewound and every part where a fresh copy has it: the clips pose the model's
  // limbs, the fighter shows and hides the weapon, its glow and the hit zone.
  if (auto* anim = model->GetComponent<plat::Animation>()) anim->Stop();
  size_t i = 0;
  // Parts are matched to poses by their order in the walk alone, so anything hung on the model
  // must be off again before it comes back, or later parts get the wrong pose.
  ForEachPart(model, [&](plat::GameObject* part) {
    if (i >= models->pose.size()) return;
    const PartPose& p = models->pose[i++];
    part->SetLocalPosition(p.position);
    part->SetLocalRotation(p.rotation);
    part->SetLocalScale(p.scale);
    part->MarkTransformChanged();
    if (part != model) part->SetActive(p.active);
  });
  models->kept.emplace_back(model);
}

// Treats the draws as a binomial count. For 20 wearers and 5 looks the mean is 4 and the deviation
// about 1.79, so 4 + 5.37 rounds up to 10 copies; there are never more copies than wearers.
int CharacterList::CopiesPerLook(int wearers, int looks) {
  if (wearers <= 0 || looks <= 0) return 0;
  const double share = 1.0 / looks;
  const double mean = wearers * share;
  const double spread = std::sqrt(wearers * share * (1 - share));
  return std::min(wearers, static_cast<int>(std::ceil(mean + 3 * spread)));
}

void CharacterList::StockModels(int wearers) {
  const int copies = CopiesPerLook(wearers, static_cast<int>(characterList.size()));
  for (int look = 0; look < static_cast<int>(characterList.size()); ++look) {
    LookModels* models = Look(look);
    while (models->made < copies) {
      plat::GameObject* model = Build(look, *models);
      // A failed build leaves `made` unchanged, so going on would loop for as long as builds fail.
      if (!model) break;  // logged by the build
      model->SetActive(false);
      if (plat::PhysicsWorld* world = plat::PhysicsWorld::Of(*scene())) world->PrepareShapes(*model);
      models->kept.emplace_back(model);
    }
    // Room for every copy to come back.
    models->kept.reserve(static_cast<size_t>(models->made));
  }
}

}  // namespace fighters
