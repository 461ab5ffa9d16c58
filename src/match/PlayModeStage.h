// Stage mode: numbered stages of waves from the stage-mode wave table. The human fighter fights
// every wave alone; a wave cleared within its time pays its gold and experience, clearing the
// last wave clears the stage and moves the profile on to the next one, and falling off fails
// the stage with one paid continue per stage.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "data/table_records.h"
#include "match/GameResultInfoStage.h"
#include "match/WavePlayMode.h"
#include "platform/scene/routine.h"

namespace match {

class PlayModeStage : public WavePlayMode {
  BRAWLER_COMPONENT(PlayModeStage)
 public:
  static constexpr float kWaveTime = 17;           // seconds a wave has before the next one comes
  static constexpr float kResultDelay = 1;         // seconds from the decision to the result
  static constexpr float kRescueBelow = -0.5f;     // feet this far below the floor top: over the edge
  static constexpr float kRescueFlight = 1;        // seconds a rescue hop takes to carry the human back

  int stageNo = 0;
  int continueWaveNo = 0;  // the wave a continue checks for
  std::optional<data::TableStageModeWaveInfo> currentWaveInfo;
  std::vector<fighters::Player*> aliveEnemy;  // frozen when the human fell, resumed by a continue
  GameResultInfoStage gameResult;
  bool canContinue = false;
  int getGold = 0;
  int getExp = 0;
  // Beginner help left in this stage game: rescue hops for a human who goes off by itself.
  int rescueHopsLeft = 0;

  void Update() override;
  void InitPlay() override;
  void ContinueGame() override;
  void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void Clear() override;
  void ShowResult() override;

 private:
  void LoadWave() override;
  // Here the counter holds the last index given, so the next enemy gets one more.
  int NextEnemyIndex() const override { return createPlayerIndex + 1; }
  void GameEnd(bool clear);
  // The first stages' beginner help: a human falling off the floor that nobody pushed since it
  // last touched it is hopped back to the middle of the floor while rescue hops are left.
  void RescueHuman();
  void CarryBack(fighters::Player& me);
  // One rescue under way: the human is carried from `from` to `to` over kRescueFlight seconds,
  // unless a push comes first.
  struct RescueFlight {
    glm::vec3 from{0}, to{0};
    float time = 0;
    double pushedAt = 0;
  };
  std::optional<RescueFlight> rescue_;
  bool HasWave(int wave) const override;
  int WaveEnemyAmount(int wave) const override;
};

}  // namespace match
