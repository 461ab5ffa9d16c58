// Designer tuning with defaults; the scene's values (assets) replace them.
#pragma once
#include <vector>

#include "core/singleton.h"
#include "platform/scene/template.h"

namespace core {

// Both amounts start at 0, so an entry with nothing filled in grants nothing.
struct GameResultRewardInfo {
  int exp = 0;
  int gold = 0;
  // The entries are plain structs and not components, so they carry their own field list.
  void Serialize(plat::Fields& f) { f("exp", exp)("gold", gold); }
};

class GameConfig : public SceneSingleton<GameConfig> {
  BRAWLER_COMPONENT(GameConfig)
 public:
  std::vector<int> tournamentRefreshTime;
  std::vector<GameResultRewardInfo> GameResultReward;
  int beginnerGameCount = 3;
  float beginnerForceReduce = 0.3f;
  float beginnerForceAdd = 2;
  float aiAttackDistance = 2;
  float aiAttackDistanceProb = 60;
  float TeamSurvivalModeRespawnTime = 30;
  // Stage mode's beginner help: entry k - 1 is how many times in a game of stage k the human who
  // goes off the edge by itself is hopped back onto the floor; stages past the list get none.
  std::vector<int> stageRescueHops;
  // A sideways push at least this strong since the human last touched the floor: no rescue hop.
  float stageRescuePushForce = 400;
  int UnlockGradeStageMode = 2;
  int UnlockGradeTeamSurvival = 5;
  int UnlockGradeTowerDefence = 10;

  void Serialize(plat::Fields& f) override;
};

}  // namespace core
