// Team survival: the human fighter and two computer team mates hold a team-survival stage against
// waves from the team-survival wave table. A fallen member of the side comes back after the
// respawn time while someone of the side still stands; the game is lost when the whole side is
// down at once and ends early when the last wave is cleared. It pays a fixed small reward.
#pragma once
#include <optional>
#include <vector>

#include "data/table_records.h"
#include "match/TeamTowerPlayMode.h"

namespace match {

class PlayModeTeamSurvival : public TeamTowerPlayMode {
  BRAWLER_COMPONENT(PlayModeTeamSurvival)
 public:
  static constexpr int kTeamMateCount = 2;
  static constexpr float kRespawnStep = 0.016666f;
  static constexpr float kRespawnDistance = 2;  // from the member the fallen one comes back next to

  std::optional<data::TableTeamSurvivalWaveInfo> currentWaveInfo;
  std::vector<plat::RoutineHandle> playerRespawnCo;
  // Team mates drawn from the fighter pool because the scene data places none (broken data;
  // returned on leaving).
  std::vector<fighters::Player*> poolTeamList;

  void InitPlay() override;
  void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void Clear() override;
  int FightersBesidePlaces() const override { return kTeamMateCount; }
  // The members of the human's side (the human and the team mates) of this game.
  const std::vector<fighters::Player*>& TeamMembers() const { return teamMembers_; }

 private:
  std::vector<fighters::Player*> teamMembers_;
  void SetUpTeamMates();
  void StopRespawns();
  plat::Routine RespawnCountdown(fighters::Player* member);
  void LoadWave() override;
  void GameEnd() override;
  bool HasWave(int wave) const override;
  int WaveEnemyAmount(int wave) const override;
  bool Standing(const fighters::Player* p) const;
};

}  // namespace match
