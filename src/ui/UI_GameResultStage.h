// The result of a stage game: cleared (the reward, or three times it after a rewarded advert),
// failed with the offer to continue (a countdown, then NEXT), or failed for good. The reward
// step runs once per screen; after a clear it goes on to the next stage, otherwise to the lobby.
#pragma once
#include "match/GameResultInfoStage.h"
#include "platform/scene/animation.h"
#include "ui/UI_GameResult.h"

namespace ui {

class UI_GameResultStage : public UI_GameResult {
  BRAWLER_COMPONENT(UI_GameResultStage)
 public:
  static constexpr const char* kCountdownClip = "UI_Commercial_Icon_01";
  static constexpr float kFailNextDelay = 1.0f;
  static constexpr float kRewardWait = 1.5f;

  plat::Ref<plat::GameObject> StageClear, StageFail, StageContinue;
  plat::Ref<plat::GameObject> goldIcon, expIcon, goldIconTriple, expIconTriple;
  plat::Ref<plat::Text> RewardGold, RewardExp, RewardGoldTriple, RewardExpTriple;
  plat::Ref<plat::GameObject> Button_Continue;  // plays the countdown clip
  plat::Ref<plat::Text> countdownText;          // the seconds left on the continue offer
  plat::Ref<plat::GameObject> GetTriple, GetNormal;  // the clear panel's two buttons
  plat::Ref<plat::GameObject> Button_Next;
  plat::Ref<plat::Text> stageText;              // "STAGE n" over the panels

  match::GameResultInfoStage gameResult;
  bool getReward = false;  // a reward step is running (one-way for the normal path)
  bool isTriple = false;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Update() override;

  void SetGameResult(const match::GameResultInfoStage& result, int stageNo);
  void OnContinue();
  void OnGetTriple();
  void OnNext();
  void OnHome();

 private:
  void GiveReward();
  void ShowNextAfterCountdown();
  float CountdownLength() const;
  plat::Animation* CountdownAnim() const;
};

}  // namespace ui
