#include "arena/StageDataCheck.h"

#include <vector>

#include "arena/StageManager.h"
#include "arena/StageModeStage.h"
#include "arena/StageTowerDefence.h"
#include "core/game_scene.h"
#include "data/TableManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace arena {

namespace {

// The fewest start places a stage of each list needs: a normal game has the human and up to
// nine opponents; a wave takes its enemies from the second place on.
constexpr size_t kNormalStartPlaces = 10;
constexpr size_t kWaveStartPlaces = 2;

size_t Resolved(const std::vector<plat::Ref<plat::GameObject>>& refs) {
  size_t n = 0;
  for (const auto& r : refs)
    if (r) ++n;
  return n;
}

// Builds the template's outline in a scratch scene (nothing of the game sees it: its objects and
// components asleep, only the stage's own fields read) and checks what the mode needs of it.
std::optional<std::string> CheckStage(plat::Resources& res, core::GameMode mode, const std::string& path) {
  const std::string where = "stage data: " + std::string(core::GameModeName(mode)) + " stage " + path;
  if (path.empty()) return where + ": the list has an empty entry";
  const plat::TemplateNode* t = res.Template(path);
  if (!t) return where + ": the template is missing or unsound (" + res.lastError() + ")";
  plat::Scene scratch;
  scratch.SetResources(&res);
  plat::GameObject* root =
      plat::BuildOutline(scratch, *t, [](const plat::Component& c) { return dynamic_cast<const Stage*>(&c) != nullptr; });
  if (!root) return where + ": the template could not be built (" + res.lastError() + ")";
  Stage* stage = root->GetComponent<Stage>();
  if (!stage) return where + ": the template's root carries no Stage";

  if (Resolved(stage->startPosition) != stage->startPosition.size())
    return where + ": a start position names no object of the template";
  if (Resolved(stage->myPlayerstartPosition) != stage->myPlayerstartPosition.size())
    return where + ": a start position of the human fighter names no object of the template";
  if (Resolved(stage->stagePartList) != stage->stagePartList.size())
    return where + ": an item box place names no object of the template";
  const bool normal = mode == core::GameMode::normal || mode == core::GameMode::tournament;
  const size_t needPlaces = normal ? kNormalStartPlaces : kWaveStartPlaces;
  if (stage->startPosition.size() < needPlaces)
    return where + ": " + std::to_string(stage->startPosition.size()) + " start positions, " +
           std::to_string(needPlaces) + " needed";
  if (!normal && stage->myPlayerstartPosition.empty()) return where + ": no start position for the human fighter";
  if (!stage->stagePartList.empty() && stage->itemList.empty())
    return where + ": item box places but no item box templates";
  for (const auto& box : stage->itemList)
    if (!res.Template(box)) return where + ": the item box template " + box + " is missing or unsound";
  for (size_t i = 1; i < stage->itemCreateTime.size(); ++i)
    if (stage->itemCreateTime[i] < stage->itemCreateTime[i - 1])
      return where + ": the item box times are not in ascending order";

  if (mode == core::GameMode::stage) {
    auto* sms = dynamic_cast<StageModeStage*>(stage);
    if (!sms) return where + ": the stage mode needs a StageModeStage";
    if (!sms->stageObject) return where + ": no stageObject to slide in the stage change";
    if (!sms->bridge) return where + ": no bridge";
    if (!sms->bridgeEnterPos) return where + ": no bridgeEnterPos";
  }
  if (mode == core::GameMode::towerDefence) {
    auto* td = dynamic_cast<StageTowerDefence*>(stage);
    if (!td) return where + ": the tower defence needs a StageTowerDefence";
    if (td->tower.empty()) return where + ": no towers";
    for (const auto& t : td->tower)
      if (!t) return where + ": a tower names no StageObjectTower of the template";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckStageData() {
  plat::Scene* scene = core::GameScene();
  plat::Resources* res = scene ? scene->resources() : nullptr;
  if (!res) return "stage data: no resources to check the stage templates against";
  auto* sm = StageManager::instance();
  if (!sm) return "stage data: the game scene has no StageManager";
  for (core::GameMode mode : {core::GameMode::normal, core::GameMode::stage, core::GameMode::towerDefence,
                              core::GameMode::teamSurvival}) {
    const auto& list = sm->StageList(mode);
    if (list.empty()) return "stage data: no stage for mode " + std::string(core::GameModeName(mode));
    for (const auto& path : list)
      if (auto problem = CheckStage(*res, mode, path)) return problem;
  }
  if (auto* tables = data::TableManager::instance()) {
    for (const auto& [stageNo, waves] : tables->stageModeWaveList)
      for (const auto& w : waves)
        if (w.PrefabIndex < 0 || w.PrefabIndex >= static_cast<int>(sm->stageModeStageList.size()))
          return "stage data: stage " + std::to_string(stageNo) + " of the stage table asks for layout " +
                 std::to_string(w.PrefabIndex) + ", but stageModeStageList has " +
                 std::to_string(sm->stageModeStageList.size());
  }
  return std::nullopt;
}

}  // namespace arena
