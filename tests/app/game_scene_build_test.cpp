// The game scene's builder: the managers come in its written order whatever order the data lists
// them in, and data that lacks a manager, doubles one, or places something unknown builds nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSceneBuild.h"
#include "core/GameConfig.h"
#include "platform/scene/log.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

// This test's copy of the assets.
fs::path AssetsCopy() {
  // The path is worked out from the process and the running test, so the set-up and the clean-up
  // reach the same folder without passing it along. It needs a running test, as
  // current_test_info() is null outside one.
  return fs::temp_directory_path() / ("brawler_scene_build_" + std::to_string(::getpid()) + "_" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// A copy of the shipped assets whose Scenes/Game.json `change` rewrote.
fs::path ChangedAssets(const std::function<void(plat::Json&)>& change) {
  fs::path dir = AssetsCopy();
  fs::remove_all(dir);
  fs::copy(BRAWLER_ASSETS_DIR, dir, fs::copy_options::recursive);
  const fs::path game = dir / "Scenes/Game.json";
  // The reading stream is a temporary and is closed by the end of this statement, before the same
  // file is opened for writing.
  plat::Json j = plat::Json::parse(std::ifstream(game));
  change(j);
  std::ofstream(game) << j.dump(1);
  return dir;
}

// Removes the top-level node named `name`.
void Drop(plat::Json& j, const std::string& name) {
  // A reference, so that the erase below changes `j` itself and not a copy.
  plat::Json& kids = j["children"];
  for (auto it = kids.begin(); it != kids.end(); ++it)
    if (it->value("name", "") == name) {
      // Erasing invalidates the iterator, so the loop has to end here; only the first match is
      // removed.
      kids.erase(it);
      return;
    }
}

// Global because the log hook is a plain function and carries no fixture. Each SceneBuild empties
// it at its start.
std::vector<std::string> g_errors;
void Collect(plat::LogLevel level, std::string_view text, void*) {
  if (level == plat::LogLevel::Error) g_errors.emplace_back(text);
}

class SceneBuild : public testing_support::GameFixture {
 protected:
  // The base is built first, so the changed folder exists before GameFixture gets its path. Errors
  // logged during the base's construction are not collected, as the hook is set afterwards.
  explicit SceneBuild(const std::function<void(plat::Json&)>& change) : GameFixture(1, ChangedAssets(change)) {
    g_errors.clear();
    plat::SetLogHook(Collect, nullptr);
  }
  // Runs before GameFixture's destructor, so the hook is already off when the base goes down.
  ~SceneBuild() override {
    plat::SetLogHook(nullptr, nullptr);
    fs::remove_all(AssetsCopy());
  }
};

struct ReversedData : SceneBuild {
  ReversedData() : SceneBuild([](plat::Json& j) { std::reverse(j["children"].begin(), j["children"].end()); }) {}
};

TEST_F(ReversedData, TheManagersComeInTheBuildersOrderAndTheGameStarts) {
  root = app::BuildGameScene(scene);
  ASSERT_NE(root, nullptr);
  // Compared as a whole list, so a missing, extra or swapped manager fails the test.
  std::vector<std::string> names;
  for (plat::GameObject* piece : root->children()) names.push_back(piece->name);
  const std::vector<std::string> order = {
      "TimeManager",     "GameConfig",   "UIMessageProcess", "CSVReader", "TableManager", "UserDataManager",
      "SocialSdkInit",   "SoundManager", "Fighters",         "CameraRig", "StageManager", "ItemTally",
      "GamePlayManager", "EventSystem",  "UIGradeList",      "UI",        "AdManager",    "GameManager"};
  EXPECT_EQ(names, order);
  EXPECT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }));
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(g_errors.empty()) << g_errors.front();
}

// Data that does not match the builder: nothing is built, nothing recorded, and the error line says why.
struct BadData : SceneBuild {
  explicit BadData(const std::function<void(plat::Json&)>& change) : SceneBuild(change) {}
  // Only there to make the class concrete: the test below creates BadData by hand, and gtest never
  // runs it.
  void TestBody() override {}
  // An ASSERT that fails here leaves only this helper, before front() is called on an empty list.
  // Just the first error is compared.
  void ExpectNothingBuilt(const std::string& says) {
    EXPECT_EQ(app::BuildGameScene(scene), nullptr);
    EXPECT_TRUE(scene.objects().empty()) << "a half-built scene is taken down";
    EXPECT_FALSE(core::GameConfig::IsInstance());
    ASSERT_FALSE(g_errors.empty());
    EXPECT_NE(g_errors.front().find(says), std::string::npos) << g_errors.front();
  }
};

// A plain TEST, because each case needs a fixture of its own built with a different change.
TEST(GameSceneBuild, DataThatDoesNotMatchBuildsNothingAndNamesTheFault) {
  struct Case {
    std::function<void(plat::Json&)> change;
    std::string says;
  };
  const Case cases[] = {
      {[](plat::Json& j) { Drop(j, "GameConfig"); }, "Scenes/Game.json has no 'GameConfig'"},
      {[](plat::Json& j) {
         j["children"].push_back({{"name", "Extra"}});
       },
       "Scenes/Game.json places 'Extra', which the game does not build"},
      {[](plat::Json& j) {
         j["children"].push_back({{"name", "ItemTally"}});
       },
       "Scenes/Game.json places 'ItemTally' twice"},
      {[](plat::Json& j) {
         // The node keeps its name, so it is still found in the data, and the fault lies in what
         // it carries.
         for (plat::Json& node : j["children"])
           if (node.value("name", "") == "GameConfig") node.erase("components");
       },
       "Scenes/Game.json: 'GameConfig' carries no GameConfig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // The temporary dies at the end of the statement, which frees the folder and the hook for the
    // next case; all cases share one folder path.
    BadData(c.change).ExpectNothingBuilt(c.says);
  }
}

}  // namespace
