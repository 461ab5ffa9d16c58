// The tournament, settings and rating popups on the real game scene, driven by taps: the ladder's
// looks for each tournament state, the round-1 countdown on the wall clock, playing a round,
// claiming the reward once, a new tournament through a rewarded advert, the switches and the
// rating rule with the store page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "core/UIMessage.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_survey.h"
#include "platform/ui/ui_widgets.h"
#include "presentation/SoundManager.h"
#include "services/AdNetworkClient.h"
#include "support/game_fixture.h"
#include "ui/UIGlobal.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UITournamentStep.h"
#include "ui/UI_PopupGetSkin.h"
#include "ui/UI_PopupRate.h"
#include "ui/UI_PopupSetting.h"
#include "ui/UI_PopupTournament.h"
#include "ui/UI_SettingSwitch.h"

namespace {

using core::GameMode;
using testing_support::GameFixture;

// Midnight of the test day; the tests write each time as this plus seconds into the day. It is a
// double so that part seconds survive, as in 12 * kHour - 1.5.
constexpr double kDayLocal = 1773100800.0;  // 2026-03-10 00:00 local (the fake clock's zone is UTC)
constexpr int kHour = 3600;

// Drives the real scene. The accessors look their singletons up on each call, so the fixture holds
// no pointer taken before Build() has made the scene.
struct Popups : GameFixture {
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  flow::GameManager* gm() { return flow::GameManager::instance(); }
  data::UserDataManager* user() { return data::UserDataManager::instance(); }
  plat::InputQueue& q() { return plat::EventSystem::Get(scene)->queue(); }
  ui::UI_PopupTournament* tournament() { return uim()->Popup_Tournament->GetComponent<ui::UI_PopupTournament>(); }
  // Rounds count from 1 and the vector from 0, so roundOf(1) is round[0]. The at() call throws for
  // a round outside the ladder instead of reading past it.
  ui::UITournamentStep* roundOf(int r) { return tournament()->round.at(r - 1).get(); }

  // Starts at 9:00 on the test day with refresh hours 0, 12 and 24.
  void StartAt(double secondsOfDay) {
    // The clock is set before Build() so that start-up already sees the test's time, and the
    // refresh hours are replaced before the frames that bring up the lobby. A failed ASSERT here
    // leaves only this helper: the test is marked failed but its body goes on.
    fake.clock.SetLocal(kDayLocal + secondsOfDay);
    Build();
    core::GameConfig::instance()->tournamentRefreshTime = {0, 12, 24};
    ASSERT_TRUE(RunUntil([this] { return uim()->lobbyShown; }, 10));
  }
  // Moves the wall clock without running a frame, so a test follows it with Frames() or a call of
  // its own before looking at the popup.
  void At(double secondsOfDay) { fake.clock.SetLocal(kDayLocal + secondsOfDay); }
  // Turns a time of the test day into whole seconds since core::kClockEpoch, the form
  // SetStartTournamentTime takes. A part second is cut off.
  static int ClockAt(double secondsOfDay) { return static_cast<int>(kDayLocal + secondsOfDay - core::kClockEpoch); }

  // The look a round shows: 'P' passed, 'E' playable, 'L' locked, '?' none or several.
  char Look(int r) {
    ui::UITournamentStep* s = roundOf(r);
    const bool p = s->buttonPassed->activeSelf(), e = s->buttonEnable->activeSelf(), l = s->buttonLocked->activeSelf();
    // The three flags add up as 0 or 1 each, so a sum other than 1 means no look or several at
    // once. A step both passed and locked gives 2 and reads '?', where testing the flags in turn
    // would hide the clash behind 'P'.
    if (p + e + l != 1) return '?';
    return p ? 'P' : e ? 'E' : 'L';
  }
  // One letter per step, round 1 first, so "PELLLL" means round 1 won, round 2 playable and the
  // rest locked.
  std::string Looks() {
    std::string s;
    for (int r = 1; r <= static_cast<int>(tournament()->round.size()); ++r) s += Look(r);
    return s;
  }
  void OpenTournament() {
    Tap(uim()->Main()->tournamentButton->gameObject());
    ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Tournament.get());
  }
};

TEST_F(Popups, TheLadderShowsEachTournamentState) {
  StartAt(9 * kHour);
  OpenTournament();
  const int rounds = data::TableManager::instance()->GetMaxTournamentRound();
  ASSERT_EQ(static_cast<int>(tournament()->round.size()), rounds) << "one step per round of the table";
  // The expected strings below have six letters, so a table with another number of rounds stops
  // the test here.
  ASSERT_EQ(rounds, 6);
  struct Case {
    const char* what;
    bool open;
    // The current round: 0 while none is being played, 1 to 6 for the round to play, and 7, one
    // past the last, once all six are won.
    int round;
    const char* looks;
    bool claim, refresh;
  } cases[] = {
      {"waiting for the next opening", false, 0, "LLLLLL", false, true},
      {"round 1 to play", true, 1, "ELLLLL", false, false},
      {"round 2 to play", true, 2, "PELLLL", false, false},
      {"last round to play", true, 6, "PPPPPE", false, false},
      {"every round won, still open", true, 7, "PPPPPP", true, false},
      {"every round won, closed after a restart", false, 7, "LLLLLL", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The state is set directly and shows only after RefreshTournamentPopup(). All cases share one
    // open popup, so each also checks that the refresh clears what the case before it left.
    gm()->openTournament = c.open;
    user()->SetCurrentTournamentRound(c.round);
    uim()->RefreshTournamentPopup();
    EXPECT_EQ(Looks(), c.looks);
    ui::UI_PopupTournament* p = tournament();
    EXPECT_EQ(p->buttonRewardEnable->activeSelf(), c.claim);
    EXPECT_EQ(p->buttonRewardDisable->activeSelf(), !c.claim);
    EXPECT_EQ(p->buttonRefresh->activeSelf(), c.refresh);
    // Round 1 carries a countdown exactly while the ladder is closed; in an open tournament the
    // text is empty.
    EXPECT_EQ(roundOf(1)->remainTime->text.empty(), c.open);
  }
}

TEST_F(Popups, ALossAtTenCountsDownOnRoundOneAndOpensTheLadderAtNoon) {
  StartAt(9 * kHour);
  At(10 * kHour);
  user()->SetCurrentTournamentRound(0);
  gm()->FinishTournament();
  OpenTournament();
  // From the loss at 10:00 the next refresh hour is 12, so 7200 seconds are left.
  EXPECT_EQ(roundOf(1)->remainTime->text, "02:00:00");
  EXPECT_EQ(Looks(), "LLLLLL");
  std::vector<std::string> shown;
  for (int s = 0; s < 3; ++s) {
    fake.clock.Advance(1);
    Frames(2);
    shown.push_back(roundOf(1)->remainTime->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"01:59:59", "01:59:58", "01:59:57"}));
  // With 1.5 seconds left the text reads 00:00:01: the part second is dropped, not rounded up. The
  // ladder must still be locked at this point.
  At(12 * kHour - 1.5);
  Frames(1);
  EXPECT_EQ(roundOf(1)->remainTime->text, "00:00:01");
  EXPECT_EQ(Looks(), "LLLLLL");
  // Exactly noon counts as reached, and a single frame is enough to open the ladder without
  // closing and reopening the popup.
  At(12 * kHour);
  Frames(1);
  EXPECT_EQ(Looks(), "ELLLLL") << "the open popup follows the opening";
  EXPECT_FALSE(tournament()->buttonRefresh->activeSelf());
}

TEST_F(Popups, AStartUpAfterTheRefreshHourReopensTheLadderAtRoundOne) {
  // StartAt() is not used because the stored tournament has to be put in between Build() and the
  // frames that lead to the lobby.
  fake.clock.SetLocal(kDayLocal + 13 * kHour);
  // Round 3 of a tournament opened at 11:00, stored before this start-up at 13:00.
  Build();
  core::GameConfig::instance()->tournamentRefreshTime = {0, 12, 24};
  user()->SetStartTournamentTime(ClockAt(11 * kHour));
  user()->SetCurrentTournamentRound(3);
  ASSERT_TRUE(RunUntil([this] { return uim()->lobbyShown; }, 10));
  OpenTournament();
  // The refresh hour 12 lies between the opening at 11:00 and the start-up at 13:00, so round 3 is
  // given up. Had it been kept, the ladder would read "PPELLL".
  EXPECT_EQ(Looks(), "ELLLLL");
}

TEST_F(Popups, CountdownTextIsHoursMinutesSecondsOfTwoDigits) {
  StartAt(9 * kHour);
  OpenTournament();
  for (auto [seconds, text] : std::vector<std::pair<int, std::string>>{{59, "00:00:59"}, {7322, "02:02:02"}, {0, "00:00:00"}}) {
    // The message is sent by hand and no frame runs before the check, so the text must change
    // while the message is handled. 7322 seconds are 2 * 3600 + 2 * 60 + 2, hence 02:02:02.
    core::UIMessageProcess::instance()->ProcessMessage({core::UIMessageDefine::UpdateTournamentTime, seconds});
    EXPECT_EQ(roundOf(1)->remainTime->text, text);
  }
}

TEST_F(Popups, ClaimingPaysOnceAdvancesTheRewardStepAndRepeatsTheLast) {
  StartAt(9 * kHour);
  const int rounds = data::TableManager::instance()->GetMaxTournamentRound();
  const int steps = data::TableManager::instance()->GetTournamentRewardCount();
  user()->SetTournamentRewardStep(1);  // 500 gold
  // One past the last round stands for every round won, which is what makes the popup offer the
  // claim button.
  user()->SetCurrentTournamentRound(rounds + 1);
  OpenTournament();
  EXPECT_EQ(tournament()->rewardText->text, "500 GOLD");
  EXPECT_EQ(tournament()->rewardIns.get(), nullptr) << "gold has no model";
  const int gold = user()->GetGold();
  plat::GameObject* claim = tournament()->buttonRewardEnable.get();
  Tap(claim);
  // The handler is called directly because the first claim has already set the round back to 0,
  // where the claim button is not offered. The handler itself must refuse: gold rises by 500, not
  // 1000.
  tournament()->OnGetReward();  // the second tap of a double tap
  EXPECT_EQ(user()->GetGold(), gold + 500);
  EXPECT_EQ(user()->GetCurrentTournamentRound(), 0);
  EXPECT_EQ(user()->GetTournamentRewardStep(), 2);
  EXPECT_FALSE(gm()->IsOpenTournament());
  EXPECT_EQ(Looks(), "LLLLLL");
  EXPECT_TRUE(tournament()->buttonRefresh->activeSelf());
  // The next reward, a character, stands on the anchor.
  const auto* next = data::TableManager::instance()->GetTournamentRewardInfo(2);
  // Pins the second step as a character reward, since the lines below use RewardItem as a
  // character number.
  ASSERT_EQ(next->RewardType, 1);
  ASSERT_NE(tournament()->rewardIns.get(), nullptr);
  EXPECT_EQ(tournament()->rewardText->text, data::TableManager::instance()->GetCharacterInfo(next->RewardItem)->Name);

  // A character reward unlocks it; the lobby's skin badge tells of it.
  user()->SetCurrentTournamentRound(rounds + 1);
  // The popup is already open, so the round set behind its back shows only after this refresh.
  uim()->RefreshTournamentPopup();
  // Checked before the tap so that the true answer afterwards can only come from the claim.
  EXPECT_FALSE(user()->GetCharacterInfo(next->RewardItem));
  Tap(claim);
  EXPECT_TRUE(user()->GetCharacterInfo(next->RewardItem));
  EXPECT_EQ(user()->GetTournamentRewardStep(), 3);
  // The character given is presented over the popup; NEXT goes back to the tournament.
  plat::GameObject* given = uim()->Popup_GetSkin.get();
  ASSERT_EQ(uim()->TopPopup(), given);
  auto* getSkin = given->GetComponent<ui::UI_PopupGetSkin>();
  EXPECT_EQ(getSkin->characterNo, next->RewardItem);
  EXPECT_TRUE(getSkin->buttonSelect->activeSelf());
  EXPECT_TRUE(getSkin->getCharacter->activeSelf());
  EXPECT_FALSE(getSkin->processing->activeSelf());
  EXPECT_NE(getSkin->character.get(), nullptr) << "the character's model stands in the popup";
  Tap(getSkin->buttonNext.get());
  EXPECT_EQ(uim()->TopPopup(), uim()->Popup_Tournament.get());

  // At the last step the step stays and the same reward is offered again.
  user()->SetTournamentRewardStep(steps);
  user()->SetCurrentTournamentRound(rounds + 1);
  uim()->RefreshTournamentPopup();
  const std::string last = tournament()->rewardText->text;
  Tap(claim);
  EXPECT_EQ(user()->GetTournamentRewardStep(), steps);
  EXPECT_EQ(tournament()->rewardText->text, last);
}

TEST_F(Popups, ANewTournamentComesOnlyAfterAWatchedAdvert) {
  StartAt(9 * kHour);
  At(10 * kHour);
  // Closes the tournament first, because the refresh button is shown only while the ladder is
  // closed and no reward waits.
  user()->SetCurrentTournamentRound(0);
  gm()->FinishTournament();
  OpenTournament();
  plat::GameObject* refresh = tournament()->buttonRefresh.get();

  fake.reachability.reachable = false;
  Tap(refresh);
  EXPECT_EQ(uim()->lastNotice, ui::UIManager::kNoNetwork);
  // Without a network the tap ends at the notice, before any video is asked for.
  EXPECT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 0);

  fake.reachability.reachable = true;
  fake.adverts.autoReward = 0;  // the video is closed before its reward
  Tap(refresh);
  EXPECT_TRUE(uim()->loadingShown());
  // Gives the video time to end. The loading screen must go even though no reward came, or the
  // player would be stuck behind it.
  Seconds(1);
  EXPECT_FALSE(uim()->loadingShown());
  EXPECT_FALSE(gm()->IsOpenTournament());
  EXPECT_EQ(Looks(), "LLLLLL");

  fake.adverts.autoReward = 1;  // watched to its reward
  Tap(refresh);
  Seconds(1);
  EXPECT_TRUE(gm()->IsOpenTournament());
  EXPECT_EQ(user()->GetCurrentTournamentRound(), 1);
  EXPECT_EQ(Looks(), "ELLLLL");
  // One event after two videos: the one closed early must not be reported as finished.
  EXPECT_EQ(fake.appEvents.Count("ShowAdsFinish"), 1);
  EXPECT_EQ(fake.appEvents.Last("ShowAdsFinish")->Param("AdsType"), "RefreshTournament");
}

// Lobby → tournament popup → play round 1 → win it → back on the popup with round 2 playable.
TEST_F(Popups, APlayerPlaysAndWinsRoundOneFromThePopup) {
  StartAt(9 * kHour);
  ASSERT_TRUE(gm()->IsOpenTournament());
  OpenTournament();
  ASSERT_EQ(Looks(), "ELLLLL");
  Tap(roundOf(1)->buttonEnable.get());
  EXPECT_EQ(gm()->GetCurrentGameMode(), GameMode::tournament);
  EXPECT_FALSE(uim()->lobbyShown);
  WinMatch();
  match::GamePlayManager::instance()->OnNext();
  Frames(2);
  EXPECT_TRUE(uim()->lobbyShown);
  EXPECT_EQ(uim()->TopPopup(), uim()->Popup_Tournament.get());
  EXPECT_EQ(Looks(), "PELLLL");
}

// ---- settings and rating ----

TEST_F(Popups, SettingsSwitchesShowAndFlipTheStoredStates) {
  StartAt(9 * kHour);
  Tap(uim()->Main()->ButtonSetting.get());
  ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Setting.get());
  std::vector<ui::UI_SettingSwitch*> switches;
  uim()->Popup_Setting->GetComponentsInChildren(switches);
  ASSERT_EQ(switches.size(), 3u);
  struct Case {
    ui::UI_SettingSwitch::Kind kind;
    bool freshOn;
    std::function<int()> stored;
    // The stored value that means off. Sound and vibration store 1 for off, while notification
    // stores 0, so the test compares with this field and not with a fixed number.
    int storedOff;
  } cases[] = {
      {ui::UI_SettingSwitch::Kind::sound, true, [this] { return user()->GetSoundState(); }, 1},
      {ui::UI_SettingSwitch::Kind::notification, false, [this] { return user()->GetNotificationState(); }, 0},
      {ui::UI_SettingSwitch::Kind::vibration, true, [this] { return user()->GetVibState(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ui::UI_SettingSwitch* s = nullptr;
    // Found by kind, so the order of the switches in the popup does not matter.
    for (auto* x : switches)
      if (x->kind == static_cast<int>(c.kind)) s = x;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->lookOn->activeSelf(), c.freshOn) << "a new profile's state";
    EXPECT_EQ(s->lookOff->activeSelf(), !c.freshOn);
    // The look being shown is itself what the player taps, so the target changes with the state.
    Tap(c.freshOn ? s->lookOn.get() : s->lookOff.get());
    EXPECT_EQ(s->lookOn->activeSelf(), !c.freshOn);
    // After one flip the stored value is the off value only if the switch began on. Sound goes
    // from on to 1, which equals its storedOff; notification goes from off to something other than
    // 0.
    EXPECT_EQ(c.stored() == c.storedOff, c.freshOn);
    Tap(c.freshOn ? s->lookOff.get() : s->lookOn.get());
    EXPECT_EQ(s->lookOn->activeSelf(), c.freshOn);
    EXPECT_EQ(c.stored() == c.storedOff, !c.freshOn);
  }
  // Sound off silences the output.
  presentation::SoundManager::instance()->SetSoundOn(false);
  EXPECT_TRUE(fake.audio.paused());
  // A state changed elsewhere shows when the popup opens again.
  Tap(uim()->Popup_Setting->GetComponent<ui::UI_PopupSetting>()->buttonClose.get());
  EXPECT_EQ(uim()->TopPopup(), nullptr);
  // 1 is off for vibration. Two flips above left the switch on, so lookOff can only show if
  // reopening the popup reads the stored state again.
  user()->SetVibState(1);
  Tap(uim()->Main()->ButtonSetting.get());
  for (auto* s : switches) {
    if (s->kind == static_cast<int>(ui::UI_SettingSwitch::Kind::vibration)) {
      EXPECT_TRUE(s->lookOff->activeSelf());
    }
  }
}

TEST(RatingRule, StageTwoThenEveryFifthFromSix) {
  for (int stage : {2, 6, 11, 16, 21}) EXPECT_TRUE(ui::UI_PopupRate::IsRateStage(stage)) << stage;
  // Stage 1 is here because, like 6, 11 and 16, it leaves 1 when divided by 5, yet it comes before
  // the rule starts.
  for (int stage : {0, 1, 3, 4, 5, 7, 10, 12, 15}) EXPECT_FALSE(ui::UI_PopupRate::IsRateStage(stage)) << stage;
}

TEST_F(Popups, TheRatingPopupOpensAtAQualifyingStageOnceAndRatingEndsIt) {
  StartAt(9 * kHour);
  auto* rate = uim()->Popup_Rate->GetComponent<ui::UI_PopupRate>();
  user()->userData.currentStageNo = 3;
  ui::UI_PopupRate::CheckRate();
  EXPECT_EQ(uim()->TopPopup(), nullptr);
  user()->userData.currentStageNo = 2;
  ui::UI_PopupRate::CheckRate();
  ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Rate.get());
  Tap(rate->buttonNotNow.get());
  EXPECT_EQ(uim()->TopPopup(), nullptr);
  ui::UI_PopupRate::CheckRate();
  EXPECT_EQ(uim()->TopPopup(), nullptr) << "once per stage";
  // Declining does not count as rating, so the next qualifying stage, 6, may ask again.
  EXPECT_EQ(user()->GetReviewState(), 0);

  user()->userData.currentStageNo = 6;
  fake.settings.SetString(ui::UI_PopupRate::kStorePageKey, "https://store.example.com/apps/details?id=test");
  ui::UI_PopupRate::CheckRate();
  ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Rate.get());
  Tap(rate->buttonReview.get());
  EXPECT_EQ(fake.externalPage.opened, (std::vector<std::string>{"https://store.example.com/apps/details?id=test"}));
  EXPECT_EQ(user()->GetReviewState(), 1);
  EXPECT_EQ(uim()->TopPopup(), nullptr);
  // Stage 11 qualifies by the stage rule, so only the recorded rating can keep the popup closed.
  user()->userData.currentStageNo = 11;
  ui::UI_PopupRate::CheckRate();
  EXPECT_EQ(uim()->TopPopup(), nullptr) << "rated: never asked again";
}

TEST_F(Popups, AStoreAddressThatIsNotHttpsIsNotOpened) {
  StartAt(9 * kHour);
  auto* rate = uim()->Popup_Rate->GetComponent<ui::UI_PopupRate>();
  fake.settings.SetString(ui::UI_PopupRate::kStorePageKey, "file:///etc/passwd");
  // Opened directly, which passes over the stage rule that CheckRate() applies.
  uim()->OpenRatePopup();
  Tap(rate->buttonReview.get());
  EXPECT_TRUE(fake.externalPage.opened.empty());
  EXPECT_EQ(user()->GetReviewState(), 0) << "nothing was opened: not recorded as rated";
  EXPECT_EQ(uim()->TopPopup(), nullptr);
}

// The house banner has its own room below the game's canvas: it stays up while popups open and
// close (by their button or the back key), and no popup's button lies in its room.
TEST_F(Popups, TheBannerStaysUpInItsOwnRoomWhilePopupsOpenAndClose) {
  StartAt(9 * kHour);
  auto* main = uim()->Main();
  const struct {
    const char* name;
    std::function<void()> open;
  } popups[] = {
      {"skins", [&] { Tap(main->skinButton->gameObject()); }},
      {"tournament", [&] { Tap(main->tournamentButton->gameObject()); }},
      {"settings", [&] { Tap(main->ButtonSetting.get()); }},
      {"rating", [&] { uim()->OpenRatePopup(); }},
  };
  // The banner comes up some time after the lobby, so the room it takes can be measured only after
  // this wait.
  ASSERT_TRUE(RunUntil([] { return services::AdNetworkClient::instance()->useBanner; }, 15));
  Frames(2);
  ASSERT_TRUE(fake.adverts.banner);
  auto* canvas = uim()->gameObject()->GetComponent<plat::Canvas>();
  // The safe area starts above the banner and y grows upwards, so its lower edge is the top of the
  // banner's room.
  const float bannerTop = canvas->safeRect().y;
  EXPECT_GT(bannerTop, 0) << "the interface keeps the banner's room free";
  for (const auto& p : popups) {
    p.open();
    Frames(2);
    ASSERT_NE(uim()->TopPopup(), nullptr) << p.name;
    EXPECT_TRUE(fake.adverts.banner) << p.name;
    // Goes through every button shown in the scene, not just the popup's own. The half unit
    // allowed below the edge absorbs rounding in the layout.
    for (const plat::ShownNode& n : plat::SurveyShown(scene)) {
      if (n.button) {
        EXPECT_GE(n.rect.y, bannerTop - 0.5f) << p.name << ": " << n.path << " lies in the banner's room";
      }
    }
    // Press and release fall in separate frames, as with a real key. Closing the popup here also
    // gives the next case an empty popup stack to start from.
    q().KeyDown(plat::Key::Escape);
    Frames(1);
    q().KeyUp(plat::Key::Escape);
    Frames(1);
    EXPECT_EQ(uim()->TopPopup(), nullptr) << p.name << ": the back key closes it";
    EXPECT_TRUE(fake.adverts.banner) << p.name;
  }
}

}  // namespace
