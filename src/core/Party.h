// A party on one screen: who plays (each human's seat: the device they steer with, the pad they
// hold, the character they picked) and what kind of match they chose. Player n sits in seat n - 1;
// with fewer than two seats there is no party and the single-player rules hold.
#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace core {

enum class PartyDevice {
  keysLeft,   // W A S D steer, Space charges and attacks
  keysRight,  // the arrows steer, Enter charges and attacks
  pad,        // a game controller: left stick or d-pad steer, south charges and attacks
};

struct PartySeat {
  PartyDevice device = PartyDevice::keysLeft;
  int pad = -1;        // the held pad's id; -1 while a pad seat waits for one to be plugged in
  int character = -1;  // the picked character; -1: one is drawn
};

enum class PartyKind {
  withComputers,  // last one standing, computer fighters fill the stage up to ten
  humansOnly,     // last one standing among the humans alone
  coop,           // team survival: the humans hold the stage together, computer mates fill
};

struct Party {
  static constexpr int kMaxHumans = 4;
  std::vector<PartySeat> seats;
  PartyKind kind = PartyKind::withComputers;
  bool autoplay = false;  // computer control steers every human (tests, the simulator)

  bool on() const { return seats.size() >= 2; }
  int humans() const { return static_cast<int>(seats.size()); }
  // The seat of player n (1 …), or none.
  const PartySeat* Seat(int player) const;
  PartySeat* Seat(int player);
  // The player whose seat holds that pad, or 0.
  int PlayerOfPad(int padId) const;
  // The seats of n humans when nobody chose: the keyboard's two halves, then pads.
  static Party Default(int humans, PartyKind kind);
};

// Each human's own colour for their label, marker and result line (player 1 … 4).
glm::vec4 PartyColour(int player);
// "P2": the short name a label and the result carry.
std::string PartyTag(int player);
// How a party kind is written on the command line and in the simulator's options.
const char* PartyKindName(PartyKind kind);
bool PartyKindFromName(const std::string& name, PartyKind& kind);

}  // namespace core
