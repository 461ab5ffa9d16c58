/*
 * Checks the loaded tables in two passes and stops at the first problem, returned as text. The
 * first pass looks up each model path in the game scene's resources and searches the template's
 * root for a Character. The second reduces the ability, computer-fighter and wave tables to one
 * highest attack level and one highest defence level, then compares these with the array sizes. An
 * array long enough for the highest level also covers the positive levels below it.
 */
#include "fighters/CharacterDataCheck.h"

#include <algorithm>
#include <vector>

#include "core/game_scene.h"
#include "data/TableManager.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CharacterList.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

namespace fighters {

namespace {

// True when the template at `path` exists and its root carries a Character.
bool IsCharacterTemplate(plat::Resources& res, const std::string& path) {
  const plat::TemplateNode* t = res.Template(path);
  if (!t) return false;
  const plat::Json& j = t->json;
  auto comps = j.find("components");
  if (comps == j.end() || !comps->is_array()) return false;
  // The is_object test comes first, so value() is asked only of entries that are objects.
  return std::any_of(comps->begin(), comps->end(), [](const plat::Json& c) {
    return c.is_object() && c.value("type", std::string()) == "Character";
  });
}

// The highest level of a range whose maximum is excluded (the minimum when they meet).
int TopOfRange(int min, int maxExclusive) { return maxExclusive > min ? maxExclusive - 1 : min; }

// Running maximum of the levels handed out, with the source that first reached it, so that the
// message can say where the level comes from.
struct Needed {
  int level = 0;
  std::string where;
  void Take(int lv, const std::string& from) {
    // On a tie the earlier source stays. A level of 0 or less never replaces the starting 0 and so
    // demands nothing of the arrays.
    if (lv > level) {
      level = lv;
      where = from;
    }
  }
};

// Element lv - 1 serves level lv, so the size is the highest level covered: 10 elements fail a
// needed level 12. The first short array in the listed order ends the check.
std::optional<std::string> CheckArrays(const std::string& kind, const Needed& need,
                                       std::initializer_list<std::pair<const char*, const std::vector<float>*>> arrays) {
  for (const auto& [name, values] : arrays)
    if (static_cast<int>(values->size()) < need.level)
      return "fighter data: " + kind + " level " + std::to_string(need.level) + " is handed out (" + need.where +
             ") but CharacterAbilityTable." + name + " covers only " + std::to_string(values->size()) + " levels";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckFighterData() {
  plat::Scene* scene = core::GameScene();
  plat::Resources* res = scene ? scene->resources() : nullptr;
  // Without resources no path can be looked up, so this counts as a problem and not as sound data.
  if (!res) return "fighter data: no resources to check the character templates against";
  auto* tables = data::TableManager::instance();
  for (const auto& [no, info] : tables->characterList)
    if (!IsCharacterTemplate(*res, info.Prefab))
      return std::string(data::TableManager::kCharacterFile) + ".csv line " + std::to_string(info.line) +
             ", column \"Prefab\": character " + std::to_string(no) + " (" + info.Name + ") names \"" + info.Prefab +
             "\", which is not a character model template";
  for (const std::string& path : CharacterList::instance()->characterList)
    if (!IsCharacterTemplate(*res, path))
      return "fighter data: the computer fighters' roster names \"" + path + "\", which is not a character model template";

  Needed attack, defence;
  for (const auto& [lv, row] : tables->abilityList) {
    attack.Take(lv, "Table_AbilityInfo");
    defence.Take(lv, "Table_AbilityInfo");
  }
  for (const auto& [grade, row] : tables->aiCharacterList) {
    // A range of 3 to 6 asks for level 5, and a range of 4 to 4 for level 4.
    attack.Take(TopOfRange(row.AttackLvMin, row.AttackLvMax), "Table_AICharacter grade " + std::to_string(grade));
    defence.Take(TopOfRange(row.DefenceLvMin, row.DefenceLvMax), "Table_AICharacter grade " + std::to_string(grade));
  }
  for (const auto& [stage, waves] : tables->stageModeWaveList)
    for (const auto& w : waves) {
      attack.Take(w.EnemyAttackLv, "Table_StageModeWaveList stage " + std::to_string(stage));
      defence.Take(w.EnemyDefenceLv, "Table_StageModeWaveList stage " + std::to_string(stage));
    }
  for (const auto& [wave, w] : tables->towerDefenceWaveList) {
    attack.Take(w.EnemyAttackLv, "Table_TowerDefenceWaveList wave " + std::to_string(wave));
    defence.Take(w.EnemyDefenceLv, "Table_TowerDefenceWaveList wave " + std::to_string(wave));
  }
  for (const auto& [wave, w] : tables->teamSurvivalWaveList) {
    attack.Take(w.EnemyAttackLv, "Table_TeamSurvivalModeWaveList wave " + std::to_string(wave));
    defence.Take(w.EnemyDefenceLv, "Table_TeamSurvivalModeWaveList wave " + std::to_string(wave));
  }
  auto* a = CharacterAbilityTable::instance();
  // The defence arrays are compared only once the four attack arrays are long enough.
  if (auto e = CheckArrays("attack", attack,
                           {{"attackForce", &a->attackForce}, {"attackForceMin", &a->attackForceMin},
                            {"attackUpForce", &a->attackUpForce}, {"attackUpForceMin", &a->attackUpForceMin}}))
    return e;
  return CheckArrays("defence", defence, {{"defenceForce", &a->defenceForce}, {"defenceUpForce", &a->defenceUpForce}});
}

}  // namespace fighters
