// The fighter's combat: attacks, pushes, bumps and the item it holds.
#include "fighters/Player.h"

#include "core/TimeManager.h"
#include "fighters/PlayerShared.h"

namespace fighters {


using core::AnimIndex;
using core::EffectType;
using core::ItemType;
using presentation::EffectSoundType;
using presentation::SoundManager;

using namespace player_detail;


void Player::Attack() {
  if (!gameObject()->activeInHierarchy()) return;
  if (isAttackItem) {
    gear::Item* item = currentItem.get();
    if (!item) return;
    const float t = item->Attack(this);
    SoundManager::PlayItem(item->itemType);
    gear::ItemTally::Use(item->itemType, playerIndex);
    isAttackItem = false;
    currentItem.Reset();
    if (item->Traits().locksAfterAttack) {
      attackLock = true;
      // The item is kept as its slot and generation: with the fighter that fits in the callback's
      // own room, so an item action starts without the heap.
      const uint32_t slot = item->slot(), generation = item->generation();
      StartRoutine(core::ShowWait(t, [this, slot, generation] {
        auto* used = dynamic_cast<gear::Item*>(scene()->Resolve(slot, generation));
        // An item picked up during the action keeps what it set: the same item taken again
        // stays out, a rocket keeps attacks locked, an item held in hand keeps the bare hand away.
        attackLock = Rides();
        if (used && used != currentItem) used->gameObject()->SetActive(false);
        if (!HeldTraits().hidesHand) {
          ShowDefaultWeapon(true);
          SetAttackColliderActive(true);
        }
      }));
    }
    return;
  }
  if (attackTime > 0 || attackLock) return;
  attackTime = character ? character->Play(static_cast<int>(AnimIndex::attack)) : 0;
  StartRoutine(core::ShowWait(attackTime, [this] { PlayAnim(AnimIndex::jumpdown); }));
  SetAttackColliderActive(true);
  attackPower = attackGaugeTime;
  AttackCollisionAlready();
  SetMaxPowerEffect(false);
  if (playerIndex == 1)
    if (auto* hud = FighterHud()) hud->ResetPowerGauge();
  if (humanNumber > 0)
    if (auto* label = playerInfoUI.get()) label->SetCharge(0);
  if (attackPower >= 1) attackPower = 1;
}

void Player::AttackCollisionAlready() {
  const double since = RealTime(this) - Ability()->attackCollisionWaitTime;
  // A hit may add to the list: walk the entries that were there, by index, on copies.
  const size_t count = collisionList.size();
  for (size_t i = 0; i < count && i < collisionList.size(); ++i) {
    const PlayerCollisionInfo e = collisionList[i];
    if (e.collisionTime >= since)
      if (Player* other = e.player.get()) OnCollisionAttack(other);
  }
}

void Player::OnCollision(plat::Collider* collider) {
  if (!collider) return;
  plat::GameObject* obj = collider->gameObject();
  // The hit zone can touch its owner, so the fighter's own body is left out here and teammates two
  // lines below.
  if (!obj->CompareTag("Player") || obj == gameObject()) return;
  Player* enemy = obj->GetComponent<Player>();
  if (enemy && enemy->team != team) OnCollisionAttack(enemy);
}

void Player::OnCollisionAttack(Player* enemy) {
  if (!enemy) return;
  const glm::vec3 me = gameObject()->position();
  const glm::vec3 them = enemy->gameObject()->position();
  const glm::vec3 dir = SafeNormalize(Flat(them - me));
  if (attackTime <= 0) return;
  auto* ability = Ability();
  const int lv = playerInfo.attackLv;
  const float p = attackPower;
  const float r = attackPowerRatio;
  glm::vec3 force = dir * (ability->GetAttackForceMin(lv) + ability->GetAttackForce(lv) * p) * r;
  force.y = r * (ability->GetAttackUpForceMin(lv) + ability->GetAttackUpForce(lv) * p);
  PlayEffect(EffectType::Attack, them + SafeNormalize(me - them));
  const bool accepted = enemy->Push(playerIndex, force, true, p >= 1, false);
  if (accepted) enemy->lastPush.charge = p;
  if (playerIndex == 1) {
    LightTap(*this);
    if (accepted)
      if (auto* gpm = MatchController()) gpm->ShowAttackResultUI(enemy);
  }
  const bool known = std::any_of(collisionList.begin(), collisionList.end(),
                                 [&](const PlayerCollisionInfo& e) { return e.playerIndex == enemy->playerIndex; });
  if (!known) collisionList.push_back({enemy->playerIndex, enemy, RealTime(this)});
}

void Player::BodyBump(Player* other, const plat::Collision& c) {
  if (!isReady || isDie || isWin) return;
  if (other->team == team || !other->CheckAttacked()) return;
  const glm::vec3 me = gameObject()->position();
  const glm::vec3 them = other->gameObject()->position();
  const glm::vec3 point = c.contactCount > 0 ? c.contacts[0].point : (me + them) * 0.5f;
  if (attackTime <= 0) {
    auto* ability = Ability();
    const glm::vec3 dir = SafeNormalize(Flat(them - me));
    glm::vec3 force = dir * ability->pushForce * attackPowerRatio;
    force.y += ability->pushUpForce * attackPowerRatio;
    if (Rides()) force += dir * 300.0f + glm::vec3(0, 300, 0);
    PlayEffect(EffectType::Collision, point);
    if (playerIndex == 1 || other->playerIndex == 1) SoundManager::Play(EffectSoundType::bump);
    other->Push(playerIndex, force, false, attackPower >= 1, true);
  }
  const bool known = std::any_of(collisionList.begin(), collisionList.end(),
                                 [&](const PlayerCollisionInfo& e) { return e.playerIndex == other->playerIndex; });
  if (!known) collisionList.push_back({other->playerIndex, other, RealTime(this)});
}

bool Player::Push(int enemyIndex, glm::vec3 force, bool attack, bool powerMax, bool isItem) {
  if (!isReady || isDie) return false;
  if (glm::length(force) == 0) return false;
  if (Holds(ItemType::shield)) return false;
  pushFlag = true;
  currentMovetime = 0;
  jumpDir = 0;
  if (!isItem) {
    // Defence shortens the horizontal push and the upward push, never reversing either. A zero
    // part is left at zero (dividing by it would give NaN).
    auto* ability = Ability();
    const int dl = playerInfo.defenceLv;
    const float u = force.y;
    force.y = 0;
    const float h = glm::length(force);
    if (h > 0) force *= std::max(1 - ability->GetDefenceForce(dl) / h, 0.0f);
    force.y = u != 0 ? std::max(u * (1 - ability->GetDefenceUpForce(dl) / u), 0.0f) : 0;
  }
  const double now = RealTime(this);
  if (now - pushedTime < kRepeatPushWindow && glm::length(lastPushForce) > glm::length(force)) return false;
  plat::RigidBody* rb = body();
  if (rb) rb->SetVelocity(glm::vec3(0));
  if (attack && !isItem) {
    auto* config = core::GameConfig::instance();
    if (BeginnerGames()) {
      if (playerIndex == 1) force *= config->beginnerForceReduce;
      else if (enemyIndex == 1) force *= config->beginnerForceAdd;
    }
  }
  if (rb) rb->AddForce(force);
  lastPushForce = force;
  lastPushItem = -1;  // an item hit names itself once the push is taken
  pushedTime = now;
  attackEnemyIndex = enemyIndex;
  lastPush = {enemyIndex, attack, isItem, -1};
  if (attack) {
    if (useHPMode) {
      currentHP -= kHitPointsPerAttack;
      if (hpUI) hpUI->SetHP(initHP > 0 ? currentHP / initHP : 0);
      if (currentHP <= 0) StartRoutine(core::ShowWait(1.0f, [this] { Die(); }));
    }
    ReturnAttackEffect();
    SoundManager::Play(powerMax ? EffectSoundType::hitFull : EffectSoundType::hit);
    if (plat::GameObject* e =
            presentation::EffectManager::instance()->GetEffect(powerMax ? EffectType::PowerAttacked : EffectType::Attacked)) {
      attackEffect = e;
      e->SetParent(gameObject(), false);
      e->SetPosition(gameObject()->position());
      if (auto* fx = e->GetComponent<presentation::Effect>()) fx->StartPlay(true);
    }
  }
  if (playerIndex == 1 && attack && !isItem) LightTap(*this);
  return true;
}

bool Player::CheckAttacked() const { return !Rides(); }

void Player::SetAttackSuccess() {
  ++attackCount;
  auto* gpm = MatchController();
  if (!gpm || static_cast<int>(gpm->KillSteps().size()) < attackCount) return;
  const CharacterAttackKillInfo& step = gpm->KillSteps()[static_cast<size_t>(attackCount - 1)];
  gameObject()->SetLocalScale(glm::vec3(step.scale));
  gameObject()->MarkTransformChanged();
  attackPowerRatio = step.power;
  if (playerIndex == 1)
    if (auto* rig = CameraRig()) rig->SetDistance(step.cameraPos);
}

// ---- Items ----

bool Player::SetItem(gear::Item* item) {
  if (!isReady || !item) return false;
  auto it = itemList.find(item->itemType);
  if (it == itemList.end() || !it->second) return false;
  if (gear::Item* held = currentItem.get()) {
    held->Stop(this);
    held->gameObject()->SetActive(false);
  }
  isAttackItem = false;
  plat::GameObject* own = it->second.get();
  // An instance still busy with its last use (a boomerang in flight, a bat mid-swing) starts over.
  if (own->activeSelf()) own->SetActive(false);
  own->SetActive(true);
  gear::Item* mine = own->GetComponent<gear::Item>();
  currentItem = mine;
  const ItemType type = item->itemType;
  const gear::ItemTraits traits = mine->Traits();
  if (traits.hidesHand) {
    ShowDefaultWeapon(false);
    SetAttackColliderActive(false);
  }
  // A finish empties the hand only while its item is still the one in it. The item's own timer
  // calls it, so the item is alive then: its address names it, and the callback stays small
  // enough to need no heap.
  auto finish = [this, mine] {
    if (currentItem.get() == mine) FinishItem();
  };
  switch (traits.use) {
    case gear::ItemUse::attack:
      isAttackItem = true;
      break;
    case gear::ItemUse::runsItself:
      gear::ItemTally::Use(type, playerIndex);
      mine->Run(this, finish);
      break;
    case gear::ItemUse::ridden:
      gear::ItemTally::Use(type, playerIndex);
      attackLock = true;
      PlayAnim(AnimIndex::jumpup);
      mine->Run(this, [this, mine] {
        if (currentItem.get() == mine) FinishItem();
        attackLock = false;
        if (isReady) ShowDefaultWeapon(true);
      });
      break;
    case gear::ItemUse::laidOnHops:
      break;
  }
  // An attack item sounds when it is used; the others start working as they are picked up.
  if (!isAttackItem) SoundManager::PlayItem(type);
  if (playerIndex == 1) SoundManager::Play(EffectSoundType::pickup);
  return true;
}

// This empties the hand only; the item's object is not switched off here.
void Player::FinishItem() { currentItem.Reset(); }

float Player::ChargeShare() const {
  const float load = Ability()->attackLoadTime;
  return load > 0 ? std::clamp(attackGaugeTime / load, 0.0f, 1.0f) : 1.0f;
}

void Player::ShowItemInHand(int itemType) {
  if (itemType == shownItem_) return;
  auto shown = [this](int type) -> plat::GameObject* {
    auto it = itemList.find(static_cast<ItemType>(type));
    return type >= 0 && it != itemList.end() ? it->second.get() : nullptr;
  };
  if (plat::GameObject* old = shown(shownItem_)) old->SetActive(false);
  shownItem_ = itemType;
  plat::GameObject* now = shown(itemType);
  if (now) now->SetActive(true);
  const gear::Item* item = now ? now->GetComponent<gear::Item>() : nullptr;
  ShowDefaultWeapon(!item || !item->Traits().hidesHand);
}

void Player::ShowSwing() {
  const float t = character ? character->Play(static_cast<int>(AnimIndex::attack)) : 0;
  StartRoutine(core::ShowWait(t, [this] { PlayAnim(AnimIndex::jumpdown); }));
  SetMaxPowerEffect(false);
}

void Player::ShowCharge(float share) {
  attackGaugeTime = share * Ability()->attackLoadTime;
  SetMaxPowerEffect(share >= 1);
}

}  // namespace fighters
