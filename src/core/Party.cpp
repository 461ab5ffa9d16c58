/*
 * Maps between player numbers, seats and pads, and gives each player a device, colour and tag.
 * Players count from 1, which leaves 0 free to mean nobody.
 */
#include "core/Party.h"

#include <algorithm>
#include <array>

namespace core {

const PartySeat* Party::Seat(int player) const {
  return player >= 1 && player <= humans() ? &seats[static_cast<size_t>(player - 1)] : nullptr;
}

// The pointer goes into the seats vector, so adding or removing seats can invalidate it.
PartySeat* Party::Seat(int player) {
  return player >= 1 && player <= humans() ? &seats[static_cast<size_t>(player - 1)] : nullptr;
}

// The lowest player wins if two seats hold the same pad; asking for -1 finds the first pad seat
// still waiting.
int Party::PlayerOfPad(int padId) const {
  for (int n = 1; n <= humans(); ++n)
    if (seats[static_cast<size_t>(n - 1)].device == PartyDevice::pad && seats[static_cast<size_t>(n - 1)].pad == padId)
      return n;
  return 0;
}

Party Party::Default(int humans, PartyKind kind) {
  Party p;
  p.kind = kind;
  // Out-of-range counts are pulled in rather than refused: 5 gives 4 seats, -1 gives none.
  humans = std::clamp(humans, 0, kMaxHumans);
  for (int n = 1; n <= humans; ++n) {
    PartySeat s;
    s.device = n == 1 ? PartyDevice::keysLeft : n == 2 ? PartyDevice::keysRight : PartyDevice::pad;
    p.seats.push_back(s);
  }
  return p;
}

glm::vec4 PartyColour(int player) {
  static const std::array<glm::vec4, Party::kMaxHumans> colours = {
      glm::vec4(1, 0.85f, 0.1f, 1),      // gold, the single player's own colour
      glm::vec4(0.2f, 0.7f, 1, 1),       // sky blue
      glm::vec4(0.35f, 0.95f, 0.3f, 1),  // green
      glm::vec4(1, 0.4f, 0.8f, 1),       // pink
  };
  return player >= 1 && player <= Party::kMaxHumans ? colours[static_cast<size_t>(player - 1)] : glm::vec4(1);
}

std::string PartyTag(int player) { return "P" + std::to_string(player); }

const char* PartyKindName(PartyKind kind) {
  switch (kind) {
    case PartyKind::withComputers:
      return "computers";
    case PartyKind::humansOnly:
      return "humans";
    case PartyKind::coop:
      return "coop";
  }
  // Reached only by a value outside the enumeration.
  return "computers";
}

bool PartyKindFromName(const std::string& name, PartyKind& kind) {
  // Compares with PartyKindName, so both directions share one spelling; a new kind must join this
  // list too. On failure the caller's kind stays untouched.
  for (PartyKind k : {PartyKind::withComputers, PartyKind::humansOnly, PartyKind::coop})
    if (name == PartyKindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

}  // namespace core
