/*
 * Registers three wave modes as components and has each InitPlay select its arena.
 */
#include "match/PlayModes.h"

#include "arena/StageManager.h"
#include "data/UserDataManager.h"
#include "platform/registry.h"

namespace match {

REGISTER_COMPONENT(PlayModeStage)
REGISTER_COMPONENT(PlayModeTowerDefence)
REGISTER_COMPONENT(PlayModeTeamSurvival)

void PlayModeStage::InitPlay() {
  // Stage numbers start at 1; the layouts repeat when the numbers run past them.
  auto* sm = arena::StageManager::instance();
  const int count = static_cast<int>(sm->stageModeStageList.size());
  const int no = data::UserDataManager::instance()->GetStageNo();
  // With 5 layouts, stage 7 gives (7 - 1) % 5 = 1, the second layout. A stored number below 1
  // counts as 1, and an empty list asks for 0 instead of dividing by zero.
  sm->SelectStageModeStage(count > 0 ? (std::max(no, 1) - 1) % count : 0);
}

void PlayModeTowerDefence::InitPlay() { arena::StageManager::instance()->SelectStage(core::GameMode::towerDefence); }

void PlayModeTeamSurvival::InitPlay() { arena::StageManager::instance()->SelectStage(core::GameMode::teamSurvival); }

}  // namespace match
