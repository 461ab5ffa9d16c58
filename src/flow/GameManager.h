// The game's top-level controller: start-up order, starting and ending games, the interstitial
// rule, newly unlocked modes, the return from the background, reminders and the tournament clock.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameFlowState.h"
#include "core/GameTypes.h"
#include "core/singleton.h"
#include "match/MatchFlow.h"

namespace flow {

class GameManager : public core::SceneSingleton<GameManager>, public core::GameFlowState, public match::MatchFlow {
  BRAWLER_COMPONENT(GameManager)
 public:
  core::GameMode currentGameMode = core::GameMode::normal;
  int adsShowInterval = 30;
  float adsCheckTime = 0;
  bool adsShowFlag = false;
  bool adsRewardShowFlag = false;
  bool gamePause = false;
  // Tournament clock.
  bool openTournament = false;
  float tournamentRemainTime = 0;
  plat::RoutineHandle startTournamentCo;

  // Reminder texts (the game's own; the notifications are scheduled on going to the background).
  std::string notificationTitle = "Brawler";
  std::string notificationMessage = "The arena is waiting. Hop back in and push them off!";

  void Serialize(plat::Fields& f) override;

  void Awake() override;
  void Start() override;  // the start-up sequence
  void Update() override;
  void OnApplicationPause(bool paused) override;

  core::GameMode GetCurrentGameMode() const override { return currentGameMode; }
  void SetGamePause(bool pause) { gamePause = pause; }
  bool IsGamePaused() const override { return gamePause; }

  void StartGame(core::GameMode gameMode);
  void EndGame() override;
  void ShowInterstitialAds(std::function<void()> finish) override;
  void SetShowRewardAds() override { adsRewardShowFlag = true; }
  void FinishInitLoading();
  void CheckNewModeUnlock(int prevGrade) override;
  void ReserveNotificationMessage();

  // Tournament schedule.
  bool IsOpenTournament() const { return openTournament; }
  float GetTournamentRemainTime() const { return tournamentRemainTime; }
  void StartTournament() {}
  void RefreshTournament();
  void FinishTournament() override;
  void CheckTournamentTime();
  // The refresh hours must be ascending whole hours from 0 to 24: the fault, or nullopt.
  static std::optional<std::string> CheckRefreshHours(const std::vector<int>& hours);

  // Start-up state: tables and profile loaded; or the faults that stopped start-up, one a line.
  bool startupFinished() const { return startupFinished_; }
  const std::string& startupError() const { return startupError_; }
  const std::vector<std::string>& startupFaults() const { return startupFaults_; }

 private:
  void OnTablesLoaded();
  void OnTablesFailed(const std::string& message);
  void StopStartup(const std::vector<std::string>& faults);
  void OpenNewTournament();
  void StartTournamentCountdown(float seconds);
  plat::Routine TournamentCountdown(float seconds);
  bool startupFinished_ = false;
  std::string startupError_;
  std::vector<std::string> startupFaults_;
  std::vector<std::string> templateFaults_;  // found before the tables load
};

}  // namespace flow
