/*
 * Runs the lobby screen: upgrades, nickname, the standing fighter, the new-skin badge and the ways
 * into a game. Awake wires the buttons and the message listener, InitUI sets the starting state,
 * and OnActive refreshes what may have changed since the lobby was last shown. Level, gold and
 * grade are read from UserDataManager at the moment of use, so after a change the panels must be
 * redrawn through SetAbilityInfo. Starting a mode goes through OnStartPlay, which holds the checks
 * on screen state and grade.
 */
#include "ui/UIMain.h"

#include <cstdio>

#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Character.h"
#include "flow/GameManager.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/ui/ui_events.h"
#include "presentation/Effect.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "services/AdManager.h"
#include "services/SocialSdkInit.h"
#include "ui/UIManager.h"
#include "ui/UIPartyJoin.h"
#include "ui/UIPopupShared.h"
#include "ui/UI_GameModeList.h"

namespace ui {

namespace {
// A reference left unset in the scene is skipped, so callers need no null test.
void Show(plat::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
// The listener owns the moved function and plays the tap sound before running it. A missing button
// gets no listener.
void OnClick(plat::Button* b, std::function<void()> fn) {
  if (b) b->onClick.AddListener([fn = std::move(fn)] {
      presentation::SoundManager::PlayTap();
      fn();
    });
}
// Puts every object of a model tree on a layer.
void SetLayer(plat::GameObject* o, int layer) {
  // The root must not be null.
  o->layer = layer;
  for (plat::GameObject* c : o->children()) SetLayer(c, layer);
}
}  // namespace

void UIMain::Serialize(plat::Fields& f) {
  f("ButtonSetting", ButtonSetting)("Input_Field", Input_Field);
  // The two panels are stored under flat keys such as "attackLv" although their members sit in a
  // struct, so the key strings do not follow the member names.
  f("upgradeAttackGold", attack.gold)("upgradeAttackEnable", attack.enable)("upgradeAttackDisable", attack.disable)(
      "upgradeAttackAds", attack.ads)("attackLv", attack.lv)("attackPricePart", attack.pricePart)("attackPrice",
                                                                                                 attack.price);
  f("upgradeDefenceGold", defence.gold)("upgradeDefenceEnable", defence.enable)(
      "upgradeDefenceDisable", defence.disable)("upgradeDefenceAds", defence.ads)("defenceLv", defence.lv)(
      "defencePricePart", defence.pricePart)("defencePrice", defence.price);
  f("upgradeAttackGoldButton", upgradeAttackGoldButton)("upgradeAttackAdsButton", upgradeAttackAdsButton)(
      "upgradeDefenceGoldButton", upgradeDefenceGoldButton)("upgradeDefenceAdsButton", upgradeDefenceAdsButton);
  f("skinNotify", skinNotify)("skinButton", skinButton)("tournamentRemainTime", tournamentRemainTime)(
      "tournamentEnable", tournamentEnable)("tournamentButton", tournamentButton)("modeList", modeList)(
      "MyCharacterPos", MyCharacterPos);
  f("partyButton", partyButton)("partyJoin", partyJoin)("partyAlways", partyAlways);
}

void UIMain::Awake() {
  if (auto* input = Input_Field.get())
    input->onEndEdit.AddListener([this](const std::string&) { OnFinishChangeNickName(Input_Field.get()); });
  // The listener captures this, so the token has to be kept for OnDestroy to remove it.
  messageToken_ = core::UIMessageProcess::instance()->AddListener([this](const core::UIMessage& m) { ProcessMessage(m); });
  OnClick(upgradeAttackGoldButton.get(), [this] { OnUpgradeAttack(); });
  OnClick(upgradeAttackAdsButton.get(), [this] { OnUpgradeAttackByAds(); });
  OnClick(upgradeDefenceGoldButton.get(), [this] { OnUpgradeDefence(); });
  OnClick(upgradeDefenceAdsButton.get(), [this] { OnUpgradeDefenceByAds(); });
  OnClick(skinButton.get(), [this] { OnOpenPopupSkin(); });
  OnClick(tournamentButton.get(), [this] { OnOpenPopupTournament(); });
  if (plat::GameObject* o = ButtonSetting.get())
    OnClick(o->GetComponent<plat::Button>(), [] { UIManager::instance()->OnOpenPopupSetting(); });
  OnClick(partyButton.get(), [this] {
    auto* uim = UIManager::instance();
    // The popup is opened first, then Open is called on its UIPartyJoin, if it has one.
    uim->OpenPopup(partyJoin.get());
    if (auto* join = partyJoin ? partyJoin->GetComponent<UIPartyJoin>() : nullptr) join->Open();
  });
  if (partyJoin) partyJoin->SetActive(false);
}

void UIMain::OnDestroy() {
  // A zero token means Awake never registered. CheckInstance is asked before instance(), so
  // removal is skipped when no message process is left.
  if (messageToken_)
    if (core::UIMessageProcess::CheckInstance()) core::UIMessageProcess::instance()->RemoveListener(messageToken_);
}

void UIMain::InitUI() {
  SetTournamentInfo();
  SetAbilityInfo();
  // The badge starts hidden; OnActive turns it on when there is a character to get.
  Show(skinNotify.get(), false);
  // The skin button leads to the skin list: without one in the scene it is not offered.
  if (skinButton) Show(skinButton->gameObject(), UIManager::instance()->Popup_Skin.get() != nullptr);
}

void UIMain::OnActive() {
  // Update compares against this frame number: with the lobby shown in frame 100, an Enter counts
  // from frame 101 on, so the press that led here cannot start a game too.
  shownFrame_ = time().frameCount;
  ShowNewSkinIfAny();
  SetAbilityInfo();
  // false keeps a model that already exists and builds one if there is none.
  SetMyCharacter(false);
  if (auto* list = modeList.get()) list->Refresh();
  if (newModeUnlock) {
    // Cleared before the routine starts, so one unlock scrolls the list once and not at each
    // return to the lobby.
    newModeUnlock = false;
    StartRoutine(ScrollLater(lastUnlockMode));
  }
}

plat::Routine UIMain::ScrollLater(core::GameMode mode) {
  co_await plat::WaitForSeconds{0.5f};
  // The list is fetched after the wait, not before it, because it may have gone in the half second
  // between.
  if (auto* list = modeList.get()) list->Scroll(mode);
}

void UIMain::StartPlay() {
  if (plat::GameObject* e = UpgradeEffect.get()) presentation::EffectManager::instance()->ReturnEffect(e);
  // Forgotten once returned, so the same effect is not handed back a second time.
  UpgradeEffect.Reset();
}

void UIMain::Update() {
  // A model made while the lobby was hidden starts standing once it is awake.
  if (plat::GameObject* model = character.get())
    if (auto* c = model->GetComponent<fighters::Character>(); c && c->player() && !c->player()->isPlaying())
      PlayUIStand(model);
  plat::EventSystem* es = plat::EventSystem::Get(*scene());
  if (plat::Button* party = partyButton.get()) {
    // Party play needs its popup, and besides that either partyAlways or at least one connected
    // pad. The button is switched only when this differs from its present state.
    const bool offered = partyJoin && (partyAlways || !es->pads().connected().empty());
    if (party->gameObject()->activeSelf() != offered) party->gameObject()->SetActive(offered);
  }
  // The Enter that ends typing the nickname is no PLAY: the field had the focus until it came.
  const bool typing = es->WantsTextInput() || typedLastFrame_;
  // Updated after typing has been worked out and before the returns below; otherwise it would hold
  // an older frame's state. If the field has the focus in frame 10 and Enter ends it in frame 11,
  // typing is still true in 11 and false in 12.
  typedLastFrame_ = es->WantsTextInput();
  if (time().frameCount <= shownFrame_) return;
  // Enter plays the middle tile (a keyboard's PLAY), unless a popup or a text field has it.
  if (typing || !es->keyboard().WentDown(plat::Key::Enter)) return;
  if (UIManager::instance()->TopPopup()) return;
  const UI_SelectGameMode* tile = modeList ? modeList->selected() : nullptr;
  // A locked middle tile, or no tile, falls back to the normal mode; OnStartPlay still applies its
  // own checks.
  OnStartPlay(tile && !tile->locked() ? tile->GetGameMode() : core::GameMode::normal);
}

// ---- the fighter model ----

void UIMain::SetMyCharacter(bool change) {
  // The reference is emptied along with the destroyed model, so the code below falls through to
  // building the newly chosen one.
  if (change && character) {
    scene()->Destroy(character.get());
    character.Reset();
  }
  if (plat::GameObject* model = character.get()) {
    PlayUIStand(model);
    return;
  }
  plat::GameObject* anchor = MyCharacterPos.get();
  const auto* row = data::TableManager::instance()->GetCharacterInfo(data::UserDataManager::instance()->GetSelectCharacter());
  // Without a table row or an anchor the lobby has no model, and the next call tries again.
  if (!row || !anchor) return;
  character.Reset(MakeUIModel(*scene(), row->Prefab, anchor));
}

void UIMain::ShowPlayerCharacter(bool show) {
  Show(MyCharacterPos.get(), show);
  if (show) PlayUIStand(character.get());
}

// ---- upgrades ----

void UIMain::SetAbilityInfo() {
  // Both panels are redrawn together because they draw on the same gold. With 300 gold and both
  // prices at 200, buying attack leaves 100, and the defence panel must change to its advert
  // offer.
  auto* user = data::UserDataManager::instance();
  SetPanel(attack, user->GetAttackLv(), true);
  SetPanel(defence, user->GetDefenceLv(), false);
}

void UIMain::SetPanel(UpgradePanel& p, int level, bool isAttack) {
  if (p.lv) p.lv->text = "Lv" + std::to_string(level);
  // A panel offers the next level, so level 4 reads the row of level 5. No such row means the top
  // level is reached.
  const auto* next = data::TableManager::instance()->GetAbilityInfo(level + 1);
  if (!next) {
    Show(p.pricePart.get(), false);
    if (p.price) p.price->text.clear();
    // Replaces the "Lv" text written above.
    if (p.lv) p.lv->text = "Max";
    Show(p.gold.get(), true);
    Show(p.enable.get(), false);
    Show(p.disable.get(), true);
    Show(p.ads.get(), false);
    return;
  }
  const int price = isAttack ? next->AttackPrice : next->DefencePrice;
  Show(p.pricePart.get(), true);
  if (p.price) p.price->text = std::to_string(price);
  // Exactly the price is enough: 200 gold buys an upgrade costing 200.
  const bool affordable = data::UserDataManager::instance()->GetGold() >= price;
  Show(p.gold.get(), affordable);
  Show(p.ads.get(), !affordable);
  // While the gold offer is hidden, enable and disable keep their last state; they are set again
  // once the price can be paid.
  if (affordable) {
    Show(p.enable.get(), true);
    Show(p.disable.get(), false);
  }
}

void UIMain::UpgradeByGold(bool isAttack) {
  auto* user = data::UserDataManager::instance();
  const int level = isAttack ? user->GetAttackLv() : user->GetDefenceLv();
  const auto* next = data::TableManager::instance()->GetAbilityInfo(level + 1);
  if (!next) return;
  const int price = isAttack ? next->AttackPrice : next->DefencePrice;
  // The level rises only after UseGold has accepted the payment, so a refused payment changes
  // nothing.
  if (user->GetGold() < price || !user->UseGold(price)) return;
  // Read after the payment, GetGold gives the new total: 500 gold less a price of 200 is shown as
  // -200 and 300.
  if (auto* g = UIManager::instance()->Global()) g->SetGoldAmount(-price, user->GetGold());
  if (isAttack) user->SetAttackLv(level + 1);
  else user->SetDefenceLv(level + 1);
  plat::Info("lobby: {} upgraded to level {} for {} gold", isAttack ? "attack" : "defence", level + 1, price);
  // Redrawn after the new level is stored, since the panels read it back from the profile.
  SetAbilityInfo();
  PlayUpgradeEffect(isAttack);
}

void UIMain::UpgradeByAds(bool isAttack) {
  auto* uim = UIManager::instance();
  auto* reach = services().reachability;
  // A missing reachability service counts as being offline.
  if (!reach || !reach->IsReachable()) {
    uim->ShowNotice(UIManager::kNoNetwork);
    return;
  }
  const std::string adsType = isAttack ? "UpgradeAttack" : "UpgradeDefence";
  // Logged when the advert is asked for; ShowAdsFinish follows only when the upgrade was given, so
  // the two counts can differ.
  services::SocialSdkInit::instance()->LogEvent("ShowAds", {{"AdsType", adsType}});
  uim->ShowLoadingUI(true);
  // The lobby may be destroyed while the advert plays, so the callback holds a reference it can
  // test instead of a bare this.
  plat::Ref<UIMain> self(this);
  services::AdManager::instance()->ShowRewardVideo([self, isAttack, adsType](int result) {
    // Comes before any return in the callback, so the cover is lifted however the advert ended.
    UIManager::instance()->ShowLoadingUI(false);
    UIMain* main = self.get();
    // Result 1 is the one value that earns the upgrade. If the lobby is gone, nothing is given
    // either.
    if (result != 1 || !main) return;
    auto* user = data::UserDataManager::instance();
    // Read again here and not captured at the click: a level that went from 3 to 4 in the meantime
    // becomes 5, where a captured 3 would have written 4 again.
    const int level = isAttack ? user->GetAttackLv() : user->GetDefenceLv();
    // The level may have been raised while the advert played: only a level that exists is given.
    if (!data::TableManager::instance()->GetAbilityInfo(level + 1)) {
      plat::Warn("lobby: the advert upgrade found no next {} level", isAttack ? "attack" : "defence");
      return;
    }
    if (isAttack) user->SetAttackLv(level + 1);
    else user->SetDefenceLv(level + 1);
    main->SetAbilityInfo();
    main->PlayUpgradeEffect(isAttack);
    flow::GameManager::instance()->SetShowRewardAds();
    services::SocialSdkInit::instance()->LogEvent("ShowAdsFinish", {{"AdsType", adsType}});
  });
}

void UIMain::PlayUpgradeEffect(bool isAttack) {
  auto* effects = presentation::EffectManager::instance();
  // An earlier effect still showing is returned before a new one is fetched, so quick upgrades do
  // not pile up effects.
  if (plat::GameObject* old = UpgradeEffect.get(); old && old->activeSelf()) effects->ReturnEffect(old);
  UpgradeEffect.Reset();
  plat::GameObject* e = effects->GetEffect(isAttack ? core::EffectType::UpgradePower : core::EffectType::UpgradeDefence);
  if (!e) return;
  e->SetParent(gameObject(), false);
  glm::vec3 p = MyCharacterPos ? MyCharacterPos->position() : gameObject()->position();
  // Three units less in z than the fighter's anchor, or than the lobby object without one: an
  // anchor at z 0 gives -3.
  p.z -= 3;
  // Set after SetParent, which would otherwise shift the world position, as it is told not to
  // preserve it.
  e->SetPosition(p);
  e->SetActive(true);
  // The whole tree is moved, because a layer set on the root does not reach its children.
  SetLayer(e, scene()->LayerIndex("UI"));
  if (auto* fx = e->GetComponent<presentation::Effect>()) fx->StartPlay(true);
  UpgradeEffect.Reset(e);
}

// ---- nickname ----

void UIMain::SetUserNickName(const std::string& name) {
  // This fills the field and leaves the profile alone; storing a name is the work of
  // OnFinishChangeNickName.
  if (name.empty()) return;
  if (auto* input = Input_Field.get()) input->SetText(name);
  plat::Info("lobby: nickname {}", name);
}

void UIMain::OnFinishChangeNickName(plat::InputField* input) {
  if (!input) return;
  auto* user = data::UserDataManager::instance();
  const std::string text = input->text();
  // An empty entry (or one the profile refuses) keeps the stored name, and the field shows it.
  if (text.empty() || !user->SetNickName(text)) {
    input->SetText(user->GetNickName());
    return;
  }
  plat::Info("lobby: nickname changed to {}", text);
}

// ---- modes, skins, tournament ----

void UIMain::OnStartPlay(core::GameMode mode) {
  auto* uim = UIManager::instance();
  // Only from the lobby as the player sees it: not behind the loading cover, an advert or a popup.
  if (!uim->lobbyShown || uim->loadingShown() || uim->TopPopup()) return;
  // Reached only past the screen checks, so a refused start leaves openSetting as it was.
  openSetting = false;
  // A mode unlocking at grade 5 is refused at grade 4 and allowed at grade 5.
  if (UI_SelectGameMode::UnlockGradeOf(mode) > data::UserDataManager::instance()->GetGrade()) return;
  // A tournament does not start from here directly; the popup, or its replacement below, decides.
  if (mode == core::GameMode::tournament) {
    OnOpenPopupTournament();
    return;
  }
  flow::GameManager::instance()->StartGame(mode);
}

void UIMain::OnOpenPopupSkin() { UIManager::instance()->OnOpenPopupSkin(); }

void UIMain::OnOpenPopupTournament() {
  auto* uim = UIManager::instance();
  // The choice depends on whether the scene has a tournament popup assigned.
  if (uim->Popup_Tournament) uim->OnOpenPopupTournament();
  else StartTournamentStandIn();
}

// Until the tournament popup is placed in the scene, an open round starts at once and otherwise
// a notice tells when the next one opens.
void UIMain::StartTournamentStandIn() {
  auto* uim = UIManager::instance();
  // Checked again because the tournament button gets here without passing through OnStartPlay.
  if (!uim->lobbyShown || uim->loadingShown() || uim->TopPopup()) return;
  auto* gm = flow::GameManager::instance();
  // An open tournament also needs a current round of at least 1; below that the notice reads
  // "TOURNAMENT COMPLETE".
  if (gm->IsOpenTournament() && data::UserDataManager::instance()->GetCurrentTournamentRound() >= 1) {
    gm->StartGame(core::GameMode::tournament);
    return;
  }
  uim->ShowNotice(gm->IsOpenTournament()
                      ? std::string("TOURNAMENT COMPLETE")
                      : "NEXT TOURNAMENT IN " + FormatRemainTime(static_cast<int>(gm->GetTournamentRemainTime())));
}

void UIMain::SetTournamentInfo() {
  // Blank until the first UpdateTournamentTime message brings a time.
  if (tournamentRemainTime) tournamentRemainTime->text.clear();
}

void UIMain::SetTournamentEnable(bool flag) {
  // Stored before the returns below, so the state is right even when the button has no animation.
  tournamentAvailable = flag;
  plat::GameObject* button = tournamentEnable.get();
  auto* anim = button ? button->GetComponent<plat::Animation>() : nullptr;
  if (!anim) return;
  plat::AnimationState* st = anim->State(kTournamentClip);
  if (!st) return;
  // Stopped and rewound before speed and wrap mode change, so the clip does not carry on from
  // where the previous state left it.
  anim->Stop(kTournamentClip);
  st->time = 0;
  st->speed = flag ? 1.0f : -1.0f;
  st->wrapMode = flag ? plat::WrapMode::Loop : plat::WrapMode::Once;
  anim->Play(kTournamentClip);
}

void UIMain::SetNewSkin(bool flag) { Show(skinNotify.get(), flag); }

void UIMain::ShowNewSkinIfAny() {
  // This can only turn the badge on; hiding it is left to InitUI or SetNewSkin(false).
  if (CharacterToGetNow()) SetNewSkin(true);
}

bool UIMain::CharacterToGetNow() {
  auto* user = data::UserDataManager::instance();
  for (const auto& [no, row] : data::TableManager::instance()->characterList) {
    if (user->GetCharacterInfo(row.CharacterNo)) continue;
    // Advert characters are the ones for sale: the skin list offers GET and BUY for them.
    if (row.AcquireType != static_cast<int>(core::CharacterAcquireType::showAds)) continue;
    const bool byAdvert = row.UnlockGrade <= user->GetGrade();
    // A price of 0 means not for sale; without that test any amount of gold would cover it.
    const bool byGold = row.Price > 0 && user->GetGold() >= row.Price;
    // Either way is enough: at grade 3 with 1200 gold, a character with UnlockGrade 5 and price
    // 1000 counts through its price.
    if (byAdvert || byGold) return true;
  }
  return false;
}

void UIMain::SetNewModeUnlock(core::GameMode mode) {
  // Just remembered here; the next OnActive does the scrolling. Of two unlocks before then, the
  // later one wins.
  lastUnlockMode = mode;
  newModeUnlock = true;
  plat::Info("lobby: new mode unlocked: {}", core::GameModeName(mode));
}

int UIMain::UnlockGrade(core::GameMode mode) { return UI_SelectGameMode::UnlockGradeOf(mode); }

std::string UIMain::FormatRemainTime(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  // 3725 seconds give 01:02:05. Hours are not wrapped into days, so 90000 gives 25:00:00.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

void UIMain::ProcessMessage(const core::UIMessage& message) {
  // Messages are dropped while the lobby is hidden, so the remaining time stays old until the next
  // one arrives.
  if (!gameObject()->activeInHierarchy()) return;
  switch (message.messageID) {
    case core::UIMessageDefine::UpdateTournamentTime:
      // param1 carries the remaining time in seconds.
      if (tournamentRemainTime) tournamentRemainTime->text = FormatRemainTime(message.param1);
      break;
    case core::UIMessageDefine::SelectMode:
      openGameMode = true;
      if (auto* list = modeList.get()) list->ProcessMessage(message);
      break;
    default: break;
  }
}

}  // namespace ui
