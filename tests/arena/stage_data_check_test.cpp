// The start-up check of the stage data, on the shipped data and on broken lists.
#include <gtest/gtest.h>

#include "arena/StageDataCheck.h"
#include "arena_scene.h"

namespace {

using arena_test::ArenaGame;

TEST_F(ArenaGame, ShippedStageDataIsSound) {
  StartToLobby();
  const auto problem = arena::CheckStageData();
  // The message dereferences the optional, which works because the streamed text is evaluated just
  // when the expectation fails, and then a problem exists.
  EXPECT_FALSE(problem.has_value()) << *problem;
}

struct BrokenList {
  const char* what;
  // A pointer to member names the list to break, so one loop can serve several lists of the stage
  // manager.
  std::vector<std::string> arena::StageManager::*list;
  std::vector<std::string> entries;
  const char* expected;  // part of the message
};

TEST_F(ArenaGame, StageDataCheckNamesTheFirstProblem) {
  StartToLobby();
  using SM = arena::StageManager;
  const BrokenList cases[] = {
      {"missing template",
       &SM::normalStageList,
       {"Prefabs/Stage/Stage_Normal_01", "Prefabs/Stage/NoSuchStage"},
       "NoSuchStage"},
      {"too few start places", &SM::normalStageList, {"Prefabs/Test/Stage_Starts3"}, "3 start positions, 10 needed"},
      {"no stage list", &SM::teamSurvivalStageList, {}, "no stage for mode teamSurvival"},
      {"plain stage in the stage mode",
       &SM::stageModeStageList,
       {"Prefabs/Stage/Stage_Normal_01", "Prefabs/Stage/Stage_Mode_02", "Prefabs/Stage/Stage_Mode_03"},
       "needs a StageModeStage"},
      {"layout the table asks for is missing",
       &SM::stageModeStageList,
       {"Prefabs/Stage/Stage_Mode_01", "Prefabs/Stage/Stage_Mode_02"},
       "column \"PrefabIndex\": layout 2 is not in the stage manager's stageModeStageList, which has 2"},
      {"stage without towers",
       &SM::towerDefenceStageList,
       {"Prefabs/Stage/Stage_TeamSurvival_01"},
       "needs a StageTowerDefence"},
  };
  for (const BrokenList& c : cases) {
    SM* m = sm();
    // A copy, not a reference: the next line overwrites the list, and the copy puts it back before
    // the next case, so one case's fault can't show up in another.
    const std::vector<std::string> kept = m->*c.list;
    m->*c.list = c.entries;
    const auto problem = arena::CheckStageData();
    ASSERT_TRUE(problem.has_value()) << c.what;
    // The search is for a fragment, so the wording around it may change while the facts, such as 3
    // places found and 10 needed, must stay.
    EXPECT_NE(problem->find(c.expected), std::string::npos) << c.what << ": " << *problem;
    m->*c.list = kept;
  }
  EXPECT_FALSE(arena::CheckStageData().has_value()) << "the lists are whole again";
}

}  // namespace
