// Computer control of a fighter: a routine that steers about twice a second toward the target
// the match controller names, around holes, and decides about once a second whether to attack.
#include "core/GameConfig.h"
#include "core/GameFlowState.h"
#include "core/TimeManager.h"
#include "data/UserDataManager.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CommonFunc.h"
#include "fighters/FighterMatch.h"
#include "fighters/Player.h"
#include "fighters/PlayerShared.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace fighters {

using core::ItemType;

// Stopping the old routine first keeps a second call from leaving two loops steering the same
// fighter. The mode is read here once, so a running loop keeps the one it began with.
void Player::SetAI() {
  StopRoutine(AIMoveCo);
  const bool towerDefence = core::CurrentGameMode() == core::GameMode::towerDefence;
  AIMoveCo = StartRoutine(AIRoutine(towerDefence));
}

void Player::StockAIRoutines(int fighters) {
  plat::StockRoutineFrames(fighters, [this] { return AIRoutine(false); });
}

bool Player::HoldsRangedItem() const { return HeldTraits().ranged; }

// The reach test comes first, so a fighter too far away draws no random number. With
// aiAttackDistance at 3 and a reach of 3.5, a beginner's game goes on to the draw and any other
// stops; a ranged item ignores that setting.
bool Player::AIWantsAttack(float reach, bool ranged, bool beginner, const core::GameConfig& config,
                           plat::Random& rnd) {
  if (ranged) return reach < 7 && rnd.Range(0, 100) < 70;
  if (!beginner) return reach < config.aiAttackDistance && rnd.Range(0, 100) < 60;
  return reach < config.aiAttackDistance + 1 && rnd.Range(0, 100) < config.aiAttackDistanceProb;
}

plat::Routine Player::AIRoutine(bool towerDefence) {
  auto* clock = core::TimeManager::instance();
  const FighterMatch* play = MatchController();
  const float attackTerm = CharacterAbilityTable::instance()->aIAttackTimeTerm;
  auto* config = core::GameConfig::instance();
  plat::Random& rnd = scene()->random();
  glm::vec3 dir(0);
  double checkTime = clock->GetScaledGameTimeExact();
  float moveWaitTime = 0, attackWaitTime = 0;
  while (true) {
    co_await plat::WaitForSeconds{0.016666f};
    const double now = clock->GetScaledGameTimeExact();
    // Measured on the scaled clock, not assumed from the wait, so a late wake-up still counts in
    // full.
    const float elapsed = static_cast<float>(now - checkTime);
    checkTime = now;
    moveWaitTime += elapsed;
    attackWaitTime += elapsed;

    const glm::vec3 self = gameObject()->position();
    // The limit is drawn afresh on each pass: at 0.5 s about half the draws let the turn through,
    // and past 0.6 s it is certain.
    if (moveWaitTime > rnd.Range(0.4f, 0.6f)) {
      moveWaitTime = 0;
      const glm::vec3 target = towerDefence ? glm::vec3(0) : (play ? play->GetAITargetPosition(this) : glm::vec3(0));
      dir = target - self;
      dir.y = 0;
      dir = CheckFloor(dir);
      Move(dir);
    }
    // Only an attack resets this wait. After a failed draw or with no enemy it stays over the
    // term, so the next pass tries again.
    if (attackWaitTime <= attackTerm) continue;
    // The reach tested is the steering vector as last set, not the distance to the target now.
    const float reach = glm::length(dir);
    const bool beginner = player_detail::BeginnerGames();
    if (towerDefence) {
      if (AIWantsAttack(reach, false, beginner, *config, rnd)) {
        Attack();
        attackWaitTime = 0;
      }
      continue;
    }
    Player* enemy = play ? play->GetTargetEnemy(this) : nullptr;
    if (!enemy) continue;
    if (HoldsRangedItem()) {
      if (AIWantsAttack(reach, true, beginner, *config, rnd)) {
        glm::vec3 d = enemy->gameObject()->position() - self;
        d.y = 0;
        // The steering heading may be half a second old or bend around a hole, so the fighter
        // turns to the enemy before the item is used.
        moveDir = SafeNormalize(d);
        SetYaw(CommonFunc::GetDegree(moveDir));
        Attack();
        attackWaitTime = 0;
      }
    } else if (AIWantsAttack(reach, false, beginner, *config, rnd)) {
      Attack();
      attackWaitTime = 0;
    }
  }
}

}  // namespace fighters
