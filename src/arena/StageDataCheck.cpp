/*
 * Checks the stage data against what the modes will ask of it and stops at the first problem,
 * returned as a message. CheckStageData goes through the mode lists first, and CheckStage builds
 * an outline of each template and inspects the Stage on it. Along the way CheckStage fills a map
 * from template path to the number of enemies the stage has start places for. The wave tables have
 * to come second, since their layouts and enemy amounts are compared with that map.
 */
#include "arena/StageDataCheck.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "arena/StageManager.h"
#include "arena/StageModeStage.h"
#include "arena/StageTowerDefence.h"
#include "core/game_scene.h"
#include "data/TableDataCheck.h"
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

// Counts the references that lead to an object. A result below the list's size means that some
// entry points nowhere, for example 9 of 10 start positions.
size_t Resolved(const std::vector<plat::Ref<plat::GameObject>>& refs) {
  size_t n = 0;
  for (const auto& r : refs)
    if (r) ++n;
  return n;
}

// Builds the template's outline in a scratch scene (nothing of the game sees it: its objects and
// components asleep, only the stage's own fields read) and checks what the mode needs of it.
std::optional<std::string> CheckStage(plat::Resources& res, core::GameMode mode, const std::string& path,
                                      std::map<std::string, int>& places) {
  const std::string where = "stage data: " + std::string(core::GameModeName(mode)) + " stage " + path;
  if (path.empty()) return where + ": the list has an empty entry";
  const plat::TemplateNode* t = res.Template(path);
  if (!t) return where + ": the template is missing or unsound (" + res.lastError() + ")";
  plat::Scene scratch;
  scratch.SetResources(&res);
  plat::GameObject* root =
      plat::BuildOutline(scratch, *t, [](const plat::Component& c) { return dynamic_cast<const Stage*>(&c) != nullptr; });
  if (!root) return where + ": the template could not be built (" + res.lastError() + ")";
  // The Stage lives in the scratch scene, which ends with this function, so everything needed from
  // it must be read before returning.
  Stage* stage = root->GetComponent<Stage>();
  if (!stage) return where + ": the template's root carries no Stage";

  // Ten start positions give room for 9 enemies. The count is kept for the wave tables, which
  // CheckStageData reads after all the templates.
  places[path] = static_cast<int>(stage->startPosition.size()) - 1;  // the first is the human's
  if (Resolved(stage->startPosition) != stage->startPosition.size())
    return where + ": a start position names no object of the template";
  if (Resolved(stage->myPlayerstartPosition) != stage->myPlayerstartPosition.size())
    return where + ": a start position of the human fighter names no object of the template";
  if (Resolved(stage->stagePartList) != stage->stagePartList.size())
    return where + ": an item box place names no object of the template";
  // Normal and tournament share one stage list, so they share its demands as well.
  const bool normal = mode == core::GameMode::normal || mode == core::GameMode::tournament;
  const size_t needPlaces = normal ? kNormalStartPlaces : kWaveStartPlaces;
  if (stage->startPosition.size() < needPlaces)
    return where + ": " + std::to_string(stage->startPosition.size()) + " start positions, " +
           std::to_string(needPlaces) + " needed";
  if (!normal && stage->myPlayerstartPosition.empty()) return where + ": no start position for the human fighter";
  // CreateItem would only warn and drop nothing on such a stage. The reverse, templates without
  // floor parts, is accepted.
  if (!stage->stagePartList.empty() && stage->itemList.empty())
    return where + ": item box places but no item box templates";
  for (const auto& box : stage->itemList)
    if (!res.Template(box)) return where + ": the item box template " + box + " is missing or unsound";
  // Stage::Update looks only at the entry whose turn it is, so with times 10 and 5 the second box
  // would wait until after 10. Equal times pass.
  for (size_t i = 1; i < stage->itemCreateTime.size(); ++i)
    if (stage->itemCreateTime[i] < stage->itemCreateTime[i - 1])
      return where + ": the item box times are not in ascending order";

  // Without a StageModeStage or its stageObject, StageManager::StageChange cannot slide the stages
  // and plays the current one again.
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
  std::map<std::string, int> places;  // enemies a stage has start places for
  // Tournament is left out because StageList gives it the normal list, which is checked here
  // already.
  for (core::GameMode mode : {core::GameMode::normal, core::GameMode::stage, core::GameMode::towerDefence,
                              core::GameMode::teamSurvival}) {
    const auto& list = sm->StageList(mode);
    if (list.empty()) return "stage data: no stage for mode " + std::string(core::GameModeName(mode));
    for (const auto& path : list)
      if (auto problem = CheckStage(*res, mode, path, places)) return problem;
  }
  // Without a table manager there are no wave rows to compare, and the templates alone decide the
  // result.
  if (!data::TableManager::instance()) return std::nullopt;
  // Each wave row must name a layout of its mode's list, and every enemy of the wave must have a
  // start place on it (on any of the list's stages where the stage is drawn at random).
  const struct {
    const char* file;
    core::GameMode mode;
  } waveTables[] = {{data::TableManager::kStageModeWaveFile, core::GameMode::stage},
                    {data::TableManager::kTowerDefenceWaveFile, core::GameMode::towerDefence},
                    {data::TableManager::kTeamSurvivalWaveFile, core::GameMode::teamSurvival}};
  for (const auto& [file, mode] : waveTables) {
    const auto& list = sm->StageList(mode);
    int fewest = std::numeric_limits<int>::max();
    // Every path of the list is in the map by now and no list is empty, so fewest ends up as a
    // real count. Stages with room for 9, 5 and 7 enemies give 5.
    for (const auto& path : list) fewest = std::min(fewest, places[path]);
    const char* listName = mode == core::GameMode::stage          ? "stageModeStageList"
                           : mode == core::GameMode::towerDefence ? "towerDefenceStageList"
                                                                  : "teamSurvivalStageList";
    for (const data::CSVRow& row : data::ReadTableRows(file)) {
      // The layout range is checked in all three tables, although only the stage mode uses the
      // index to find the room below.
      const auto index = data::WholeCell(row, "PrefabIndex");
      if (index && (*index < 0 || *index >= static_cast<int>(list.size())))
        return data::CellFault(file, row, "PrefabIndex",
                               "layout " + std::to_string(*index) + " is not in the stage manager's " + listName +
                                   ", which has " + std::to_string(list.size()));
      const auto amount = data::WholeCell(row, "EnemyAmount");
      // A row in which either cell gives no number is passed over here. After this line the index
      // is known to be inside the list.
      if (!index || !amount) continue;
      // The stage mode plays the layout its row names, so that stage's room counts. The other
      // modes draw a stage at random, so the wave must fit the smallest one.
      const int room = mode == core::GameMode::stage ? places[list[static_cast<size_t>(*index)]] : fewest;
      if (*amount > room)
        return data::CellFault(
            file, row, "EnemyAmount",
            std::to_string(*amount) + " enemies, but the stage has start places for " + std::to_string(room));
    }
  }
  return std::nullopt;
}

}  // namespace arena
