// The base of every item instance. Each fighter carries one hidden instance of every item type
// under its item base; picking an item up activates the fighter's own instance of that type.
// The items themselves (items/) override the operations below; the base sits below the fighters
// so that a fighter can hold and ask one without knowing the concrete items.
#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace plat {
class Collider;
}
namespace fighters {
class Player;
}

namespace gear {

// How a fighter uses the item in hand: as its next attack; by itself from the pickup on (wing,
// shield, jump); by riding it (the rocket steers the fighter, locks its attacks and shields it
// from attacks); or by laying it on each hop (the mine).
enum class ItemUse { attack, runsItself, ridden, laidOnHops };

struct ItemTraits {
  ItemUse use = ItemUse::attack;
  bool hidesHand = false;        // the bare hand and its hit zone are put away while it is held
  bool locksAfterAttack = true;  // the fighter cannot attack again until the item's action ends
  bool ranged = false;           // reaches from afar: computer control attacks from a distance
};

class Item : public plat::Component {
  BRAWLER_COMPONENT(Item)
 public:
  core::ItemType itemType = core::ItemType::bat;
  plat::Ref<fighters::Player> player;  // the owner, set when the fighter is created

  void Serialize(plat::Fields& f) override { f("itemType", itemType); }
  // Every ItemCollider below the item reports its trigger entries to the item.
  void Awake() override;
  void OnTriggerEnter(plat::Collider* other) override { OnItemTrigger(other); }

  core::ItemType GetItemType() const { return itemType; }
  // What kind of item this is to the fighter holding it; each item says.
  virtual ItemTraits Traits() const { return {}; }

  // A trigger volume of the item (its own or a child's) was entered.
  virtual void OnItemTrigger(plat::Collider* collider) {}
  // Starts an item that runs by itself; `finish` is called when it is over.
  virtual void Run(fighters::Player* owner, std::function<void()> finish) {}
  // The item is being replaced by another.
  virtual void Stop(fighters::Player* owner) {}
  // Uses the item as an attack; answers how long the fighter stays locked.
  virtual float Attack(fighters::Player* owner) { return 0; }

  // What the fighter's own motion asks of the item in hand. The mine lays a mine on each hop
  // and answers true once its load is used up; the wing slows falls by its factor; the rocket
  // is steered while a steering impulse lasts and stopped otherwise.
  virtual bool InstallMine() { return false; }
  virtual float DropSpeedDown() const { return 1; }
  virtual void Move(fighters::Player* owner, const glm::vec3& dir) {}
  virtual void StopMove() {}
  // The template of what the item throws or lays during play (none by default); a match builds
  // some ahead at its start.
  virtual const std::string* LaunchedTemplate() const { return nullptr; }

 protected:
  // Plays the item's default clip (its Animation) at `speed` from the start, or from the end when
  // backwards; answers the clip's length (0 without one).
  float PlayClip(float speed);
  // The fighter holding this instance, if any.
  fighters::Player* holder() const { return player.get(); }
};

// An item held in hand whose volume pushes what it touches with its forces (the bat, the glove);
// the next attack plays its clip and keeps the fighter locked for its length.
class HeldHitItem : public Item {
 public:
  ItemTraits Traits() const override { return {.hidesHand = true}; }
  float force = 0;
  float upforce = 0;

  void Serialize(plat::Fields& f) override {
    Item::Serialize(f);
    f("force", force)("upforce", upforce);
  }
  float Attack(fighters::Player* owner) override { return PlayClip(1); }
};

}  // namespace gear
