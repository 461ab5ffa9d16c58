#include "core/GameConfig.h"

#include "platform/registry.h"

namespace core {

REGISTER_COMPONENT(GameConfig)

void GameConfig::Serialize(plat::Fields& f) {
  f("tournamentRefreshTime", tournamentRefreshTime)("GameResultReward", GameResultReward)(
      "beginnerGameCount", beginnerGameCount)("beginnerForceReduce", beginnerForceReduce)(
      "beginnerForceAdd", beginnerForceAdd)("aiAttackDistance", aiAttackDistance)(
      "aiAttackDistanceProb", aiAttackDistanceProb)("TeamSurvivalModeRespawnTime", TeamSurvivalModeRespawnTime)(
      "UnlockGradeStageMode", UnlockGradeStageMode)("UnlockGradeTeamSurvival", UnlockGradeTeamSurvival)(
      "UnlockGradeTowerDefence", UnlockGradeTowerDefence);
}

}  // namespace core
