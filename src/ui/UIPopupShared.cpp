/*
 * Helpers that let screens work with nodes, texts and models that may be absent, plus the rewarded
 * advert flow. MakeUIModel builds a model and hands it to PlaceUIModel, which resets its pose and
 * has PlayUIStand start the clip, so a new model and a moved one end up alike. The advert helper
 * returns at once and reports the outcome later through its callbacks.
 */
#include "ui/UIPopupShared.h"

#include <glm/gtc/quaternion.hpp>

#include "core/GameTypes.h"
#include "fighters/Character.h"
#include "flow/GameManager.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_widgets.h"
#include "platform/services/services.h"
#include "presentation/SoundManager.h"
#include "services/AdManager.h"
#include "services/SocialSdkInit.h"
#include "ui/UIManager.h"

namespace ui {

namespace {
// Recurses through the children, so the model's whole hierarchy changes layer and not just its
// root.
void SetLayer(plat::GameObject* o, int layer) {
  o->layer = layer;
  for (plat::GameObject* c : o->children()) SetLayer(c, layer);
}
}  // namespace

void ShowNode(plat::GameObject* o, bool on) {
  // Compares the node's own flag, so a node under a hidden parent still counts as on, and
  // SetActive is called only on a change.
  if (o && o->activeSelf() != on) o->SetActive(on);
}
bool NodeShown(const plat::GameObject* o) { return o && o->activeSelf(); }
void SetText(plat::Text* t, const std::string& s) {
  if (t) t->text = s;
}

void OnTap(plat::GameObject* node, std::function<void()> action) {
  // A node without a Button is passed over silently. The action is called unchecked, so it must
  // not be empty.
  if (auto* b = node ? node->GetComponent<plat::Button>() : nullptr)
    b->onClick.AddListener([action = std::move(action)] {
      presentation::SoundManager::PlayTap();
      action();
    });
}

// Not Character::Play: its random pick would draw from the match's seeded generator.
void PlayUIStand(plat::GameObject* model) {
  auto* c = model ? model->GetComponent<fighters::Character>() : nullptr;
  const auto index = static_cast<size_t>(core::AnimIndex::ui_stand);
  // The index is checked against the table before it is used, since a character may have fewer
  // entries or an empty clip list.
  if (!c || index >= c->animation.size() || c->animation[index].animation.empty()) return;
  plat::Animation* anim = c->player();
  if (!anim || !anim->GetClip(c->animation[index].animation.front().name)) return;
  anim->Stop();
  anim->Play(c->animation[index].animation.front().name);
}

plat::GameObject* MakeUIModel(plat::Scene& scene, const std::string& prefab, plat::GameObject* anchor) {
  if (!anchor || prefab.empty()) return nullptr;
  plat::GameObject* model = scene.Instantiate(prefab, anchor);
  if (!model) return nullptr;
  // The stand clip needs an awake model, so activation comes before PlaceUIModel.
  model->SetActive(true);
  SetLayer(model, scene.LayerIndex("UI"));
  PlaceUIModel(model, anchor);
  return model;
}

void PlaceUIModel(plat::GameObject* model, plat::GameObject* anchor) {
  if (!model || !anchor) return;
  // The local pose is reset even when the parent stays the same, so a repeated call also restores
  // the pose and restarts the clip.
  if (model->parent() != anchor) model->SetParent(anchor, false);
  model->SetLocalPosition(glm::vec3(0));
  model->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  model->SetLocalScale(glm::vec3(1));
  model->MarkTransformChanged();
  PlayUIStand(model);
  if (auto* c = model->GetComponent<fighters::Character>())
    if (plat::GameObject* w = c->defaultWeapon.get()) w->SetActive(false);
}

bool ShowRewardedAdvert(const plat::Component& from, const std::string& adsType, std::function<void()> rewarded,
                        std::function<void()> notWatched) {
  auto* uim = UIManager::instance();
  auto* reach = from.services().reachability;
  if (!reach || !reach->IsReachable()) {
    // On this path neither callback runs; the caller has only the false result to go by.
    uim->ShowNotice(UIManager::kNoNetwork);
    return false;
  }
  services::SocialSdkInit::instance()->LogEvent("ShowAds", {{"AdsType", adsType}});
  uim->ShowLoadingUI(true);
  // The callbacks and adsType are moved or copied into the closure and `from` is not captured, so
  // the answer may arrive after the asking popup is gone.
  services::AdManager::instance()->ShowRewardVideo(
      [adsType, rewarded = std::move(rewarded), notWatched = std::move(notWatched)](int result) {
        // The overlay comes off for every result, ahead of the callbacks.
        UIManager::instance()->ShowLoadingUI(false);
        if (result != 1) {
          if (notWatched) notWatched();
          return;
        }
        // An empty `rewarded` skips only the callback; the flow is still told and the finish event
        // logged.
        if (rewarded) rewarded();
        flow::GameManager::instance()->SetShowRewardAds();
        services::SocialSdkInit::instance()->LogEvent("ShowAdsFinish", {{"AdsType", adsType}});
      });
  // True means the advert was asked for, not that it was watched.
  return true;
}

}  // namespace ui
