// The start-up check of the fighters' data against the game tables: every character of the
// character table (and every roster entry) must name a character model template, and the
// fighter level arrays must cover every attack and defence level the tables hand out (the
// bought levels of the ability table, the computer fighters' level ranges and the wave
// enemies' levels). A gap would silently turn those levels into the neutral force 1.
#pragma once
#include <optional>
#include <string>

namespace fighters {

// Runs once the tables are loaded. Answers the first problem as one clear message, or nothing
// when the data is sound. Uses the game scene's resources, tables, CharacterAbilityTable and
// CharacterList.
std::optional<std::string> CheckFighterData();

}  // namespace fighters
