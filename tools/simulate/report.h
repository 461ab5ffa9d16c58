// What a run of the simulator tells: the figures, the CSV of every match and the picture.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sim.h"

namespace sim {

// One CSV column of the match table: its name and how a match gives its value. Adding a column
// (a new count, an item's uses) is one entry in the list of report.cpp.
struct Column {
  std::string name;
  std::function<std::string(const MatchRecord&, const MatchOptions&)> value;
};
const std::vector<Column>& MatchColumns();

bool WriteCsv(const std::string& path, const std::vector<MatchRecord>& matches, const MatchOptions& o);
// The summary printed at the end of a run (also what TUNING.md quotes).
std::string Summary(const std::vector<MatchRecord>& matches, const MatchOptions& o);
// Histograms of match length and first knock-out time, the human's ranks, the win rate by
// attack and defence level and the knock-outs by kind, as one SVG page.
bool WriteSvg(const std::string& path, const std::vector<MatchRecord>& matches, const MatchOptions& o);

}  // namespace sim
