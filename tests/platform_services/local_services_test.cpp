// The local outside services: the events log, stored notifications, the house advert's timing
// and callbacks, the headless dialog and the data folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/data_folder.h"
#include "platform/services/local_services.h"
#include "platform/store/memory_settings_store.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/services/wall_clock.h"
#include "platform_services/temp_dir.h"
#include "support/fake_services.h"

namespace {

using nlohmann::json;

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EventsLog, EveryEventIsOneValidJsonLineEvenWithBrokenText) {
  TempDir dir;
  plat::MemorySettingsStore settings;
  plat::FixedWallClock clock(1767225600.5);
  {
    plat::LocalServices local(settings, clock, dir.path());
    plat::Services& sv = local.services();
    sv.analytics->CustomEvent("StartGame");
    bool initDone = false;
    sv.appEvents->Init([&] { initDone = true; });
    EXPECT_TRUE(initDone);
    EXPECT_TRUE(sv.appEvents->IsInitialized());
    sv.appEvents->LogAppEvent("StartGame", {{"GameMode", "normal"}});
    // A nickname cut in the middle of a character, and a stray byte in a name.
    sv.appEvents->LogAppEvent("EndStageMode\xff", {{"Level", "7"}, {"Nick", "caf\xc3"}});
    sv.analytics->LogEvent("typed", {{"count", int64_t{5000000000}}, {"ratio", 0.25}, {"text", std::string("x")}});
    sv.analytics->SetUserProperty("grade", "3");
    clock.Advance(2);
    sv.appEvents->ActivateApp();
  }
  const auto file = dir.path() / "events.log";
  auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 6u);
  std::vector<json> rows;
  for (const auto& l : lines) {
    json j = json::parse(l, nullptr, false);
    ASSERT_TRUE(j.is_object()) << l;
    ASSERT_TRUE(j["time"].is_number() && j["kind"].is_string() && j["name"].is_string() && j["params"].is_object()) << l;
    rows.push_back(j);
  }
  EXPECT_EQ(rows[0]["kind"], "analytics");
  EXPECT_EQ(rows[0]["name"], "StartGame");
  EXPECT_DOUBLE_EQ(rows[0]["time"].get<double>(), 1767225600.5);
  EXPECT_EQ(rows[1]["kind"], "appEvent");
  EXPECT_EQ(rows[1]["params"], json({{"GameMode", "normal"}}));
  EXPECT_EQ(rows[2]["name"], "EndStageMode\xef\xbf\xbd");  // the bad byte became U+FFFD
  EXPECT_EQ(rows[2]["params"]["Level"], "7");
  EXPECT_EQ(rows[2]["params"]["Nick"], "caf\xef\xbf\xbd");
  EXPECT_EQ(rows[3]["kind"], "analyticsEvent");
  EXPECT_EQ(rows[3]["params"]["count"].get<int64_t>(), 5000000000);
  EXPECT_EQ(rows[3]["params"]["ratio"].get<double>(), 0.25);
  EXPECT_EQ(rows[4]["kind"], "userProperty");
  EXPECT_EQ(rows[4]["params"]["value"], "3");
  EXPECT_EQ(rows[5]["kind"], "appActivated");
  EXPECT_DOUBLE_EQ(rows[5]["time"].get<double>(), 1767225602.5);

  // A later run appends to the same log.
  {
    plat::JsonLinesLog log(file, clock);
    plat::JsonLinesAnalytics analytics(log);
    analytics.CustomEvent("Again");
  }
  lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(json::parse(lines[6])["name"], "Again");
}

TEST(EventsLog, UnwritableLogIsReportedNotThrown) {
  TempDir dir;
  plat::FixedWallClock clock;
  std::filesystem::create_directories(dir.path() / "events.log");  // a folder where the file should be
  plat::JsonLinesLog log(dir.path() / "events.log", clock);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Append("analytics", "x", json::object()));
}

TEST(StoredNotifications, SurviveReopenAndCancelAllEmpties) {
  TempDir dir;
  plat::FixedWallClock clock(1000.0);
  std::string error;
  {
    auto store = plat::SqliteSettingsStore::Open(dir.path(), &error);
    ASSERT_TRUE(store) << error;
    plat::StoredNotifications n(*store, clock);
    EXPECT_TRUE(n.Pending().empty());
    plat::Notification a;
    a.title = "Come back";
    a.message = "Your \"tournament\" opens";
    a.dueInSeconds = 10;
    a.green = 0.6f;
    a.blue = 1;
    n.Schedule(a);
    clock.Advance(5);
    plat::Notification b;
    b.dueInSeconds = 86410;
    n.Schedule(b);
  }
  {
    auto store = plat::SqliteSettingsStore::Open(dir.path(), &error);
    ASSERT_TRUE(store) << error;
    plat::StoredNotifications n(*store, clock);
    auto p = n.Pending();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].title, "Come back");
    EXPECT_EQ(p[0].message, "Your \"tournament\" opens");
    EXPECT_DOUBLE_EQ(p[0].dueInSeconds, 10);
    EXPECT_DOUBLE_EQ(p[0].dueUtc, 1010);
    EXPECT_FLOAT_EQ(p[0].green, 0.6f);
    EXPECT_FLOAT_EQ(p[0].blue, 1.0f);
    EXPECT_FLOAT_EQ(p[0].red, 0.0f);
    EXPECT_DOUBLE_EQ(p[1].dueUtc, 1005 + 86410);
    n.CancelAll();
    EXPECT_TRUE(n.Pending().empty());
  }
  auto store = plat::SqliteSettingsStore::Open(dir.path(), &error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(plat::StoredNotifications(*store, clock).Pending().empty());
}

TEST(StoredNotifications, UnreadableStoredListIsKeptAsideNotLost) {
  plat::MemorySettingsStore store;
  plat::FixedWallClock clock;
  ASSERT_TRUE(store.SetString("LocalNotifications", "[{\"title\":"));  // cut short
  plat::StoredNotifications n(store, clock);
  EXPECT_TRUE(n.Pending().empty());
  n.Schedule(plat::Notification{"t", "m", 3});
  ASSERT_EQ(n.Pending().size(), 1u);
  EXPECT_EQ(store.GetString("LocalNotifications.unreadable"), "[{\"title\":");
  // Entries of the wrong shape are skipped, the rest read.
  ASSERT_TRUE(store.SetString("LocalNotifications", "[1, {\"title\": 5, \"message\": \"ok\"}]"));
  auto p = n.Pending();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].title, "");
  EXPECT_EQ(p[0].message, "ok");
}

// ---------------------------------------------------------------------------------------------
// The house advert

struct Answers {
  std::vector<std::string> log;  // "ready 1", "done 0", ... in order
  std::function<void(int)> Ready() {
    return [this](int c) { log.push_back("ready " + std::to_string(c)); };
  }
  std::function<void(int)> Done() {
    return [this](int c) { log.push_back("done " + std::to_string(c)); };
  }
};

using Log = std::vector<std::string>;

struct HeadlessCase {
  const char* name;
  plat::AdvertKind kind;
  int configured;
  bool withReady;
  Log atLoad;      // after the "load" delay
  Log afterPlay;   // after a further delay
};

class HouseAdvertHeadless : public ::testing::TestWithParam<HeadlessCase> {};

TEST_P(HouseAdvertHeadless, AnswersFromPumpAfterTheDelay) {
  const HeadlessCase& c = GetParam();
  plat::HouseAdvertConfig cfg;
  cfg.interstitialResult = c.configured;
  cfg.rewardResult = c.configured;
  cfg.delaySeconds = 0.5;
  plat::LocalAdverts ads(cfg);
  Answers a;
  if (c.kind == plat::AdvertKind::Interstitial)
    ads.ShowInterstitial(a.Done());
  else
    ads.ShowRewardVideo(a.Done(), c.withReady ? a.Ready() : nullptr);
  EXPECT_TRUE(a.log.empty()) << "answered inside the call";
  ads.Pump(10.0);
  ads.Pump(10.4);
  EXPECT_TRUE(a.log.empty()) << "answered before the delay";
  ads.Pump(10.5);
  EXPECT_EQ(a.log, c.atLoad);
  ads.Pump(11.1);
  EXPECT_EQ(a.log, c.afterPlay);
  EXPECT_EQ(ads.pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdvertHeadless,
    ::testing::Values(
        HeadlessCase{"InterstitialShown", plat::AdvertKind::Interstitial, 1, false, {"done 1"}, {"done 1"}},
        HeadlessCase{"InterstitialNone", plat::AdvertKind::Interstitial, 0, false, {"done 0"}, {"done 0"}},
        HeadlessCase{"RewardWatched", plat::AdvertKind::RewardVideo, 1, true, {"ready 1"}, {"ready 1", "done 1"}},
        HeadlessCase{"RewardClosedEarly", plat::AdvertKind::RewardVideo, 0, true, {"ready 1"}, {"ready 1", "done 0"}},
        HeadlessCase{"RewardNoReadyHook", plat::AdvertKind::RewardVideo, 1, false, {}, {"done 1"}},
        HeadlessCase{"RewardLoadFails", plat::AdvertKind::RewardVideo, -1, true, {"ready 0"}, {"ready 0"}},
        HeadlessCase{"RewardLoadFailsNoHook", plat::AdvertKind::RewardVideo, -1, false, {"done 0"}, {"done 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HouseAdvert, CancelWhileLoadingSilencesAndASecondRequestTakesOverTheLoad) {
  plat::LocalAdverts ads;
  Answers first, second;
  ads.ShowRewardVideo(first.Done(), first.Ready());
  ads.Pump(0);
  ads.CancelRewardVideo();
  ads.Pump(5);
  ads.Pump(10);
  EXPECT_TRUE(first.log.empty());
  EXPECT_EQ(ads.pendingCount(), 0u);

  ads.ShowRewardVideo(first.Done(), first.Ready());
  ads.Pump(20);
  ads.ShowRewardVideo(second.Done(), second.Ready());  // while the first still loads
  ads.Pump(20.6);
  ads.Pump(21.2);
  EXPECT_TRUE(first.log.empty());
  EXPECT_EQ(second.log, (Log{"ready 1", "done 1"}));

  // Cancelling from inside the ready hook: the video is not shown, nothing more arrives.
  Answers third;
  ads.ShowRewardVideo(third.Done(), [&](int c) {
    third.log.push_back("ready " + std::to_string(c));
    ads.CancelRewardVideo();
  });
  ads.Pump(30);
  ads.Pump(31);
  ads.Pump(32);
  EXPECT_EQ(third.log, (Log{"ready 1"}));
}

TEST(HouseAdvert, RequestsAreServedInTurnAndCallbacksMayAskAgain) {
  plat::LocalAdverts ads;
  Log log;
  ads.ShowInterstitial([&](int c) {
    log.push_back("inter " + std::to_string(c));
    ads.ShowInterstitial([&](int c2) { log.push_back("again " + std::to_string(c2)); });
  });
  ads.ShowRewardVideo([&](int c) { log.push_back("reward " + std::to_string(c)); });
  for (double t = 0; t <= 3.0; t += 0.25) ads.Pump(t);
  EXPECT_EQ(log, (Log{"inter 1", "reward 1", "again 1"}));
}

class ScriptedPresenter : public plat::HouseAdvertPresenter {
 public:
  void Show(plat::AdvertKind kind, std::function<void(int)> closed) override {
    shown.push_back(kind);
    close = std::move(closed);
  }
  void SetBanner(bool show) override { banner = show; }
  std::vector<plat::AdvertKind> shown;
  std::function<void(int)> close;
  bool banner = false;
};

TEST(HouseAdvert, PresenterShowsAfterReadyAndItsCloseIsDeliveredOnPump) {
  plat::LocalAdverts ads;
  ScriptedPresenter overlay;
  ads.SetBanner(true);
  ads.SetPresenter(&overlay);
  EXPECT_TRUE(overlay.banner);  // a presenter set later still learns the banner state
  ads.SetBanner(false);
  EXPECT_FALSE(overlay.banner);
  EXPECT_FALSE(ads.BannerShown());

  Answers a;
  ads.ShowRewardVideo(a.Done(), [&](int c) {
    a.log.push_back("ready " + std::to_string(c));
    EXPECT_TRUE(overlay.shown.empty()) << "ready must come before the video is shown";
  });
  ads.Pump(0);
  ads.Pump(0.5);
  ASSERT_EQ(overlay.shown.size(), 1u);
  EXPECT_EQ(overlay.shown[0], plat::AdvertKind::RewardVideo);
  ads.Pump(100);  // the overlay is up as long as the player keeps it
  EXPECT_EQ(a.log, (Log{"ready 1"}));
  overlay.close(0);  // closed before the reward
  EXPECT_EQ(a.log, (Log{"ready 1"})) << "delivered inside the overlay's close";
  ads.Pump(100.02);
  EXPECT_EQ(a.log, (Log{"ready 1", "done 0"}));

  Answers b;
  ads.ShowInterstitial(b.Done());
  ads.Pump(200);
  ads.Pump(201);
  ASSERT_EQ(overlay.shown.size(), 2u);
  overlay.close(1);
  ads.Pump(201.1);
  EXPECT_EQ(b.log, (Log{"done 1"}));
}

TEST(HouseAdvert, ConfigComesFromSettings) {
  plat::MemorySettingsStore s;
  EXPECT_EQ(plat::HouseAdvertConfig::FromSettings(s).rewardResult, 1);
  EXPECT_EQ(plat::HouseAdvertConfig::FromSettings(s).interstitialResult, 1);
  s.SetInt("HouseAdvertInterstitialResult", 0);
  s.SetInt("HouseAdvertRewardResult", -1);
  const auto c = plat::HouseAdvertConfig::FromSettings(s);
  EXPECT_EQ(c.interstitialResult, 0);
  EXPECT_EQ(c.rewardResult, -1);
  plat::LocalAdverts ads(c);
  EXPECT_FALSE(ads.IsRewardVideoReady());
}

TEST(ScriptedDialog, AnswersTheConfiguredChoiceOnPumpOnly) {
  plat::ScriptedDialog dialog;
  std::vector<bool> answers;
  dialog.Ask("Exit?", "Do you wants exit game?", "Yes", "No", [&](bool yes) {
    answers.push_back(yes);
    dialog.Ask("Again?", "", "Yes", "No", [&](bool y) { answers.push_back(y); });
  });
  EXPECT_TRUE(answers.empty());
  dialog.Pump(0);
  EXPECT_EQ(answers, (std::vector<bool>{false}));  // "no" unless told otherwise
  EXPECT_EQ(dialog.lastTitle(), "Again?");
  dialog.SetAnswer(true);
  dialog.Pump(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(dialog.pendingCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// The fakes other tests build on

TEST(FakeServices, AdvertsAnswerWhenTheTestSaysSo) {
  fakes::FakeServices f;
  ASSERT_EQ(f.get()->adverts, &f.adverts);
  ASSERT_EQ(f.get()->settings, &f.settings);
  ASSERT_EQ(f.get()->clock, &f.clock);
  Answers a;
  f.get()->adverts->ShowRewardVideo(a.Done(), a.Ready());
  f.get()->Pump(1);
  EXPECT_TRUE(a.log.empty());
  EXPECT_TRUE(f.adverts.DeliverReward(1));
  EXPECT_EQ(a.log, (Log{"ready 1", "done 1"}));
  EXPECT_FALSE(f.adverts.DeliverReward(1));

  f.adverts.autoInterstitial = 0;
  Answers b;
  f.adverts.ShowInterstitial(b.Done());
  f.adverts.ShowInterstitial(b.Done());
  EXPECT_TRUE(b.log.empty());
  f.get()->Pump(2);
  EXPECT_EQ(b.log, (Log{"done 0", "done 0"}));
  EXPECT_EQ(f.adverts.interstitialRequests, 2);

  f.dialog.autoAnswer = true;
  bool answered = false;
  f.get()->dialog->Ask("Exit?", "m", "Yes", "No", [&](bool y) { answered = y; });
  f.get()->Pump(3);
  EXPECT_TRUE(answered);
  ASSERT_EQ(f.dialog.asked.size(), 1u);
  EXPECT_EQ(f.dialog.asked[0].title, "Exit?");
}

TEST(DataFolder, UsesTheUsersDataHomeAndCreatesTheFolder) {
  TempDir dir;
  const char* old = getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const auto folder = plat::UserDataFolder("Brawler Games", "Brawler Test");
  if (saved)
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folder, dir.path() / "Brawler Games" / "Brawler Test");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
