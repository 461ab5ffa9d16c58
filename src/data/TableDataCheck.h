// Start-up's check that the loaded tables make a game that can be played: rows that load but
// would break play (a wave without enemies, a reward naming no character, a grade range upside
// down, no free character for a first profile) are faults, each naming the file, the line and
// the column. `brawler tables check` and every start run it after the tables have loaded.
#pragma once
#include <string>
#include <vector>

#include "data/CSVReader.h"

namespace data {

// Every fault found in the loaded tables, in table order; empty when they are sound.
std::vector<std::string> CheckTableData();

// The rows of a shipped table ("Table/Table_Character") as the load read them, for checks that
// name lines; empty when it cannot be read (the load has said so already).
const CSVRows& ReadTableRows(const char* file);

// A cell of a row as a whole number, or nothing when it is absent or not one (the load refuses
// those, so checks skip them).
std::optional<int32_t> WholeCell(const CSVRow& row, const std::string& column);

// "Table/Table_X.csv line L, column "C": what".
std::string CellFault(const char* file, const CSVRow& row, const std::string& column, const std::string& what);

}  // namespace data
