// One room of the match server, run in a process of its own so that nothing in it can stop
// another room: a headless last-one-standing match at the game's fixed step, every seat a
// fighter under computer control until a player's controls take it over.
#pragma once
#include <cstdint>
#include <string>

namespace app {

struct RoomOptions {
  uint8_t room = 0;
  uint64_t seed = 1;
  double speed = 1;                  // game time per real time (tests run matches faster)
  double snapshotRate = 20;          // snapshots a second, in real time
  double limit = 600;                // game seconds after which the match is decided by who is left
  std::string logLevel = "warning";  // of the game's own lines, whose info would drown the server's
};

// Plays the room's match over the socket `fd` (RoomLink packets); returns the exit code.
int RunRoom(int fd, const RoomOptions& o);

}  // namespace app
