/*
 * Runs one arena through a match: Reset puts it back to its starting state, Ready opens the item
 * timetable, Update drops boxes as their times pass, and Stop closes it. A clock and an index
 * decide when a box falls, while two lists remember which floor parts have had one and which boxes
 * still lie there. Boxes are also reported to the match when there is one, so its list and the
 * stage's have to stay in step. Reset must come before Ready for a new game, because Ready
 * restarts the clock but leaves used parts and old boxes alone.
 */
#include "arena/Stage.h"

#include <algorithm>

#include "arena/MatchFloor.h"
#include "arena/StageManager.h"
#include "core/game_scene.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"

namespace arena {

namespace {

bool StageAnimationsStopped() {
  auto* sm = StageManager::Find();
  return sm && sm->stopStageAni;
}

}  // namespace

void Stage::Serialize(plat::Fields& f) {
  f("stageObject", stageObject)("stagePartList", stagePartList)("itemCreateTime", itemCreateTime)(
      "itemList", itemList)("startPosition", startPosition)("myPlayerstartPosition", myPlayerstartPosition)(
      "waterPlaneMat", waterPlaneMat);
}

plat::Animation* Stage::StageAnimation() const {
  plat::GameObject* o = stageObject.get();
  return o ? o->GetComponent<plat::Animation>() : nullptr;
}

// Falls back to the first clip when the component names no default one; a name without a state
// leaves the animation as it is. Reset passes -1 as the speed and Ready 1.
void Stage::PlayStageAnimation(float speed) {
  plat::Animation* anim = StageAnimation();
  if (!anim || StageAnimationsStopped()) return;
  const std::string name = !anim->clip.empty() ? anim->clip : (anim->clips.empty() ? std::string() : anim->clips.front().name);
  plat::AnimationState* state = anim->State(name);
  if (!state) return;
  state->time = 0;
  state->speed = speed;
  anim->Play(name);
}

void Stage::Reset() {
  PlayStageAnimation(-1);
  ready = false;
  itemTime = 0;
  itemCreateIndex = 0;
  createItemPart.clear();
  createItemPart.reserve(itemCreateTime.size());
  createItemList.reserve(itemCreateTime.size());
  eligible_.reserve(stagePartList.size());
  ClearItemBoxes();

  // Each entry goes in before one already there, so the first entry always ends up last.
  startPositionList.clear();
  for (const auto& p : startPosition) {
    const int n = static_cast<int>(startPositionList.size());
    // With A, B and C, B goes before A, then C lands at index 0 or 1, giving C B A or B C A.
    const int at = n == 0 ? 0 : scene()->random().Range(0, n);
    startPositionList.insert(startPositionList.begin() + at, p);
  }
}

void Stage::Ready() {
  itemTime = 0;
  itemCreateIndex = 0;
  ready = true;
  PlayStageAnimation(1);
}

void Stage::Stop() {
  ready = false;
  if (plat::Animation* anim = StageAnimation()) anim->Stop();
}

void Stage::Update() {
  if (!ready) return;
  itemTime += time().deltaTime;
  // At most one box falls per frame: with times 5 and 5.1, a frame that reaches 5.2 drops the
  // first and the next frame the second.
  if (itemCreateIndex >= 0 && itemCreateIndex < static_cast<int>(itemCreateTime.size()) &&
      itemTime > itemCreateTime[static_cast<size_t>(itemCreateIndex)]) {
    CreateItem();
    // The index moves on even if CreateItem placed nothing, so a missed drop is not tried again.
    ++itemCreateIndex;
  }
}

void Stage::StockItemBoxes() {
  // A box of each kind for every drop of the timetable: the draw of kinds may repeat one.
  for (const std::string& path : itemList) scene()->Prebuild(path, static_cast<int>(itemCreateTime.size()));
}

void Stage::CreateItem() {
  if (stagePartList.empty()) return;
  if (itemList.empty()) {
    plat::Warn("{}: the stage has floor parts for item boxes but no item box templates", gameObject()->name);
    return;
  }
  plat::Scene* s = scene();
  const std::string& path = itemList[static_cast<size_t>(s->random().Range(0, static_cast<int>(itemList.size())))];
  plat::GameObject* box = s->Instantiate(path);
  if (!box) return;  // the resources logged why

  std::vector<plat::GameObject*>& eligible = eligible_;
  eligible.clear();
  for (const auto& ref : stagePartList) {
    plat::GameObject* part = ref.get();
    if (!part || part->position().y < -0.5f) continue;  // gone, or fallen
    // Ids stay listed after a box is picked up, so a part gets at most one box between two Resets.
    if (std::find(createItemPart.begin(), createItemPart.end(), part->InstanceID()) != createItemPart.end()) continue;
    eligible.push_back(part);
  }
  // With no part left to take it, the box just made is thrown away before the match hears of it.
  if (eligible.empty()) {
    box->SetActive(false);
    s->Destroy(box);
    return;
  }
  plat::GameObject* part = eligible[static_cast<size_t>(s->random().Range(0, static_cast<int>(eligible.size())))];
  createItemPart.push_back(part->InstanceID());
  box->SetParent(part);
  box->SetPosition(part->position());
  if (auto* gpm = MatchOnFloor()) gpm->AddItem(box);
  createItemList.emplace_back(box);
}

void Stage::RemoveItemBox(plat::GameObject* itemBox) {
  // References whose box is already gone are dropped too; the box itself and the match's list are
  // left alone.
  std::erase_if(createItemList, [itemBox](const plat::Ref<plat::GameObject>& r) { return !r || r.get() == itemBox; });
}

void Stage::ClearItemBoxes() {
  auto* gpm = MatchOnFloor();
  for (const auto& ref : createItemList) {
    plat::GameObject* box = ref.get();
    if (!box) continue;
    // The match lets go of the box before it is destroyed.
    if (gpm) gpm->RemoveItem(box);
    scene()->Destroy(box);
  }
  createItemList.clear();
}

std::vector<glm::vec3> Stage::GetStartPosition() const {
  std::vector<glm::vec3> out;
  out.reserve(startPositionList.size());
  // Places that are gone are skipped, so the result can be shorter than startPositionList.
  for (const auto& p : startPositionList)
    if (p) out.push_back(p->position());
  return out;
}

glm::vec3 Stage::GetMyPlayerStartPosition() {
  if (myPlayerstartPosition.empty()) {
    plat::Warn("{}: the stage has no start place for the human fighter", gameObject()->name);
    const auto all = GetStartPosition();
    return all.empty() ? glm::vec3(0, 1, 0) : all.front();
  }
  const int i = scene()->random().Range(0, static_cast<int>(myPlayerstartPosition.size()));
  plat::GameObject* o = myPlayerstartPosition[static_cast<size_t>(i)].get();
  return o ? o->position() : glm::vec3(0, 1, 0);
}

void Stage::ReserveForMatch(const core::MatchSize&) {
  for (const auto& part : stagePartList)
    if (part) part->ReserveChildren(1);
}

}  // namespace arena
