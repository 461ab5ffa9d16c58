// The in-match display's kill banners, win banner and result hand-over.
#include "match/GameResultInfoSurvival.h"
#include "platform/log.h"
#include "ui/UIPlay.h"

namespace ui {

namespace {
constexpr int kKillBanners = 5;  // combo banners for runs of 1 … 5 knock-outs
}

void UIPlay::SetKillCount(int count) {
  killCount = count;
  plat::Info("knock-outs: {}", count);
}

void UIPlay::SetKillMessage(int count, const match::PlayerInfo& info) {
  if (count == 0) return;
  killMessageCount = std::min(count, kKillBanners);
  plat::Info("knock-out run {}: {} is out", count, info.userName);
}

void UIPlay::SetKilled(const match::PlayerInfo& info) {
  killedShown = true;
  killMessageCount = 0;
  plat::Info("knocked out by {}", info.userName);
}

void UIPlay::SetWin() {
  winShown = true;
  plat::Info("winner!");
}

void UIPlay::SetSurvivalModeRank(int rank, const match::PlayerInfo& info) {
  plat::Info("rank {}: {}", rank, info.userName);
}

void UIPlay::SetGameResultSurvival(const match::GameResultInfoSurvival& result) {
  resultShown = true;
  survivalResult = &result;
  plat::Info("result: rank {} of {}, +{} exp", result.myRank, result.totalPlayerNum, result.addExp);
}

}  // namespace ui
