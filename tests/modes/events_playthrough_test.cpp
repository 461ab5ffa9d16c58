// A scripted play-through on the real game scene that logs every event of the catalogue into the
// real events log of a data folder: a normal game, a tournament round and a stage lost, continued
// with a rewarded video and cleared. The log is then read back against the catalogue, and
// `brawler events` summarises it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/EventsCommand.h"
#include "arena/StageManager.h"
#include "match/PlayModeDefault.h"
#include "match/PlayModeStage.h"
#include "platform/services/local_services.h"
#include "platform_services/temp_dir.h"
#include "wave_scene.h"

namespace {

using core::GameMode;
using nlohmann::json;

// Every event the game logs: its channel (the log's kind), its name and its parameters.
struct CatalogueEntry {
  const char* kind;
  const char* name;
  std::set<std::string> params;
};
const CatalogueEntry kCatalogue[] = {
    {"analytics", "StartGame", {}},
    {"appEvent", "StartGame", {"GameMode"}},
    {"appEvent", "EndTounamentMode", {"Rank"}},
    {"appEvent", "EndSurvivalMode", {"Rank"}},
    {"appEvent", "EndStageMode", {"Level", "Result"}},
    {"appEvent", "ShowAds", {"AdsType"}},
    {"appEvent", "ShowAdsFinish", {"AdsType"}},
};
const std::set<std::string> kModeNames = {"normal", "tournament", "stage", "towerDefence", "teamSurvival"};
const std::set<std::string> kAdsTypes = {"ContinueGame", "UpgradeAttack", "UpgradeDefence",
                                         "GetTriple", "GetCharacter", "RefreshTournament"};

struct EventsPlayThrough : modes_test::WaveScene {
  // Wins a last-one-standing game of the given mode: every opponent is knocked out by the human.
  void WinLastOneStanding(GameMode m) {
    Start(m);
    auto* mode = ModeOf<match::PlayModeDefault>(m);
    Calm(mode->playerDic);
    const auto opponents = mode->playerDic;
    for (auto& [index, p] : opponents)
      if (index != 1) play()->Die(p, 1);
    Seconds(3.1f);
    play()->EndGame();
    ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }, 10));
  }
};

TEST_F(EventsPlayThrough, EveryEventOfTheCatalogueLandsInTheEventsLogWithItsParameters) {
  TempDir dir;
  plat::JsonLinesLog log(dir.path() / plat::LocalServices::kEventsLogName, fake.clock);
  plat::JsonLinesAnalytics analytics(log);
  plat::JsonLinesAppEvents appEvents(log);
  fake.services.analytics = &analytics;
  fake.services.appEvents = &appEvents;

  StartToLobby();
  arena::StageManager::instance()->normalStageList = {"Prefabs/Test/Stage_Starts3"};
  ASSERT_NO_FATAL_FAILURE(WinLastOneStanding(GameMode::normal));
  ASSERT_NO_FATAL_FAILURE(WinLastOneStanding(GameMode::tournament));

  // A stage lost at its first wave, continued with a watched video, then cleared.
  user()->SetStageNo(1);
  WatchVideos();
  Start(GameMode::stage);
  auto* stage = ModeOf<match::PlayModeStage>(GameMode::stage);
  ASSERT_NO_FATAL_FAILURE(WaitForWave(stage, 1));
  play()->Die(me(), 2);
  Seconds(1.1f);
  int answer = -1;
  play()->ContinueGame([&](int r) { answer = r; });
  ASSERT_TRUE(RunUntil([&] { return answer >= 0; }, 5));
  ASSERT_EQ(answer, 1);
  Calm(stage->playerDic);
  KillWave(stage);
  for (int w = 2; w <= tables()->GetStageModeWaveLength(1); ++w) ASSERT_NO_FATAL_FAILURE(ClearWave(stage, w));
  Seconds(1.1f);
  ASSERT_TRUE(stage->gameResult.clear);
  fake.services.analytics = &fake.analytics;  // the log's writers end with this test
  fake.services.appEvents = &fake.appEvents;

  std::ifstream in(log.file());
  std::map<std::pair<std::string, std::string>, int> seen;
  std::vector<std::pair<std::string, std::string>> stageResults;
  for (std::string line; std::getline(in, line);) {
    const json j = json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    const std::string kind = j["kind"], name = j["name"];
    if (kind == "appActivated") continue;
    const CatalogueEntry* entry = nullptr;
    for (const auto& e : kCatalogue)
      if (kind == e.kind && name == e.name) entry = &e;
    ASSERT_NE(entry, nullptr) << "not in the catalogue: " << line;
    ++seen[{kind, name}];
    std::set<std::string> keys;
    for (const auto& [k, v] : j["params"].items()) {
      keys.insert(k);
      ASSERT_TRUE(v.is_string()) << "every value is text: " << line;
    }
    EXPECT_EQ(keys, entry->params) << line;
    const json& p = j["params"];
    if (p.contains("GameMode")) {
      EXPECT_TRUE(kModeNames.count(p["GameMode"])) << line;
    }
    if (p.contains("Rank")) {
      EXPECT_TRUE(std::regex_match(p["Rank"].get<std::string>(), std::regex("[1-9][0-9]*"))) << line;
    }
    if (p.contains("AdsType")) {
      EXPECT_TRUE(kAdsTypes.count(p["AdsType"])) << line;
    }
    if (name == "EndStageMode") stageResults.emplace_back(p["Level"], p["Result"]);
  }
  auto count = [&](const std::string& kind, const std::string& name) { return seen[std::make_pair(kind, name)]; };
  for (const auto& e : kCatalogue) EXPECT_GT(count(e.kind, e.name), 0) << "never logged: " << e.kind << " " << e.name;
  EXPECT_EQ(count("appEvent", "EndSurvivalMode"), 1);
  EXPECT_EQ(count("appEvent", "EndTounamentMode"), 1);
  EXPECT_EQ(stageResults, (std::vector<std::pair<std::string, std::string>>{{"1", "Fail"}, {"1", "Success"}}));

  std::ostringstream out, err;
  ASSERT_EQ(app::PrintEventsSummary(dir.path(), out, err), 0) << err.str();
  const std::string summary = out.str();
  for (const auto& e : kCatalogue)
    EXPECT_NE(summary.find(std::string(e.kind) + " " + e.name), std::string::npos) << summary;
  EXPECT_TRUE(std::regex_search(summary, std::regex("AdsType = ContinueGame +1\n"))) << summary;
  EXPECT_TRUE(std::regex_search(summary, std::regex("Result = Fail +1\n"))) << summary;
}

}  // namespace
