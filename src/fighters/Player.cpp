#include "fighters/Player.h"

#include <algorithm>
#include <cmath>

#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "core/game_scene.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/CameraController.h"
#include "fighters/Character.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CharacterList.h"
#include "fighters/CommonFunc.h"
#include "flow/GameManager.h"
#include "items/Item.h"
#include "items/ItemCollider.h"
#include "items/ItemtDefault.h"
#include "match/GamePlayManager.h"
#include "platform/scene/camera.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "presentation/Effect.h"
#include "presentation/EffectManager.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_HPInfo.h"

namespace fighters {

using core::AnimIndex;
using core::EffectType;
using core::ItemType;

namespace {

constexpr float kDeathHeight = -10;
constexpr float kRescueHeight = -0.5f;
constexpr float kRescueClearHeight = 1;
constexpr float kFloorProbeHeight = -0.2f;
constexpr float kHopSkipTime = 0.1f;
constexpr float kRepeatPushWindow = 0.5f;
constexpr float kHitPointsPerAttack = 40;
constexpr float kRoutineStep = 0.016666f;

CharacterAbilityTable* Ability() { return CharacterAbilityTable::instance(); }

glm::vec3 Flat(glm::vec3 v) {
  v.y = 0;
  return v;
}

// An effect from the pool, placed and started with automatic return.
void PlayEffect(EffectType type, const glm::vec3& at) {
  plat::GameObject* e = presentation::EffectManager::instance()->GetEffect(type);
  if (!e) return;
  e->SetPosition(at);
  if (auto* fx = e->GetComponent<presentation::Effect>()) fx->StartPlay(true);
}

// The match controller and the in-match display when the scene has them (never created here).
match::GamePlayManager* MatchController() {
  if (match::GamePlayManager::IsInstance()) return match::GamePlayManager::instance();
  plat::Scene* s = core::GameScene();
  return s && s->FindObjectOfType<match::GamePlayManager>(true) ? match::GamePlayManager::instance() : nullptr;
}

ui::UIPlay* Hud() {
  if (!ui::UIManager::IsInstance()) {
    plat::Scene* s = core::GameScene();
    if (!s || !s->FindObjectOfType<ui::UIManager>(true)) return nullptr;
  }
  return ui::UIManager::instance()->Play();
}

// The camera rig when the scene has one.
CameraController* CameraRig() {
  if (CameraController::IsInstance()) return CameraController::instance();
  plat::Scene* s = core::GameScene();
  return s && s->FindObjectOfType<CameraController>(true) ? CameraController::instance() : nullptr;
}

void LightTap() {
  if (data::UserDataManager::instance()->GetVibState() != 0) return;
  if (auto* h = core::GameServices().haptics) h->LightTap();
}

}  // namespace

glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float len = glm::length(v);
  return len < 0.00001f ? glm::vec3(0) : v / len;
}

static glm::vec3 TurnYaw(const glm::vec3& v, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

void Player::Serialize(plat::Fields& f) {
  f("shawdow", shawdow)("directionGuide", directionGuide)("ballMaxDistance", ballMaxDistance)("itemBase", itemBase)(
      "namePosAdd", namePosAdd);
}

float Player::RealTime(const plat::Component* c) { return static_cast<float>(c->time().realtimeSinceStartup); }

plat::RigidBody* Player::body() const { return rigidBody.get(); }

bool Player::Holds(ItemType type) const {
  const items::Item* item = currentItem.get();
  return item && item->itemType == type;
}

void Player::Awake() { Create(); }

void Player::Create() {
  if (created_) return;
  created_ = true;
  rigidBody = gameObject()->GetComponent<plat::RigidBody>();
  if (shawdow) shadowBaseScale_ = shawdow->localScale;
  if (plat::GameObject* base = itemBase.get()) {
    std::vector<items::Item*> found;
    base->GetComponentsInChildren(found, true);
    for (items::Item* item : found) {
      item->SetPlayer(this);
      if (itemList.count(item->itemType))
        plat::Warn("{}: a second instance of item {} is ignored", gameObject()->name, static_cast<int>(item->itemType));
      else
        itemList[item->itemType] = item->gameObject();
    }
  }
}

void Player::SetYaw(float degrees) {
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
  if (auto* hand = defaultWeapon->GetComponent<items::ItemtDefault>()) hand->SetActiveEffect(on);
}

// ---- Life cycle ----

void Player::Init(int index, const match::PlayerInfo& info, const glm::vec3& pos) {
  playerIndex = index;
  playerInfo = info;
  plat::GameObject* o = gameObject();
  o->SetPosition(pos);
  o->SetRotation(glm::quat(1, 0, 0, 0));
  o->localScale = glm::vec3(1);
  o->MarkTransformChanged();
  prevPos = pos;
  ResetPlayer();
  if (!playerInfoUI)
    if (auto* hud = Hud()) playerInfoUI = hud->AllocPlayerInfoUI();
  if (auto* label = playerInfoUI.get()) label->SetInfo(info);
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
  gameObject()->localScale = glm::vec3(1);
  gameObject()->MarkTransformChanged();
  isWin = isReady = isDie = false;
  attackTime = 0;
  atackGaugeTime = 0;
  attackPowerRatio = 1;
  moveTime = moveSpeed = currentMovetime = 0;
  attackCount = 0;
  floorCheck = isAttackItem = attackLock = false;
  moveDir = glm::vec3(0);
  jumpDir = 0;
  SetMaxPowerEffect(false);
  // A hit effect still hanging on a fighter that left the match without dying goes back too:
  // under an inactive fighter it would never return by itself.
  ReturnAttackEffect();
  if (playerIndex == 1)
    if (auto* hud = Hud()) hud->ResetPowerGauge();
  if (directionGuide) directionGuide->SetActive(false);
  StopAI();
  if (plat::RigidBody* rb = body()) rb->SetKinematic(true);
}

void Player::TakeOffModel() {
  // Out of the way at once (its hit zone leaves the physics world with it), gone at the end of
  // the frame: this may run inside a contact or another fighter's update.
  if (Character* old = character.get()) {
    plat::GameObject* o = old->gameObject();
    o->SetActive(false);
    o->SetParent(nullptr);
    scene()->Destroy(o);
  }
  character.Reset();
  defaultWeapon.Reset();
}

void Player::WearModel(plat::GameObject* model) {
  if (!model) return;
  model->SetParent(gameObject(), false);
  model->localPosition = glm::vec3(0);
  model->localRotation = glm::quat(1, 0, 0, 0);
  model->MarkTransformChanged();
  character = model->GetComponent<Character>();
  defaultWeapon.Reset(character ? character->defaultWeapon.get() : nullptr);
  if (Character* c = character.get())
    if (plat::GameObject* zone = c->attackCollider.get())
      if (auto* relay = zone->GetComponent<items::ItemCollider>()) relay->SetICollider(this);
}

void Player::SetCharacter(int characterNo) {
  const data::TableCharacterInfo* info = data::TableManager::instance()->GetCharacterInfo(characterNo);
  if (!info) return;
  TakeOffModel();
  gameObject()->localScale = glm::vec3(1);
  gameObject()->MarkTransformChanged();
  WearModel(scene()->Instantiate(info->Prefab));
  PlayAnim(AnimIndex::jumpup);
  ShowDefaultWeapon(false);
  if (plat::RigidBody* rb = body()) rb->SetKinematic(true);
}

void Player::Ready(bool setCharacter) {
  isReady = true;
  if (setCharacter) {
    const std::string look = CharacterList::instance()->GetCharacter();
    if (!look.empty()) {
      TakeOffModel();
      WearModel(scene()->Instantiate(look));
    }
  }
  if (plat::RigidBody* rb = body()) rb->SetKinematic(false);
  PlayAnim(AnimIndex::jumpup);
  ShowDefaultWeapon(true);
  SetAttackColliderActive(false);
  if (directionGuide) directionGuide->SetActive(true);
  if (playerInfoUI) playerInfoUI->gameObject()->SetActive(true);
  stop = false;
}

void Player::StopAI() { StopRoutine(AIMoveCo); }

void Player::ReleaseInfoUI() {
  auto* hud = Hud();
  if (playerInfoUI && hud) hud->ReleasePlayerInfoUI(playerInfoUI.get());
  if (hpUI && hud) hud->ReleaseHPUI(hpUI.get());
  playerInfoUI.Reset();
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
  if (!playerInfoUI)
    if (auto* hud = Hud()) {
      playerInfoUI = hud->AllocPlayerInfoUI();
      playerInfoUI->SetInfo(playerInfo);
    }
  if (directionGuide) directionGuide->SetActive(true);
  gameObject()->SetActive(true);
  if (auto* gpm = MatchController())
    if (plat::GameObject* shield = gpm->itemShield.get())
      if (auto* item = shield->GetComponent<items::Item>()) SetItem(item);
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
    crown->localPosition = glm::vec3(0);
    crown->MarkTransformChanged();
  }
  if (plat::RigidBody* rb = body()) rb->SetVelocity(glm::vec3(0));
}

void Player::SetHP(float hp) {
  currentHP = initHP = hp;
  useHPMode = true;
  if (!hpUI)
    if (auto* hud = Hud()) {
      hpUI = hud->AllocHPUI();
      hpUI->SetHP(initHP > 0 ? currentHP / initHP : 0);
    }
}

// ---- Motion ----

void Player::Move(const glm::vec3& move) {
  moveDir = SafeNormalize(move);
  if (attackTime > 0) return;
  SetYaw(CommonFunc::GetDegree(move));
  currentMovetime = moveTime = Ability()->defaultMoveTime;
  moveSpeed = Ability()->defaultMoveSpeed;
}

void Player::Jump() {
  if (collisionSkip) return;
  collisionTime = kHopSkipTime;
  collisionSkip = true;
  if (plat::RigidBody* rb = body()) {
    glm::vec3 v = rb->velocity();
    v.y = 0;
    rb->SetVelocity(v);
    rb->AddForce({0, Ability()->jumpForce, 0});
  }
  const glm::vec3 p = gameObject()->position();
  PlayEffect(EffectType::Jump, {p.x, 0, p.z});
  if (attackTime <= 0) PlayAnim(AnimIndex::jumpup);
  if (Holds(ItemType::mine))
    if (currentItem->InstallMine()) currentItem.Reset();
}

bool Player::ProbeFloor(const glm::vec3& dir) const {
  const glm::vec3 p = gameObject()->position();
  glm::vec3 probe = p + SafeNormalize(dir) * p.y;
  probe.y = kFloorProbeHeight;
  const glm::vec3 d = probe - p;
  const float len = glm::length(d);
  if (len < 0.00001f) return false;
  plat::Scene& s = *scene();
  return plat::Physics::Raycast(s, p, d / len, len, plat::PhysicsWorld::LayerMask(s, {"Floor"}));
}

glm::vec3 Player::CheckFloor(const glm::vec3& dir) const {
  if (ProbeFloor(dir)) {
    plat::Scene& s = *scene();
    const glm::vec3 unit = SafeNormalize(dir);
    if (unit != glm::vec3(0) && plat::Physics::Raycast(s, gameObject()->position(), unit, glm::length(dir) + 3,
                                                       plat::PhysicsWorld::LayerMask(s, {"ItemThrow"})))
      return TurnYaw(dir, 90);
    return dir;
  }
  const float a = CommonFunc::GetDegree(dir);
  for (int i = 1; i <= 2; ++i) {
    const glm::vec3 plus = CommonFunc::GetVectorFromDegree(a + 60.0f * i);
    if (ProbeFloor(plus)) return plus;
    const glm::vec3 minus = CommonFunc::GetVectorFromDegree(a - 60.0f * i);
    if (ProbeFloor(minus)) return minus;
  }
  return TurnYaw(dir, 180);
}

void Player::MoveTargetPosition(const glm::vec3& pos, float time) { StartRoutine(MoveTargetPosition2(pos, time)); }

plat::Routine Player::MoveTargetPosition2(glm::vec3 pos, float walkTime) {
  auto* clock = core::TimeManager::instance();
  glm::vec3 move = Flat(pos - gameObject()->position());
  const float speed = walkTime > 0 ? glm::length(move) / walkTime : 0;
  move = SafeNormalize(move);
  SetYaw(CommonFunc::GetDegree(move));
  float elapsed = 0;
  float last = clock->GetScaledGameTime();
  while (!(walkTime < elapsed)) {
    co_await plat::WaitForSeconds{kRoutineStep};
    const float now = clock->GetScaledGameTime();
    const float step = now - last;
    last = now;
    elapsed += step;
    gameObject()->SetPosition(gameObject()->position() + move * speed * step);
  }
}

void Player::OnCollisionEnter(const plat::Collision& c) {
  if (!c.gameObject) return;
  if (c.gameObject->CompareTag("Floor")) {
    if (isReady && !isDie && !isWin) {
      pushFlag = false;
      Jump();
    }
    return;
  }
  if (c.gameObject->CompareTag("Player"))
    if (auto* other = c.gameObject->GetComponent<Player>()) BodyBump(other, c);
}

void Player::OnCollisionStay(const plat::Collision& c) {
  // A fighter that stays on the floor past the hop's 0.1 s guard (it slid onto it, or landed
  // while the guard was set) is thrown up again, so that no fighter ever stops hopping.
  if (!collisionSkip && c.gameObject && c.gameObject->CompareTag("Floor") && isReady && !isDie && !isWin) {
    pushFlag = false;
    Jump();
  }
}

void Player::Update() {
  if (isDie) return;
  const float dt = time().deltaTime;
  const glm::vec3 p = gameObject()->position();
  if (p.y < kDeathHeight) {
    Die();
    return;
  }
  if (p.y < kRescueHeight && !floorCheck) {
    floorCheck = true;
    if (stop) {
      Jump();
    } else {
      plat::Scene& s = *scene();
      plat::RaycastHit hit;
      if (plat::Physics::Raycast(s, {p.x, 2, p.z}, {0, -1, 0}, 5, plat::PhysicsWorld::LayerMask(s, {"Floor"}), &hit) &&
          hit.gameObject && hit.gameObject->position().y > kFloorProbeHeight)
        Jump();
    }
  } else if (p.y > kRescueClearHeight) {
    floorCheck = false;
  }
  if (collisionTime > 0) {
    collisionTime -= dt;
    if (collisionTime <= 0) collisionSkip = false;
  }
  if (!isReady) return;

  // Attack timers, contact memory and the gauge.
  auto* ability = Ability();
  if (attackTime > 0) {
    attackTime -= dt;
    if (attackTime <= 0) {
      atackGaugeTime = 0;
      SetAttackColliderActive(false);
    }
  }
  const float now = RealTime(this);
  collisionList.erase(std::remove_if(collisionList.begin(), collisionList.end(),
                                     [&](const PlayerCollisionInfo& e) {
                                       return e.collisonTime < now - ability->attackCollisionWaitTime;
                                     }),
                      collisionList.end());
  if (attackTime <= 0 && atackGaugeTime < ability->attackLoadTime) {
    atackGaugeTime += dt;
    if (playerIndex == 1)
      if (auto* hud = Hud())
        hud->SetPowerGauge(ability->attackLoadTime > 0 ? atackGaugeTime / ability->attackLoadTime : 1);
    if (atackGaugeTime >= ability->attackLoadTime) SetMaxPowerEffect(true);
  }
}

void Player::FollowCamera() {
  if (auto* rig = CameraRig())
    if (rig->GetTargetIndex() == playerIndex) rig->UpdateCamera();
}

void Player::LateUpdate() {
  if (isDie || isWin) {
    FollowCamera();
    return;
  }
  if (!isReady) return;
  const float dt = time().deltaTime;
  plat::GameObject* o = gameObject();
  plat::RigidBody* rb = body();

  if (Holds(ItemType::rocket)) {
    if (currentMovetime > 0) {
      currentMovetime -= dt;
      currentItem->Move(this, moveDir);
    } else {
      currentItem->StopMove();
    }
  } else {
    if (currentMovetime > 0) {
      float s = moveSpeed;
      if (jumpDir == 1) {
        if (rb) rb->SetVelocity({0, rb->velocity().y, 0});
        const float since = RealTime(this) - pushDownTime;
        const float recover = Ability()->pushRecoverTime;
        if (pushFlag && recover > 0 && since < recover) s = since / recover;
      }
      currentMovetime -= dt;
      currentMoveSpeed = moveTime > 0 ? s * currentMovetime / moveTime : 0;
      o->SetPosition(o->position() + moveDir * currentMoveSpeed * dt);
    }
    const float vy = rb ? rb->velocity().y : 0;
    if (vy > 0) jumpDir = 0;
    if (vy < 0) {
      if (jumpDir == 0) {
        if (attackTime <= 0) PlayAnim(AnimIndex::jumpdown);
        if (playerIndex >= 2)
          if (auto* gpm = MatchController()) gpm->RemoveMyAttackEnemy(this);
        if (pushFlag) pushDownTime = RealTime(this);
      }
      jumpDir = 1;
      const float k = Holds(ItemType::wing) ? currentItem->DropSpeedDown() : 1;
      if (k != 1) {
        glm::vec3 p = o->position();
        p.y = prevPos.y - k * (prevPos.y - p.y);
        o->SetPosition(p);
      }
    }
  }

  const glm::vec3 p = o->position();
  if (plat::GameObject* sh = shawdow.get()) {
    float scale = 0;
    if (p.y >= kRescueHeight)
      scale = ballMaxDistance > 0 ? std::clamp((ballMaxDistance - p.y) / ballMaxDistance, 0.1f, 1.0f) : 1;
    sh->localScale = shadowBaseScale_ * scale;
    const glm::vec3 sp = sh->position();
    sh->SetPosition({sp.x, 0.1f, sp.z});
    if (directionGuide) directionGuide->SetPosition({sp.x, 0.1f, sp.z});
  }
  prevPos = p;
  FollowCamera();
  PlaceLabels();
}

void Player::PlaceLabels() {
  if (!playerInfoUI && !hpUI) return;
  auto* gpm = MatchController();
  plat::Camera* cam = gpm ? gpm->GetCamera() : nullptr;
  auto* hud = Hud();
  if (!cam || !hud) return;
  if (auto* label = playerInfoUI.get()) {
    const glm::vec3 anchor = (shawdow ? shawdow->position() : gameObject()->position()) + namePosAdd;
    glm::vec3 vp = cam->WorldToViewportPoint(anchor);
    if (vp.x <= 0) vp.x = 0.05f;
    if (vp.x >= 1) vp.x = 0.94f;
    if (vp.y <= 0) vp.y = 0.06f;
    if (vp.y >= 1) vp.y = 0.93f;
    hud->PlaceOnScreen(label->gameObject(), cam->ViewportToScreenPoint(vp));
  }
  if (auto* bar = hpUI.get())
    hud->PlaceOnScreen(bar->gameObject(), cam->WorldToScreenPoint(gameObject()->position() + glm::vec3(0, 1, 0)));
}

// ---- Attacks and pushes ----

void Player::Attack() {
  if (!gameObject()->activeInHierarchy()) return;
  if (isAttackItem) {
    items::Item* item = currentItem.get();
    if (!item) return;
    const float t = item->Attack(this);
    isAttackItem = false;
    currentItem.Reset();
    if (item->itemType != ItemType::boomerang) {
      attackLock = true;
      plat::Ref<items::Item> used(item);
      StartRoutine(flow::GameManager::ShowWait(t, [this, used] {
        attackLock = false;
        if (used) used->gameObject()->SetActive(false);
        ShowDefaultWeapon(true);
        SetAttackColliderActive(true);
      }));
    }
    return;
  }
  if (attackTime > 0 || attackLock) return;
  attackTime = character ? character->Play(static_cast<int>(AnimIndex::attack)) : 0;
  StartRoutine(flow::GameManager::ShowWait(attackTime, [this] { PlayAnim(AnimIndex::jumpdown); }));
  SetAttackColliderActive(true);
  attackPower = atackGaugeTime;
  AttackCollisionAlready();
  SetMaxPowerEffect(false);
  if (playerIndex == 1)
    if (auto* hud = Hud()) hud->ResetPowerGauge();
  if (attackPower >= 1) attackPower = 1;
}

void Player::AttackCollisionAlready() {
  const float since = RealTime(this) - Ability()->attackCollisionWaitTime;
  // A hit may add to the list: walk the entries that were there, by index, on copies.
  const size_t count = collisionList.size();
  for (size_t i = 0; i < count && i < collisionList.size(); ++i) {
    const PlayerCollisionInfo e = collisionList[i];
    if (e.collisonTime >= since)
      if (Player* other = e.player.get()) OnCollisionAttack(other);
  }
}

void Player::OnCollision(plat::Collider* collider) {
  if (!collider) return;
  plat::GameObject* obj = collider->gameObject();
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
  if (playerIndex == 1) {
    LightTap();
    if (accepted)
      if (auto* gpm = MatchController()) gpm->ShowAttackResultUI(enemy);
  }
  const bool known = std::any_of(collisionList.begin(), collisionList.end(),
                                 [&](const PlayerCollisionInfo& e) { return e.playerIndex == enemy->playerIndex; });
  if (!known) collisionList.push_back({enemy->playerIndex, enemy, (me + them) * 0.5f, RealTime(this)});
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
    if (Holds(ItemType::rocket)) force += dir * 300.0f + glm::vec3(0, 300, 0);
    PlayEffect(EffectType::Collision, point);
    other->Push(playerIndex, force, false, attackPower >= 1, true);
  }
  const bool known = std::any_of(collisionList.begin(), collisionList.end(),
                                 [&](const PlayerCollisionInfo& e) { return e.playerIndex == other->playerIndex; });
  if (!known) collisionList.push_back({other->playerIndex, other, point, RealTime(this)});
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
  const float now = RealTime(this);
  if (now - pushedTime < kRepeatPushWindow && glm::length(lastPushForce) > glm::length(force)) return false;
  plat::RigidBody* rb = body();
  if (rb) rb->SetVelocity(glm::vec3(0));
  if (attack && !isItem) {
    auto* config = core::GameConfig::instance();
    if (data::UserDataManager::instance()->GetGameCount() < config->beginnerGameCount) {
      if (playerIndex == 1) force *= config->beginnerForceReduce;
      else if (enemyIndex == 1) force *= config->beginnerForceAdd;
    }
  }
  if (rb) rb->AddForce(force);
  lastPushForce = force;
  pushedTime = now;
  attackEnemyIndex = enemyIndex;
  if (attack) {
    if (useHPMode) {
      currentHP -= kHitPointsPerAttack;
      if (hpUI) hpUI->SetHP(initHP > 0 ? currentHP / initHP : 0);
      if (currentHP <= 0) StartRoutine(flow::GameManager::ShowWait(1.0f, [this] { Die(); }));
    }
    ReturnAttackEffect();
    if (plat::GameObject* e =
            presentation::EffectManager::instance()->GetEffect(powerMax ? EffectType::PowerAttacked : EffectType::Attacked)) {
      attackEffect = e;
      e->SetParent(gameObject(), false);
      e->SetPosition(gameObject()->position());
      if (auto* fx = e->GetComponent<presentation::Effect>()) fx->StartPlay(true);
    }
  }
  if (playerIndex == 1 && attack && !isItem) LightTap();
  return true;
}

bool Player::CheckAttacked() const { return !Holds(ItemType::rocket); }

void Player::SetAttackSuccess() {
  ++attackCount;
  auto* gpm = MatchController();
  if (!gpm || static_cast<int>(gpm->CharacterAttackKillInfo.size()) < attackCount) return;
  const CharacterAttackKillInfo& step = gpm->CharacterAttackKillInfo[static_cast<size_t>(attackCount - 1)];
  gameObject()->localScale = glm::vec3(step.scale);
  gameObject()->MarkTransformChanged();
  attackPowerRatio = step.power;
  if (playerIndex == 1)
    if (auto* rig = CameraRig()) rig->SetDistance(step.cameraPos);
}

// ---- Items ----

bool Player::SetItem(items::Item* item) {
  if (!isReady || !item) return false;
  auto it = itemList.find(item->itemType);
  if (it == itemList.end() || !it->second) return false;
  if (items::Item* held = currentItem.get()) {
    held->Stop(this);
    held->gameObject()->SetActive(false);
  }
  isAttackItem = false;
  plat::GameObject* own = it->second.get();
  own->SetActive(true);
  items::Item* mine = own->GetComponent<items::Item>();
  currentItem = mine;
  const ItemType type = item->itemType;
  switch (type) {
    case ItemType::bat:
    case ItemType::glove:
    case ItemType::missile:
    case ItemType::palm:
    case ItemType::fireball:
      ShowDefaultWeapon(false);
      SetAttackColliderActive(false);
      isAttackItem = true;
      break;
    case ItemType::boomerang:
      isAttackItem = true;
      break;
    case ItemType::wing:
    case ItemType::shield:
      mine->Run(this, [this] { FinishItem(); });
      break;
    case ItemType::rocket:
      ShowDefaultWeapon(false);
      SetAttackColliderActive(false);
      attackLock = true;
      PlayAnim(AnimIndex::jumpup);
      mine->Run(this, [this] {
        FinishItem();
        attackLock = false;
        if (isReady) ShowDefaultWeapon(true);
      });
      break;
    case ItemType::mine:
    case ItemType::jump:
      break;
  }
  return true;
}

void Player::FinishItem() { currentItem.Reset(); }

}  // namespace fighters
