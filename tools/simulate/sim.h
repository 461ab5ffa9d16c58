// The match simulator's records: what one seeded headless match produced, fighter by fighter,
// and the options that chose the match.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/Party.h"

namespace sim {

// How the human fighter is played: by computer control (as --autoplay), not at all, like a
// first-time player (random drags of random length, released at random), or like a sensible
// newcomer (`centre`: keeps away from the edges, closes on the nearest opponent, lets the gauge
// charge and lets go when near, with a person's slow and uneven timing).
enum class Policy { ai, passive, novice, centre };
std::optional<Policy> PolicyFromName(const std::string& name);
const char* PolicyName(Policy p);

struct MatchOptions {
  core::GameMode mode = core::GameMode::normal;
  Policy policy = Policy::ai;
  int playedFrom = 3;  // the profile's played games: seed k of the run uses from + k % (to - from + 1)
  int playedTo = 3;
  double limit = 600;  // game seconds after which a match counts as undecided
  // Stage mode: the stage played (0: the profile's, stage 1 on a new profile). With a stage set
  // the human has the levels that the gold of the stages before it buys (StageLevels).
  int stage = 0;
  // A party of this many humans on one screen (party.cpp): last one standing in normal mode
  // (without computer fighters when humansOnly), co-op in team survival. Human n is played by
  // policies[n - 1] (default: policy). Their fighters are player indices 1 … humans.
  int humans = 1;
  bool humansOnly = false;
  std::vector<Policy> policies;
  Policy PolicyOf(int player) const {
    const auto i = static_cast<size_t>(player - 1);
    return i < policies.size() ? policies[i] : policy;
  }
};

// The attack and defence levels of a player who has cleared stages 1 … stage - 1 once each and
// spent all of their gold on levels, the cheaper of the two upgrades first.
struct Levels {
  int attack = 1;
  int defence = 1;
};
Levels StageLevels(int stage);

// How a fighter's life ended, by the last push it received in that life ("fall": none, or none
// in the last 3 s: it went off by itself). The kinds are also the
// CSV's count columns ("ko_" + name), in this order.
enum class KoKind { none, uncharged, charged, full, bump, item, tower, fall };
inline constexpr const char* kKoKindNames[] = {"none", "uncharged", "charged", "full", "bump", "item", "tower", "fall"};
inline constexpr int kKoKindCount = 8;
// An attack with less charge than this counts as uncharged.
inline constexpr float kUnchargedBelow = 0.25f;

// One life of a fighter (wave modes bring fighters back: each life is its own record).
struct FighterRecord {
  int index = 0;  // playerIndex: 1 is the human
  int team = 0;
  int grade = 0;
  int attackLv = 0;
  int defenceLv = 0;
  double joinedAt = 0;  // game seconds from the match start
  double diedAt = -1;   // -1: still alive when the match ended
  int rank = 0;         // last-one-standing modes: 1 is the winner; 0 elsewhere
  int kos = 0;          // knock-outs credited to this life
  KoKind ko = KoKind::none;
};

// What one item kind did in a match: taken from boxes, used (by computer fighters too) and the
// lives it ended as the last push. The CSV's item columns are "item_<kind>_<count>".
struct ItemRecord {
  int pickups = 0;
  int uses = 0;
  int knockOuts = 0;
};
inline constexpr int kItemKindCount = 11;

struct MatchRecord {
  uint64_t seed = 0;
  int played = 0;          // the human's played games before this match
  double length = 0;       // game seconds from the start until decided (or the limit)
  bool decided = false;
  double firstKo = -1;     // game seconds to the first death, -1 when none
  int wave = 0;            // wave modes: the wave reached
  int waves = 0;           // wave modes: the waves of the stage or table
  int stage = 0;           // stage mode: the stage played
  bool humanWon = false;   // rank 1, a cleared stage or the last wave survived
  std::vector<FighterRecord> fighters;
  ItemRecord items[kItemKindCount];  // by core::ItemType

  const FighterRecord* Human() const;   // the human's first life
  double HumanSurvival() const;         // game seconds the human's first life lasted
  int KoCount(KoKind k) const;
};

// Plays one match in this process and returns its record. Builds a fresh game scene: a process
// runs one match (the game's managers are process-wide).
MatchRecord RunMatch(uint64_t seed, const MatchOptions& o);

// The quick-drag check: at the start of a match of the mode (seed picks the stage or, in stage
// mode, the start place; by seed % 8, one of eight screen directions) the human is dragged for
// 0.25 s and let go while nobody else moves; humanWon tells whether it was still on the floor
// 3 s later.
MatchRecord RunQuickDrag(uint64_t seed, const MatchOptions& o);

// One hit's throw distance by attack level, defence level and charge, as a printed table.
std::string ThrowTable();

// The party a party match seats (every seat a keyboard half or a pad; nobody presses anything).
core::Party PartyFor(const MatchOptions& o);

// One line-based text form, so a child process can hand its record to the parent.
void Write(std::ostream& out, const MatchRecord& r);
std::optional<MatchRecord> Read(std::istream& in);

}  // namespace sim
