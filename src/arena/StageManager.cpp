#include "arena/StageManager.h"

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/template.h"

namespace arena {

REGISTER_COMPONENT(StageManager)

void StageManager::Serialize(plat::Fields& f) {
  f("normalStageList", normalStageList)("stageModeStageList", stageModeStageList)(
      "towerDefenceStageList", towerDefenceStageList)("teamSurvivalStageList", teamSurvivalStageList);
}

void StageManager::Create(const std::string& path) {
  if (currentStage) scene()->Destroy(currentStage.get());
  currentStage = scene()->Instantiate(path);
  if (!currentStage) plat::Error("stage {} could not be created", path);
}

void StageManager::SelectStage(core::GameMode mode) {
  const std::vector<std::string>* list = &normalStageList;
  if (mode == core::GameMode::towerDefence) list = &towerDefenceStageList;
  else if (mode == core::GameMode::teamSurvival) list = &teamSurvivalStageList;
  else if (mode == core::GameMode::stage) list = &stageModeStageList;
  if (list->empty()) {
    plat::Error("no stage for mode {}", core::GameModeName(mode));
    return;
  }
  Create((*list)[scene()->random().Range(0, static_cast<int>(list->size()))]);
}

void StageManager::SelectStageModeStage(int index) {
  if (index < 0 || index >= static_cast<int>(stageModeStageList.size())) {
    plat::Error("no stage-mode stage {}", index);
    return;
  }
  Create(stageModeStageList[index]);
}

Stage* StageManager::GetCurrentStage() const {
  return currentStage ? currentStage->GetComponent<Stage>() : nullptr;
}

void StageManager::StartGame() {
  if (auto* s = GetCurrentStage()) s->Ready();
}

void StageManager::Stop() {
  if (auto* s = GetCurrentStage()) s->Stop();
}

void StageManager::NextStage(std::function<void()> finish) {
  // The sliding stage change comes with the stage mode; the next stage is in place at once.
  if (finish) finish();
}

}  // namespace arena
