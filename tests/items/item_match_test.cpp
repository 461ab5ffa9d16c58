// Items inside the real game scene: what a match leaves behind when it ends, the shield and the
// attacks of a fighter that comes back, and a short series of seeded headless matches in which
// every item kind is taken, used (by computer fighters too) and counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "arena/Stage.h"
#include "arena/StageManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "gear/Item.h"
#include "gear/ItemTally.h"
#include "items/FireBall.h"
#include "items/ItemShield.h"
#include "items/Mine.h"
#include "items/Missile.h"
#include "items/Palm.h"
#include "match/GamePlayManager.h"
#include "match/PlayMode.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "support/game_fixture.h"
#include "support/test_component.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace {

using core::ItemType;
using fighters::Player;

// Keeps deaths away from the mode's rules, so a test decides what happens next.
class QuietMode : public match::PlayMode {
  BRAWLER_COMPONENT(QuietMode)
 public:
  void DiePlayer(Player*, int) override {}
};
TEST_COMPONENT(QuietMode)

struct ItemMatchTest : testing_support::GameFixture {
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
  gear::Item* Template(const char* name) {
    return scene.Find("Fighters")->Find(std::string("Items/") + name)->GetComponent<gear::Item>();
  }
  Player* StartQuietGame() {
    StartToLobby();
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    scene.Instantiate("Prefabs/Test/FlatFloor")->SetPosition({0, 0, 0});
    auto* quiet = play()->gameObject()->AddComponent<QuietMode>();
    play()->playModeList[core::GameMode::normal] = quiet;
    Seconds(2);  // the human is in play
    return play()->GetPlayerMy();
  }
  template <class T>
  size_t Live() {
    std::vector<T*> out;
    scene.FindObjectsOfType(out);
    return out.size();
  }
};

TEST_F(ItemMatchTest, ThrownObjectsAndMinesLeaveWithTheMatchAndPushNobodyAfterwards) {
  Player* me = StartQuietGame();
  ASSERT_TRUE(me->isReady);
  for (const char* item : {"Missile", "Fireball", "Palm"}) {
    ASSERT_TRUE(me->SetItem(Template(item))) << item;
    me->Attack();
    Frames(2);
  }
  ASSERT_TRUE(me->SetItem(Template("Mine")));
  me->Jump();
  Frames(1);
  ASSERT_EQ(Live<items::Missile>(), 1u);
  ASSERT_EQ(Live<items::FireBall>(), 1u);
  ASSERT_EQ(Live<items::Palm>(), 1u);
  ASSERT_EQ(Live<items::Mine>(), 1u);
  play()->ClearItem();
  Frames(1);
  EXPECT_EQ(Live<items::Missile>(), 0u);
  EXPECT_EQ(Live<items::FireBall>(), 0u);
  EXPECT_EQ(Live<items::Palm>(), 0u);
  EXPECT_EQ(Live<items::Mine>(), 0u);
  EXPECT_TRUE(play()->mineList.empty());
  EXPECT_TRUE(play()->throwList.empty());
}

TEST_F(ItemMatchTest, AFighterThatDiedMidItemComesBackShieldedForTheShieldsTimeAndCanAttack) {
  Player* me = StartQuietGame();
  ASSERT_TRUE(me->SetItem(Template("Bat")));
  me->Attack();  // the swing locks attacks until its unlock, a routine on the fighter
  ASSERT_TRUE(me->attackLock);
  me->Die();  // the unlock is lost with the fighter's routines
  Frames(2);
  me->Respawn();
  EXPECT_FALSE(me->attackLock);
  EXPECT_TRUE(me->Holds(ItemType::shield)) << "back with the shield";
  EXPECT_FALSE(me->Push(3, {900, 0, 0}, true, false, true));
  me->Attack();
  EXPECT_TRUE(me->IsAttackState()) << "the returned fighter attacks";

  const float shieldTime = me->itemList.at(ItemType::shield)->GetComponent<items::ItemShield>()->duration;
  ASSERT_GT(shieldTime, 0);
  Seconds(shieldTime + 0.2f);
  EXPECT_FALSE(me->Holds(ItemType::shield)) << "the respawn shield ends with its time";
  EXPECT_TRUE(me->Push(3, {900, 0, 0}, true, false, true));
}

TEST_F(ItemMatchTest, AComputerFighterWithARangedItemTurnsToItsTargetAndThrows) {
  Player* me = StartQuietGame();
  Player* thrower = nullptr;
  for (Player* f : play()->playerActiveList)
    if (f && f != me && f->isReady) thrower = f;
  ASSERT_NE(thrower, nullptr);
  ASSERT_TRUE(thrower->SetItem(Template("Missile")));
  items::Missile* missile = nullptr;
  glm::vec3 toTarget(0);
  ASSERT_TRUE(RunUntil(
      [&] {
        std::vector<items::Missile*> live;
        scene.FindObjectsOfType(live);
        if (!live.empty()) missile = live[0];
        if (!missile)
          if (Player* target = play()->GetTargetEnemy(thrower)) {
            toTarget = target->gameObject()->position() - thrower->gameObject()->position();
            toTarget.y = 0;
          }
        return missile != nullptr;
      },
      20))
      << "the missile was never launched";
  EXPECT_GT(glm::dot(missile->moveDir, fighters::SafeNormalize(toTarget)), 0.85f)
      << "launched toward the target chosen a frame before";
}

// A short series of seeded normal matches, every fighter under computer control, with item boxes
// dropping every 1.5 s instead of the stage's few: each item kind comes out of the boxes and is
// used by computer fighters, and the counts are printed for the designers.
TEST_F(ItemMatchTest, ASeededSeriesOfMatchesTakesAndUsesEveryItemKind) {
  fake.adverts.autoInterstitial = 1;  // the advert between games closes by itself
  StartToLobby();
  auto* tally = gear::ItemTally::instance();
  tally->Clear();
  auto* hud = ui::UIManager::instance()->Play();
  auto covered = [&] {
    for (int k = 0; k < gear::ItemTally::kKinds; ++k) {
      const auto& c = tally->Of(static_cast<ItemType>(k));
      if (c.pickups == 0 || c.computerUses == 0) return false;
    }
    return true;
  };
  int matches = 0;
  for (; matches < 12 && !covered(); ++matches) {
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    play()->GetPlayerMy()->SetAI();
    arena::Stage* stage = arena::StageManager::instance()->GetCurrentStage();
    ASSERT_NE(stage, nullptr);
    stage->itemCreateTime.clear();
    for (int i = 1; i <= 80; ++i) stage->itemCreateTime.push_back(1.5f * i);
    ASSERT_TRUE(RunUntil([&] { return hud->resultShown; }, 200)) << "match " << matches + 1;
    play()->OnNext();
    ASSERT_TRUE(RunUntil([&] { return ui::UIManager::instance()->lobbyShown; }, 10));
  }
  std::printf("Item counts over %d seeded normal matches:\n%s", matches, tally->Report().c_str());
  for (int k = 0; k < gear::ItemTally::kKinds; ++k) {
    const auto kind = static_cast<ItemType>(k);
    const auto& c = tally->Of(kind);
    EXPECT_GT(c.pickups, 0) << gear::ItemTally::KindName(kind);
    EXPECT_GT(c.computerUses, 0) << gear::ItemTally::KindName(kind);
  }
}

}  // namespace
