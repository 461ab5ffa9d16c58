#include "app/OnlineRoom.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/HeadlessEngine.h"
#include "app/OnlineRun.h"
#include "arena/StageManager.h"
#include "core/GameConfig.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "net/Protocol.h"
#include "net/RoomLink.h"
#include "platform/scene/log.h"
#include "ui/UIManager.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Seat {
  std::string name;
  bool connected = false;
  fighters::Player* fighter = nullptr;
  net::Input input;  // the newest controls
  uint8_t attacksDone = 0;
  bool sendFull = true;                               // its player has not seen every fighter since (re)joining
  std::array<net::FighterState, net::kSeats> seen{};  // what its player was last sent
  int place = 0;                                      // the rank it finished at; 0 while in the match
};

class Room {
 public:
  Room(int fd, const RoomOptions& o, const std::filesystem::path& dataDir) : fd_(fd), o_(o), engine_(o.seed, dataDir) {}

  int Run() {
    if (!Build()) return 1;
    net::SendPacket(fd_, net::RoomOp::ready, 0);
    while (!go_) {
      if (!Read()) return 0;  // the server went away: nothing to play for
      pollfd p{fd_, POLLIN, 0};
      poll(&p, 1, 50);
    }
    if (!StartMatch()) return 1;
    Play();
    return 0;
  }

 private:
  bool Build() {
    if (!app::BuildGameScene(scene())) {
      plat::Error("room {}: the game scene could not be built: {}", o_.room, engine_.resources().lastError());
      return false;
    }
    if (!RunUntil([] { return ui::UIManager::instance()->lobbyShown; })) return false;
    // The room's profile is past the beginner games: the beginner's help would favour the one
    // seat the game takes for the local player.
    auto* user = data::UserDataManager::instance();
    while (user->GetGameCount() < core::GameConfig::instance()->beginnerGameCount) user->SetGameCount();
    return true;
  }

  bool StartMatch() {
    // The room draws its stage and tells its players which, so that they draw the same floor.
    auto* stages = arena::StageManager::instance();
    const uint8_t stage = static_cast<uint8_t>(o_.seed % std::max<size_t>(1, stages->normalStageList.size()));
    {
      OnlyStage only(stage);
      flow::GameManager::instance()->StartGame(core::GameMode::normal);
    }
    if (!RunUntil([] { return match::GamePlayManager::instance()->IsGameStart(); })) return false;
    auto* play = match::GamePlayManager::instance();
    std::vector<fighters::Player*> fighters(play->playerActiveList.begin(), play->playerActiveList.end());
    std::sort(fighters.begin(), fighters.end(), [](auto* a, auto* b) { return a->playerIndex < b->playerIndex; });
    count_ = std::min<int>(static_cast<int>(fighters.size()), net::kSeats);
    net::Start start;
    start.stage = stage;
    for (int i = 0; i < count_; ++i) {
      Seat& s = seats_[i];
      s.fighter = fighters[i];
      if (!s.name.empty()) s.fighter->playerInfo.userName = s.name;
      if (!net::ValidName(s.fighter->playerInfo.userName)) s.fighter->playerInfo.userName = "Player";
      start.names.push_back(s.fighter->playerInfo.userName);
      if (s.connected) s.fighter->StopAI();
      else s.fighter->SetAI();
    }
    startMsg_ = net::Encode(start);
    for (int i = 0; i < count_; ++i)
      if (seats_[i].connected) Send(static_cast<uint8_t>(i), startMsg_);
    return true;
  }

  void Play() {
    const auto begin = Clock::now();
    double nextSnapshot = 0;
    long frames = 0;
    const double frameReal = kStep / o_.speed;
    while (true) {
      if (!Read()) return;  // the server went away
      ApplyControls();
      scene().Frame(kStep);
      ++frames;
      ++tick_;
      WatchKnockOuts();
      const bool over = alive_ <= 1 || frames * kStep >= o_.limit;
      if (over || Seconds(begin) >= nextSnapshot) {
        nextSnapshot += 1.0 / o_.snapshotRate;
        Snapshots();
      }
      if (over) break;
      const double wait = frames * frameReal - Seconds(begin);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    SendResult();
    net::SendPacket(fd_, net::RoomOp::ended, 0);
  }

  // Takes every packet the server sent; false once the server is gone.
  bool Read() {
    bool closed = false;
    while (auto p = net::ReadPacket(fd_, closed)) {
      if (p->seat >= net::kSeats && p->op != net::RoomOp::go) continue;
      Seat& s = seats_[p->seat < net::kSeats ? p->seat : 0];
      switch (p->op) {
        case net::RoomOp::join:
          s.name.assign(p->rest.begin(), p->rest.end());
          s.connected = true;
          s.sendFull = true;
          s.input = {};  // a player coming back counts its inputs afresh
          s.attacksDone = 0;
          if (s.fighter) {
            s.fighter->StopAI();
            Send(p->seat, startMsg_);
          }
          break;
        case net::RoomOp::drop:
          s.connected = false;
          s.input = {};
          if (s.fighter && s.place == 0) s.fighter->SetAI();
          break;
        case net::RoomOp::input:
          // Inputs come in order over the link; an older one (a resend) is ignored.
          if (auto m = net::DecodeClient(p->rest))
            if (auto* in = std::get_if<net::Input>(&*m); in && in->seq > s.input.seq) s.input = *in;
          break;
        case net::RoomOp::go:
          go_ = true;
          break;
        default:
          break;
      }
    }
    return !closed;
  }

  void ApplyControls() {
    for (int i = 0; i < count_; ++i) {
      Seat& s = seats_[i];
      if (!s.connected || s.place || !s.fighter) continue;
      if (s.input.x || s.input.z) s.fighter->Move(glm::vec3(s.input.x, 0, s.input.z));
      if (s.input.attacks != s.attacksDone) {
        s.attacksDone = s.input.attacks;
        s.fighter->Attack();
      }
    }
  }

  void WatchKnockOuts() {
    std::vector<int> fallen;
    int alive = 0;
    for (int i = 0; i < count_; ++i) {
      Seat& s = seats_[i];
      if (s.place) continue;
      if (s.fighter->isDie) fallen.push_back(i);
      else ++alive;
    }
    alive_ = alive;
    for (size_t k = 0; k < fallen.size(); ++k) {
      Seat& s = seats_[fallen[k]];
      s.place = alive + 1 + static_cast<int>(k);
      net::KnockOut ko{static_cast<uint8_t>(fallen[k]), static_cast<uint8_t>(s.place), net::kNoSeat};
      for (int j = 0; j < count_; ++j)
        if (seats_[j].fighter->playerIndex == s.fighter->lastPush.from && j != fallen[k])
          ko.by = static_cast<uint8_t>(j);
      Broadcast(net::Encode(ko));
    }
  }

  static net::FighterState StateOf(uint8_t seat, const fighters::Player& p) {
    const glm::vec3 pos = p.gameObject()->position();
    auto cm = [](float v) {
      return static_cast<int16_t>(std::clamp(std::lround(v / net::kPositionUnit), -32767L, 32767L));
    };
    const glm::vec3 f = p.moveDir;
    const float yaw = std::atan2(f.x, f.z) / 6.2831853f;
    return {seat, !p.isDie, cm(pos.x), cm(pos.y), cm(pos.z), static_cast<uint8_t>(std::lround(yaw * 256) & 0xFF)};
  }

  void Snapshots() {
    std::array<net::FighterState, net::kSeats> now{};
    for (int i = 0; i < count_; ++i) now[i] = StateOf(static_cast<uint8_t>(i), *seats_[i].fighter);
    for (int i = 0; i < count_; ++i) {
      Seat& s = seats_[i];
      if (!s.connected) continue;
      net::Snapshot snap{tick_, s.input.seq, s.sendFull, {}};
      for (int j = 0; j < count_; ++j)
        if (s.sendFull || !(now[j] == s.seen[j])) snap.fighters.push_back(now[j]);
      s.seen = now;
      s.sendFull = false;
      Send(static_cast<uint8_t>(i), net::Encode(snap));
    }
  }

  void SendResult() {
    // The ones left first, then the fallen by the place they finished at.
    std::vector<int> order;
    for (int i = 0; i < count_; ++i)
      if (!seats_[i].place) order.push_back(i);
    std::vector<int> fallen;
    for (int i = 0; i < count_; ++i)
      if (seats_[i].place) fallen.push_back(i);
    std::sort(fallen.begin(), fallen.end(), [&](int a, int b) { return seats_[a].place < seats_[b].place; });
    order.insert(order.end(), fallen.begin(), fallen.end());
    net::Result r;
    std::string line;
    for (int i : order) {
      r.order.push_back(static_cast<uint8_t>(i));
      line += " " + seats_[i].fighter->playerInfo.userName;
    }
    std::printf("room %d: result after %u steps:%s\n", o_.room, tick_, line.c_str());
    std::fflush(stdout);
    Broadcast(net::Encode(r));
  }

  void Send(uint8_t seat, const std::vector<uint8_t>& m) { net::SendPacket(fd_, net::RoomOp::send, seat, m); }
  void Broadcast(const std::vector<uint8_t>& m) { Send(net::kNoSeat, m); }

  template <class F>
  bool RunUntil(F done) {
    for (int i = 0; i < 60 * 30 && !done(); ++i) scene().Frame(kStep);
    return done();
  }
  plat::Scene& scene() { return engine_.scene(); }

  int fd_;
  RoomOptions o_;
  HeadlessEngine engine_;
  std::array<Seat, net::kSeats> seats_;
  int count_ = 0;
  int alive_ = net::kSeats;
  uint32_t tick_ = 0;
  bool go_ = false;
  std::vector<uint8_t> startMsg_;
};

}  // namespace

int RunRoom(int fd, const RoomOptions& o) {
  plat::SetLogLevel(o.logLevel);
  // The room's own data folder (its services' logs), gone with the room.
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_room_" + std::to_string(getpid()));
  int rc;
  {
    Room room(fd, o, dir);
    rc = room.Run();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}

}  // namespace app
