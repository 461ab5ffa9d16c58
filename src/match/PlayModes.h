// The play modes on the PlayMode base, one header each; included together by the match
// controller.
#pragma once
#include "match/PlayMode.h"
#include "match/PlayModeDefault.h"
#include "match/PlayModeStage.h"
#include "match/PlayModeTeamSurvival.h"
#include "match/PlayModeTowerDefence.h"
