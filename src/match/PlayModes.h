// The five play modes on the PlayMode base. Each sets its match up; the rules of deaths,
// results and waves come with each mode.
#pragma once
#include "core/GameTypes.h"
#include "match/PlayMode.h"
#include "match/PlayModeDefault.h"

namespace match {

class PlayModeStage : public PlayMode {
  BRAWLER_COMPONENT(PlayModeStage)
 public:
  void InitPlay() override;
};

class PlayModeTowerDefence : public PlayMode {
  BRAWLER_COMPONENT(PlayModeTowerDefence)
 public:
  void InitPlay() override;
};

class PlayModeTeamSurvival : public PlayMode {
  BRAWLER_COMPONENT(PlayModeTeamSurvival)
 public:
  void InitPlay() override;
};

}  // namespace match
