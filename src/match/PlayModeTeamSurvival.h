// Team survival: the human fighter and two computer team mates hold a team-survival stage against
// waves from the team-survival wave table. A fallen member of the side comes back after the
// respawn time while someone of the side still stands; the game is lost when the whole side is
// down at once and ends early when the last wave is cleared. It pays a fixed small reward.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "data/table_records.h"
#include "match/GameResultInfoTeamTower.h"
#include "match/WavePlayMode.h"
#include "platform/scene/routine.h"

namespace match {

class PlayModeTeamSurvival : public WavePlayMode {
  BRAWLER_COMPONENT(PlayModeTeamSurvival)
 public:
  static constexpr float kWaveTime = 17;  // seconds before the next wave comes anyway
  static constexpr int kRewardGold = 5;
  static constexpr int kRewardExp = 5;
  static constexpr float kResultDelay = 3;
  static constexpr int kTeamMateCount = 2;
  static constexpr float kRespawnStep = 0.016666f;
  static constexpr float kRespawnDistance = 2;  // from the member the fallen one comes back next to
  static constexpr const char* kTeamMateName = "Team";

  std::optional<data::TableTeamSurvivalWaveInfo> currentWaveInfo;
  bool gameEnd = false;
  int createPlayerIndex = 1;  // the next player index for an enemy
  std::vector<fighters::Player*> myPlayerTeamList;  // members of the human's side standing
  GameResultInfoTeamTower gameResult;
  std::vector<plat::RoutineHandle> playerRespawnCo;
  // Team mates drawn from the fighter pool because the scene places none (returned on leaving).
  std::vector<fighters::Player*> poolTeamList;

  void Update() override;
  void InitPlay() override;
  void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void Clear() override;
  void ShowResult();
  // The members of the human's side (the human and the team mates) of this game.
  const std::vector<fighters::Player*>& TeamMembers() const { return teamMembers_; }

 private:
  plat::RoutineHandle resultCo_;
  std::vector<fighters::Player*> teamMembers_;
  void SetUpTeamMates();
  void StopRespawns();
  plat::Routine RespawnCountdown(fighters::Player* member);
  void LoadWave() override;
  void GameEnd();
  bool HasWave(int wave) const override;
  bool Standing(const fighters::Player* p) const;
};

}  // namespace match
