// The match server: players reach it over WebSocket, are seated by quick match in a room that is
// filling, and play there; each room is a process of its own (started through `RoomRunner`), so
// a room that stalls or fails stops no other. Every message from a player is checked (size,
// rate, shape, values), and a player steers only the seat it was given.
#pragma once
#include <sys/types.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/Protocol.h"
#include "platform/net/websocket.h"

namespace net {

struct ServerOptions {
  std::string bind = "127.0.0.1";
  int port = 7770;
  int rooms = 8;              // rooms played at once
  double fillSeconds = 5;     // a room starts this long after its first player, or when full
  double rejoinSeconds = 30;  // how long a dropped player's seat waits for its token
  double inputRate = 90;      // inputs a second a player may send on average
};

class MatchServer {
 public:
  // Plays one room in the process it is called in (a fresh child); returns its exit code.
  using RoomRunner = std::function<int(int fd, uint8_t room, uint64_t seed)>;
  static std::unique_ptr<MatchServer> Start(const ServerOptions& o, RoomRunner runner, std::string* error);
  ~MatchServer();

  int port() const { return ws_->port(); }
  // One turn: what players and rooms sent, countdowns, ended rooms. Waits up to `waitMs`.
  void Service(int waitMs);
  // Tells every seated player the server is going away, then ends the rooms.
  void Shutdown();

 private:
  struct Seat {
    bool taken = false;
    std::string name;
    uint8_t grade = 1;
    int link = 0;
    Token token{};
    double droppedAt = -1;
  };
  struct Room {
    uint8_t no = 0;
    pid_t pid = -1;
    int fd = -1;
    bool ready = false, running = false, over = false;
    double firstJoin = -1, lastLobby = -1;
    std::array<Seat, kSeats> seats;
    int Seated() const;
  };
  struct Peer {
    int room = -1, seat = -1;
    RateGate gate{90, 30};
    bool warned = false;   // about its rate, once
    bool refused = false;  // told goodbye; closed soon
  };

  MatchServer(const ServerOptions& o, RoomRunner runner) : o_(o), runner_(std::move(runner)) {}
  double Now() const;
  void OnMessage(int link, std::span<const uint8_t> bytes);
  void OnClosed(int link);
  void TakeSeat(int link, const Hello& h);
  void Refuse(int link, uint8_t code, const std::string& reason);
  void CloseSoon(int link);  // after a second, once its last messages are out
  Room* OpenRoom();
  void FromRoom(Room& r);
  void Tick();
  void EndRoom(Room& r, const char* why);

  ServerOptions o_;
  RoomRunner runner_;
  std::unique_ptr<plat::WebSocketServer> ws_;
  std::map<int, Peer> peers_;
  std::map<uint8_t, Room> rooms_;
  std::vector<std::pair<double, int>> closeAt_;  // links refused, closed at that time
  uint8_t nextRoom_ = 0;
  uint64_t nextSeed_ = 1;
};

}  // namespace net
