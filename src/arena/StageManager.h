// Chooses the stage for a game mode, creates it under itself and owns it until the next choice
// replaces it; starts and stops it with the match; tints the sea plane for it; and in the stage
// mode slides the next stage in over the bridge.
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
  // Stage templates by resource path ("Prefabs/Stage/Stage_Normal_01").
  std::vector<std::string> normalStageList;       // normal and tournament
  std::vector<std::string> stageModeStageList;    // by the stage table's PrefabIndex
  std::vector<std::string> towerDefenceStageList;
  std::vector<std::string> teamSurvivalStageList;
  float stageModeStageDistance = 25;  // between the current and the next stage in a change
  bool stopStageAni = false;          // stages never animate
  plat::Ref<plat::GameObject> waterPlane;
  float showBridgeTime = 1;  // seconds between the bridge appearing and the stages moving
  float stageMoveTime = 3;   // seconds the slide takes
  plat::Ref<plat::GameObject> currentStage;

  void Serialize(plat::Fields& f) override;

  // Replaces the current stage by a random one of the mode's list (none when the list is empty).
  void SelectStage(core::GameMode mode);
  // Replaces the current stage by stageModeStageList[index].
  void SelectStageModeStage(int index);
  Stage* GetCurrentStage() const;
  void StartGame();
  void Stop();
  void Ready() {}
  // The stage change of the stage mode; `finish` is called once the next stage is in place (or,
  // when no next stage can be made, once the current one has been reset in place).
  void NextStage(std::function<void()> finish);

  // The list a mode picks its stage from.
  const std::vector<std::string>& StageList(core::GameMode mode) const;
  // Gives the sea plane the stage's colours.
  void ApplyWater(const Stage& stage);

 private:
  plat::RoutineHandle stageChangeCo_;
  void Select(const std::string& path);
  // Builds a stage from its template under this manager at the origin and resets it; nullptr
  // (logged) when the template is missing or carries no Stage.
  Stage* Build(const std::string& path);
  void DestroyStage(plat::GameObject* stage);
  // The template of the stage-mode stage the profile is on, or "" (logged) when there is none.
  std::string NextStageModeTemplate() const;
  plat::Routine StageChange(std::function<void()> finish);
};

}  // namespace arena
