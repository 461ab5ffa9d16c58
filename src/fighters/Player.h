// One fighter, human (index 1) or computer controlled (2 and up). It hops every time it lands
// on the floor, glides a short way in the direction it is steered, charges its attack gauge and
// pushes others with attacks and body bumps, picks up items, and dies when it falls below -10.
// Every push in the game reaches a fighter through Push, which applies defence, the beginner
// adjustment and the protections.
#pragma once
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "core/MatchSize.h"
#include "fighters/FighterDisplay.h"
#include "fighters/PlayerInfo.h"
#include "gear/ICollider.h"
#include "gear/Item.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_rect.h"

namespace plat {
class Camera;
class RigidBody;
class Random;
}
namespace items { class Item; }
namespace core {
class GameConfig;
}
namespace fighters {

class Character;

// One remembered body contact, so that an attack started just after it still lands.
struct PlayerCollisionInfo {
  int playerIndex = 0;
  plat::Ref<class Player> player;
  double collisionTime = 0;  // real time of the contact
};

// The direction of `v` or zero when it is shorter than 0.00001: a zero vector never turns
// into NaN, which would spoil a physics body for good.
glm::vec3 SafeNormalize(const glm::vec3& v);

class Player : public plat::Component, public gear::ICollider {
  BRAWLER_COMPONENT(Player)
 public:
  // A match's room for its fighters: each fighter's routines (control, floor checks, items) and
  // its collider pieces (hit zones, items), counted for every fighter the match can field.
  static constexpr size_t kRoutinesPerFighter = 8;
  static constexpr size_t kPiecesPerFighter = 4;
  static void AddRoomForMatch(const core::MatchSize& size, core::MatchRoom& room);
  // This fighter's lists' room for a match of that size: a remembered contact per other fighter
  // and the effect of the last hit it took among its children.
  void ReserveForMatch(const core::MatchSize& size);
  // Scene references (the fighter template).
  plat::Ref<plat::GameObject> shadow;
  plat::Ref<plat::GameObject> directionGuide;
  float ballMaxDistance = 5;
  plat::Ref<plat::GameObject> itemBase;

  // The worn model and its bare-hand weapon.
  plat::Ref<Character> character;
  plat::Ref<plat::GameObject> defaultWeapon;

  int playerIndex = 0;
  int team = 0;
  // A party's player number (1 …) on a human's fighter; 0 on a computer fighter and alone.
  int humanNumber = 0;
  fighters::PlayerInfo playerInfo;

  glm::vec3 prevPos{0};
  plat::Ref<plat::RigidBody> rigidBody;
  float moveTime = 0;
  float moveSpeed = 0;
  float currentMovetime = 0;
  float currentMoveSpeed = 0;
  double pushedTime = 0;
  glm::vec3 lastPushForce{0};
  // What the last accepted push was, for the match statistics (the simulator's knock-out kinds):
  // the pusher, whether it was an attack and whether defence skipped it (bumps and items), and
  // the attack's charge in seconds (negative for anything but a fighter's own attack).
  struct PushRecord {
    int from = 0;
    bool attack = false;
    bool isItem = false;
    float charge = -1;
  };
  PushRecord lastPush;
  glm::vec3 moveDir{0};
  int jumpDir = 0;  // 0 rising or resting, 1 falling
  bool isReady = false;
  bool isDie = false;
  bool isWin = false;
  plat::RoutineHandle AIMoveCo;
  float attackTime = 0;
  float attackPower = 0;
  double pushDownTime = 0;
  bool pushFlag = false;
  bool collisionSkip = false;
  float collisionTime = 0;
  bool floorCheck = false;
  std::vector<PlayerCollisionInfo> collisionList;
  int attackCount = 0;
  int attackEnemyIndex = 0;
  float attackGaugeTime = 0;
  float attackPowerRatio = 1;
  bool attackLock = false;
  plat::Ref<plat::GameObject> attackEffect;
  plat::Ref<gear::Item> currentItem;
  bool isAttackItem = false;
  int lastPushItem = -1;  // the item kind whose hit was the last push taken; -1 for any other push
  std::map<core::ItemType, plat::Ref<plat::GameObject>> itemList;
  glm::vec3 namePosAdd{0, -0.3f, 0};
  bool useHPMode = false;
  float initHP = 0;
  float currentHP = 0;
  plat::Ref<HealthBar> hpUI;
  bool stop = false;
  plat::Ref<NameLabel> playerInfoUI;
  // The screen rectangle of the name label (or of the grade icon beside the name), worked out
  // from where the label was put: what a window draws there. Empty without a label.
  plat::Rect NameLabelRect(bool gradeIcon = false) const;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const plat::Collision& c) override;
  void OnCollisionStay(const plat::Collision& c) override;

  // Life cycle.
  void Init(int index, const fighters::PlayerInfo& info, const glm::vec3& pos);
  void ResetPlayer();
  void Ready(bool setCharacter);
  void SetCharacter(int characterNo);
  void Stop();
  void Die();
  void SetWin(plat::GameObject* crown);
  void Respawn();
  void SetHP(float hp);
  // Marks the fighter as party player `number`'s (0: nobody's) and dresses its label in their
  // colour and number.
  void SetHuman(int number);
  // A human's fighter: the one player alone, or any party player's.
  bool IsHuman() const { return playerIndex == 1 || humanNumber > 0; }
  // Computer control: starts the routine for the current mode (tower defence walks to the centre).
  void SetAI();
  void StopAI();
  // Routine frames ahead for that many fighters under computer control at once.
  void StockAIRoutines(int fighters);
  // Computer control's attack decision for a steering vector of length `reach`: ranged items
  // reach 7 units with a 70 % chance; otherwise aiAttackDistance with 60 %, or one unit more with
  // aiAttackDistanceProb during the player's beginner games.
  static bool AIWantsAttack(float reach, bool ranged, bool beginner, const core::GameConfig& config,
                            plat::Random& rnd);
  int PlayerIndex() const { return playerIndex; }
  int GetPlayerTeam() const { return team; }
  void SetPlayerTeam(int t) { team = t; }
  const fighters::PlayerInfo& GetPlayerInfo() const { return playerInfo; }

  // Motion.
  void Move(const glm::vec3& move);
  void Jump();
  glm::vec3 CheckFloor(const glm::vec3& moveDir) const;
  void MoveTargetPosition(const glm::vec3& pos, float moveTime);
  bool IsAttackState() const { return attackTime > 0; }

  // Attacks and pushes.
  void Attack();
  void AttackCollisionAlready();
  void OnCollisionAttack(Player* enemy);
  void OnCollision(plat::Collider* collider) override;
  bool Push(int enemyIndex, glm::vec3 force, bool attack, bool powerMax, bool isItem);
  bool CheckAttacked() const;
  void SetAttackSuccess();

  // Items.
  bool SetItem(gear::Item* item);
  void FinishItem();

  // The item in hand is of this type.
  bool Holds(core::ItemType type) const;
  // What the item in hand is to its fighter (an empty hand: the defaults, hiding nothing).
  gear::ItemTraits HeldTraits() const;
  // Riding the item in hand (the rocket).
  bool Rides() const { return HeldTraits().use == gear::ItemUse::ridden; }
  plat::RigidBody* body() const;
  // The attack gauge's share charged, 0 to 1.
  float ChargeShare() const;

  // What a fighter of an online match does on the server, drawn here without being played: the
  // item of that type in hand (-1: the bare hand) shown but never used, an attack's swing that
  // hits nothing, and the gauge's glow once it is full.
  void ShowItemInHand(int itemType);
  int ItemShownInHand() const { return shownItem_; }
  void ShowSwing();
  void ShowCharge(float share);

 private:
  plat::Routine AIRoutine(bool towerDefence);
  bool HoldsRangedItem() const;
  bool created_ = false;
  int shownItem_ = -1;  // the item ShowItemInHand shows
  int look_ = -1;  // the roster look the worn model was drawn as; -1: a model of its own
  glm::vec3 shadowBaseScale_{1};
  void Create();
  // Wears the model (one kept for a drawn look when `look` >= 0, taken off into its look's
  // kept models again).
  void WearModel(plat::GameObject* model, int look = -1);
  void TakeOffModel();
  void SetYaw(float degrees);
  void ShowDefaultWeapon(bool on);
  void SetAttackColliderActive(bool on);
  void SetMaxPowerEffect(bool on);
  void ReturnAttackEffect();
  void ReleaseInfoUI();
  // Takes a name label from the display when none is held, filled with the fighter's info.
  void HoldNameLabel();
  void DressLabel(NameLabel& label) const;
  // The disc under a party human's fighter in their colour: the human fighter's own guide, or
  // one made for a guest's (kept, hidden, for the next guest this fighter carries).
  void DressMarker();
  plat::Ref<plat::GameObject> guestMarker_;
  void PlayAnim(core::AnimIndex index);
  bool ProbeFloor(const glm::vec3& dir) const;
  void BodyBump(Player* other, const plat::Collision& c);
  void PlaceLabels();
  glm::vec3 LabelAnchor() const;
  bool LabelGivesWay(const plat::Camera& cam, float myDepth, glm::vec2 layerScale) const;
  // The part of the screen this fighter's name label's letters cover, worked out once a frame
  // (and again when the label is placed or given a name) instead of once for every label tested
  // against it.
  struct LabelBox {
    plat::Rect letters;
    const NameLabel* label = nullptr;  // none: to be worked out
    uint64_t frame = 0;
  };
  mutable LabelBox labelBox_;
  const plat::Rect& LabelLettersNow(const NameLabel& label, uint64_t frame, glm::vec2 layerScale) const;
  // The label changed (taken, given back, renamed): its rectangle, and the grid of the frame's
  // rectangles, are worked out again.
  void ForgetLabelBox() {
    labelBox_.label = nullptr;
    if (auto* hud = FighterHud()) hud->Labels().Forget();
  }
  // The display's label grid, started for this frame's fighters when it does not hold.
  LabelGrid& LabelGridNow(FighterDisplay& hud, const std::vector<Player*>& fighters, glm::vec2 layerScale,
                          glm::vec2 screen) const;
  static LabelGrid::Key LabelGridKey(const std::vector<Player*>& fighters, uint64_t frame, glm::vec2 screen);
  mutable int labelGridId_ = -1;         // this fighter's number in the grid
  mutable uint64_t labelGridBuild_ = 0;  // the grid start that gave it
  void FollowCamera();
  bool ChargesNow() const;
  plat::Routine MoveTargetPosition2(glm::vec3 pos, float moveTime);
  // Seconds since start-up, in double: the differences a fighter takes of these stamps (and of
  // the game clock's) are exact there, so they do not depend on how long the session has run.
  static double RealTime(const plat::Component* c);
};

}  // namespace fighters
