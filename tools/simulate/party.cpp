// Party matches in the simulator: the humans' seats, their policies from the command line, and
// the party's own summary (how long a party lasts, who wins it, how often a computer fighter).
#include "party.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace sim {

// The mode is tested first, so team survival seats a co-op party even when humansOnly is set; in
// other modes humansOnly picks between the two remaining kinds.
core::Party PartyFor(const MatchOptions& o) {
  const core::PartyKind kind = o.mode == core::GameMode::teamSurvival ? core::PartyKind::coop
                               : o.humansOnly                         ? core::PartyKind::humansOnly
                                                                      : core::PartyKind::withComputers;
  return core::Party::Default(o.humans, kind);
}

// CLI11 fills the fields of `a` while it parses, so `a` must outlive the parse and holds the
// user's choices only after it. The pointer to --humans is kept so that the other two options can
// require it.
void AddPartyOptions(CLI::App& cli, PartyArgs& a) {
  auto* humans = cli.add_option("--humans", a.humans,
                                "a party of this many humans (2 to 4): last one standing in normal mode, co-op in "
                                "teamSurvival; their fighters are indices 1 ... N")
                     ->check(CLI::Range(1, core::Party::kMaxHumans));
  cli.add_option("--party-policies", a.policies,
                 "the party's policies, player 1 first, comma-separated (ai, passive, novice, centre); the last "
                 "one plays the rest (default: --policy for all)")
      ->needs(humans);
  cli.add_flag("--humans-only", a.humansOnly, "the party's last one standing without computer fighters")->needs(humans);
}

// Reads o.mode, so the mode must be set before this call. After a false return `o` may already
// hold some of the new values.
bool ApplyPartyOptions(const PartyArgs& a, MatchOptions& o) {
  o.humans = a.humans;
  o.humansOnly = a.humansOnly;
  if (o.humans >= 2 && o.mode != core::GameMode::normal && o.mode != core::GameMode::teamSurvival) {
    std::fprintf(stderr, "simulate: --humans plays normal (last one standing) or teamSurvival (co-op)\n");
    return false;
  }
  // An empty string yields no names and adds nothing; with an empty list PolicyOf falls back to
  // o.policy for every player.
  std::istringstream in(a.policies);
  for (std::string name; std::getline(in, name, ',');) {
    const auto p = PolicyFromName(name);
    if (!p) {
      std::fprintf(stderr, "simulate: unknown policy \"%s\" in --party-policies (ai, passive, novice, centre)\n",
                   name.c_str());
      return false;
    }
    // Names keep their order, and the loop below repeats the last one for the remaining seats:
    // with 4 humans, "ai,centre" becomes ai, centre, centre, centre.
    o.policies.push_back(*p);
  }
  while (!o.policies.empty() && static_cast<int>(o.policies.size()) < o.humans) o.policies.push_back(o.policies.back());
  return true;
}

PartyFigures PartyFiguresOf(const std::vector<MatchRecord>& matches, const MatchOptions& o) {
  PartyFigures f;
  f.wins.assign(static_cast<size_t>(o.humans) + 1, 0);
  std::vector<double> lengths;
  for (const MatchRecord& m : matches) {
    // An undecided match is only counted: it adds neither a length nor a win, so the mean and
    // median describe decided matches.
    if (!m.decided) {
      ++f.undecided;
      continue;
    }
    lengths.push_back(m.length);
    if (o.mode == core::GameMode::teamSurvival) {
      if (m.humanWon) ++f.wins[0];  // the side held to the end
      continue;
    }
    for (const FighterRecord& r : m.fighters)
      if (r.rank == 1) {
        // The humans hold indices 1 … humans, so a winner outside that range is a computer
        // fighter.
        if (r.index >= 1 && r.index <= o.humans) ++f.wins[static_cast<size_t>(r.index)];
        else ++f.computerWins;
      }
  }
  f.decided = static_cast<int>(lengths.size());
  if (!lengths.empty()) {
    std::sort(lengths.begin(), lengths.end());
    // For an even count this is the upper of the two middle values: lengths 10, 20, 30, 40 give
    // index 2, so 30.
    f.medianLength = lengths[lengths.size() / 2];
    for (double l : lengths) f.meanLength += l / static_cast<double>(lengths.size());
  }
  return f;
}

std::string PartySummary(const std::vector<MatchRecord>& matches, const MatchOptions& o) {
  const PartyFigures f = PartyFiguresOf(matches, o);
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << "party of " << o.humans << " (" << core::PartyKindName(PartyFor(o).kind) << "), policies";
  for (int n = 1; n <= o.humans; ++n) out << (n == 1 ? " " : ",") << PolicyName(o.PolicyOf(n));
  out << ": " << f.decided << " decided of " << matches.size() << "; length mean " << f.meanLength << " s, median "
      << f.medianLength << " s\n";
  // The shares are of decided matches; the floor of 1 makes a run without any print 0.0 % instead
  // of dividing by zero.
  const double d = std::max(1, f.decided);
  if (o.mode == core::GameMode::teamSurvival) {
    out << "  the side held every wave in " << f.wins[0] << " (" << 100.0 * f.wins[0] / d << " %)\n";
    return out.str();
  }
  out << "  won by a computer fighter: " << f.computerWins << " (" << 100.0 * f.computerWins / d << " %)";
  for (int n = 1; n <= o.humans; ++n)
    out << "; player " << n << ": " << f.wins[static_cast<size_t>(n)] << " ("
        << 100.0 * f.wins[static_cast<size_t>(n)] / d << " %)";
  out << "\n";
  return out.str();
}

}  // namespace sim
