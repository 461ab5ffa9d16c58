#include "fighters/Player.h"

#include "core/Party.h"
#include "fighters/PlayerShared.h"
#include "platform/scene/mesh_renderer.h"

namespace fighters {


using core::AnimIndex;
using core::EffectType;
using core::ItemType;

using namespace player_detail;

glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float len = glm::length(v);
  return len < 0.00001f ? glm::vec3(0) : v / len;
}

void Player::Serialize(plat::Fields& f) {
  f("shawdow", shadow)("directionGuide", directionGuide)("ballMaxDistance", ballMaxDistance)("itemBase", itemBase)(
      "namePosAdd", namePosAdd);
}

double Player::RealTime(const plat::Component* c) { return c->time().realtimeSinceStartup; }

plat::RigidBody* Player::body() const { return rigidBody.get(); }

bool Player::Holds(ItemType type) const {
  const gear::Item* item = currentItem.get();
  return item && item->itemType == type;
}

gear::ItemTraits Player::HeldTraits() const {
  const gear::Item* item = currentItem.get();
  return item ? item->Traits() : gear::ItemTraits{};
}

void Player::Awake() { Create(); }

void Player::Create() {
  if (created_) return;
  created_ = true;
  rigidBody = gameObject()->GetComponent<plat::RigidBody>();
  if (shadow) shadowBaseScale_ = shadow->localScale();
  if (plat::GameObject* base = itemBase.get()) {
    std::vector<gear::Item*> found;
    base->GetComponentsInChildren(found, true);
    for (gear::Item* item : found) {
      item->player = this;
      if (itemList.count(item->itemType))
        plat::Warn("{}: a second instance of item {} is ignored", gameObject()->name, static_cast<int>(item->itemType));
      else
        itemList[item->itemType] = item->gameObject();
    }
  }
}

void Player::SetYaw(float degrees) {
  // Positive degrees turn +z toward +x, the same sense as CommonFunc::GetDegree.
  gameObject()->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

void Player::PlayAnim(AnimIndex index) {
  if (Character* c = character.get()) c->Play(static_cast<int>(index));
}

void Player::ShowDefaultWeapon(bool on) {
  if (defaultWeapon) defaultWeapon->SetActive(on);
}

void Player::SetAttackColliderActive(bool on) {
  if (Character* c = character.get())
    if (c->attackCollider) c->attackCollider->SetActive(on);
}

void Player::SetMaxPowerEffect(bool on) {
  if (!defaultWeapon) return;
  if (auto* hand = defaultWeapon->GetComponent<gear::ItemDefault>()) hand->SetActiveEffect(on);
}

// ---- Life cycle ----

void Player::Init(int index, const fighters::PlayerInfo& info, const glm::vec3& pos) {
  playerIndex = index;
  playerInfo = info;
  plat::GameObject* o = gameObject();
  o->SetPosition(pos);
  o->SetRotation(glm::quat(1, 0, 0, 0));
  o->SetLocalScale(glm::vec3(1));
  o->MarkTransformChanged();
  prevPos = pos;
  ResetPlayer();
  if (auto* label = playerInfoUI.get()) {
    label->SetInfo(info);
    DressLabel(*label);
    ForgetLabelBox();
  } else {
    HoldNameLabel();
  }
  if (character) PlayAnim(AnimIndex::ui_stand);
  ShowDefaultWeapon(false);
}

void Player::ResetPlayer() {
  if (!rigidBody) {
    created_ = false;
    Create();
  }
  if (plat::RigidBody* rb = body()) {
    rb->SetVelocity(glm::vec3(0));
    rb->SetAngularVelocity(glm::vec3(0));
    rb->SetUseGravity(true);
  }
  for (auto& [type, obj] : itemList)
    if (obj) obj->SetActive(false);
  currentItem.Reset();
  gameObject()->SetLocalScale(glm::vec3(1));
  gameObject()->MarkTransformChanged();
  isWin = isReady = isDie = false;
  attackTime = 0;
  attackGaugeTime = 0;
  attackPowerRatio = 1;
  moveTime = moveSpeed = currentMovetime = 0;
  attackCount = 0;
  // A new match or a new life starts with no pusher on record: a fall after it is nobody's
  // knock-out, whoever holds the old pusher's index now.
  attackEnemyIndex = 0;
  floorCheck = isAttackItem = attackLock = false;
  lastPushItem = -1;
  moveDir = glm::vec3(0);
  jumpDir = 0;
  SetMaxPowerEffect(false);
  // A hit effect still hanging on a fighter that left the match without dying goes back too:
  // under an inactive fighter it would never return by itself.
  ReturnAttackEffect();
  if (playerIndex == 1)
    if (auto* hud = FighterHud()) hud->ResetPowerGauge();
  if (directionGuide) directionGuide->SetActive(false);
  StopAI();
  if (plat::RigidBody* rb = body()) rb->SetKinematic(true);
}

void Player::TakeOffModel() {
  // Out of the way at once (its hit zone leaves the physics world with it): this may run inside
  // a contact or another fighter's update. A look drawn from the roster goes back to its kept
  // models for the next fighter of that look; a model of its own is gone at the end of the frame.
  if (Character* old = character.get()) {
    plat::GameObject* o = old->gameObject();
    if (look_ >= 0) {
      CharacterList::instance()->ReturnModel(look_, o);
    } else {
      o->SetActive(false);
      o->SetParent(nullptr);
      scene()->Destroy(o);
    }
  }
  look_ = -1;
  character.Reset();
  defaultWeapon.Reset();
}

void Player::WearModel(plat::GameObject* model, int look) {
  if (!model) return;
  look_ = look;
  model->SetParent(gameObject(), false);
  model->SetLocalPosition(glm::vec3(0));
  model->SetLocalRotation(glm::quat(1, 0, 0, 0));
  model->MarkTransformChanged();
  model->SetActive(true);  // a kept model waits hidden
  character = model->GetComponent<Character>();
  defaultWeapon.Reset(character ? character->defaultWeapon.get() : nullptr);
  if (Character* c = character.get())
    if (plat::GameObject* zone = c->attackCollider.get())
      if (auto* relay = zone->GetComponent<gear::ItemCollider>()) relay->SetICollider(this);
}

void Player::SetCharacter(int characterNo) {
  const data::TableCharacterInfo* info = data::TableManager::instance()->GetCharacterInfo(characterNo);
  if (!info) return;
  TakeOffModel();
  gameObject()->SetLocalScale(glm::vec3(1));
  gameObject()->MarkTransformChanged();
  WearModel(scene()->Instantiate(info->Prefab));
  PlayAnim(AnimIndex::jumpup);
  ShowDefaultWeapon(false);
  if (plat::RigidBody* rb = body()) rb->SetKinematic(true);
}

void Player::Ready(bool setCharacter) {
  isReady = true;
  if (setCharacter) {
    CharacterList* roster = CharacterList::instance();
    // Nobody else is dressed in the human's own skin.
    static const std::string kNoSkin;
    const auto* own =
        data::TableManager::instance()->GetCharacterInfo(data::UserDataManager::instance()->GetSelectCharacter());
    const int look = roster->DrawLook(own ? own->Prefab : kNoSkin);
    if (look >= 0) {
      TakeOffModel();
      WearModel(roster->TakeModel(look), look);
    }
  }
  if (plat::RigidBody* rb = body()) rb->SetKinematic(false);
  PlayAnim(AnimIndex::jumpup);
  ShowDefaultWeapon(true);
  SetAttackColliderActive(false);
  if (directionGuide) directionGuide->SetActive(true);
  // A fighter stopped at a result gave its label back: it plays on under its name again.
  HoldNameLabel();
  if (playerInfoUI) playerInfoUI->gameObject()->SetActive(true);
  stop = false;
}

void Player::HoldNameLabel() {
  if (playerInfoUI) return;
  auto* hud = FighterHud();
  if (!hud) return;
  playerInfoUI = hud->AllocPlayerInfoUI();
  if (auto* label = playerInfoUI.get()) {
    label->SetInfo(playerInfo);
    DressLabel(*label);
  }
  ForgetLabelBox();
}

void Player::DressLabel(NameLabel& label) const {
  label.SetMine(playerIndex == 1 && humanNumber == 0);
  label.ShowCharge(humanNumber > 0);
}

void Player::DressMarker() {
  if (humanNumber > 0 && !directionGuide) {
    if (!guestMarker_) {
      plat::GameObject* disc = scene()->CreateObject("PartyMarker", gameObject());
      disc->SetLocalPosition(glm::vec3(0, 0.1f, 0));
      disc->SetLocalScale(glm::vec3(1.7f, 0.01f, 1.7f));
      disc->MarkTransformChanged();
      disc->AddComponent<plat::MeshRenderer>()->shape = plat::MeshShape::Cylinder;
      guestMarker_.Reset(disc);
    }
    directionGuide = guestMarker_;
  }
  if (humanNumber == 0 && guestMarker_ && directionGuide.get() == guestMarker_.get()) {
    guestMarker_->SetActive(false);
    directionGuide.Reset();
  }
  if (humanNumber == 0 || !directionGuide) return;
  if (auto* disc = directionGuide->GetComponent<plat::MeshRenderer>()) {
    glm::vec4 c = core::PartyColour(humanNumber);
    c.a = 0.85f;
    disc->color = c;
  }
  directionGuide->SetActive(isReady);
}

void Player::SetHuman(int number) {
  humanNumber = number;
  playerInfo.partyPlayer = number;
  DressMarker();
  if (auto* label = playerInfoUI.get()) {
    label->SetInfo(playerInfo);
    DressLabel(*label);
    ForgetLabelBox();
  }
}

void Player::StopAI() { StopRoutine(AIMoveCo); }

void Player::ReleaseInfoUI() {
  auto* hud = FighterHud();
  if (playerInfoUI && hud) hud->ReleasePlayerInfoUI(playerInfoUI.get());
  if (hpUI && hud) hud->ReleaseHPUI(hpUI.get());
  playerInfoUI.Reset();
  ForgetLabelBox();
  hpUI.Reset();
}

void Player::Stop() {
  moveDir = glm::vec3(0);
  if (directionGuide) directionGuide->SetActive(false);
  // Both go back to the display and are forgotten, so that a later death does not hand them
  // back a second time while another fighter holds them.
  ReleaseInfoUI();
  stop = true;
}

void Player::ReturnAttackEffect() {
  // Only while it still hangs on this fighter: once it returned by itself it may already be
  // placed on someone else.
  plat::GameObject* e = attackEffect.get();
  if (e && e->activeSelf() && e->parent() == gameObject()) presentation::EffectManager::instance()->ReturnEffect(e);
  attackEffect.Reset();
}

void Player::Die() {
  if (isDie) return;
  if (plat::RigidBody* rb = body()) {
    rb->SetUseGravity(false);
    rb->SetVelocity(glm::vec3(0));
  }
  isReady = false;
  isDie = true;
  if (lastPushItem >= 0) gear::ItemTally::KnockOut(static_cast<ItemType>(lastPushItem));
  if (auto* gpm = MatchController()) gpm->Die(this, attackEnemyIndex);
  if (directionGuide) directionGuide->SetActive(false);
  // The hit effect hangs under the fighter: back to its pool before the fighter goes inactive.
  ReturnAttackEffect();
  gameObject()->SetActive(false);
  ReleaseInfoUI();
}

void Player::Respawn() {
  gameObject()->SetPosition({0, 1, 0});
  prevPos = {0, 1, 0};
  if (plat::RigidBody* rb = body()) {
    rb->SetUseGravity(true);
    rb->SetVelocity(glm::vec3(0));
  }
  isReady = true;
  isDie = false;
  // The unlock of an item action is a routine on the fighter, lost when it died mid-action.
  attackLock = false;
  HoldNameLabel();
  if (directionGuide) directionGuide->SetActive(true);
  gameObject()->SetActive(true);
  if (auto* gpm = MatchController())
    if (plat::GameObject* shield = gpm->RespawnShield())
      if (auto* item = shield->GetComponent<gear::Item>()) SetItem(item);
}

void Player::SetWin(plat::GameObject* crown) {
  isWin = true;
  isReady = false;
  SetYaw(180);
  ShowDefaultWeapon(false);
  PlayAnim(AnimIndex::dance);
  if (crown) {
    crown->SetActive(true);
    crown->SetParent(gameObject(), false);
    crown->SetLocalPosition(glm::vec3(0));
    crown->MarkTransformChanged();
  }
  if (plat::RigidBody* rb = body()) rb->SetVelocity(glm::vec3(0));
}

void Player::SetHP(float hp) {
  currentHP = initHP = hp;
  useHPMode = true;
  if (!hpUI)
    if (auto* hud = FighterHud()) {
      hpUI = hud->AllocHPUI();
      hpUI->SetHP(initHP > 0 ? currentHP / initHP : 0);
    }
}

void Player::AddRoomForMatch(const core::MatchSize& size, core::MatchRoom& room) {
  room.routines += kRoutinesPerFighter * size.perFighter();
  room.physicsPieces += kPiecesPerFighter * size.perFighter();
  // The frame's grid of name labels, for all of them.
  if (auto* hud = FighterHud()) hud->Labels().Reserve(static_cast<int>(size.perFighter()));
}

void Player::ReserveForMatch(const core::MatchSize& size) {
  // A stocked wave fighter finds its parts and items, and has its colliders' shapes, now rather
  // than when it first wakes mid-match.
  Create();
  if (plat::PhysicsWorld* world = plat::PhysicsWorld::Of(*scene())) world->PrepareShapes(*gameObject());
  collisionList.reserve(size.perFighter());
  gameObject()->ReserveChildren(1);
}

}  // namespace fighters
