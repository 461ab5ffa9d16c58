// The online match's messages: what a client and the match server say to each other, one
// message per WebSocket binary frame. Every message a peer sends is read by Decode, which checks
// its size, its shape and its values and refuses anything else; RateGate keeps a peer to its rate.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace net {

inline constexpr uint8_t kVersion = 3;
inline constexpr int kSeats = 10;                 // fighters of one room
inline constexpr size_t kMaxClientMessage = 96;   // the longest message a client may send (a hello)
inline constexpr size_t kMaxServerMessage = 1024;  // the longest one the server sends
inline constexpr size_t kMaxNameBytes = 64;       // a name's UTF-8 bytes (16 characters at most)
inline constexpr int kMaxNameChars = 16;          // as the lobby's name field allows
inline constexpr float kPositionUnit = 0.01f;     // positions travel in centimetres
inline constexpr uint8_t kNoSeat = 0xFF;
inline constexpr uint8_t kItemKinds = 11;  // the game's item types; a hand holds 0 (none) or type + 1
inline constexpr uint8_t kMaxGrade = 100;  // grades travel as 1..100 (the game's tables end lower)
inline constexpr size_t kMaxObjects = 32;  // item boxes, mines and throws changed in one snapshot

using Token = std::array<uint8_t, 16>;  // the rejoin token of one seat
// Whether two tokens are the same, in a time that does not depend on where they differ: a
// player guessing a seat's token learns nothing from how fast a wrong one is refused.
bool SameToken(const Token& a, const Token& b);

// Client to server.
struct Hello {  // asks for a seat; with a token, asks for the seat it names back
  std::string name;
  uint8_t grade = 1;  // the player's grade, shown on its name label to the others
  std::optional<Token> token;
};
struct Input {          // the controls of one client frame
  uint32_t seq = 0;     // rises by one a frame; older ones are ignored
  int8_t x = 0, z = 0;  // steering on the floor, -127..127 each; zero stands still
  uint8_t attacks = 0;  // attacks released so far, wrapping: a lost frame loses no attack
};
struct Leave {};

// Server to client.
struct Welcome {
  uint8_t room = 0, seat = 0;
  Token token{};
};
struct Lobby {  // the room is filling: seats taken and the countdown left
  uint8_t seated = 0;
  uint16_t countdownTenths = 0;
};
struct Start {        // the match begins; one name and one grade per seat
  uint8_t stage = 0;  // which of the game's last-one-standing stages the room plays on
  std::vector<std::string> names;
  std::vector<uint8_t> grades;  // as many as names, each 1..kMaxGrade
};
struct FighterState {
  uint8_t seat = 0;
  bool alive = true;
  int16_t x = 0, y = 0, z = 0;  // centimetres
  uint8_t yaw = 0;              // 256 steps a turn
  uint8_t item = 0;             // the item in hand: 0 none, else its type + 1 (1..kItemKinds)
  uint8_t swings = 0;           // attacks started so far, wrapping: a swing between snapshots is kept
  uint8_t charge = 0;           // the attack gauge, 255 full
  bool operator==(const FighterState&) const = default;
};
// What the fighters' items put on the floor or in the air.
enum class ObjectKind : uint8_t { itemBox = 0, mine, fireball, missile, palm };
inline constexpr uint8_t kObjectKinds = 5;
struct ObjectState {
  uint16_t id = 0;  // the room's number for it, never reused in a match
  ObjectKind kind = ObjectKind::itemBox;
  int16_t x = 0, y = 0, z = 0;  // centimetres
  uint8_t yaw = 0;
  bool operator==(const ObjectState&) const = default;
};
struct Snapshot {       // only the fighters that changed since the last one, or all
  uint32_t tick = 0;    // fixed steps since the match began
  uint32_t ackSeq = 0;  // the newest input of this client the server applied
  bool full = false;
  std::vector<FighterState> fighters;
  // Objects that appeared or moved, and those gone since (a box taken, a mine gone off, a
  // throw ended); a full snapshot lists every object there is and nothing gone.
  std::vector<ObjectState> objects;
  std::vector<uint16_t> gone;
};
struct KnockOut {
  uint8_t seat = 0;
  uint8_t place = 0;     // the rank this fighter finished at
  uint8_t by = kNoSeat;  // the seat that pushed it last, if any
};
struct Result {  // every seat, best first
  std::vector<uint8_t> order;
};
struct Bye {  // the server ends the link, with a reason for the player
  uint8_t code = 0;
  std::string reason;
};

using ClientMessage = std::variant<Hello, Input, Leave>;
using ServerMessage = std::variant<Welcome, Lobby, Start, Snapshot, KnockOut, Result, Bye>;

std::vector<uint8_t> Encode(const ClientMessage& m);
std::vector<uint8_t> Encode(const ServerMessage& m);

// Reads one message, or nothing with the reason in `error`. Never reads past `bytes`.
std::optional<ClientMessage> DecodeClient(std::span<const uint8_t> bytes, std::string* error = nullptr);
std::optional<ServerMessage> DecodeServer(std::span<const uint8_t> bytes, std::string* error = nullptr);

// A name a player may play under: valid UTF-8, 1 to 16 characters, no control characters.
bool ValidName(std::string_view name);

// A token bucket: `perSecond` messages a second on average, bursts up to `burst`.
class RateGate {
 public:
  RateGate(double perSecond, double burst) : rate_(perSecond), burst_(burst), tokens_(burst) {}
  bool Take(double now);

 private:
  double rate_, burst_, tokens_;
  double last_ = -1;
};

}  // namespace net
