/*
 * Copies the table data the profile needs into plain lists, in table order; without a table
 * manager the lists come back empty, just as when no row matches, so callers can't tell the two
 * apart.
 */
#include "data/UserDataTables.h"

#include "core/GameTypes.h"
#include "data/TableManager.h"

namespace data {

std::vector<int> FreeCharacterNumbers() {
  std::vector<int> out;
  const TableManager* tables = TableManager::instance();
  if (!tables) return out;
  for (const auto& [no, info] : tables->characterList)
    if (info.AcquireType == static_cast<int>(core::CharacterAcquireType::free)) out.push_back(no);
  return out;
}

std::vector<std::pair<int, int>> GradeExpRows() {
  std::vector<std::pair<int, int>> out;
  const TableManager* tables = TableManager::instance();
  if (!tables) return out;
  for (const auto& [lv, exp] : tables->LvExpList) out.emplace_back(lv, exp);
  return out;
}

}  // namespace data
