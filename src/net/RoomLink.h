// What the match server and one of its room processes say to each other over their socket pair:
// one packet per datagram, an opcode, a seat and the rest. Players' own messages travel inside
// as they came (already checked by the server).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace net {

enum class RoomOp : uint8_t {
  join = 'J',   // server to room: a player sits in (or comes back to) the seat; the rest is its name
  drop = 'D',   // server to room: the seat's player left; computer control takes the seat
  input = 'I',  // server to room: the seat's controls (an Input message)
  go = 'G',     // server to room: start the match
  ready = 'R',  // room to server: the game is built, the room can start
  send = 'S',   // room to server: a message for the seat's player (seat kNoSeat: everyone seated)
  ended = 'E',  // room to server: the match is over and its result sent
};

struct RoomPacket {
  RoomOp op;
  uint8_t seat = 0;
  std::vector<uint8_t> rest;
};

// Sends one packet; false when the other side is gone.
bool SendPacket(int fd, RoomOp op, uint8_t seat, std::span<const uint8_t> rest = {});
// Reads one packet if one is waiting (never blocks); `closed` turns true when the other side is gone.
std::optional<RoomPacket> ReadPacket(int fd, bool& closed);

}  // namespace net
