// The result of a last-one-standing game (normal and tournament): the ranking table of every
// fighter with each rank's reward, filled from the bottom as fighters went out; ranks still being
// fought for stay empty until the play mode reports them. NEXT pays the human's row into the bar.
#pragma once
#include <string>
#include <vector>

#include "match/GameResultInfoSurvival.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_GameResult.h"

namespace ui {

// One row of the ranking table.
class UIPlayerResultRank : public plat::Component {
  BRAWLER_COMPONENT(UIPlayerResultRank)
 public:
  plat::Ref<plat::GameObject> isMyRank, expIcon, goldIcon;
  plat::Ref<plat::Text> rankText, expText, goldText;
  plat::Ref<UIPlayerInfo> playerInfo;
  int getGold = 0;

  void Serialize(plat::Fields& f) override;
  void SetInfo(const fighters::PlayerInfo& info, int rank, bool isMe);
  void SetEmpty(int rank);
  int GetGold() const { return getGold; }
};

class UI_GameResultSurvival : public UI_GameResult {
  BRAWLER_COMPONENT(UI_GameResultSurvival)
 public:
  static constexpr float kNextDelay = 2.0f;
  static constexpr float kRewardWait = 3.0f;

  std::vector<plat::Ref<UIPlayerResultRank>> RankList;  // row k-1 is rank k
  plat::Ref<plat::Text> GameResultMyRank;
  plat::Ref<plat::GameObject> Button_Next;
  plat::Ref<plat::GameObject> winnerTitle;  // "WINNER!" above the panel, shown for rank 1
  match::GameResultInfoSurvival gameResult;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void SetGameResult(const match::GameResultInfoSurvival& result);
  void SetRank(int rank, const fighters::PlayerInfo& info);
  void OnNext();
  UIPlayerResultRank* Row(int rank) const;
  // The rank line: the human's rank ("2nd"; "P1 2nd" in a party).
  static std::string PartyRanksText(const match::GameResultInfoSurvival& result);
};

}  // namespace ui
