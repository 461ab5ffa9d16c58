// What the match and its play modes tell the in-match display: the pause button, the push
// distance, the banners of knock-outs and wins, the wave and stage countdowns and progress, the
// team survival's respawn countdown, and the result records it turns into the result screens;
// and the room its labels and icons need for a match. The in-match display answers it
// (core::Answerer<MatchDisplay>); with no display in the scene nothing is shown.
#pragma once
#include <string>

#include "core/Answerer.h"

namespace fighters {
struct PlayerInfo;
}

namespace match {

struct GameResultInfoSurvival;
struct GameResultInfoStage;
struct GameResultInfoTeamTower;

class MatchDisplay {
 public:
  virtual void InitPlay() = 0;
  virtual void SetHideGamePauseButton(bool show) = 0;
  virtual void ShowDistanceInfo(int distance, const fighters::PlayerInfo& info) = 0;
  virtual void SetDistanceInfo(int distance) = 0;
  virtual void HideDistanceInfo() = 0;
  virtual void PauseBecause(const std::string& reason) = 0;
  virtual bool GoToBack() = 0;

  virtual void SetKillCount(int count) = 0;
  virtual void SetKillMessage(int count, const fighters::PlayerInfo& info) = 0;
  virtual void SetKilled(const fighters::PlayerInfo& info) = 0;
  virtual void SetWin() = 0;
  virtual void SetSurvivalModeRank(int rank, const fighters::PlayerInfo& info) = 0;
  virtual void SetGameResultSurvival(const GameResultInfoSurvival& result) = 0;

  virtual void ShowWaveInfo() = 0;
  virtual void SetWaveTimeCount(const std::string& text) = 0;
  virtual void SetWaveNo(int waveNo) = 0;
  virtual void ShowWaveProgress(bool show) = 0;
  virtual void SetWavePartition(int no) = 0;
  virtual void SetStageNo(int stageNo) = 0;
  virtual void SetStageProgress(float progress) = 0;
  virtual void SetRespawnInfo(bool show) = 0;
  virtual void SetRespawnTime(const std::string& text) = 0;
  virtual void SetGameResultModeStage(const GameResultInfoStage& result) = 0;
  virtual void SetGameResultModeTeamTower(const GameResultInfoTeamTower& result) = 0;
  // Play resumes after a continue: the stage result is no longer up.
  virtual void CloseStageResult() = 0;

  virtual void StockNameLabels(int fighters, int grade) = 0;
  virtual void StockGradeIcons() = 0;

 protected:
  ~MatchDisplay() = default;
};

// The in-match display when the scene has one.
inline MatchDisplay* Hud() { return core::Answerer<MatchDisplay>::Get(); }

// The screens around a match: a notice, the loading veil while an advert comes, and the global
// bar's match look. The screen manager answers it (core::Answerer<MatchScreens>).
class MatchScreens {
 public:
  virtual void ShowNotice(const std::string& notice) = 0;
  virtual void ShowLoadingUI(bool enable) = 0;
  virtual void StartPlayBar() = 0;

 protected:
  ~MatchScreens() = default;
};

inline MatchScreens* Screens() { return core::Answerer<MatchScreens>::Get(); }

}  // namespace match
