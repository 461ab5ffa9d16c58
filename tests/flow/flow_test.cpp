// The game flow on the real game scene: start-up order, the interstitial rule, starting and
// leaving games, the mode unlock announcement and reminders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/MatchFloor.h"
#include "core/GameConfig.h"
#include "core/GameFlowState.h"
#include "core/TimeManager.h"
#include "core/UIMessage.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/FighterDisplay.h"
#include "fighters/FighterMatch.h"
#include "fighters/Player.h"
#include "flow/FlowScreens.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/MatchDisplay.h"
#include "match/MatchFlow.h"
#include "platform/scene/log.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"
#include "ui/UI_Popup.h"

namespace {

using core::GameMode;
using testing_support::GameFixture;
// The advert placement whose load, show count and close the interstitial tests drive through the
// fake advert service.
constexpr auto kInterstitial = plat::AdPlacement::Interstitial;

// The accessors ask for the singletons at each call instead of storing them, so the fixture holds
// no pointer from before the scene was built. Call them after StartToLobby or Build.
struct FlowTest : GameFixture {
  flow::GameManager* gm() { return flow::GameManager::instance(); }
  data::UserDataManager* user() { return data::UserDataManager::instance(); }
};

// Points at the recording test's own vector and is null the rest of the time, in which case
// Capture drops what it is given.
std::vector<std::string>* g_lines = nullptr;
void Capture(plat::LogLevel, std::string_view text, void*) {
  // The prefix filter keeps unrelated log lines out, since the test compares the whole list
  // exactly.
  if (g_lines && text.starts_with("start-up")) g_lines->emplace_back(text);
}

TEST_F(FlowTest, StartUpRunsInOrderAndStoresFirstRunTimeOnce) {
  std::vector<std::string> lines;
  g_lines = &lines;
  plat::SetLogHook(&Capture, nullptr);
  StartToLobby();
  // The hook comes off before the checks, and g_lines is cleared with it, because the vector is a
  // local: a later log line must not reach it after the test returns.
  plat::SetLogHook(nullptr, nullptr);
  g_lines = nullptr;
  // The third line appears because this test leaves FirstRunTime unset. The vectors are compared
  // as a whole, so an extra, missing or swapped step fails as well.
  const std::vector<std::string> expected = {
      "start-up: target frame rate 60", "start-up: social SDK and adverts", "start-up: first run, FirstRunTime stored",
      "start-up: tables loaded; loading the profile", "start-up: preparing the screens", "start-up: finished"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(scene.time().targetFrameRate, 60);
  EXPECT_EQ(fake.adverts.initCalls, 1);
  // Equality needs the clock to read the same now as when start-up stored the value.
  EXPECT_EQ(fake.settings.GetInt("FirstRunTime"), core::TimeManager::GetCurrentTime());
  EXPECT_TRUE(match::GamePlayManager::instance()->GetPlayerMy()->gameObject()->activeSelf());

  // The banner comes on 10 seconds after start-up.
  EXPECT_FALSE(fake.adverts.banner);
  Seconds(10);
  EXPECT_TRUE(fake.adverts.banner);
}

// Lower folders tell higher ones what happened through answerer slots; an unanswered one would
// silently swallow every announcement (a display that never shows a knock-out).
TEST_F(FlowTest, TheGameScenesManagersAnswerEveryAnnouncement) {
  StartToLobby();
  auto* gm = flow::GameManager::instance();
  auto* match = match::GamePlayManager::instance();
  auto* screens = ui::UIManager::instance();
  ui::UIPlay* hud = screens->Play();
  // This has to stop the test: a null display would cast to a null interface pointer below, and
  // that would equal an unanswered slot and pass.
  ASSERT_NE(hud, nullptr);
  // Each manager fills two slots, one per interface. The casts are needed because an object with
  // several bases can have a different address for each, and the slot holds the address of the
  // interface part.
  EXPECT_EQ(core::Answerer<core::GameFlowState>::Get(), static_cast<core::GameFlowState*>(gm));
  EXPECT_EQ(core::Answerer<match::MatchFlow>::Get(), static_cast<match::MatchFlow*>(gm));
  EXPECT_EQ(core::Answerer<arena::MatchFloor>::Get(), static_cast<arena::MatchFloor*>(match));
  EXPECT_EQ(core::Answerer<fighters::FighterMatch>::Get(), static_cast<fighters::FighterMatch*>(match));
  EXPECT_EQ(core::Answerer<match::MatchDisplay>::Get(), static_cast<match::MatchDisplay*>(hud));
  EXPECT_EQ(core::Answerer<fighters::FighterDisplay>::Get(), static_cast<fighters::FighterDisplay*>(hud));
  EXPECT_EQ(core::Answerer<match::MatchScreens>::Get(), static_cast<match::MatchScreens*>(screens));
  EXPECT_EQ(core::Answerer<flow::FlowScreens>::Get(), static_cast<flow::FlowScreens*>(screens));
}

TEST_F(FlowTest, FirstRunTimeIsNeverChangedOnLaterStarts) {
  // The value has to be in the settings before StartToLobby, because start-up is where a first run
  // would store its own.
  fake.settings.SetInt("FirstRunTime", 12345);
  StartToLobby();
  EXPECT_EQ(fake.settings.GetInt("FirstRunTime"), 12345);
}

TEST_F(FlowTest, InterstitialRule) {
  StartToLobby();
  struct Case {
    const char* what;
    GameMode mode;
    int gameCount, stageNo;
    bool online, due, rewardWatched;
    bool shown;
  } cases[] = {
      {"due, online, veteran", GameMode::normal, 5, 1, true, true, false, true},
      {"not due yet", GameMode::normal, 5, 1, true, false, false, false},
      {"offline", GameMode::normal, 5, 1, false, true, false, false},
      {"after a rewarded video", GameMode::normal, 5, 1, true, true, true, false},
      {"beginner normal game 2", GameMode::normal, 2, 1, true, true, false, false},
      {"normal game 3", GameMode::normal, 3, 1, true, true, false, true},
      {"stage 2", GameMode::stage, 0, 2, true, true, false, false},
      {"stage 3", GameMode::stage, 0, 3, true, true, false, true},
      {"tournament ignores the counts", GameMode::tournament, 0, 1, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (user()->GetGameCount() < c.gameCount) user()->SetGameCount();
    user()->SetStageNo(c.stageNo);
    if (user()->GetGameCount() > c.gameCount) continue;  // counts only go up; cases are in order
    gm()->currentGameMode = c.mode;
    // Mode, connection and both advert flags are set afresh for each case, since the call below
    // changes the flags.
    fake.reachability.reachable = c.online;
    gm()->adsShowFlag = c.due;
    gm()->adsRewardShowFlag = c.rewardWatched;
    fake.adverts.DeliverLoad(kInterstitial, true);  // an interstitial is ready to show
    // The fake counts shows over the whole test, so the difference is what belongs to this case.
    const int before = fake.adverts.ShowCount(kInterstitial);
    bool finished = false;
    // The callback is how the flow goes on. Without an advert it has run by the time this call
    // returns; with one it is held back until the advert has been closed.
    gm()->ShowInterstitialAds([&] { finished = true; });
    EXPECT_EQ(fake.adverts.ShowCount(kInterstitial) - before, c.shown ? 1 : 0);
    if (c.shown) {
      EXPECT_FALSE(finished) << "the flow waits for the advert's answer";
      fake.adverts.DeliverClose(kInterstitial, 1);
      // The flow may go on a moment after the close rather than inside it, so some time is run
      // before looking.
      Seconds(0.35f);
      EXPECT_TRUE(finished) << "the closed advert continues the flow";
      // Showing the advert uses up the due flag, so the waiting time starts to matter again.
      EXPECT_FALSE(gm()->adsShowFlag);
    } else {
      EXPECT_TRUE(finished);
      EXPECT_FALSE(gm()->adsRewardShowFlag) << "a skipped occasion consumes the rewarded-video flag";
      // In the case after a rewarded video the due flag goes in true and must come out true, while
      // the rewarded flag is cleared. The next occasion can then show the advert.
      EXPECT_EQ(gm()->adsShowFlag, c.due) << "the interstitial stays due";
    }
  }
}

TEST_F(FlowTest, RewardedVideoSkipsOnlyTheNextOccasion) {
  StartToLobby();
  // Five games match the count of the table's veteran cases, so a low game count cannot be what
  // holds the advert back here.
  for (int i = 0; i < 5; ++i) user()->SetGameCount();
  gm()->adsShowFlag = true;
  gm()->SetShowRewardAds();
  fake.adverts.DeliverLoad(kInterstitial, true);
  // The first call finds the rewarded flag set, clears it and leaves the interstitial due. The
  // second finds it clear and shows the advert that was loaded once above.
  gm()->ShowInterstitialAds({});
  EXPECT_EQ(fake.adverts.ShowCount(kInterstitial), 0);
  gm()->ShowInterstitialAds({});
  EXPECT_EQ(fake.adverts.ShowCount(kInterstitial), 1);
}

TEST_F(FlowTest, InterstitialIsDueAfter31SecondsOfGameTimeAndPauseDoesNotCount) {
  StartToLobby();
  // Start-up has already let game time pass, so the counter and the flag are reset to make the
  // sums below start from zero.
  gm()->adsCheckTime = 0;
  gm()->adsShowFlag = false;
  Seconds(30.9f);
  EXPECT_FALSE(gm()->adsShowFlag);
  scene.time().timeScale = 0;
  // If paused time counted, 30.9 + 20 seconds would be well past the limit.
  Seconds(20);
  EXPECT_FALSE(gm()->adsShowFlag) << "paused time does not count";
  scene.time().timeScale = 1;
  // 30.9 + 0.2 gives 31.1 seconds of running time, just over the limit of 31.
  Seconds(0.2f);
  EXPECT_TRUE(gm()->adsShowFlag);
  // Becoming due also restarts the counter, so it holds a fraction of a second here and not 31.
  EXPECT_LT(gm()->adsCheckTime, 0.5f);
}

TEST_F(FlowTest, StartGameThenEndGameReturnsToTheLobby) {
  StartToLobby();
  gm()->StartGame(GameMode::normal);
  auto* uim = ui::UIManager::instance();
  auto* play = match::GamePlayManager::instance();
  EXPECT_FALSE(uim->lobbyShown);
  EXPECT_TRUE(play->IsGameStart());
  EXPECT_EQ(fake.analytics.Count("StartGame"), 1);
  // A fatal check, because the next line dereferences the last recorded event.
  ASSERT_EQ(fake.appEvents.Count("StartGame"), 1);
  EXPECT_EQ(fake.appEvents.Last("StartGame")->Param("GameMode"), "normal");
  Seconds(1);
  play->OnNext();  // not stage mode: leave for the lobby
  EXPECT_TRUE(uim->lobbyShown);
  EXPECT_EQ(gm()->GetCurrentGameMode(), GameMode::normal) << "the mode is kept after the game";
}

TEST_F(FlowTest, TournamentGameReturnsToTheTournamentPopup) {
  StartToLobby();
  // A tournament popup placed under the interface, as the scene will carry one.
  auto* uim = ui::UIManager::instance();
  plat::GameObject* popup = scene.CreateObject("Popup_Tournament", uim->gameObject());
  popup->AddComponent<ui::UI_Popup>();
  // The popup starts hidden, so finding it active at the end shows that ending the game opened it.
  popup->SetActive(false);
  // Points the interface manager's own reference at the test's popup, which is what the return
  // from a tournament game opens.
  uim->Popup_Tournament.Reset(popup);
  gm()->StartGame(GameMode::tournament);
  match::GamePlayManager::instance()->EndGame();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(uim->TopPopup(), popup);
}

TEST_F(FlowTest, StageModeUnlockIsAnnouncedOnlyWhenReachingItsGrade) {
  StartToLobby();
  auto* main = ui::UIManager::instance()->Main();
  struct Case {
    // The rule needs the step from grade 1 to exactly 2. Going from 1 to 3 passes the grade
    // without landing on it and announces nothing, and 2 to 2 is no step at all.
    int prev, now;
    bool announced;
  } cases[] = {{1, 2, true}, {1, 3, false}, {2, 2, false}, {3, 4, false}};
  for (auto c : cases) {
    // The flag stays set once raised, so without this reset the first case would make the later
    // ones look announced.
    main->newModeUnlock = false;
    user()->userData.grade = c.now;
    // The old grade is passed in and the new one is read from the user data, so the grade has to
    // be written first.
    gm()->CheckNewModeUnlock(c.prev);
    EXPECT_EQ(main->newModeUnlock && main->lastUnlockMode == GameMode::stage, c.announced) << c.prev << "->" << c.now;
  }
}

TEST_F(FlowTest, RemindersAreReservedOnGoingToTheBackgroundAndCancelledOnReturn) {
  // First start at 20:00:00 local time; now is 21:00:00 local on some day.
  fake.clock.SetOffset(0);
  fake.clock.SetLocal(core::kClockEpoch + 86400.0 * 100 + 21 * 3600);
  // Stored before start-up, which would otherwise take this for a first run and save 21:00 as the
  // time of day.
  fake.settings.SetInt("FirstRunTime", 86400 * 90 + 20 * 3600);
  StartToLobby();
  user()->SetNotificationState(1);
  scene.SendApplicationPause(true);
  ASSERT_EQ(fake.notifications.scheduled.size(), 3u);
  const double t = 20 * 3600, r = 3 * 3600;  // time of day of the first start; seconds to midnight
  // t + r is 72000 + 10800 = 82800 seconds, or 23 hours from 21:00, so the first reminder falls at
  // 20:00:10 tomorrow. The others follow 86400 seconds apart, at the same time of day.
  EXPECT_EQ(fake.notifications.scheduled[0].dueInSeconds, t + r + 10);
  EXPECT_EQ(fake.notifications.scheduled[1].dueInSeconds, t + r + 86410);
  EXPECT_EQ(fake.notifications.scheduled[2].dueInSeconds, t + r + 172810);
  EXPECT_FLOAT_EQ(fake.notifications.scheduled[0].green, 0.6f);
  scene.SendApplicationPause(false);
  EXPECT_TRUE(fake.notifications.scheduled.empty());
}

TEST_F(FlowTest, ReturnFromTheBackgroundRunsTheDayLoginCheck) {
  StartToLobby();
  const int days = user()->GetLoginDayCount();
  // A full day moves the date by exactly one whatever the hour, so the return must add one login
  // day.
  fake.clock.Advance(86400);
  scene.SendApplicationPause(true);
  scene.SendApplicationPause(false);
  EXPECT_EQ(user()->GetLoginDayCount(), days + 1);
}

}  // namespace

namespace {

// The tournament schedule on a fixed wall clock, with refresh hours 0, 12 and 24. Times are local
// seconds of one day (10 March 2026) counted from its midnight.
constexpr double kDayLocal = 1773100800.0;  // 2026-03-10 00:00 local (the fake clock's zone is UTC)
constexpr int kHour = 3600;

// Puts the wall clock under the test's control and records the countdown messages. The clock is
// set before the scene is built, so start-up already sees 09:00 of the test day, and the listener
// joins last, so messages from start-up are not recorded.
struct TournamentClockTest : FlowTest {
  std::vector<int> sent;  // the countdown's messages, seconds left
  // Declared after the vector its callback writes to, so it is destroyed before it.
  core::ListenerToken listener;

  void SetUp() override {
    fake.clock.SetLocal(kDayLocal + 9 * kHour);
    Build();
    core::GameConfig::instance()->tournamentRefreshTime = {0, 12, 24};
    ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }, 10));
    listener = core::UIMessageProcess::instance()->AddListener([this](const core::UIMessage& m) {
      if (m.messageID == core::UIMessageDefine::UpdateTournamentTime) sent.push_back(m.param1);
    });
  }
  // Seconds since 1 January 2019 of a local time on the test day (days later with `day`).
  static int ClockAt(double secondsOfDay, int day = 0) {
    // With the epoch at 1 January 2019, midnight of the test day is 2625 days, or 226800000
    // seconds, which fits an int.
    return static_cast<int>(kDayLocal + day * 86400 + secondsOfDay - core::kClockEpoch);
  }
  // Moves the wall clock alone. No frame runs, so the game notices the new time at its next check
  // or frame.
  void At(double secondsOfDay, int day = 0) { fake.clock.SetLocal(kDayLocal + day * 86400 + secondsOfDay); }
};

TEST_F(TournamentClockTest, StartUpChecksOpenKeepOrCountDown) {
  const int rounds = data::TableManager::instance()->GetMaxTournamentRound();
  // The date counts as well as the hour: a tournament opened at 11:00 and checked at 09:00 the
  // next day has passed noon and midnight, so it reopens although 9 is less than 11.
  struct Case {
    const char* what;
    double started;  // local time of day the running tournament was opened or closed
    // 1 up to the table's maximum is a round in play, 0 is a lost tournament, and one past the
    // maximum means all rounds are won.
    int round;
    double now;
    int nowDay;
    bool open;
    int roundAfter;
    // The seconds to the next refresh hour: 10:00 to 12:00 gives 7200, and 23:00 to hour 24 gives
    // 3600.
    int countdown;  // first message, or -1 for none
  } cases[] = {
      {"refresh hour passed since it opened", 11 * kHour, 3, 13 * kHour, 0, true, 1, -1},
      {"a later day", 11 * kHour, 2, 9 * kHour, 1, true, 1, -1},
      {"every round won, reward waiting", 11 * kHour, rounds + 1, 11.5 * kHour, 0, false, rounds + 1, -1},
      {"lost at 10:00, checked at once", 10 * kHour, 0, 10 * kHour, 0, false, 0, 2 * kHour},
      {"lost at 13:00, checked at 23:00", 13 * kHour, 0, 23 * kHour, 0, false, 0, kHour},
      {"still running before the refresh hour", 11 * kHour, 2, 11.5 * kHour, 0, true, 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    user()->SetStartTournamentTime(ClockAt(c.started));
    user()->SetCurrentTournamentRound(c.round);
    At(c.now, c.nowDay);
    gm()->CheckTournamentTime();
    EXPECT_EQ(gm()->IsOpenTournament(), c.open);
    EXPECT_EQ(user()->GetCurrentTournamentRound(), c.roundAfter);
    if (c.countdown < 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.front(), c.countdown);
    }
    // In this table a round of 1 afterwards marks a newly opened tournament, which must take the
    // moment of the check as its start. One that is still running keeps its old start.
    if (c.open && c.roundAfter == 1) {
      EXPECT_EQ(user()->GetStartTournamentTime(), ClockAt(c.now, c.nowDay));
    }
  }
}

TEST_F(TournamentClockTest, ALossAtTenCountsDownEverySecondToNoonAndOpensThere) {
  At(10 * kHour);
  // Closing the tournament sends the first message, 7200, at once, before a frame has run.
  gm()->FinishTournament();
  EXPECT_FALSE(gm()->IsOpenTournament());
  for (int s = 0; s < 3; ++s) {
    fake.clock.Advance(1);
    // Two frames run for each second but one message is expected, so a frame within the same
    // second must not repeat it.
    Frames(2);
  }
  EXPECT_EQ(sent, (std::vector<int>{7200, 7199, 7198, 7197}));
  // The game sat in the background for most of two hours: the countdown aims at noon itself.
  At(12 * kHour - 30.5);
  Frames(1);
  // 30.5 seconds remain and the message says 30: the part of a second is dropped.
  EXPECT_EQ(sent.back(), 30);
  EXPECT_FALSE(gm()->IsOpenTournament());
  At(12 * kHour);
  Frames(1);
  EXPECT_EQ(sent.back(), 0);
  // The message with 0 and the opening come in the same frame, so there is no moment with the
  // countdown over and the tournament still shut.
  EXPECT_TRUE(gm()->IsOpenTournament());
  EXPECT_EQ(user()->GetCurrentTournamentRound(), 1);
  EXPECT_EQ(user()->GetStartTournamentTime(), ClockAt(12 * kHour));
}

// The check is static and looks at the list alone, so no scene is built. The accepted lists rise
// strictly, stay within 0 to 24 and end with 24; a lone 24 is enough, while an empty list is
// refused.
TEST(TournamentRefreshHours, TheListIsCheckedAtStartUp) {
  struct Case {
    std::vector<int> hours;
    bool ok;
  } cases[] = {{{0, 6, 12, 18, 24}, true}, {{24}, true}, {{}, false}, {{0, 12, 12, 24}, false},
               {{12, 6, 24}, false},       {{0, 25}, false}, {{-1, 24}, false}};
  for (const auto& c : cases) {
    // An empty optional means the list is accepted; otherwise it holds the text of the fault.
    const auto fault = flow::GameManager::CheckRefreshHours(c.hours);
    EXPECT_EQ(!fault.has_value(), c.ok) << (fault ? *fault : "accepted");
  }
}

}  // namespace
