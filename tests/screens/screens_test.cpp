// The screens on the real game scene, driven the way a player drives them (pointer presses,
// typed text, the back key) and the rules behind them: the popup stack and the back key, the
// gold counter and its change text, the grade icons and the experience bar, the upgrade panels,
// the mode tiles and the tournament countdown.
#include <gtest/gtest.h>

#include <string>

#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "support/game_fixture.h"
#include "ui/GradeInfo.h"
#include "ui/UIGlobal.h"
#include "ui/UIGradeList.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UINumericChange.h"
#include "ui/UIPlay.h"
#include "ui/UI_GameModeList.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupConfirm.h"

namespace {

using core::GameMode;
using testing_support::GameFixture;

struct Screens : GameFixture {
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  ui::UIMain* lobby() { return uim()->Main(); }
  ui::UIGlobal* bar() { return uim()->Global(); }
  data::UserDataManager* user() { return data::UserDataManager::instance(); }
  plat::InputQueue& q() { return plat::EventSystem::Get(scene)->queue(); }

  static plat::Rect Rect(plat::GameObject* o) { return o->GetComponent<plat::RectTransform>()->WorldRect(); }
  // A plain popup placed under the interface, hidden until opened.
  plat::GameObject* MakePopup(const char* name) {
    plat::GameObject* p = scene.CreateObject(name, uim()->gameObject());
    p->AddComponent<ui::UI_Popup>();
    p->SetActive(false);
    return p;
  }
  plat::Text* goldText() { return bar()->goldAmount.get(); }
};

TEST_F(Screens, APlayerRenamesUpgradesWithGoldRefusesTheExitPromptAndPlays) {
  StartToLobby();
  ASSERT_FALSE(scene.FindObjectOfType<ui::UI_PopupConfirm>(false)) << "no prompt before the back key";

  // Rename: press the field, type, Enter.
  plat::InputField* field = lobby()->Input_Field.get();
  ASSERT_NE(field, nullptr);
  Tap(field->gameObject());
  EXPECT_TRUE(field->isFocused());
  q().Text("Zoë");
  Key(plat::Key::Enter);
  EXPECT_EQ(user()->GetNickName(), "Zoë");

  // Gold from a game, shown on the bar; the attack upgrade by gold.
  user()->AddGold(800);
  bar()->SetGoldAmount(800, user()->GetGold());
  Frames(10);
  lobby()->OnActive();
  const int level = user()->GetAttackLv();
  const int price = data::TableManager::instance()->GetAbilityInfo(level + 1)->AttackPrice;
  ASSERT_TRUE(lobby()->attack.gold->activeSelf());
  Tap(lobby()->attack.gold.get());
  EXPECT_EQ(user()->GetAttackLv(), level + 1);
  EXPECT_EQ(user()->GetGold(), 800 - price);
  EXPECT_EQ(bar()->goldAddAmount->text, "-" + std::to_string(price));
  EXPECT_EQ(lobby()->attack.lv->text, "Lv" + std::to_string(level + 1));
  // The counter runs down through its midpoint before it lands.
  EXPECT_EQ(goldText()->text, std::to_string(800 - price / 2));
  Frames(8);
  EXPECT_EQ(goldText()->text, std::to_string(800 - price));

  // The back key in the lobby: the exit prompt; No keeps the game.
  Key(plat::Key::Escape);
  ui::UI_PopupConfirm* prompt = uim()->ExitPrompt();
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(prompt->gameObject()->activeInHierarchy());
  EXPECT_EQ(prompt->titleText->text, "Exit?");
  EXPECT_FALSE(lobby()->MyCharacterPos->activeSelf()) << "the lobby fighter hides behind a popup";
  Tap(lobby()->modeList->Tile(GameMode::normal)->gameObject());  // covered: the tap lands on the prompt
  EXPECT_TRUE(uim()->lobbyShown);
  Tap(prompt->noButton->gameObject());
  EXPECT_FALSE(prompt->gameObject()->activeInHierarchy());
  EXPECT_FALSE(scene.quitRequested());
  EXPECT_TRUE(lobby()->MyCharacterPos->activeSelf());

  // PLAY on the middle tile.
  Tap(lobby()->modeList->Tile(GameMode::normal)->gameObject());
  EXPECT_FALSE(uim()->lobbyShown);
  EXPECT_EQ(flow::GameManager::instance()->GetCurrentGameMode(), GameMode::normal);
}

TEST_F(Screens, TheBackKeyStepsBackThroughPopupsPausesMatchesAndElseAsksToLeave) {
  StartToLobby();
  plat::GameObject* first = MakePopup("First");
  plat::GameObject* second = MakePopup("Second");
  auto promptOpen = [&] { return uim()->TopPopup() == uim()->Popup_Exit.get(); };

  // Two popups: the back key closes the top one and shows the one below.
  uim()->OpenPopup(first);
  uim()->OpenPopup(second);
  EXPECT_FALSE(first->activeSelf());
  Key(plat::Key::Escape);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_TRUE(first->activeSelf());
  Key(plat::Key::Escape);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(uim()->popupList.empty());
  EXPECT_FALSE(promptOpen()) << "a back step was taken";
  EXPECT_FALSE(uim()->ClosePopup()) << "an empty stack reports false";

  // No popup: the exit prompt; the back key again answers No.
  Key(plat::Key::Escape);
  ASSERT_TRUE(promptOpen());
  Key(plat::Key::Escape);
  EXPECT_FALSE(promptOpen());
  EXPECT_FALSE(scene.quitRequested());

  // During play it pauses and continues; on the result screen it asks to leave; Yes quits.
  flow::GameManager::instance()->StartGame(GameMode::normal);
  Frames(2);
  Key(plat::Key::Escape);
  EXPECT_EQ(scene.time().timeScale, 0);
  Key(plat::Key::Escape);
  EXPECT_EQ(scene.time().timeScale, 1);
  match::GamePlayManager::instance()->GetPlayerMy()->gameObject()->SetPosition({0, -30, 0});
  ASSERT_TRUE(RunUntil([&] { return uim()->Play()->resultShown; }, 20));
  Key(plat::Key::Escape);
  ASSERT_TRUE(promptOpen()) << "the result screen does not take the back key";
  EXPECT_TRUE(uim()->Play()->resultShown);
  Tap(uim()->ExitPrompt()->yesButton->gameObject());
  EXPECT_TRUE(scene.quitRequested());
}

TEST_F(Screens, GoldChangesShowTheirSignedDeltaAndTheCounterRunsThroughItsMidpoint) {
  StartToLobby();
  struct Case {
    int add;
    const char* shown;
  } cases[] = {{0, ""}, {-300, "-300"}, {50, "+50"}};
  for (const Case& c : cases) {
    bar()->goldAddAmount->text = "old";
    bar()->SetGoldAmount(c.add, 1000);
    EXPECT_EQ(bar()->goldAddAmount->text, c.shown) << c.add;
  }
  Seconds(1.9f);
  EXPECT_EQ(bar()->goldAddAmount->text, "+50");
  Seconds(0.2f);
  EXPECT_EQ(bar()->goldAddAmount->text, "") << "cleared 2 s later";

  auto* counter = goldText()->gameObject()->GetComponent<ui::UINumericChange>();
  ASSERT_NE(counter, nullptr);
  Frames(10);
  counter->SetNumber(100);
  Frames(10);
  counter->SetNumber(160);
  EXPECT_EQ(goldText()->text, "130");
  Frames(5);
  EXPECT_EQ(goldText()->text, "130") << "about 0.1 s at the midpoint";
  Frames(2);
  EXPECT_EQ(goldText()->text, "160");

  // Hidden (during a match): set at once.
  bar()->StartPlay();
  counter->SetNumber(40);
  EXPECT_EQ(goldText()->text, "40");
}

TEST_F(Screens, GradeIconsPoolByGradeAndTheBarFillsAcrossGrades) {
  StartToLobby();
  auto* pool = ui::UIGradeList::instance();
  plat::GameObject* zero = pool->GetGradeIcon(0);
  plat::GameObject* one = pool->GetGradeIcon(1);
  ASSERT_TRUE(zero && one);
  EXPECT_EQ(zero->GetComponent<ui::GradeInfo>()->GetGrade(), 1);
  EXPECT_EQ(one->GetComponent<ui::GradeInfo>()->GetGrade(), 1);
  EXPECT_EQ(zero->name, one->name) << "grades below 2 share the first template";
  pool->ReleaseIcon(zero);
  EXPECT_EQ(pool->GetGradeIcon(1), zero) << "an idle icon is handed out again";
  EXPECT_EQ(pool->GetGradeIcon(7)->GetComponent<ui::GradeInfo>()->GetGrade(), 7);

  auto* tables = data::TableManager::instance();
  const int top = tables->MaxGradeLv();
  bar()->SetGrade(top, tables->GetGradeExp(top) + 5);
  EXPECT_FLOAT_EQ(bar()->fill(), 1) << "the highest grade shows a full bar";
  EXPECT_EQ(bar()->gradeText->text, std::to_string(top));

  // From grade 2 halfway to the middle of grade 4: the icon changes twice, ends on grade 4.
  const int e2 = tables->GetGradeExp(2), e3 = tables->GetGradeExp(3), e4 = tables->GetGradeExp(4),
            e5 = tables->GetGradeExp(5);
  const int from = (e2 + e3) / 2, to = (e4 + e5) / 2;
  user()->userData.grade = 4;
  user()->userData.exp = to;
  bar()->SetGrade(2, from);
  bar()->SetExpProgress(2, 4, from, to - from);
  int changes = 0, shown = bar()->shownGrade();
  while (bar()->progressRunning() && scene.time().time < 60) {
    Frames(1);
    if (bar()->shownGrade() != shown) {
      ++changes;
      shown = bar()->shownGrade();
    }
  }
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(bar()->gradeText->text, "4");
  EXPECT_NEAR(bar()->fill(), static_cast<float>(to - e4) / static_cast<float>(e5 - e4), 0.02f);
  EXPECT_EQ(bar()->gradeIcon->children().size(), 1u);
}

TEST_F(Screens, BackInTheLobbyTheBarRunsToTheGoldAndExperienceTheGameBrought) {
  StartToLobby();
  const int gold = user()->GetGold(), exp = user()->GetExp();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  Frames(2);
  user()->AddGold(250);
  user()->AddExp(40);
  match::GamePlayManager::instance()->EndGame();
  Frames(1);
  EXPECT_EQ(bar()->goldAddAmount->text, "+250");
  EXPECT_TRUE(bar()->progressRunning()) << "the experience bar fills";
  Seconds(3.5f);
  EXPECT_EQ(goldText()->text, std::to_string(gold + 250));
  EXPECT_EQ(bar()->shownExp(), exp + 40);
  EXPECT_EQ(bar()->gradeText->text, std::to_string(user()->GetGrade()));
}

TEST_F(Screens, UpgradePanelsShowPricesAdvertsAndMax) {
  StartToLobby();
  auto* tables = data::TableManager::instance();
  user()->SetAttackLv(4);
  const int price = tables->GetAbilityInfo(5)->AttackPrice;
  user()->UseGold(user()->GetGold());
  user()->AddGold(price - 1);
  lobby()->SetAbilityInfo();
  EXPECT_EQ(lobby()->attack.lv->text, "Lv4");
  EXPECT_EQ(lobby()->attack.price->text, std::to_string(price));
  EXPECT_FALSE(lobby()->attack.gold->activeSelf());
  EXPECT_TRUE(lobby()->attack.ads->activeSelf());
  lobby()->OnUpgradeAttack();
  EXPECT_EQ(user()->GetAttackLv(), 4) << "not enough gold";

  // The advert upgrade: no network, a notice; an advert that answers after the last level was
  // reached gives nothing.
  fake.reachability.reachable = false;
  lobby()->OnUpgradeAttackByAds();
  EXPECT_EQ(uim()->lastNotice, ui::UIManager::kNoNetwork);
  EXPECT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 0);
  fake.reachability.reachable = true;
  fake.adverts.autoReward = 1;  // the video loads and is watched to its reward
  lobby()->OnUpgradeAttackByAds();
  EXPECT_TRUE(uim()->loadingShown());
  ASSERT_TRUE(RunUntil([&] { return !uim()->loadingShown(); }, 5));
  EXPECT_EQ(user()->GetAttackLv(), 5);
  EXPECT_EQ(fake.appEvents.Count("ShowAdsFinish"), 1);

  int maxLv = 1;
  while (tables->GetAbilityInfo(maxLv + 1)) ++maxLv;
  lobby()->OnUpgradeDefenceByAds();
  user()->SetDefenceLv(maxLv);  // reached meanwhile
  ASSERT_TRUE(RunUntil([&] { return !uim()->loadingShown(); }, 5));
  EXPECT_EQ(user()->GetDefenceLv(), maxLv) << "no level past the last";
  lobby()->SetAbilityInfo();
  EXPECT_EQ(lobby()->defence.lv->text, "Max");
  EXPECT_FALSE(lobby()->defence.pricePart->activeSelf());
  EXPECT_TRUE(lobby()->defence.disable->activeSelf());
  EXPECT_FALSE(lobby()->defence.enable->activeSelf());
  EXPECT_FALSE(lobby()->defence.ads->activeSelf());
}

TEST_F(Screens, TilesLockBelowTheirGradesAndTheLobbyShowsTheTournamentCountdownAndNickname) {
  StartToLobby();
  user()->userData.grade = 1;
  lobby()->OnActive();
  struct Case {
    GameMode mode;
    int grade;
  } cases[] = {{GameMode::stage, 2}, {GameMode::teamSurvival, 5}, {GameMode::towerDefence, 10}};
  for (const Case& c : cases) {
    ui::UI_SelectGameMode* tile = lobby()->modeList->Tile(c.mode);
    ASSERT_TRUE(tile->UnLockUI->activeSelf());
    EXPECT_EQ(tile->unlockGrade->text, std::to_string(c.grade));
    ASSERT_EQ(tile->unlockGradeIconPos->children().size(), 1u);
    EXPECT_EQ(tile->unlockGradeIconPos->children().front()->GetComponent<ui::GradeInfo>()->GetGrade(), c.grade);
    // What a locked tile shows stands apart: its title, the lock, and the grade row's label and icon.
    plat::GameObject* overlay = tile->UnLockUI.get();
    const plat::Rect body = Rect(overlay->Find("Lock")), shackle = Rect(overlay->Find("Lock/Shackle"));
    const glm::vec2 lo = glm::min(body.min(), shackle.min()), hi = glm::max(body.max(), shackle.max());
    const plat::Rect lock{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const plat::Rect parts[] = {Rect(tile->gameObject()->Find("Title")), lock, Rect(overlay->Find("Need")),
                                Rect(tile->unlockGradeIconPos->children().front())};
    const plat::Rect whole = Rect(tile->gameObject());
    for (size_t i = 0; i < std::size(parts); ++i) {
      const bool inside = glm::all(glm::greaterThanEqual(parts[i].min(), whole.min())) &&
                          glm::all(glm::lessThanEqual(parts[i].max(), whole.max()));
      EXPECT_TRUE(inside) << core::GameModeName(c.mode) << ": part " << i << " leaves the tile";
      for (size_t j = i + 1; j < std::size(parts); ++j)
        EXPECT_EQ(parts[i].Intersect(parts[j]).width, 0) << core::GameModeName(c.mode) << ": parts " << i << " and " << j << " overlap";
    }
    // The tile's description and play label make way for the lock instead of showing through it.
    EXPECT_FALSE(tile->lockedHides.empty());
    for (auto& hidden : tile->lockedHides) EXPECT_FALSE(hidden->activeSelf()) << hidden->Path();
  }
  EXPECT_FALSE(lobby()->modeList->Tile(GameMode::normal)->locked());

  struct Time {
    int seconds;
    const char* text;
  } times[] = {{3725, "01:02:05"}, {90000, "25:00:00"}};
  for (const Time& t : times) {
    core::UIMessage m;
    m.messageID = core::UIMessageDefine::UpdateTournamentTime;
    m.param1 = t.seconds;
    core::UIMessageProcess::instance()->ProcessMessage(m);
    EXPECT_EQ(lobby()->tournamentRemainTime->text, t.text);
  }

  ASSERT_TRUE(user()->SetNickName("Kept"));
  lobby()->Input_Field->SetText("");
  lobby()->OnFinishChangeNickName(lobby()->Input_Field.get());
  EXPECT_EQ(user()->GetNickName(), "Kept");
  EXPECT_EQ(lobby()->Input_Field->text(), "Kept") << "the field shows the name kept";

  // A newly unlocked mode is badged and slid to the middle the next time the lobby shows.
  lobby()->SetNewModeUnlock(GameMode::stage);
  user()->userData.grade = 2;
  lobby()->OnActive();
  Seconds(1.2f);
  EXPECT_EQ(lobby()->modeList->selected(), lobby()->modeList->Tile(GameMode::stage));
  EXPECT_TRUE(lobby()->modeList->Tile(GameMode::stage)->unlocked->activeSelf());
  ui::UI_SelectGameMode* stage = lobby()->modeList->Tile(GameMode::stage);
  EXPECT_FALSE(stage->UnLockUI->activeSelf());
  for (auto& shown : stage->lockedHides) EXPECT_TRUE(shown->activeSelf()) << shown->Path() << " back once unlocked";
}

TEST_F(Screens, TheLoadingOverlayHidesItselfAndNoticesKeepTheirFirstTimer) {
  StartToLobby();
  uim()->ShowLoadingUI(true);
  Seconds(14.5f);
  EXPECT_TRUE(uim()->loadingShown());
  Seconds(1);
  EXPECT_FALSE(uim()->loadingShown()) << "never up longer than 15 s";

  uim()->ShowNotice("first");
  Seconds(2);
  uim()->ShowNotice("second");
  Seconds(0.6f);
  EXPECT_FALSE(uim()->noticeShown()) << "the first notice's timer hides the second";
}

}  // namespace

namespace {

// Every node of a tree that is on screen: its rectangle inside the screen.
void ExpectInside(plat::GameObject* o, glm::vec2 screen, const std::string& where) {
  if (!o->activeInHierarchy()) return;
  if (auto* rt = o->GetComponent<plat::RectTransform>(); rt && (o->GetComponent<plat::Image>() || o->GetComponent<plat::Text>())) {
    // Inside a scrolled list only the list's own rectangle counts.
    bool inList = false;
    for (plat::GameObject* p = o->parent(); p; p = p->parent()) inList = inList || p->GetComponent<plat::RectMask>();
    const plat::Rect r = rt->WorldRect();
    if (!inList) {
      EXPECT_GE(r.x, -0.5f) << where << " " << o->Path();
      EXPECT_GE(r.y, -0.5f) << where << " " << o->Path();
      EXPECT_LE(r.x + r.width, screen.x + 0.5f) << where << " " << o->Path();
      EXPECT_LE(r.y + r.height, screen.y + 0.5f) << where << " " << o->Path();
    }
    if (auto* t = o->GetComponent<plat::Text>(); t && !t->text.empty()) {
      EXPECT_GE(static_cast<float>(t->fontSize) * rt->WorldScale().y, 10.0f) << where << " readable " << o->Path();
    }
  }
  for (plat::GameObject* c : o->children()) ExpectInside(c, screen, where);
}

TEST_F(Screens, TheLobbyAndTheMatchDisplayFitTallAndShortWindowsAndNoticesLeaveTheTitleFree) {
  StartToLobby();
  const glm::vec2 sizes[] = {{1280, 720}, {405, 720}, {720, 1280}, {1280, 300}, {2560, 1080}};
  for (glm::vec2 size : sizes) {
    const std::string where = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
    q().screenSize = size;
    uim()->ShowNotice("INTERNET CONNECTION REQUIRED.");
    Frames(1);
    ExpectInside(lobby()->gameObject(), size, where);
    ExpectInside(bar()->gameObject(), size, where);
    const plat::Rect title = lobby()->gameObject()->Find("Title")->GetComponent<plat::RectTransform>()->WorldRect();
    const plat::Rect notice = uim()->Popup_Notice->GetComponent<plat::RectTransform>()->WorldRect();
    EXPECT_EQ(title.Intersect(notice).width, 0) << where << ": the notice covers the title";
    ExpectInside(uim()->Popup_Notice.get(), size, where);
    // The match display's gauge, on its own.
    plat::GameObject* gauge = uim()->Play()->powerGaugeBase.get();
    const plat::Rect g = gauge->GetComponent<plat::RectTransform>()->WorldRect();
    EXPECT_GE(g.x, 0) << where << ": the power bar runs off the left";
    EXPECT_LE(g.x + g.width, size.x) << where << ": the power bar runs off the right";
  }
}

}  // namespace

namespace {

TEST_F(Screens, TheLobbyCameraLoopsInTheLobbyAndRestsDuringAMatch) {
  StartToLobby();
  auto* play = match::GamePlayManager::instance();
  auto* anim = play->cameraBase->GetComponent<plat::Animation>();
  ASSERT_NE(anim, nullptr) << "the camera rig carries its animation";
  const plat::AnimationClip* clip = anim->GetClip(match::GamePlayManager::kLobbyCameraClip);
  ASSERT_NE(clip, nullptr) << "the scene ships the lobby camera clip";
  const float length = clip->Length();
  ASSERT_GT(length, 1);
  EXPECT_TRUE(anim->IsPlaying(match::GamePlayManager::kLobbyCameraClip)) << "the loop starts with the lobby";
  play->PlayLobbyCameraAnim();  // from the clip's start, to time the rest below
  Seconds(length / 4);
  EXPECT_NE(play->cameraBase->localRotation(), glm::quat(1, 0, 0, 0)) << "the rig sways";

  // Once through, then a rest of 3 to 7 s before it plays again.
  Seconds(length * 3 / 4 + 0.5f);
  EXPECT_FALSE(anim->isPlaying()) << "resting after the clip";
  Seconds(2);
  EXPECT_FALSE(anim->isPlaying()) << "the rest lasts at least 3 s";
  EXPECT_TRUE(RunUntil([&] { return anim->isPlaying(); }, 5)) << "played again within 7 s of its end";

  flow::GameManager::instance()->StartGame(GameMode::normal);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(play->cameraBase->localRotation(), glm::quat(1, 0, 0, 0)) << "at rest for the match";
  EXPECT_EQ(play->cameraBase->localPosition(), glm::vec3(0)) << "at rest for the match";
  Seconds(length + 8);
  EXPECT_FALSE(anim->isPlaying()) << "the loop stays off through the match";
  play->EndGame();
  Frames(2);
  EXPECT_TRUE(anim->IsPlaying(match::GamePlayManager::kLobbyCameraClip)) << "again in the lobby";
}

// However long a player stays in the lobby (the camera loop drawing its pauses all the while),
// the match that follows plays the same for a seed: the same stage and opponents, and 10 s in
// the same places and draws (seed 11 plays Stage_Normal_02, the crumbling stage with the
// breakable cubes).
TEST(LobbyStay, TheTimeSpentInTheLobbyDoesNotChangeTheMatchThatFollows) {
  struct Run : GameFixture {
    explicit Run(uint64_t seed) : GameFixture(seed) {}
    void TestBody() override {}
    uint64_t MatchAfter(float lobbySeconds) {
      StartToLobby();
      Seconds(lobbySeconds);
      flow::GameManager::instance()->StartGame(GameMode::normal);
      return PlayFingerprint(10);
    }
  };
  for (uint64_t seed : {3ull, 11ull}) {
    const uint64_t brief = Run(seed).MatchAfter(0.5f);
    EXPECT_EQ(Run(seed).MatchAfter(40), brief) << "seed " << seed << ": a long lobby stay changed the match";
  }
}

}  // namespace

namespace {

// The keyboard alone: into a match from the lobby, paused, and home again through the popup.
TEST_F(Screens, TheKeyboardAloneWalksFromTheLobbyIntoAMatchAndHomeThroughThePause) {
  StartToLobby();
  plat::EventSystem* es = plat::EventSystem::Get(scene);
  Key(plat::Key::Up);
  ASSERT_NE(es->focused(), nullptr) << "an arrow shows the focus ring";
  // Up to the name field: Enter opens it, the keys type, Enter keeps the name.
  plat::InputField* field = lobby()->Input_Field.get();
  for (plat::Key k : {plat::Key::Up, plat::Key::Left, plat::Key::Right})
    for (int i = 0; i < 4 && es->focused() != field->gameObject(); ++i) Key(k);
  ASSERT_EQ(es->focused(), field->gameObject());
  Key(plat::Key::Enter);
  ASSERT_TRUE(field->isFocused());
  q().Text("Pad");
  Key(plat::Key::Right);  // typing: the arrow is the field's
  Key(plat::Key::Enter);
  EXPECT_EQ(user()->GetNickName(), "Pad");
  EXPECT_EQ(es->focused(), field->gameObject());
  // Down to the bottom row, the mode tiles' PLAY buttons.
  for (int i = 0; i < 6; ++i) Key(plat::Key::Down);
  plat::GameObject* play = es->focused();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetComponentInChildren<plat::Text>()->text, "PLAY");
  Key(plat::Key::Enter);
  ASSERT_TRUE(RunUntil([] { return match::GamePlayManager::instance()->IsGameStart(); }, 20));
  Seconds(1);
  EXPECT_EQ(es->focused(), nullptr) << "in play the arrows steer; no ring on the pause button";

  Key(plat::Key::Escape);
  ui::UIPlay* hud = uim()->Play();
  ASSERT_TRUE(hud->pausePopupShown());
  Key(plat::Key::Down);
  ASSERT_NE(es->focused(), nullptr) << "paused, the arrows move the focus in the popup";
  // Walk to the home button, wherever the layout puts it.
  plat::GameObject* home = hud->homeButton->gameObject();
  for (plat::Key k : {plat::Key::Left, plat::Key::Right, plat::Key::Up, plat::Key::Down})
    for (int i = 0; i < 3 && es->focused() != home; ++i) Key(k);
  ASSERT_EQ(es->focused(), home);
  Key(plat::Key::Enter);
  EXPECT_TRUE(uim()->lobbyShown) << "home left the match";
  EXPECT_EQ(scene.time().timeScale, 1);
}

}  // namespace
