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
  // This list and the next start empty and have no built-in entries, so an index into them must be
  // checked against the size.
  std::vector<int> tournamentRefreshTime;
  std::vector<GameResultRewardInfo> GameResultReward;
  int beginnerGameCount = 3;
  float beginnerForceReduce = 0.3f;
  float beginnerForceAdd = 2;
  float aiAttackDistance = 2;
  float aiAttackDistanceProb = 60;
  float TeamSurvivalModeRespawnTime = 30;
  int UnlockGradeStageMode = 2;
  int UnlockGradeTeamSurvival = 5;
  int UnlockGradeTowerDefence = 10;

  void Serialize(plat::Fields& f) override;
};

}  // namespace core
