/*
 * Runs the tournament popup from the profile's current round and reward step, which are re-read
 * each time SetInfo redraws the steps, the buttons and the reward. Round 0 means no tournament is
 * running, 1 up to the table's maximum is the round to play, and anything above the maximum means
 * every round is won. Claiming puts the round back to 0, moves the reward step on and redraws
 * before it pays out. Countdown messages reach the first step through a listener held from Awake
 * to OnDestroy.
 */
#include "ui/UI_PopupTournament.h"

#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "flow/GameManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupGetSkin.h"
#include "ui/UIPopupShared.h"

namespace ui {

namespace {
// Values of RewardType in the reward table; ShowReward and OnGetReward both branch on them, so a
// new kind needs a case in each.
constexpr int kRewardCharacter = 1;
constexpr int kRewardGold = 2;
}  // namespace

// rewardIns is left out because ShowReward creates that model at run time.
void UI_PopupTournament::Serialize(plat::Fields& f) {
  f("buttonRewardEnable", buttonRewardEnable)("buttonRewardDisable", buttonRewardDisable)("buttonRefresh",
                                                                                           buttonRefresh)("buttonClose", buttonClose)(
      "round", round)("rewardCharacterPos", rewardCharacterPos)("rewardText", rewardText)("roundParent", roundParent)(
      "stepTemplate", stepTemplate)("stepSpacing", stepSpacing);
}

void UI_PopupTournament::Awake() {
  messageToken_ = core::UIMessageProcess::instance()->AddListener([this](const core::UIMessage& m) { ProcessMessage(m); });
  // A node that is unset or has no Button is skipped, so a layout may leave one out.
  auto onClick = [](plat::GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->GetComponent<plat::Button>() : nullptr) b->onClick.AddListener(std::move(fn));
  };
  onClick(buttonRewardEnable.get(), [this] { OnGetReward(); });
  onClick(buttonRefresh.get(), [this] { OnRefresh(); });
  onClick(buttonClose.get(), [this] { OnClose(); });
}

void UI_PopupTournament::OnDestroy() {
  // The listener captures this, so it must not outlive the popup.
  if (messageToken_ && core::UIMessageProcess::CheckInstance())
    core::UIMessageProcess::instance()->RemoveListener(messageToken_);
}

// One step per round of the table, made from the step template beside those the scene placed,
// in a centred row.
void UI_PopupTournament::MakeRounds() {
  const int count = data::TableManager::instance()->GetMaxTournamentRound();
  plat::GameObject* parent = roundParent.get();
  // With enough steps already there, the row is left where it stands, so reopening the popup adds
  // nothing.
  if (!parent || static_cast<int>(round.size()) >= count) return;
  while (static_cast<int>(round.size()) < count) {
    plat::GameObject* o = scene()->Instantiate(stepTemplate, parent);
    auto* s = o ? o->GetComponent<UITournamentStep>() : nullptr;
    if (!s) {
      plat::Warn("tournament popup: the step template {} has no UITournamentStep", stepTemplate);
      return;
    }
    round.emplace_back(s);
  }
  // Offsets are centred on the parent: five steps at a spacing of 140 stand at -280, -140, 0, 140
  // and 280.
  for (size_t i = 0; i < round.size(); ++i)
    if (auto* rt = round[i]->gameObject()->GetComponent<plat::RectTransform>())
      rt->anchoredPosition = {(static_cast<float>(i) - (static_cast<float>(round.size()) - 1) * 0.5f) * stepSpacing, 0};
}

void UI_PopupTournament::SetInfo() {
  MakeRounds();
  for (size_t i = 0; i < round.size(); ++i)
    if (UITournamentStep* s = round[i].get()) s->SetInfo(static_cast<int>(i) + 1);
  const int current = data::UserDataManager::instance()->GetCurrentTournamentRound();
  // With five rounds in the table, a stored round of 6 means the ladder is won.
  const bool won = current > data::TableManager::instance()->GetMaxTournamentRound();
  ShowNode(buttonRewardEnable.get(), won);
  ShowNode(buttonRewardDisable.get(), !won);
  ShowNode(buttonRefresh.get(), current == 0);
  ShowReward();
}

// The reward of the current step: a character stands on the anchor; a gold reward has no model
// and is told by the reward text alone.
void UI_PopupTournament::ShowReward() {
  // A model already standing is kept and only set to its stand again; whoever changes the reward
  // step must empty rewardIns first, as OnGetReward does.
  if (plat::GameObject* model = rewardIns.get()) {
    PlayUIStand(model);
    return;
  }
  const auto* tables = data::TableManager::instance();
  const auto* reward = tables->GetTournamentRewardInfo(data::UserDataManager::instance()->GetTournamentRewardStep());
  // Cleared first, so a missing row or a kind not handled below leaves no old text behind.
  if (rewardText) rewardText->text.clear();
  if (!reward) return;
  if (reward->RewardType == kRewardGold) {
    if (rewardText) rewardText->text = std::to_string(reward->RewardAmount) + " GOLD";
    return;
  }
  if (reward->RewardType != kRewardCharacter) return;
  const auto* character = tables->GetCharacterInfo(reward->RewardItem);
  if (!character) return;
  if (rewardText) rewardText->text = character->Name;
  rewardIns.Reset(MakeUIModel(*scene(), character->Prefab, rewardCharacterPos.get()));
}

void UI_PopupTournament::OnGetReward() {
  auto* user = data::UserDataManager::instance();
  const auto* tables = data::TableManager::instance();
  // Pays once: only while every round is won and the reward not yet taken (a second tap of the
  // same press finds the round already back at 0).
  if (user->GetCurrentTournamentRound() <= tables->GetMaxTournamentRound()) return;
  const int step = user->GetTournamentRewardStep();
  // Looked up before the step advances, so the payout below uses the reward just earned, not the
  // next one.
  const auto* reward = tables->GetTournamentRewardInfo(step);
  user->SetCurrentTournamentRound(0);
  flow::GameManager::instance()->FinishTournament();
  // The last reward repeats: with three rewards, step 2 becomes 3 and step 3 stays.
  if (step < tables->GetTournamentRewardCount()) user->SetTournamentRewardStep(step + 1);
  if (plat::GameObject* model = rewardIns.get()) scene()->Destroy(model);
  // Must be empty before SetInfo, or ShowReward would keep the old model instead of building the
  // next.
  rewardIns.Reset();
  SetInfo();
  if (!reward) return;
  auto* uim = UIManager::instance();
  if (reward->RewardType == kRewardGold) {
    user->AddGold(reward->RewardAmount);
    // Comes after AddGold, so the total passed to the bar includes the reward.
    if (auto* bar = uim->Global()) bar->SetGoldAmount(reward->RewardAmount, user->GetGold());
  } else if (reward->RewardType == kRewardCharacter) {
    user->UnlockCharacter(reward->RewardItem);
    if (auto* m = uim->Main()) m->ShowNewSkinIfAny();
    uim->OnOpenPopupGetSkin(UI_PopupGetSkin::kGiven, reward->RewardItem, 0, 0, 0, {});
  }
}

void UI_PopupTournament::OnRefresh() {
  // Tested again on the tap, since the button's visibility dates from the last SetInfo.
  if (data::UserDataManager::instance()->GetCurrentTournamentRound() != 0) return;
  ShowRewardedAdvert(*this, "RefreshTournament", [] { flow::GameManager::instance()->RefreshTournament(); });
}

void UI_PopupTournament::ProcessMessage(const core::UIMessage& message) {
  if (!gameObject()->activeInHierarchy()) return;
  // param1 carries the remaining time, and only round 1's step shows it.
  if (message.messageID != core::UIMessageDefine::UpdateTournamentTime || round.empty()) return;
  if (UITournamentStep* first = round.front().get()) first->SetRemainTime(message.param1);
}

}  // namespace ui
