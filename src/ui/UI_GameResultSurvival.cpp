/*
 * Fills a ranking table from a game's result and pays out the player's own row when NEXT is
 * pressed. SetGameResult keeps the result, lays the fighters out and brings NEXT in after a delay,
 * while SetRank fills a single row later on. A row remembers the gold of its rank and OnNext reads
 * it back from there, but the experience comes from the kept result, so SetGameResult must run
 * before OnNext.
 */
#include "ui/UI_GameResultSurvival.h"

#include <string>

#include "core/GameConfig.h"
#include "core/Party.h"
#include "platform/scene/game_object.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace ui {

void UIPlayerResultRank::Serialize(plat::Fields& f) {
  f("isMyRank", isMyRank)("expIcon", expIcon)("goldIcon", goldIcon)("rankText", rankText)("expText", expText)(
      "goldText", goldText)("playerInfo", playerInfo);
}

void UIPlayerResultRank::SetInfo(const fighters::PlayerInfo& info, int rank, bool isMe) {
  if (auto* p = playerInfo.get()) {
    ShowNode(p->gameObject(), true);
    p->SetInfo(info);
  }
  SetText(rankText.get(), RankRowText(rank));
  ShowNode(isMyRank.get(), isMe);
  ShowNode(expIcon.get(), true);
  ShowNode(goldIcon.get(), true);
  const auto& rewards = core::GameConfig::instance()->GameResultReward;
  // Ranks count from 1 and the reward list from 0: rank 1 reads entry 0. The test keeps a rank
  // past the end of the list from reading outside it.
  if (rank >= 1 && rank <= static_cast<int>(rewards.size())) {
    const auto& r = rewards[static_cast<size_t>(rank - 1)];
    SetText(expText.get(), std::to_string(r.exp));
    SetText(goldText.get(), std::to_string(r.gold));
    getGold = r.gold;
  }
}

void UIPlayerResultRank::SetEmpty(int rank) {
  if (auto* p = playerInfo.get()) ShowNode(p->gameObject(), false);
  SetText(rankText.get(), RankRowText(rank));
  ShowNode(isMyRank.get(), false);
  ShowNode(expIcon.get(), false);
  ShowNode(goldIcon.get(), false);
  SetText(expText.get(), "");
  SetText(goldText.get(), "");
  // Cleared with the texts, so a row without a fighter pays nothing.
  getGold = 0;
}

std::string UI_GameResultSurvival::PartyRanksText(const match::GameResultInfoSurvival& result) {
  // In a party the table's rows carry every human's number and colour; the line names player 1,
  // whose profile the rank pays.
  if (result.partyRanks.empty()) return RankWithSuffix(result.myRank);
  return core::PartyTag(1) + " " + RankWithSuffix(result.myRank);
}

void UI_GameResultSurvival::Serialize(plat::Fields& f) {
  f("RankList", RankList)("GameResultMyRank", GameResultMyRank)("Button_Next", Button_Next)("winnerTitle", winnerTitle);
}

void UI_GameResultSurvival::Awake() { Wire(Button_Next.get(), [this] { OnNext(); }); }

// Null for a rank outside the table (0 included) and for a row that is not set, so callers test
// the result.
UIPlayerResultRank* UI_GameResultSurvival::Row(int rank) const {
  if (rank < 1 || rank > static_cast<int>(RankList.size())) return nullptr;
  return RankList[static_cast<size_t>(rank - 1)].get();
}

void UI_GameResultSurvival::SetGameResult(const match::GameResultInfoSurvival& result) {
  MarkShown();
  gameResult = result;
  if (UIGlobal* bar = UIManager::instance()->Global()) bar->ShowGoldExp();
  Hud()->SetHideGamePauseButton(false);
  ShowNode(Button_Next.get(), false);
  SetText(GameResultMyRank.get(), PartyRanksText(result));
  ShowNode(winnerTitle.get(), result.myRank == 1);
  // From the lowest rank up: the first fighter out takes the lowest rank shown.
  size_t i = 0;
  // With 4 rows, 4 players and 2 results, result 0 goes to rank 4, result 1 to rank 3, and ranks 2
  // and 1 are empty. With 3 players the fourth row is hidden without advancing i, so result 0
  // lands on rank 3.
  for (int index = static_cast<int>(RankList.size()) - 1; index >= 0; --index) {
    UIPlayerResultRank* row = RankList[static_cast<size_t>(index)].get();
    if (!row) continue;
    const int rank = index + 1;
    if (index >= result.totalPlayerNum) {
      ShowNode(row->gameObject(), false);
      continue;
    }
    ShowNode(row->gameObject(), true);
    if (i < result.resultList.size()) row->SetInfo(result.resultList[i], rank, rank == result.myRank);
    else row->SetEmpty(rank);
    ++i;
  }
  After(kNextDelay, [this] { ShowNode(Button_Next.get(), true); });
}

void UI_GameResultSurvival::SetRank(int rank, const fighters::PlayerInfo& info) {
  if (UIPlayerResultRank* row = Row(rank)) {
    ShowNode(row->gameObject(), true);
    row->SetInfo(info, rank, false);
  }
}

void UI_GameResultSurvival::OnNext() {
  // NEXT counts only while it is on screen and no reward flow runs; hiding it below stops a second
  // press from paying again.
  if (!NodeShown(Button_Next.get()) || flowRunning()) return;
  ShowNode(Button_Next.get(), false);
  UIPlayerResultRank* mine = Row(gameResult.myRank);
  const int gold = mine ? mine->GetGold() : 0;
  if (gameResult.addExp <= 0 && gold <= 0) {
    Hud()->OnHome();
    return;
  }
  const Reward r{gold, gameResult.addExp, gameResult.prevExp, gameResult.prevGrade};
  RewardSteps(r, mine ? mine->goldIcon.get() : nullptr, mine ? mine->expIcon.get() : nullptr, kRewardWait,
              [this] { Hud()->OnHome(); });
}

}  // namespace ui
