// Stages on the real game scene: the start-place shuffle, the item-box timetable and its floor
// parts, towers, the stage animation switch and the stage change of the stage mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "arena/StageManager.h"
#include "arena/StageModeStage.h"
#include "arena/StageObjectTower.h"
#include "arena/StageTowerDefence.h"
#include "arena_scene.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/MoveObject.h"
#include "fighters/Player.h"
#include "gear/Item.h"
#include "items/ItemBox.h"
#include "match/GamePlayManager.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/water.h"
#include "support/borrowed_ui.h"
#include "ui/UI_HPInfo.h"

namespace {

using testing_support::BarOf;

using arena_test::ArenaGame;
using plat::Json;

// A stage template: `parts` floor parts 2 units apart along x (y of each given), `starts` start
// places named S0, S1, …, the item timetable and the item box templates.
std::string StageJson(const std::vector<float>& partHeights, int starts, const std::vector<float>& times,
                      const std::vector<std::string>& items = {"Prefabs/Item/ItemBox"}) {
  Json root = {{"name", "TestStage"}};
  Json comp = {{"type", "Stage"}, {"stageObject", "Body"}, {"itemCreateTime", times}, {"itemList", items}};
  Json parts = Json::array(), partRefs = Json::array(), startRefs = Json::array(), children = Json::array();
  // Part i stands at x = 2i and its 2-unit-wide collider touches the next one. The collider is 1
  // high and centred 0.5 below the origin, so the part's y is the height of its top surface.
  for (size_t i = 0; i < partHeights.size(); ++i) {
    const std::string name = "P" + std::to_string(i);
    parts.push_back({{"name", name}, {"tag", "Floor"}, {"layer", "Floor"},
                     {"position", {2.0 * i, partHeights[i], 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {2, 1, 2}}, {"center", {0, -0.5, 0}}}}}});
    partRefs.push_back("Body/" + name);
  }
  for (int i = 0; i < starts; ++i) {
    children.push_back({{"name", "S" + std::to_string(i)}, {"position", {i, 1, 0}}});
    startRefs.push_back("S" + std::to_string(i));
  }
  // References are paths from the stage root: parts hang under Body and need its name in front,
  // while start places are direct children.
  comp["stagePartList"] = partRefs;
  comp["startPosition"] = startRefs;
  children.push_back({{"name", "Body"}, {"children", parts}});
  root["components"] = Json::array({comp});
  root["children"] = children;
  return root.dump();
}

int ItemBoxesInScene(plat::Scene& s) {
  std::vector<items::ItemBox*> boxes;
  s.FindObjectsOfType(boxes, true);
  return static_cast<int>(boxes.size());
}

// ---- Start places ----

TEST_F(ArenaGame, ShuffledStartPlacesAlwaysEndWithTheFirstEntry) {
  StartToLobby();
  for (int n : {1, 3, 6}) {
    arena::Stage* stage = StageFrom(StageJson({0}, n, {}));
    ASSERT_NE(stage, nullptr);
    // The set keeps the distinct orders over 60 resets. If the two possible orders for three
    // places are equally likely, the chance of seeing just one is 2 to the power of -59.
    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 60; ++round) {
      stage->Reset();
      ASSERT_EQ(stage->startPositionList.size(), static_cast<size_t>(n));
      std::vector<std::string> names;
      for (auto& r : stage->startPositionList) names.push_back(r->name);
      EXPECT_EQ(names.back(), "S0") << "n = " << n;
      // Sorting a copy brings duplicates side by side, where unique would drop them; together with
      // the size check this shows that no place is repeated, while the order under test stays
      // untouched.
      std::vector<std::string> sorted = names;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "every place once";
      orders.insert(names);
    }
    // With three places B goes before A, then C goes first or second: two orders in all.
    if (n == 3) {
      // As names: S1 is put before S0, then S2 goes to the front or between them, giving S2 S1 S0
      // or S1 S2 S0.
      EXPECT_EQ(orders.size(), 2u);
    }
    if (n == 6) {
      EXPECT_GT(orders.size(), 2u) << "the order is drawn anew on every reset";
    }
    const auto positions = stage->GetStartPosition();
    ASSERT_EQ(positions.size(), static_cast<size_t>(n));
    EXPECT_EQ(positions.back(), glm::vec3(0, 1, 0)) << "positions follow the shuffled list";
    scene.Destroy(stage->gameObject());
  }
}

// ---- Item-box timetable ----

TEST_F(ArenaGame, TimetableDropsOneBoxOnTheFirstFrameAfterEachTimeAndNoMore) {
  StartToLobby();
  auto* gpm = match::GamePlayManager::instance();
  gpm->ClearItem();
  const std::vector<float> times = {5, 12, 20};
  // Four parts for three times, so a part is still free after the last box and a missing fourth
  // box can't be put down to a lack of floor.
  arena::Stage* stage = StageFrom(StageJson({0, 0, 0, 0}, 2, times));
  ASSERT_NE(stage, nullptr);
  stage->Ready();
  size_t made = 0;
  while (stage->itemTime < 30) {
    // The timer is read on both sides of the frame. For the first time, 5, the box must appear in
    // the frame that starts at 5 or less and ends above 5.
    const float before = stage->itemTime;
    Frames(1);
    const size_t now = stage->createItemList.size();
    if (now != made) {
      ASSERT_EQ(now, made + 1) << "at most one box a frame";
      EXPECT_LE(before, times[made]) << "box " << made << " came a frame early";
      EXPECT_GT(stage->itemTime, times[made]);
      ++made;
    } else if (made < times.size()) {
      EXPECT_LE(stage->itemTime, times[made]) << "box " << made << " is late";
    }
  }
  EXPECT_EQ(made, 3u) << "no fourth box";
  EXPECT_EQ(stage->itemCreateIndex, 3);
  // Each box sits on its own part, at the part's place, and the match controller knows it.
  std::set<plat::GameObject*> parents;
  for (auto& box : stage->createItemList) {
    ASSERT_TRUE(box);
    parents.insert(box->parent());
    EXPECT_EQ(box->position(), box->parent()->position());
    EXPECT_TRUE(std::any_of(gpm->itemList.begin(), gpm->itemList.end(), [&](auto& r) { return r.get() == box.get(); }));
  }
  EXPECT_EQ(parents.size(), 3u);
  EXPECT_EQ(stage->createItemPart.size(), 3u);
}

TEST_F(ArenaGame, ADueBoxWithNoEligiblePartIsDestroyedAndResetTakesBoxesOffTheMatch) {
  StartToLobby();
  auto* gpm = match::GamePlayManager::instance();
  gpm->ClearItem();
  // One part has fallen (below -0.5); the other takes the first box and then no other.
  arena::Stage* stage = StageFrom(StageJson({0, -0.6f}, 2, {}));
  ASSERT_NE(stage, nullptr);
  stage->CreateItem();
  ASSERT_EQ(stage->createItemList.size(), 1u);
  EXPECT_EQ(stage->createItemList[0]->parent()->name, "P0");
  Frames(1);
  // Counted over the whole scene, because a box that found no part is not in the stage's
  // createItemList and would go unnoticed there.
  const int boxes = ItemBoxesInScene(scene);
  stage->CreateItem();
  EXPECT_EQ(stage->createItemList.size(), 1u) << "no part was free";
  Frames(1);
  EXPECT_EQ(ItemBoxesInScene(scene), boxes) << "the box that found no part is gone";
  EXPECT_EQ(gpm->itemList.size(), 1u);

  // A picked-up box leaves the stage's list, but its part stays used until the reset.
  stage->RemoveItemBox(stage->createItemList[0].get());
  EXPECT_TRUE(stage->createItemList.empty());
  stage->CreateItem();
  EXPECT_TRUE(stage->createItemList.empty()) << "a part gets one box per game";

  stage->CreateItem();  // nothing free: destroyed at once
  gpm->ClearItem();
  stage->Reset();
  stage->CreateItem();
  ASSERT_EQ(stage->createItemList.size(), 1u) << "the reset frees the part again";
  // The reference is taken before the reset, which destroys the box. It turns false once the
  // object is gone, which is checked a frame later, while the match's list must be empty at once.
  plat::Ref<plat::GameObject> box = stage->createItemList[0];
  ASSERT_EQ(gpm->itemList.size(), 1u);
  stage->Reset();
  EXPECT_TRUE(gpm->itemList.empty()) << "a box the reset destroys leaves the match controller's list";
  Frames(1);
  EXPECT_FALSE(box);
}

TEST_F(ArenaGame, SelectingAnotherStageTakesTheOldStagesBoxesOffTheMatch) {
  StartToLobby();
  auto* gpm = match::GamePlayManager::instance();
  gpm->ClearItem();
  // With a single entry, both selections can draw nothing but the same template, so the box has to
  // leave the match even when the stage's name doesn't change.
  sm()->normalStageList = {"Prefabs/Stage/Stage_Normal_01"};
  sm()->SelectStage(core::GameMode::normal);
  sm()->GetCurrentStage()->CreateItem();
  ASSERT_EQ(gpm->itemList.size(), 1u);
  sm()->SelectStage(core::GameMode::normal);
  EXPECT_TRUE(gpm->itemList.empty());
}

// ---- Towers ----

struct TowerCase {
  int team;
  bool attacking;
  bool pushed;
  // An absolute value, not a loss: the cases share one tower and run in order, so the 10 points
  // lost in the second case still show as 90 in the later two.
  float hpAfter;
};

TEST_F(ArenaGame, TowerThrowsBackWaveEnemiesAndLosesTenOnlyToAttackingOnes) {
  StartToLobby();
  match::GamePlayManager::instance()->FillEnemyPool();  // as a match start does, before its stage
  sm()->SelectStage(core::GameMode::towerDefence);
  auto* td = dynamic_cast<arena::StageTowerDefence*>(sm()->GetCurrentStage());
  ASSERT_NE(td, nullptr);
  sm()->StartGame();
  arena::StageObjectTower* tower = td->tower.at(0).get();
  ASSERT_NE(tower, nullptr);
  for (auto& t : td->tower) {
    EXPECT_EQ(t->currentHP, t->HP);
    ASSERT_TRUE(t->hpUI) << "every tower shows a health bar";
    EXPECT_FLOAT_EQ(BarOf(t)->HPProgress, 1);
  }

  auto* gpm = match::GamePlayManager::instance();
  const TowerCase cases[] = {{1, false, true, 100}, {1, true, true, 90}, {0, true, false, 90}, {2, false, false, 90}};
  int index = 2;
  for (const TowerCase& c : cases) {
    plat::GameObject* o = gpm->AllocEnemy();
    o->SetActive(true);
    auto* f = o->GetComponent<fighters::Player>();
    const glm::vec3 towerPos = tower->gameObject()->position();
    // The direction from the scene's origin through the tower, flattened to the ground and made
    // unit length. It needs a tower that is not above the origin, as a zero vector can't be
    // normalised.
    const glm::vec3 side = glm::normalize(glm::vec3(towerPos.x, 0, towerPos.z));  // outwards
    fighters::PlayerInfo info;
    info.grade = 1;
    // The fighter starts 0.95 outside the tower's position and one unit up, then gets a speed of 3
    // towards it. Indices start at 2, so the index 0 expected after a push can't be a fighter's
    // own.
    f->Init(index++, info, towerPos + side * 0.95f + glm::vec3(0, 1, 0));
    f->ResetPlayer();
    f->Ready(true);
    f->team = c.team;
    f->rigidBody->SetVelocity(-side * 3.0f);
    if (c.attacking) f->Attack();
    ASSERT_EQ(f->IsAttackState(), c.attacking);
    const float hpBefore = tower->currentHP;
    Frames(3);
    if (c.pushed) {
      glm::vec3 expected = side * tower->force;
      expected.y = tower->upforce;
      EXPECT_NEAR(glm::distance(f->lastPushForce, expected), 0, 1e-2) << "team " << c.team;
      EXPECT_EQ(f->attackEnemyIndex, 0) << "a tower pushes as no fighter";
      // The velocity was set to -3 along this direction, so a positive value shows that the push
      // reversed it.
      EXPECT_GT(glm::dot(f->rigidBody->velocity(), side), 0) << "thrown away from the tower";
    } else {
      EXPECT_EQ(f->lastPushForce, glm::vec3(0)) << "team " << c.team << " is not pushed";
    }
    EXPECT_FLOAT_EQ(tower->currentHP, c.hpAfter) << "team " << c.team << (c.attacking ? ", attacking" : "");
    if (c.hpAfter != hpBefore) {
      EXPECT_FLOAT_EQ(BarOf(tower)->HPProgress, c.hpAfter / tower->HP);
    }
    // Reset before release, as the pool may hand the same object to the next case, which must
    // start with no push left on it.
    f->ResetPlayer();
    gpm->ReleaseEnemy(o);
  }
  sm()->Stop();
  for (auto& t : td->tower) EXPECT_FALSE(t->hpUI) << "the bars go back at the end";
  EXPECT_TRUE(td->startPositionList.size() >= 2);
  EXPECT_FALSE(td->ready) << "tower-defence stages never run the item timetable";
}

// ---- The stage animation switch ----

TEST_F(ArenaGame, StopStageAniStopsStageAnimationButNotItemsOrTowers) {
  StartToLobby();
  for (bool stopAni : {false, true}) {
    sm()->stopStageAni = stopAni;
    sm()->normalStageList = {"Prefabs/Stage/Stage_Normal_03"};
    sm()->SelectStage(core::GameMode::normal);
    arena::Stage* stage = sm()->GetCurrentStage();
    ASSERT_NE(stage, nullptr);
    plat::Animation* anim = stage->StageAnimation();
    ASSERT_NE(anim, nullptr) << "the crumbling stage has its animation";
    sm()->StartGame();
    EXPECT_EQ(anim->isPlaying(), !stopAni);
    Seconds(6);
    // One box after six seconds means the stage's first time has passed and its second has not; a
    // change to that timetable needs a new wait here.
    EXPECT_EQ(stage->createItemList.size(), 1u) << "the item timetable runs either way";
    sm()->Stop();
    EXPECT_FALSE(anim->isPlaying());

    sm()->SelectStage(core::GameMode::towerDefence);
    sm()->StartGame();
    auto* td = dynamic_cast<arena::StageTowerDefence*>(sm()->GetCurrentStage());
    ASSERT_NE(td, nullptr);
    for (auto& t : td->tower) EXPECT_TRUE(t->hpUI) << "towers work either way";
    sm()->Stop();
  }
}

// ---- The stage change ----

// The first stage number whose wave 1 asks for the layout `index`.
int StageWithLayout(int index) {
  // Stage numbers without waves are skipped before front() is called, which is undefined on an
  // empty container. A result of -1 means no stage uses the layout, and the callers assert on it.
  for (const auto& [no, waves] : data::TableManager::instance()->stageModeWaveList)
    if (!waves.empty() && waves.front().PrefabIndex == index) return no;
  return -1;
}

TEST_F(ArenaGame, StageChangeSlidesTheNextStageInAndWalksTheFighterToTheMiddle) {
  StartToLobby();
  const int stageNo = StageWithLayout(1);
  ASSERT_GT(stageNo, 0);
  // The profile is set to a stage with layout 1 while layout 0 is put on screen, so the change has
  // to load a different template, the second list entry.
  data::UserDataManager::instance()->SetStageNo(stageNo);
  sm()->SelectStageModeStage(0);
  auto* current = dynamic_cast<arena::StageModeStage*>(sm()->GetCurrentStage());
  ASSERT_NE(current, nullptr);
  plat::Ref<plat::GameObject> oldStage(current->gameObject());
  ASSERT_FALSE(current->bridge->activeSelf()) << "the bridge is hidden until the stage is cleared";
  auto* water = sm()->waterPlane->GetComponent<plat::Water>();
  ASSERT_NE(water, nullptr);
  // Copied by value, so the comparison at the end sees a change made to the water in between.
  const glm::vec4 seaBefore = water->color;
  EXPECT_EQ(seaBefore, current->waterPlaneMat.color);

  auto* me = match::GamePlayManager::instance()->GetPlayerMy();
  me->Init(1, fighters::PlayerInfo{}, glm::vec3(1, 1, -2));
  int finished = 0;
  sm()->NextStage([&] { ++finished; });
  // The checkpoints add up to 2.1 s at the bridge, 3.3 s during the slide and 6.4 s at the end, so
  // changing the length of one of these phases means moving them too.
  Seconds(2.1f);
  const glm::vec3 enter = current->bridgeEnterPos->position();
  EXPECT_NEAR(me->gameObject()->position().x, enter.x, 0.1f);
  EXPECT_NEAR(me->gameObject()->position().z, enter.z, 0.1f) << "the fighter waits at the bridge";
  EXPECT_TRUE(current->bridge->activeSelf());
  Seconds(1.2f);
  auto* mover = current->stageObject->GetComponent<fighters::MoveObject>();
  ASSERT_NE(mover, nullptr) << "the stages slide";
  EXPECT_EQ(finished, 0);
  Seconds(3.1f);
  ASSERT_EQ(finished, 1);
  Frames(1);
  EXPECT_FALSE(oldStage) << "the old stage is gone";
  auto* next = dynamic_cast<arena::StageModeStage*>(sm()->GetCurrentStage());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->gameObject()->name, "Stage_Mode_02") << "the layout of the profile's stage";
  // Exact equality, with no tolerance: a slide that merely came close would leave the layout
  // slightly off centre.
  EXPECT_EQ(next->stageObject->position(), glm::vec3(0)) << "exactly in the middle";
  const glm::vec3 p = me->gameObject()->position();
  EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 0, 0.1f) << "the fighter walked to the middle";
  EXPECT_EQ(water->color, seaBefore) << "the sea keeps its colours during the change";
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(ArenaGame, MissingNextStageIsLoggedAndTheGameStillGoesOn) {
  StartToLobby();
  const int stageNo = StageWithLayout(1);
  ASSERT_GT(stageNo, 0);
  data::UserDataManager::instance()->SetStageNo(stageNo);
  sm()->stageModeStageList = {"Prefabs/Stage/Stage_Mode_01"};  // layout 1 is missing
  sm()->SelectStageModeStage(0);
  arena::Stage* current = sm()->GetCurrentStage();
  ASSERT_NE(current, nullptr);
  sm()->StartGame();
  ASSERT_FALSE(current->itemCreateTime.empty());
  // Waiting past the first scheduled time puts a box on the stage, so the empty list at the end
  // shows a real reset.
  Seconds(current->itemCreateTime.front() + 0.5f);
  ASSERT_FALSE(current->createItemList.empty());
  int finished = 0;
  sm()->NextStage([&] { ++finished; });
  // Longer than the 6.4 s within which an ordinary change completes, so the callback has had its
  // time and a second call would be counted too.
  Seconds(8);
  EXPECT_EQ(finished, 1) << "the game goes on";
  EXPECT_TRUE(errors.Has("layout 1")) << "the missing layout is logged";
  // Pointers are compared: the same stage object stays, rather than a new copy of the same layout.
  EXPECT_EQ(sm()->GetCurrentStage(), current) << "the current stage is played again";
  EXPECT_FALSE(current->ready);
  EXPECT_TRUE(current->createItemList.empty()) << "reset in place";
  EXPECT_EQ(current->stageObject->position(), glm::vec3(0));
}

}  // namespace
