/*
 * Registers the match controller and its four play modes. A template may carry a mode itself;
 * GamePlayManager::RegisterPlayModes then uses that component instead of adding one.
 */
#include "match/Components.h"

#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "match/PlayModeStage.h"
#include "match/PlayModeTeamSurvival.h"
#include "match/PlayModeTowerDefence.h"
#include "platform/scene/registry.h"

namespace match {

void RegisterComponents() {
  plat::RegisterComponent<GamePlayManager>();
  plat::RegisterComponent<PlayModeDefault>();
  plat::RegisterComponent<PlayModeStage>();
  plat::RegisterComponent<PlayModeTeamSurvival>();
  plat::RegisterComponent<PlayModeTowerDefence>();
}

}  // namespace match
