// The command line's online match: a headless client (--server HOST:PORT with --headless and
// --autoplay) that, once the lobby is up, joins a room on the match server, plays its seat with
// computer control from the server's snapshots, and pays the profile for the rank the server
// gives, by the rules of a match played here. `brawler serve` runs the server.
#pragma once
#include <CLI/CLI.hpp>

#include <chrono>
#include <functional>
#include <memory>

#include "app/App.h"
#include "net/MatchClient.h"

namespace plat {
class Scene;
}

namespace app {

// Adds `serve` and the client's options (--server, --link-sim) to the command line.
void AddOnlineCommands(CLI::App& cli, std::function<int()>& action, Options& o);

class OnlineRun {
 public:
  OnlineRun(const Options& o, plat::Scene& scene) : o_(o), scene_(scene) {}
  void AfterFrame();
  int exitCode() const { return exitCode_; }

 private:
  void Join();
  void Play();
  void Finish();
  void Stop(int code, const std::string& why);

  const Options& o_;
  plat::Scene& scene_;
  std::unique_ptr<net::MatchClient> client_;
  net::AutoPilot pilot_;
  std::chrono::steady_clock::time_point lastFrame_{}, joinedAt_{};
  size_t koSeen_ = 0;
  int lastCountdown_ = -1;
  bool started_ = false, done_ = false;
  int exitCode_ = 0;
};

}  // namespace app
