// The item framework: the weighted draw of a box, pickup (and when a box stays), which item the
// attack button uses after a second pickup, and the trigger relay.
#include <gtest/gtest.h>

#include <map>

#include "../fighters/fighter_scene.h"
#include "gear/Item.h"
#include "gear/ItemCollider.h"
#include "items/ItemBox.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/random.h"
#include "support/test_component.h"

namespace fighter_test {
namespace {

using core::ItemType;
using fighters::Player;

// Fixture for the item tests: a box is built by hand from a list of weights, and fighters take
// items straight through SetItem, so that draw, pickup and use can be checked one at a time.
class ItemTest : public FighterScene {
 protected:
  // Finds the shared item under "Items/" by its object name. SetItem takes this template, while
  // the tests look for the result in the fighter's own itemList.
  gear::Item* Template(const char* name) {
    return parts->Find(std::string("Items/") + name)->GetComponent<gear::Item>();
  }
  // Pairs weights with names by position, so it takes at most four weights. An empty list leaves
  // the table empty, which is the case where the draw gives -1.
  items::ItemBox* Box(std::vector<int> weights) {
    plat::GameObject* o = scene.CreateObject("Box");
    auto* box = o->AddComponent<items::ItemBox>();
    const char* names[] = {"Bat", "Wing", "Glove", "Missile"};
    for (size_t i = 0; i < weights.size(); ++i) box->itemList.push_back({Template(names[i]), weights[i]});
    return box;
  }
};

TEST_F(ItemTest, TheDrawWalksTheRunningTotalOfTheWeights) {
  items::ItemBox* box = Box({50, 30, 20});
  for (int r = 0; r < 100; ++r) EXPECT_EQ(box->LineFor(r), r < 50 ? 0 : r < 80 ? 1 : 2) << r;
  std::map<int, int> seen;
  plat::Random rnd(3);
  for (int i = 0; i < 2000; ++i) ++seen[box->Draw(rnd)];
  EXPECT_NEAR(seen[0] / 2000.0, 0.5, 0.05);
  EXPECT_NEAR(seen[2] / 2000.0, 0.2, 0.05);

  items::ItemBox* zeros = Box({0, 0, 0});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(zeros->Draw(rnd), 0) << "all weights 0: the first line";
  EXPECT_EQ(Box({})->Draw(rnd), -1) << "an empty table draws nothing";
}

TEST_F(ItemTest, AFighterTakesABoxOnceAndABoxStaysForAFighterNotInPlay) {
  Floor();
  plat::GameObject* boxObj = scene.Instantiate("Prefabs/Item/ItemBox");
  boxObj->SetPosition({0, 0, 0});
  Player* idle = Fighter(2, 1, {0, 0.2f, 0});
  idle->ResetPlayer();  // not ready: a box refuses it
  // Put over the box again after the reset, so that the box stays because of the fighter's state
  // and not because of its distance.
  idle->gameObject()->SetPosition({0, 0.2f, 0});
  Frames(3);
  EXPECT_TRUE(boxObj->activeSelf());
  EXPECT_FALSE(boxObj->GetComponent<items::ItemBox>()->taken());
  EXPECT_EQ(idle->currentItem.get(), nullptr);

  // Two fighters entering in the same step: the first takes it, the second gets nothing.
  plat::Ref<plat::GameObject> box(boxObj);
  // The Ref above turns false once the box is destroyed, where the raw boxObj would dangle, so
  // from here on the box is checked through it.
  Player* a = Fighter(3, 2, {0, 0.3f, 0});
  Player* b = Fighter(4, 3, {0.1f, 0.3f, 0.1f});
  Frames(2);
  EXPECT_FALSE(box) << "a taken box goes";
  // Which of the two is served first is left open. The sum shows that exactly one of them holds an
  // item.
  const int holders = (a->currentItem ? 1 : 0) + (b->currentItem ? 1 : 0);
  EXPECT_EQ(holders, 1);
}

TEST_F(ItemTest, ABoxOnAFallenFloorPartGoesByItself) {
  plat::GameObject* boxObj = scene.Instantiate("Prefabs/Item/ItemBox");
  plat::Ref<plat::GameObject> box(boxObj);
  // The two heights bracket the limit: at -4.9 the box stays, at -5.1 it goes, with no fighter
  // near it in either case.
  boxObj->SetPosition({0, -4.9f, 0});
  Frames(2);
  EXPECT_TRUE(box);
  boxObj->SetPosition({0, -5.1f, 0});
  Frames(2);
  EXPECT_FALSE(box);
}

TEST_F(ItemTest, AfterTheBatAWingOrAMineMakesTheNextAttackANormalOne) {
  for (const char* second : {"Wing", "Mine"}) {
    SCOPED_TRACE(second);
    Player* p = Fighter(2, 1, {0, 3, 0});
    ASSERT_TRUE(p->SetItem(Template("Bat")));
    EXPECT_TRUE(p->isAttackItem);
    EXPECT_FALSE(p->defaultWeapon->activeSelf()) << "the bat hides the bare hand";
    // The fighter's own bat stays in itemList when another item replaces it. It is switched off,
    // not destroyed, so this pointer can still be read after the second pickup.
    plat::GameObject* bat = p->itemList.at(ItemType::bat).get();
    EXPECT_TRUE(bat->activeSelf());

    ASSERT_TRUE(p->SetItem(Template(second)));
    EXPECT_FALSE(bat->activeSelf()) << "the bat is stopped and hidden";
    EXPECT_FALSE(p->isAttackItem);
    EXPECT_FALSE(p->defaultWeapon->activeSelf()) << "the bare hand stays hidden";
    EXPECT_EQ(p->currentItem->itemType, std::string(second) == "Wing" ? ItemType::wing : ItemType::mine);
    p->Attack();
    EXPECT_TRUE(p->IsAttackState()) << "a normal attack";
    EXPECT_TRUE(p->currentItem) << "the second item stays in hand";
    // The next round puts a new fighter on the same spot, so this one has to be out of the way.
    p->gameObject()->SetActive(false);
  }
}

TEST_F(ItemTest, AnAttackItemIsUsedByTheNextAttackAndDropped) {
  Player* p = Fighter(2, 1, {0, 3, 0});
  ASSERT_TRUE(p->SetItem(Template("Glove")));
  p->Attack();
  EXPECT_FALSE(p->IsAttackState()) << "the item attacks, not the fist";
  EXPECT_FALSE(p->isAttackItem);
  EXPECT_EQ(p->currentItem.get(), nullptr);
  EXPECT_TRUE(p->attackLock);
  // The checks lie on both sides of the punch's end: 0.2 s is before 0.3 s, and 0.4 s is after it.
  Seconds(0.2f);
  EXPECT_TRUE(p->attackLock) << "locked while the punch plays";
  Seconds(0.2f);  // the punch lasts 0.3 s
  EXPECT_FALSE(p->attackLock);
  EXPECT_FALSE(p->itemList.at(ItemType::glove)->activeSelf());
  EXPECT_TRUE(p->defaultWeapon->activeSelf()) << "the bare hand is back";
}

// Trigger relays: what a volume tells its item and its receiver.
class RecordingItem : public gear::Item {
  BRAWLER_COMPONENT(RecordingItem)
 public:
  int entries = 0;
  // Counts calls and does nothing else, so entries is the number of times the relay has reported.
  void OnItemTrigger(plat::Collider*) override { ++entries; }
};
TEST_COMPONENT(RecordingItem)

TEST_F(ItemTest, ItemCollidersReportToTheirItemAndReceiver) {
  plat::GameObject* itemObj = scene.CreateObject("Thing");
  plat::GameObject* zone = scene.CreateObject("Zone", itemObj);
  auto* relay = zone->AddComponent<gear::ItemCollider>();
  auto* sphere = zone->AddComponent<plat::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 1;
  // Switched off while the item is added, so that the item's creation waits for SetActive(true)
  // and finds the relay already in place below it.
  itemObj->SetActive(false);
  auto* item = itemObj->AddComponent<RecordingItem>();
  itemObj->SetActive(true);  // at creation the item claims the volumes below it
  EXPECT_EQ(relay->itemBase.get(), item);

  Player* p = Fighter(2, 1, {0, 5, 0});
  relay->SetICollider(p);
  EXPECT_EQ(relay->colliderBase(), p);
  // Kinematic, so that gravity and pushes leave the body alone and SetPosition alone brings it
  // from y 5 into the sphere of radius 1. The second frame inside must not count as another entry.
  p->body()->SetKinematic(true);
  p->gameObject()->SetPosition({0, -0.5f, 0});
  Frames(2);
  EXPECT_EQ(item->entries, 1);
}

}  // namespace
}  // namespace fighter_test
