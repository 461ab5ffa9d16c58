// Chooses and owns the one current stage.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "arena/Stage.h"
#include "core/GameTypes.h"
#include "core/singleton.h"

namespace arena {

class StageManager : public core::SceneSingleton<StageManager> {
  BRAWLER_COMPONENT(StageManager)
 public:
  std::vector<std::string> normalStageList;  // stage templates by resource path
  std::vector<std::string> stageModeStageList;
  std::vector<std::string> towerDefenceStageList;
  std::vector<std::string> teamSurvivalStageList;
  plat::Ref<plat::GameObject> currentStage;

  void Serialize(plat::Fields& f) override;

  void SelectStage(core::GameMode mode);
  void SelectStageModeStage(int index);
  Stage* GetCurrentStage() const;
  void StartGame();
  void Stop();
  void Ready() {}
  void NextStage(std::function<void()> finish);

 private:
  void Create(const std::string& path);
};

}  // namespace arena
