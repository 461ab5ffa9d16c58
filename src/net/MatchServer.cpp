#include "net/MatchServer.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>

#include "net/RoomLink.h"
#include "platform/scene/log.h"

namespace net {

namespace {

enum ByeCode : uint8_t { kBusy = 1, kBadMessage = 2, kSeatGone = 4, kRoomStopped = 5 };

Token NewToken() {
  std::random_device rd;  // the system's random source: tokens must not be guessed
  Token t;
  for (size_t i = 0; i < t.size(); i += 4) {
    const uint32_t v = rd();
    for (size_t k = 0; k < 4; ++k) t[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  return t;
}

}  // namespace

int MatchServer::Room::Seated() const {
  int n = 0;
  for (const auto& s : seats) n += s.taken;
  return n;
}

std::unique_ptr<MatchServer> MatchServer::Start(const ServerOptions& o, RoomRunner runner, std::string* error) {
  std::unique_ptr<MatchServer> s(new MatchServer(o, std::move(runner)));
  plat::SocketEvents ev;
  MatchServer* self = s.get();
  ev.message = [self](int link, std::span<const uint8_t> b) { self->OnMessage(link, b); };
  ev.closed = [self](int link) { self->OnClosed(link); };
  ev.opened = [self](int link) { self->peers_[link].gate = RateGate(self->o_.inputRate, self->o_.inputRate / 3); };
  s->ws_ = plat::WebSocketServer::Listen(o.bind, o.port, kMaxClientMessage, std::move(ev), error);
  if (!s->ws_) return nullptr;
  std::signal(SIGPIPE, SIG_IGN);
  return s;
}

void MatchServer::Shutdown() {
  for (auto& [no, r] : rooms_) EndRoom(r, "the server is shutting down");
  // A moment for the goodbyes to go out; the links are closed after them.
  const double until = Now() + 0.5;
  while (!peers_.empty() && Now() < until) ws_->Service(10);
}

MatchServer::~MatchServer() {
  for (auto& [no, r] : rooms_) {
    if (r.fd >= 0) close(r.fd);  // the room sees the server gone and ends
    if (r.pid > 0) waitpid(r.pid, nullptr, 0);
  }
}

double MatchServer::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MatchServer::Service(int waitMs) {
  ws_->Service(waitMs);
  const double now = Now();
  std::erase_if(closeAt_, [&](const std::pair<double, int>& c) {
    if (c.first > now) return false;
    ws_->Close(c.second);
    return true;
  });
  for (auto& [no, r] : rooms_) FromRoom(r);
  Tick();
  // Rooms whose process has ended are forgotten.
  for (auto it = rooms_.begin(); it != rooms_.end();) {
    int status = 0;
    if (it->second.pid > 0 && waitpid(it->second.pid, &status, WNOHANG) == it->second.pid) {
      it->second.pid = -1;
      EndRoom(it->second, it->second.over ? nullptr : "the room stopped");
      close(it->second.fd);
      it = rooms_.erase(it);
    } else {
      ++it;
    }
  }
}

// A link whose last messages (a result, a goodbye) are on their way is closed a second later,
// not at once: closing while the player's controls are still arriving unread makes the system
// reset the connection, and a reset can throw away what the player had not read yet.
void MatchServer::CloseSoon(int link) { closeAt_.push_back({Now() + 1, link}); }

void MatchServer::Refuse(int link, uint8_t code, const std::string& reason) {
  // The player closes on the goodbye; the server closes a link that has not a second later.
  ws_->Send(link, Encode(ServerMessage{Bye{code, reason}}));
  CloseSoon(link);
  if (auto it = peers_.find(link); it != peers_.end()) it->second.refused = true;
}

void MatchServer::OnMessage(int link, std::span<const uint8_t> bytes) {
  auto pit = peers_.find(link);
  if (pit == peers_.end()) return;
  Peer& peer = pit->second;
  if (peer.refused) return;  // told goodbye: nothing more it says counts
  // Past its rate a player's messages are dropped: a burst loses inputs, never the seat.
  if (!peer.gate.Take(Now())) {
    if (!peer.warned) plat::Warn("server: link {} sends faster than allowed; the excess is dropped", link);
    peer.warned = true;
    return;
  }
  std::string why;
  auto m = DecodeClient(bytes, &why);
  if (!m) {
    plat::Warn("server: link {} sent a message that does not read ({}); it is cut off", link, why);
    Refuse(link, kBadMessage, "a message did not read: " + why);
    return;
  }
  if (auto* h = std::get_if<Hello>(&*m)) {
    if (peer.room >= 0) return Refuse(link, kBadMessage, "already seated");
    return TakeSeat(link, *h);
  }
  if (peer.room < 0) return Refuse(link, kBadMessage, "say hello first");
  auto rit = rooms_.find(static_cast<uint8_t>(peer.room));
  if (rit == rooms_.end()) return;
  if (std::holds_alternative<Leave>(*m)) {
    ws_->Close(link);
    return;
  }
  // Controls go to the room for the seat this link was given, and no other.
  SendPacket(rit->second.fd, RoomOp::input, static_cast<uint8_t>(peer.seat), bytes);
}

void MatchServer::TakeSeat(int link, const Hello& h) {
  const double now = Now();
  Room* room = nullptr;
  int seat = -1;
  if (h.token) {
    for (auto& [no, r] : rooms_)
      for (int i = 0; i < kSeats; ++i) {
        Seat& s = r.seats[i];
        if (s.taken && !r.over && SameToken(s.token, *h.token) && s.link == 0 &&
            now - s.droppedAt <= o_.rejoinSeconds) {
          room = &r;
          seat = i;
        }
      }
    if (!room) return Refuse(link, kSeatGone, "that seat is no longer kept");
  } else {
    for (auto& [no, r] : rooms_)
      if (!room && !r.running && !r.over && r.Seated() < kSeats) room = &r;
    if (!room) room = OpenRoom();
    if (!room) return Refuse(link, kBusy, "every room is busy; try again soon");
    for (int i = 0; i < kSeats && seat < 0; ++i)
      if (!room->seats[i].taken) seat = i;
    Seat& s = room->seats[seat];
    s.taken = true;
    s.name = h.name;
    s.grade = h.grade;
    s.token = NewToken();
    if (room->firstJoin < 0) room->firstJoin = now;
  }
  Seat& s = room->seats[seat];
  s.link = link;
  s.droppedAt = -1;
  peers_[link].room = room->no;
  peers_[link].seat = seat;
  plat::Info("server: {} in room {} seat {}{}", s.name, room->no, seat, h.token ? " (back)" : "");
  ws_->Send(link, Encode(ServerMessage{Welcome{room->no, static_cast<uint8_t>(seat), s.token}}));
  // The room hears the seat's grade, then its name.
  std::vector<uint8_t> join{s.grade};
  join.insert(join.end(), s.name.begin(), s.name.end());
  SendPacket(room->fd, RoomOp::join, static_cast<uint8_t>(seat), join);
}

void MatchServer::OnClosed(int link) {
  auto it = peers_.find(link);
  if (it == peers_.end()) return;
  const Peer p = it->second;
  peers_.erase(it);
  if (p.room < 0) return;
  auto rit = rooms_.find(static_cast<uint8_t>(p.room));
  if (rit == rooms_.end()) return;
  Seat& s = rit->second.seats[p.seat];
  if (s.link != link) return;
  s.link = 0;
  s.droppedAt = Now();
  plat::Info("server: {} left room {} seat {}; computer control takes it", s.name, p.room, p.seat);
  SendPacket(rit->second.fd, RoomOp::drop, static_cast<uint8_t>(p.seat));
}

MatchServer::Room* MatchServer::OpenRoom() {
  if (static_cast<int>(rooms_.size()) >= o_.rooms) return nullptr;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
    plat::Error("server: no socket pair for a new room");
    return nullptr;
  }
  uint8_t no = nextRoom_++;
  while (rooms_.count(no)) no = nextRoom_++;  // numbers wrap at 256; one still playing keeps its own
  const uint64_t seed = nextSeed_++;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    plat::Error("server: a room process could not be started");
    return nullptr;
  }
  if (pid == 0) {
    // The room: none of the server's sockets but its own.
    if (fds[1] > 3) close_range(3, fds[1] - 1, 0);
    close_range(fds[1] + 1, ~0u, 0);
    _exit(runner_(fds[1], no, seed));
  }
  close(fds[1]);
  Room& r = rooms_[no];
  r.no = no;
  r.pid = pid;
  r.fd = fds[0];
  plat::Info("server: room {} opened", no);
  return &r;
}

void MatchServer::FromRoom(Room& r) {
  bool closed = false;
  while (auto p = ReadPacket(r.fd, closed)) {
    switch (p->op) {
      case RoomOp::ready:
        r.ready = true;
        break;
      case RoomOp::ended:
        r.over = true;
        for (auto& s : r.seats)
          if (s.link) CloseSoon(s.link);
        break;
      case RoomOp::send:
        if (p->seat == kNoSeat) {
          for (auto& s : r.seats)
            if (s.link) ws_->Send(s.link, p->rest);
        } else if (p->seat < kSeats && r.seats[p->seat].link) {
          ws_->Send(r.seats[p->seat].link, std::move(p->rest));
        }
        break;
      default:
        break;
    }
  }
}

void MatchServer::Tick() {
  const double now = Now();
  for (auto& [no, r] : rooms_) {
    if (r.running || r.over || r.firstJoin < 0) continue;
    const double left = std::max(0.0, r.firstJoin + o_.fillSeconds - now);
    if (r.ready && (left <= 0 || r.Seated() == kSeats)) {
      r.running = true;
      SendPacket(r.fd, RoomOp::go, kNoSeat);
      plat::Info("server: room {} starts with {} players", no, r.Seated());
      continue;
    }
    if (r.lastLobby >= 0 && now - r.lastLobby < 0.5) continue;
    r.lastLobby = now;
    const auto lobby =
        Encode(ServerMessage{Lobby{static_cast<uint8_t>(r.Seated()), static_cast<uint16_t>(std::lround(left * 10))}});
    for (auto& s : r.seats)
      if (s.link) ws_->Send(s.link, lobby);
  }
}

void MatchServer::EndRoom(Room& r, const char* why) {
  if (why) plat::Warn("server: room {}: {}", r.no, why);
  for (auto& s : r.seats)
    if (s.link) {
      if (why) Refuse(s.link, kRoomStopped, why);
      else CloseSoon(s.link);
      peers_[s.link].room = -1;
      s.link = 0;
    }
}

}  // namespace net
