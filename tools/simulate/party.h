// Party matches in the simulator: the command line's party options and the party's summary.
#pragma once
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "sim.h"

namespace sim {

struct PartyArgs {
  int humans = 1;
  std::string policies;  // "ai,centre": player 1's first
  bool humansOnly = false;
};
void AddPartyOptions(CLI::App& cli, PartyArgs& a);
// Into the match options; false (with the reason printed) when they do not go together.
bool ApplyPartyOptions(const PartyArgs& a, MatchOptions& o);

struct PartyFigures {
  int decided = 0, undecided = 0;
  double meanLength = 0, medianLength = 0;  // game seconds, of the decided matches
  int computerWins = 0;                     // last one standing: won by a computer fighter
  std::vector<int> wins;                    // by player (index 0: co-op, the side held)
};
PartyFigures PartyFiguresOf(const std::vector<MatchRecord>& matches, const MatchOptions& o);
std::string PartySummary(const std::vector<MatchRecord>& matches, const MatchOptions& o);

}  // namespace sim
