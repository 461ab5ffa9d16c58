/*
 * Converts game modes to names and back through one table, so the two directions cannot disagree.
 * A mode missing from the table is named "unknown", which does not convert back.
 */
#include "core/GameTypes.h"

namespace core {

namespace {
struct ModeName {
  GameMode mode;
  std::string_view name;
};
constexpr ModeName kModes[] = {{GameMode::normal, "normal"},
                               {GameMode::tournament, "tournament"},
                               {GameMode::stage, "stage"},
                               {GameMode::towerDefence, "towerDefence"},
                               {GameMode::teamSurvival, "teamSurvival"}};
}  // namespace

std::string_view GameModeName(GameMode m) {
  for (auto& e : kModes)
    if (e.mode == m) return e.name;
  return "unknown";
}

// The match is exact, including case: "stage" is found, "Stage" gives nullopt.
std::optional<GameMode> GameModeFromName(std::string_view name) {
  for (auto& e : kModes)
    if (e.name == name) return e.mode;
  return std::nullopt;
}

}  // namespace core
