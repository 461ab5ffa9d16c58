#include "app/OnlineRoom.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "app/HeadlessEngine.h"
#include "app/OnlineRun.h"
#include "arena/StageManager.h"
#include "core/GameConfig.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "net/Protocol.h"
#include "net/RoomLink.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "ui/UIManager.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Seat {
  std::string name;
  uint8_t grade = 1;  // its player's, from the join
  bool connected = false;
  fighters::Player* fighter = nullptr;
  net::Input input;  // the newest controls
  uint8_t attacksDone = 0;
  bool sendFull = true;                               // its player has not seen every fighter since (re)joining
  std::array<net::FighterState, net::kSeats> seen{};  // what its player was last sent
  int place = 0;                                      // the rank it finished at; 0 while in the match
  std::map<uint16_t, net::ObjectState> seenObjects;   // the objects its player was last sent
  // What its fighter does, watched every step: attacks started (bare hand or an item used) and
  // the item in hand.
  uint8_t swings = 0, item = 0;
  float attackTime = 0;
  bool attackItem = false;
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
      // A player's grade as its join said (within the game's grades); a computer seat's as drawn.
      if (s.connected)
        s.fighter->playerInfo.grade =
            std::clamp<int>(s.grade, 1, std::max(1, data::TableManager::instance()->MaxGradeLv()));
      start.grades.push_back(static_cast<uint8_t>(std::clamp(s.fighter->playerInfo.grade, 1, int{net::kMaxGrade})));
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
      WatchActions();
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
        case net::RoomOp::join:  // the seat's grade, then its name
          if (p->rest.empty()) break;
          s.grade = p->rest[0];
          s.name.assign(p->rest.begin() + 1, p->rest.end());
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

  void WatchActions() {
    for (int i = 0; i < count_; ++i) {
      Seat& s = seats_[i];
      const fighters::Player& f = *s.fighter;
      // A swing is a bare-hand attack's timer set afresh, or an attack item gone from the hand
      // by its use (not by another item taking its place).
      if (f.attackTime > s.attackTime || (s.attackItem && !f.isAttackItem && !f.currentItem)) ++s.swings;
      s.attackTime = f.attackTime;
      s.attackItem = f.isAttackItem;
      const gear::Item* held = f.currentItem.get();
      const uint8_t item = held ? static_cast<uint8_t>(static_cast<int>(held->itemType) + 1) : 0;
      if (item && item != s.item) std::printf("room %d: seat %d holds item %d\n", o_.room, i, item - 1);
      s.item = item;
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

  static int16_t Centimetres(float v) {
    return static_cast<int16_t>(std::clamp(std::lround(v / net::kPositionUnit), -32767L, 32767L));
  }
  static uint8_t Turns256(const glm::vec3& f) {
    return static_cast<uint8_t>(std::lround(std::atan2(f.x, f.z) / 6.2831853f * 256) & 0xFF);
  }

  net::FighterState StateOf(uint8_t seat, const fighters::Player& p) const {
    const glm::vec3 pos = p.gameObject()->position();
    const Seat& s = seats_[seat];
    // The gauge is spent once a swing starts, though the fighter keeps its count till the end.
    const auto charge = static_cast<uint8_t>(p.IsAttackState() ? 0 : std::lround(p.ChargeShare() * 255));
    return {seat,     !p.isDie, Centimetres(pos.x), Centimetres(pos.y), Centimetres(pos.z), Turns256(p.moveDir), s.item,
            s.swings, charge};
  }

  // Every item box, mine and throw in the match now, each by the room's number for it: a new
  // object takes a new number, one gone gives its number up for good.
  std::map<uint16_t, net::ObjectState> Objects() {
    std::map<uint16_t, net::ObjectState> now;
    std::map<int32_t, uint16_t> ids;
    auto* play = match::GamePlayManager::instance();
    for (const auto* list : {&play->itemList, &play->mineList, &play->throwList})
      for (const auto& ref : *list) {
        const plat::GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        const auto kind = ObjectKindOf(o->name);
        if (!kind) continue;
        auto known = objectIds_.find(o->InstanceID());
        const uint16_t id = known != objectIds_.end() ? known->second : nextObjectId_++;
        ids[o->InstanceID()] = id;
        const glm::vec3 p = o->position();
        now[id] = {id, *kind, Centimetres(p.x), Centimetres(p.y), Centimetres(p.z), Turns256(o->forward())};
      }
    objectIds_ = std::move(ids);
    return now;
  }

  void Snapshots() {
    std::array<net::FighterState, net::kSeats> now{};
    for (int i = 0; i < count_; ++i) now[i] = StateOf(static_cast<uint8_t>(i), *seats_[i].fighter);
    const auto objects = Objects();
    for (int i = 0; i < count_; ++i) {
      Seat& s = seats_[i];
      if (!s.connected) continue;
      net::Snapshot snap{tick_, s.input.seq, s.sendFull, {}, {}, {}};
      for (int j = 0; j < count_; ++j)
        if (s.sendFull || !(now[j] == s.seen[j])) snap.fighters.push_back(now[j]);
      if (s.sendFull) s.seenObjects.clear();
      // What changed since this player's last snapshot, as much as one carries; the rest next time.
      for (const auto& [id, o] : objects) {
        if (snap.objects.size() >= net::kMaxObjects) break;
        auto seen = s.seenObjects.find(id);
        if (seen != s.seenObjects.end() && seen->second == o) continue;
        snap.objects.push_back(o);
        s.seenObjects[id] = o;
      }
      for (auto it = s.seenObjects.begin(); it != s.seenObjects.end() && snap.gone.size() < net::kMaxObjects;) {
        if (objects.count(it->first)) {
          ++it;
          continue;
        }
        snap.gone.push_back(it->first);
        it = s.seenObjects.erase(it);
      }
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
  std::map<int32_t, uint16_t> objectIds_;  // the objects of the last snapshot, by instance
  uint16_t nextObjectId_ = 0;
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
