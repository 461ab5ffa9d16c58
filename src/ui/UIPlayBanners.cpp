// The in-match display's knock-out count, kill banners, knocked-out and win banners, and the
// last-one-standing ranking.
#include <algorithm>
#include <string>

#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "match/GameResultInfoSurvival.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "presentation/SoundManager.h"
#include "ui/UIPlay.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UIPlayerKillMessage.h"
#include "ui/UIPopupShared.h"
#include "ui/UI_GameResultSurvival.h"

namespace ui {

using presentation::EffectSoundType;
using presentation::SoundManager;

// The default lets the run count be tracked even when the scene has no banners, and keeps the
// result at 1 or more.
int UIPlay::KillBannerCount() const {
  return killMessage.empty() ? kDefaultKillBanners : static_cast<int>(killMessage.size());
}

void UIPlay::HideKillBanners() {
  for (auto& b : killMessage) ShowNode(b.get(), false);
}

// Each timer hides only the banner it was started for, even when a later kill showed it again.
void UIPlay::HideAfter(plat::GameObject* banner, float seconds) { StartRoutine(HideBannerAfter(banner, seconds)); }

// A routine of its own rather than a timer with a callback: the banner's handle and the screen
// would not fit a callback's own room, and its frame comes from the routines' pool.
plat::Routine UIPlay::HideBannerAfter(plat::Ref<plat::GameObject> which, float seconds) {
  co_await plat::WaitForSeconds{seconds};
  if (plat::GameObject* b = which.get()) {
    ShowNode(b, false);
    if (b == killedMessage.get()) killedShown = false;
    for (size_t i = 0; i < killMessage.size(); ++i)
      if (killMessage[i].get() == b && killMessageCount == static_cast<int>(i) + 1) killMessageCount = 0;
  }
}

void UIPlay::SetKillCount(int count) {
  killCount = count;
  if (auto* t = killCountText.get()) t->text = std::to_string(count);
  if (count > 0) plat::Info("knock-outs: {}", count);
}

void UIPlay::SetKillMessage(int count, const fighters::PlayerInfo& info) {
  if (count == 0) return;
  killMessageCount = std::min(count, KillBannerCount());
  plat::Info("knock-out run {}: {} is out", count, info.userName);
  if (killMessage.empty()) return;
  HideKillBanners();
  plat::GameObject* banner = killMessage[static_cast<size_t>(killMessageCount - 1)].get();
  if (!banner) return;
  ShowNode(banner, true);
  if (auto* message = banner->GetComponent<UIPlayerKillMessage>()) message->SetInfo(info);
  HideAfter(banner, kBannerTime);
}

void UIPlay::SetKilled(const fighters::PlayerInfo& info) {
  killedShown = true;
  killMessageCount = 0;
  plat::Info("knocked out by {}", info.userName);
  ShowNode(killedMessage.get(), true);
  if (auto* who = killedEnemyInfo.get()) who->SetInfo(info);
  HideKillBanners();
  if (killedMessage) HideAfter(killedMessage.get(), kBannerTime);
}

void UIPlay::SetWin() {
  winShown = true;
  plat::Info("winner!");
  StartRoutine(core::ShowWait(1.0f, [this] {
    HideKillBanners();
    ShowNode(winMessage.get(), true);
  }));
}

void UIPlay::SetSurvivalModeRank(int rank, const fighters::PlayerInfo& info) {
  plat::Info("rank {}: {}", rank, info.userName);
  if (auto* screen = resultSurvival.get(); screen && screen->gameObject()->activeSelf()) screen->SetRank(rank, info);
}

void UIPlay::SetGameResultSurvival(const match::GameResultInfoSurvival& result) {
  SetResultShown(true);
  survivalResult = &result;
  plat::Info("result: rank {} of {}, +{} exp", result.myRank, result.totalPlayerNum, result.addExp);
  const auto& rewards = core::GameConfig::instance()->GameResultReward;
  const int r = result.myRank;
  const int gold = r >= 1 && r <= static_cast<int>(rewards.size()) ? rewards[static_cast<size_t>(r - 1)].gold : 0;
  SoundManager::PlayResult(r == 1 ? EffectSoundType::win : EffectSoundType::lose, gold);
  UI_GameResultSurvival* screen = resultSurvival.get();
  ShowResultScreen(screen ? screen->gameObject() : nullptr);
  if (screen) screen->SetGameResult(result);
}

void UIPlay::HideMatchElements() {
  StopTutorial();
  ShowNode(waveProgress.get(), false);
  HideDistanceInfo();
  ShowNode(powerGaugeBase.get(), false);
  ShowNode(killCountBase.get(), false);
  if (waveInfoText) ShowNode(waveInfoText->gameObject(), false);
  if (respawnInfoText) ShowNode(respawnInfoText->gameObject(), false);
}

void UIPlay::ShowResultScreen(plat::GameObject* screen) {
  SetResultShown(true);
  HideMatchElements();
  SetHideGamePauseButton(false);
  ShowNode(Pop_GamePause.get(), false);
  // The result screen names the winner above its own panel: the match's banner would lie under it.
  ShowNode(winMessage.get(), false);
  ShowNode(screen, true);
}

}  // namespace ui
