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

// Splits on '\n' alone, so "a\nb\n" gives two lines and not a third empty one, while a last line
// without its newline still counts. A file that cannot be opened gives an empty vector, which the
// callers' size checks then catch.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes through the whole service set, then checks the file itself. Init must leave no line
// behind, because the six lines counted below are exactly the other six calls, in call order.
TEST(EventsLog, EveryEventIsOneValidJsonLineEvenWithBrokenText) {
  TempDir dir;
  plat::MemorySettingsStore settings;
  plat::FixedWallClock clock(1767225600.5);
  {
    // The inner scope destroys the services before the file is read, so the checks see what a
    // finished run leaves on disk.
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
    // 5000000000 does not fit in 32 bits, so the count shows that integers keep their full 64-bit
    // width. 0.25 is exact in binary, which lets the check below compare it with plain equality.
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
    // With exceptions turned off, a malformed line becomes a discarded value that is not an
    // object. The assertion then fails and prints the line, where a throw would hide which one was
    // bad.
    json j = json::parse(l, nullptr, false);
    ASSERT_TRUE(j.is_object()) << l;
    // Indexing a non-const json object adds a null for a missing key, so an absent field fails its
    // type check here like a field of the wrong type.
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
  // \xc3 opens a two-byte UTF-8 sequence that never gets its second byte. It is replaced by the
  // three bytes of U+FFFD, and the readable "caf" before it is kept.
  EXPECT_EQ(rows[2]["params"]["Nick"], "caf\xef\xbf\xbd");
  EXPECT_EQ(rows[3]["kind"], "analyticsEvent");
  EXPECT_EQ(rows[3]["params"]["count"].get<int64_t>(), 5000000000);
  EXPECT_EQ(rows[3]["params"]["ratio"].get<double>(), 0.25);
  EXPECT_EQ(rows[4]["kind"], "userProperty");
  EXPECT_EQ(rows[4]["params"]["value"], "3");
  EXPECT_EQ(rows[5]["kind"], "appActivated");
  // Each line takes its time from the clock when it is logged: 1767225600.5 plus the 2 seconds
  // advanced just before ActivateApp.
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
  // A folder at that path makes the open fail even for a user who may write anywhere, which taking
  // away file permissions would not do.
  std::filesystem::create_directories(dir.path() / "events.log");  // a folder where the file should be
  plat::JsonLinesLog log(dir.path() / "events.log", clock);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Append("analytics", "x", json::object()));
}

// Opens the same database three times: to schedule, to read back and cancel, and to confirm that
// the cancelling reached the disk and not just the object that did it.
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
    // Scheduled when the clock stands at 1005, so its due time is 1005 + 86410 = 87415.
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
    // The stored delay is the one given to Schedule, not the time left: the clock has moved on to
    // 1005, yet this still reads 10. The absolute due time was fixed at scheduling, 1000 + 10 =
    // 1010.
    EXPECT_DOUBLE_EQ(p[0].dueInSeconds, 10);
    EXPECT_DOUBLE_EQ(p[0].dueUtc, 1010);
    EXPECT_FLOAT_EQ(p[0].green, 0.6f);
    EXPECT_FLOAT_EQ(p[0].blue, 1.0f);
    // Red was never set on the notification, so this checks that its default of 0 makes the round
    // trip too.
    EXPECT_FLOAT_EQ(p[0].red, 0.0f);
    EXPECT_DOUBLE_EQ(p[1].dueUtc, 1005 + 86410);
    n.CancelAll();
    EXPECT_TRUE(n.Pending().empty());
  }
  auto store = plat::SqliteSettingsStore::Open(dir.path(), &error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(plat::StoredNotifications(*store, clock).Pending().empty());
}

// Scheduling on top of a list that does not parse has to start a new list, which would overwrite
// the old text. That text must therefore turn up unchanged under the ".unreadable" key.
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
  // The list was replaced directly in the store, so Pending has to read it afresh and not from a
  // copy held in the object. The bare 1 is dropped as an entry, while the object with a numeric
  // title stays and just loses that title.
  auto p = n.Pending();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].title, "");
  EXPECT_EQ(p[0].message, "ok");
}

// Twelve lines of over 80 bytes each come to more than 900 bytes, which two files of 300 bytes
// cannot hold. Some of the oldest lines must therefore be dropped along the way.
TEST(EventsLog, RotatesAtItsSizeLimitKeepingOneOlderFileAndEveryLineWhole) {
  TempDir dir;
  plat::FixedWallClock clock(100.0);
  const auto file = dir.path() / "events.log";
  const auto older = dir.path() / "events.log.1";
  std::vector<std::string> names;
  {
    plat::JsonLinesLog log(file, clock, /*maxBytes=*/300);
    for (int i = 0; i < 12; ++i) {
      names.push_back("Event" + std::to_string(i));
      ASSERT_TRUE(log.Append("appEvent", names.back(), {{"AdsType", "RefreshTournament"}}));
      // Checked after every append, so the log has to rotate before the write that would pass the
      // limit, not after it.
      EXPECT_LE(std::filesystem::file_size(file), 300u) << "line " << i;
    }
  }
  ASSERT_TRUE(std::filesystem::exists(older));
  EXPECT_LE(std::filesystem::file_size(older), 300u);
  // The two files hold the newest lines, each whole, in order, with nothing missing between them.
  std::vector<std::string> kept;
  // The older file is read first so that the names come out in the order they were written.
  for (const auto& f : {older, file})
    for (const auto& l : ReadLines(f)) {
      const json j = json::parse(l, nullptr, false);
      ASSERT_TRUE(j.is_object()) << l;
      kept.push_back(j["name"]);
    }
  // Without this lower bound, an empty result would equal an empty tail below and the comparison
  // would pass without showing anything.
  ASSERT_GE(kept.size(), 2u);
  // Takes as many names from the end as were kept: with six kept it is Event6 to Event11.
  // Comparing against that tail exposes a lost, repeated or reordered line, also at the seam
  // between the two files.
  const std::vector<std::string> newest(names.end() - static_cast<std::ptrdiff_t>(kept.size()), names.end());
  EXPECT_EQ(kept, newest);
  EXPECT_LT(kept.size(), names.size()) << "only one older file is kept";

  // A later run appends to the current file and rotates on the size it finds there.
  const auto before = ReadLines(file).size();
  {
    plat::JsonLinesLog log(file, clock, 300);
    log.Append("appEvent", "Later", json::object());
  }
  const auto after = ReadLines(file);
  // Both outcomes are right, depending on the room left: the line joins the current file, or the
  // file rotates and the line starts a new one.
  EXPECT_TRUE(after.size() == before + 1 || after.size() == 1u);
  EXPECT_EQ(json::parse(after.back())["name"], "Later");

  // A line longer than the limit still gets written whole into a file of its own.
  {
    plat::JsonLinesLog log(file, clock, 50);
    ASSERT_TRUE(log.Append("appEvent", std::string(120, 'x'), json::object()));
  }
  // The lines already in the file had to be moved aside first, so the long line stands alone in
  // it.
  ASSERT_EQ(ReadLines(file).size(), 1u);
  EXPECT_EQ(json::parse(ReadLines(file)[0])["name"], std::string(120, 'x'));

  // When the full file cannot be moved aside, the lines still go into it: nothing is lost.
  std::filesystem::remove(older);
  // A file cannot be renamed onto a folder, and the entry inside keeps that folder from being
  // removed as an empty one.
  std::filesystem::create_directories(older / "in the way");
  {
    plat::JsonLinesLog log(file, clock, 50);
    EXPECT_TRUE(log.Append("appEvent", "Kept1", json::object()));
    EXPECT_TRUE(log.Append("appEvent", "Kept2", json::object()));
  }
  const auto grown = ReadLines(file);
  // The three are the 120-character line from the previous step, then Kept1 and Kept2.
  ASSERT_EQ(grown.size(), 3u);
  EXPECT_EQ(json::parse(grown[2])["name"], "Kept2");
}

// ---------------------------------------------------------------------------------------------
// The house advertising SDK

using plat::AdEventKind;
using plat::AdPlacement;
using Log = std::vector<std::string>;

// There is no default case, so compilers that warn about unhandled enumerators point here when a
// placement is added. The final return covers values outside the enum.
const char* PlacementName(AdPlacement p) {
  switch (p) {
    case AdPlacement::Banner: return "banner";
    case AdPlacement::Interstitial: return "interstitial";
    case AdPlacement::RewardVideo: return "video";
    case AdPlacement::Native: return "native";
  }
  return "?";
}

const char* KindName(AdEventKind k) {
  switch (k) {
    case AdEventKind::Loaded: return "Loaded";
    case AdEventKind::FailedToLoad: return "FailedToLoad";
    case AdEventKind::Opening: return "Opening";
    case AdEventKind::Started: return "Started";
    case AdEventKind::Rewarded: return "Rewarded";
    case AdEventKind::Closed: return "Closed";
    case AdEventKind::LeftApplication: return "LeftApplication";
  }
  return "?";
}

// Records every event as "placement Kind".
struct EventLog {
  Log log;
  void Listen(plat::Adverts& ads) {
    ads.SetListener([this](const plat::AdEvent& e) { log.push_back(std::string(PlacementName(e.placement)) + " " + KindName(e.kind)); });
  }
};

struct HeadlessCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  AdPlacement placement;
  // Set as both the interstitial and the reward result. 1 plays the advert to its end; 0 means no
  // interstitial, or a video closed early without a reward; -1 fails the video's load, and -2
  // leaves it unanswered.
  int configured;
  Log afterLoad;   // events after the load delay
  // The log is not cleared between the two checks, so this list repeats afterLoad at its start.
  Log afterPlay;   // events once shown and played
};

class HouseAdvertHeadless : public ::testing::TestWithParam<HeadlessCase> {};

// No presenter is set, so the advert plays itself through on Pump alone. In the cases where
// nothing loaded, Show must add no event, which is why their two lists are equal.
TEST_P(HouseAdvertHeadless, LoadsAndPlaysOnPumpAfterTheDelay) {
  const HeadlessCase& c = GetParam();
  plat::HouseAdvertConfig cfg;
  cfg.interstitialResult = c.configured;
  cfg.rewardResult = c.configured;
  cfg.delaySeconds = 0.5;
  plat::LocalAdverts ads(cfg);
  EventLog ev;
  ev.Listen(ads);
  ads.Load(c.placement, {"unit", "device"});
  EXPECT_EQ(ads.lastRequest(c.placement).testDevice, "device");
  EXPECT_TRUE(ev.log.empty()) << "answered inside the call";
  // Load is given no time, so the wait runs from this first Pump: at 10.4 only 0.4 of the 0.5
  // seconds has passed, and at 10.5 the answer is due.
  ads.Pump(10.0);
  ads.Pump(10.4);
  EXPECT_TRUE(ev.log.empty()) << "answered before the delay";
  ads.Pump(10.5);
  EXPECT_EQ(ev.log, c.afterLoad);
  ads.Show(c.placement);
  // Small steps give a sequence spread over several pumps time to finish, and give an advert that
  // should stay silent more than a second to prove it.
  for (double t = 10.6; t < 12; t += 0.1) ads.Pump(t);
  EXPECT_EQ(ev.log, c.afterPlay);
  EXPECT_FALSE(ads.IsLoaded(c.placement)) << "an advert is shown once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdvertHeadless,
    ::testing::Values(
        HeadlessCase{"InterstitialShown", AdPlacement::Interstitial, 1, {"interstitial Loaded"},
                     {"interstitial Loaded", "interstitial Opening", "interstitial Closed"}},
        HeadlessCase{"InterstitialNone", AdPlacement::Interstitial, 0, {"interstitial FailedToLoad"}, {"interstitial FailedToLoad"}},
        HeadlessCase{"RewardWatched", AdPlacement::RewardVideo, 1, {"video Loaded"},
                     {"video Loaded", "video Opening", "video Started", "video Rewarded", "video Closed"}},
        HeadlessCase{"RewardClosedEarly", AdPlacement::RewardVideo, 0, {"video Loaded"},
                     {"video Loaded", "video Opening", "video Started", "video Closed"}},
        HeadlessCase{"RewardLoadFails", AdPlacement::RewardVideo, -1, {"video FailedToLoad"}, {"video FailedToLoad"}},
        HeadlessCase{"RewardNeverAnswers", AdPlacement::RewardVideo, -2, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HouseAdvert, DestroyOrANewerLoadDropsTheOlderAnswerAndTheNativeAdvertComesWithItsPictures) {
  plat::LocalAdverts ads;
  EventLog ev;
  ev.Listen(ads);
  ads.Load(AdPlacement::Interstitial, {});
  ads.Pump(0);
  // Destroyed while its load is still waiting, so no interstitial answer may appear in any later
  // pump.
  ads.Destroy(AdPlacement::Interstitial);
  ads.Load(AdPlacement::RewardVideo, {});
  ads.Pump(0.2);
  ads.Load(AdPlacement::RewardVideo, {});  // replaces the first
  ads.Pump(0.6);  // the replaced load would have answered here
  EXPECT_TRUE(ev.log.empty());
  ads.Pump(1.1);
  // Exactly one entry shows both that the destroyed interstitial stayed silent and that two loads
  // of the same placement give one answer.
  EXPECT_EQ(ev.log, (Log{"video Loaded"}));
  EXPECT_FALSE(ads.IsLoaded(AdPlacement::Interstitial));

  plat::NativeAdvert got;
  // Copies the advert out of the event, so the pictures can be checked after the callback has
  // returned.
  ads.SetListener([&](const plat::AdEvent& e) { got = e.native; });
  ads.Load(AdPlacement::Native, {});
  ads.Pump(2);
  ads.Pump(3);
  ASSERT_EQ(got.images.size(), 1u);
  EXPECT_EQ(got.images[0].width, 1200);
  EXPECT_EQ(got.images[0].height, 628);
  EXPECT_FALSE(got.headline.empty());
}

// Stands in for the overlay: Show keeps the callback without calling it, and the test plays the
// part of the player by calling close with a result code.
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

TEST(HouseAdvert, WithAPresenterTheAdvertStaysUpUntilThePlayerClosesIt) {
  plat::LocalAdverts ads;
  ScriptedPresenter overlay;
  EventLog ev;
  ev.Listen(ads);
  ads.Show(AdPlacement::Banner);
  EXPECT_FALSE(ads.BannerShown()) << "no banner before one has loaded";
  ads.Load(AdPlacement::Banner, {});
  ads.Pump(0);
  ads.Pump(1);
  // Shown before a presenter exists, so the banner state has to be remembered by the adverts and
  // passed on by SetPresenter.
  ads.Show(AdPlacement::Banner);
  ads.SetPresenter(&overlay);
  EXPECT_TRUE(overlay.banner);  // a presenter set later still learns the banner state
  ads.Hide(AdPlacement::Banner);
  EXPECT_FALSE(overlay.banner);
  EXPECT_FALSE(ads.BannerShown());

  for (int code : {0, 1}) {
    ev.log.clear();
    ads.Load(AdPlacement::RewardVideo, {});
    // The second round comes here after a pump at 100.02, so time jumps back. That works only if a
    // load's wait is measured from the first Pump after it, not from the last one before.
    ads.Pump(10);
    ads.Pump(11);
    ads.Show(AdPlacement::RewardVideo);
    ASSERT_FALSE(overlay.shown.empty());
    EXPECT_EQ(overlay.shown.back(), plat::AdvertKind::RewardVideo);
    ads.Pump(100);  // the overlay is up as long as the player keeps it
    EXPECT_EQ(ev.log, (Log{"video Loaded", "video Opening", "video Started"}));
    overlay.close(code);
    // Closing merely records the result; the closing events wait for the next Pump, so the game's
    // listener does not run inside the overlay's own callback.
    EXPECT_EQ(ev.log.size(), 3u) << "delivered inside the overlay's close";
    ads.Pump(100.02);
    if (code == 1)
      EXPECT_EQ(ev.log, (Log{"video Loaded", "video Opening", "video Started", "video Rewarded", "video Closed"}));
    else
      EXPECT_EQ(ev.log, (Log{"video Loaded", "video Opening", "video Started", "video Closed"}));
  }
}

// With an empty store both results fall back to 1, an advert that loads and plays to its end.
TEST(HouseAdvert, ConfigComesFromSettings) {
  plat::MemorySettingsStore s;
  EXPECT_EQ(plat::HouseAdvertConfig::FromSettings(s).rewardResult, 1);
  EXPECT_EQ(plat::HouseAdvertConfig::FromSettings(s).interstitialResult, 1);
  s.SetInt("HouseAdvertInterstitialResult", 0);
  s.SetInt("HouseAdvertRewardResult", -1);
  const auto c = plat::HouseAdvertConfig::FromSettings(s);
  EXPECT_EQ(c.interstitialResult, 0);
  EXPECT_EQ(c.rewardResult, -1);
}

TEST(ScriptedDialog, AnswersTheConfiguredChoiceOnPumpOnly) {
  plat::ScriptedDialog dialog;
  std::vector<bool> answers;
  dialog.Ask("Exit?", "Do you wants exit game?", "Yes", "No", [&](bool yes) {
    answers.push_back(yes);
    // Asks again from inside the answer, so the dialog must cope with its queue growing during
    // Pump. The new question has to wait for the next Pump, which is why a single answer is
    // expected below.
    dialog.Ask("Again?", "", "Yes", "No", [&](bool y) { answers.push_back(y); });
  });
  EXPECT_TRUE(answers.empty());
  dialog.Pump(0);
  EXPECT_EQ(answers, (std::vector<bool>{false}));  // "no" unless told otherwise
  EXPECT_EQ(dialog.lastTitle(), "Again?");
  // Set after the second question was asked, yet it decides that question: the answer is looked up
  // when Pump delivers it, not when Ask is called.
  dialog.SetAnswer(true);
  dialog.Pump(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(dialog.pendingCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// The fakes other tests build on

TEST(FakeServices, AdvertsAnswerWhenTheTestSaysSo) {
  fakes::FakeServices f;
  // The service set must point at the fake's own members, or a test would script one object while
  // the game code talked to another.
  ASSERT_EQ(f.get()->adverts, &f.adverts);
  ASSERT_EQ(f.get()->settings, &f.settings);
  ASSERT_EQ(f.get()->clock, &f.clock);
  EventLog ev;
  ev.Listen(f.adverts);
  f.adverts.Load(AdPlacement::RewardVideo, {"u", ""});
  // Unlike the local adverts, the fake leaves a load waiting through Pump until DeliverLoad
  // settles it, unless an automatic result is set as further down.
  f.get()->Pump(1);
  EXPECT_TRUE(ev.log.empty());
  EXPECT_TRUE(f.adverts.DeliverLoad(AdPlacement::RewardVideo, true));
  f.adverts.Show(AdPlacement::RewardVideo);
  EXPECT_TRUE(f.adverts.DeliverClose(AdPlacement::RewardVideo, 1));
  EXPECT_EQ(ev.log, (Log{"video Loaded", "video Opening", "video Started", "video Rewarded", "video Closed"}));
  // The advert has already been closed, so a second close finds nothing to deliver and says so by
  // returning false.
  EXPECT_FALSE(f.adverts.DeliverClose(AdPlacement::RewardVideo, 1));

  f.adverts.autoInterstitial = 0;
  ev.log.clear();
  f.adverts.Load(AdPlacement::Interstitial, {});
  f.get()->Pump(2);
  EXPECT_EQ(ev.log, (Log{"interstitial FailedToLoad"}));
  EXPECT_EQ(f.adverts.LoadCount(AdPlacement::Interstitial), 1);

  f.dialog.autoAnswer = true;
  // Starts as false so that it can turn true only if the callback ran and was given a yes.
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
  // Copied before setenv, which may invalidate the text getenv pointed to. An empty optional
  // records that the variable was not set at all, which differs from being set to an empty string.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const auto folder = plat::UserDataFolder("Brawler Games", "Brawler Test");
  // The environment belongs to the whole process, so it is put back before any check runs; a
  // failed check then cannot leave later tests with the temporary folder.
  if (saved)
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folder, dir.path() / "Brawler Games" / "Brawler Test");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
