// The result of a tower defence or team survival game: the wave reached, the best wave, and the
// reward, which the player may triple by watching a rewarded video. NEXT (or a watched video)
// flies the reward into the bar, then the grade-up and new-character popups, then the lobby.
#pragma once
#include "match/GameResultInfoTeamTower.h"
#include "ui/UI_GameResult.h"

namespace ui {

class UI_GameResultTeamTower : public UI_GameResult {
  BRAWLER_COMPONENT(UI_GameResultTeamTower)
 public:
  static constexpr float kNextDelay = 4.0f;
  static constexpr float kRewardWait = 3.0f;

  plat::Ref<plat::GameObject> goldIcon, expIcon;
  plat::Ref<plat::Text> RewardGold, RewardExp;
  plat::Ref<plat::GameObject> currentBest, newBest;
  plat::Ref<plat::Text> currentBestWave, newBestWave, currentWave;
  plat::Ref<plat::GameObject> Button_GetTriple, Button_Next;

  match::GameResultInfoTeamTower gameResult;
  bool getReward = false;  // the video is up or the reward step has begun
  bool isTriple = false;

  void Serialize(plat::Fields& f) override;
  void Awake() override;

  void SetGameResult(const match::GameResultInfoTeamTower& result);
  void OnGetTriple();
  void OnNext();

 private:
  void ShowReward();
};

}  // namespace ui
