// Small shared enumerations of the game.
#pragma once
#include <optional>
#include <string_view>

namespace core {

// The value 1 is unused, so the modes must not be looped over or used as indexes as if they were
// consecutive.
enum class GameMode : int { normal = 0, tournament = 2, stage = 3, towerDefence = 4, teamSurvival = 5 };

enum class ItemType : int { bat = 0, wing, glove, missile, shield, mine, palm, fireball, rocket, jump, boomerang };

enum class AnimIndex : int { jumpup = 0, jumpdown, attack, dance, ui_stand };

enum class CameraPage : int { lobby = 0, play, playZoom, weapon };

// Starts at 1: a zero-initialised RewardType equals neither enumerator.
enum class RewardType : int { character = 1, gold = 2 };

enum class CharacterAcquireType : int { free = 0, showAds = 1, tournament = 2 };

// None sits at -1 so that the real effects count from 0 (Jump) to 7 (UpgradeDefence).
enum class EffectType : int {
  None = -1, Jump = 0, Collision, Attack, Attacked, PowerAttackReady, PowerAttacked, UpgradePower, UpgradeDefence
};

// "normal", "tournament", "stage", "towerDefence", "teamSurvival".
std::string_view GameModeName(GameMode m);
std::optional<GameMode> GameModeFromName(std::string_view name);

}  // namespace core
