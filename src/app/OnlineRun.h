// The player's side of an online match. Once the lobby is up it joins a room on the match
// server and, when the room starts, plays the room's match as a normal last-one-standing match
// on screen: every fighter stands where the server's snapshots put it, the knock-outs and the
// result come from the server's events (so the HUD, the name labels, the banners and the result
// screen are the game's own), the player's controls go to the server, and the result pays the
// profile for the rank the server gives. With --autoplay computer control steers the seat and
// the run ends with the result printed. `brawler serve` runs the server.
#pragma once
#include <CLI/CLI.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "match/GamePlayManager.h"
#include "net/MatchClient.h"

namespace plat {
class Scene;
class GameObject;
}  // namespace plat
namespace fighters {
class Player;
}

namespace app {

// Adds the client's options (--server, --link-sim, --online-server) to the command line.
void AddOnlineClientOptions(CLI::App& cli, Options& o);
// Adds `serve`, the match server (not in the browser build).
void AddOnlineCommands(CLI::App& cli, std::function<int()>& action);

// "HOST:PORT" with a port from 1 to 65535.
bool SplitServer(const std::string& s, std::string& host, int& port);

// While it lives, a last-one-standing match starts on the normal stage of that index only: a
// room draws its stage and its players start their view of the match on the same one.
class OnlyStage {
 public:
  explicit OnlyStage(uint8_t index);
  ~OnlyStage();
  OnlyStage(const OnlyStage&) = delete;
  OnlyStage& operator=(const OnlyStage&) = delete;
  bool valid() const { return valid_; }  // the game has a stage of that index

 private:
  std::vector<std::string> kept_;
  bool valid_ = false;
};

// The templates of what the fighters' items put on the floor and in the air, by net::ObjectKind:
// the room tells each object's kind by its template's name, the client draws a copy.
inline constexpr std::array<const char*, net::kObjectKinds> kObjectTemplates = {
    "Prefabs/Item/ItemBox", "Prefabs/Item/Mine", "Prefabs/Item/FireBall", "Prefabs/Item/Missile", "Prefabs/Item/Palm"};
std::optional<net::ObjectKind> ObjectKindOf(std::string_view objectName);

// Where the others are drawn: this long behind the newest snapshot, so that one is nearly always
// on each side of the time drawn (two snapshot intervals).
inline constexpr double kInterpolationDelay = 0.1;

// A fighter's place at `renderTick` (fixed steps of the server's match) between the snapshots
// around it; before the oldest or past the newest, the nearest one. Positions in metres, yaw in
// turns.
struct ShownState {
  bool alive = true;
  float x = 0, y = 0, z = 0, yaw = 0;
  uint8_t item = 0, swings = 0;  // as the earlier snapshot has them
  float charge = 0;              // 0..1
};
ShownState Interpolate(const std::deque<net::MatchClient::Sample>& samples, int seat, double renderTick);
// The item boxes, mines and throws at `renderTick`: those of the snapshot before it, each moved
// toward where the next snapshot has it.
struct ShownObject {
  net::ObjectKind kind;
  uint16_t id;
  float x, y, z, yaw;
};
std::vector<ShownObject> ObjectsAt(const std::deque<net::MatchClient::Sample>& samples, double renderTick);

class OnlineRun : public match::RemoteControls {
 public:
  OnlineRun(const Options& o, plat::Scene& scene) : o_(o), scene_(scene) {}
  ~OnlineRun() override;
  // Called once a frame, after the frame's game work and before it is drawn.
  void AfterFrame();
  int exitCode() const { return exitCode_; }

  // The player's controls while the match is shown (the game's controller sends them here).
  void Steer(const glm::vec3& dir) override;
  void Attack() override;

 private:
  enum class Phase { idle, waiting, playing, over };
  void Offer();
  void Join();
  void Wait();
  void Begin();
  void Play();
  void Show();
  void ShowActions(int seat, fighters::Player& p, const ShownState& s);
  void ShowObjects(double renderTick);
  void ClearObjects();
  void ApplyKnockOut(const net::KnockOut& k);
  void ApplyResult();
  void SendControls();
  void Finish();
  void EndSession();
  void Stop(int code, const std::string& why);
  bool LocalMatchOn() const;

  const Options& o_;
  plat::Scene& scene_;
  std::unique_ptr<net::MatchClient> client_;
  net::AutoPilot pilot_;
  Phase phase_ = Phase::idle;
  bool joinedOnce_ = false;  // --server joins once, when the lobby is first up
  bool offered_ = false;     // the ONLINE tile was offered (or not) for the server known
  bool setOnce_ = false;     // --online-server was kept in the profile
  bool requested_ = false;   // the player pressed the ONLINE tile
  std::string server_;       // HOST:PORT joined: --server, else the profile's setting
  std::chrono::steady_clock::time_point lastFrame_{}, joinedAt_{};
  std::array<fighters::Player*, net::kSeats> bySeat_{};      // the fighter shown for each seat
  std::array<bool, net::kSeats> out_{};                      // seats whose knock-out was shown
  std::array<int, net::kSeats> swingsShown_{};               // each seat's swing count drawn; -1 none yet
  std::map<uint16_t, plat::Ref<plat::GameObject>> objects_;  // drawn copies of the server's objects
  int seats_ = 0;
  size_t koSeen_ = 0;
  struct PendingKnockOut {
    net::KnockOut ko;
    double due;  // when it is shown (the client's clock)
  };
  std::deque<PendingKnockOut> pending_;
  int lastCountdown_ = -1;
  bool resultApplied_ = false;
  // This frame's controls from the player.
  glm::vec3 steer_{0};
  bool attack_ = false;
  int goldBefore_ = 0;
  // Input to motion on screen: some inputs' send times, and how long each took to be drawn
  // (the first frame showing a snapshot in which the server had applied it).
  std::deque<std::pair<uint32_t, double>> probes_;
  std::vector<double> latencies_;
  double clockOffset_ = 1e18;  // arrival time less server time of the least delayed snapshot
  int exitCode_ = 0;
};

}  // namespace app
