#include "app/OnlineRun.h"

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>

#include "app/OnlineRoom.h"
#include "core/GameConfig.h"
#include "data/UserDataManager.h"
#include "flow/GameManager.h"
#include "net/MatchServer.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "ui/UIManager.h"

namespace app {

namespace {

constexpr double kStartTimeout = 60;   // real seconds to wait for a room to start
constexpr double kMatchTimeout = 900;  // and for its result

std::atomic<bool> g_stop{false};

// "HOST:PORT" with a port from 1 to 65535.
bool SplitServer(const std::string& s, std::string& host, int& port) {
  const size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = s.substr(0, colon);
  auto r = std::from_chars(s.data() + colon + 1, s.data() + s.size(), port);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && port >= 1 && port <= 65535;
}

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

void AddOnlineCommands(CLI::App& cli, std::function<int()>& action, Options& o) {
  cli.add_option("--server", o.server,
                 "join a match on this server (HOST:PORT); needs --headless and --autoplay for now")
      ->check([](const std::string& s) {
        std::string host;
        int port = 0;
        return SplitServer(s, host, port) ? std::string() : "\"" + s + "\" is not HOST:PORT";
      })
      ->needs("--headless")
      ->needs("--autoplay");
  cli.add_option("--link-sim", o.linkSim, "with --server: play as over a slow link, DELAY_MS,JITTER_MS,LOSS_PERCENT")
      ->check([](const std::string& s) {
        return net::ParseLinkSim(s)
                   ? std::string()
                   : "\"" + s + "\" is not DELAY_MS,JITTER_MS,LOSS_PERCENT (jitter <= delay, loss <= 50)";
      })
      ->needs("--server");

  auto* serve = cli.add_subcommand("serve", "run the match server (headless; stops on Ctrl+C)");
  static net::ServerOptions so;
  static double speed = 1;
  static std::string logLevel = "info";
  serve->add_option("--port", so.port, "port to listen on (0: one the system picks; it is printed)")
      ->check(CLI::Range(0, 65535));
  serve->add_option("--bind", so.bind, "address to listen on (default 127.0.0.1: this machine only)")
      ->check(CLI::ValidIPV4);
  serve->add_option("--rooms", so.rooms, "rooms played at once")->check(CLI::Range(1, 256));
  serve->add_option("--fill-seconds", so.fillSeconds, "a room starts this long after its first player, or when full")
      ->check(CLI::Range(0.0, 120.0));
  serve->add_option("--speed", speed, "game time per real time (for tests; 1 plays as a player expects)")
      ->check(CLI::Range(0.25, 16.0));
  serve->add_option("--log-level", logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  serve->callback([&action] {
    action = [] {
      plat::SetLogLevel(logLevel);
      std::string error;
      auto server = net::MatchServer::Start(
          so,
          [](int fd, uint8_t room, uint64_t seed) {
            RoomOptions ro;
            ro.room = room;
            ro.seed = seed;
            ro.speed = speed;
            ro.logLevel = logLevel == "info" ? "warning" : logLevel;
            return RunRoom(fd, ro);
          },
          &error);
      if (!server) {
        std::fprintf(stderr, "the server could not start: %s\n", error.c_str());
        return 2;
      }
      std::printf("listening on %s:%d\n", so.bind.c_str(), server->port());
      std::fflush(stdout);
      std::signal(SIGINT, [](int) { g_stop = true; });
      std::signal(SIGTERM, [](int) { g_stop = true; });
      while (!g_stop) server->Service(5);
      server->Shutdown();
      std::printf("server stopped\n");
      return 0;
    };
  });
}

void OnlineRun::AfterFrame() {
  if (done_) return;
  if (!client_) {
    auto* gm = flow::GameManager::instance();
    if (gm && gm->startupFinished() && ui::UIManager::instance()->lobbyShown) Join();
    return;
  }
  Play();
}

void OnlineRun::Join() {
  std::string host, error;
  int port = 0;
  SplitServer(o_.server, host, port);
  std::string name = data::UserDataManager::instance()->GetNickName();
  if (!net::ValidName(name)) name = "Player";
  const net::LinkSim sim = o_.linkSim.empty() ? net::LinkSim{} : *net::ParseLinkSim(o_.linkSim);
  client_ = net::MatchClient::Connect(host, port, name, std::nullopt, sim, &error);
  if (!client_) return Stop(3, error);
  joinedAt_ = lastFrame_ = std::chrono::steady_clock::now();
  std::printf("joining %s as %s\n", o_.server.c_str(), name.c_str());
  std::fflush(stdout);
}

void OnlineRun::Play() {
  // The link paces the run: a frame every 1/60 s of real time, serving the link meanwhile.
  constexpr double kFrame = 1.0 / 60.0;
  client_->Service(0);
  for (double left; (left = kFrame - Since(lastFrame_)) > 0;)
    client_->Service(std::max(1, static_cast<int>(left * 1000)));
  lastFrame_ =
      Since(lastFrame_) > 4 * kFrame ? std::chrono::steady_clock::now() : lastFrame_ + std::chrono::microseconds(16667);

  if (const auto& lobby = client_->lobby(); lobby && !client_->start()) {
    const int seconds = (lobby->countdownTenths + 9) / 10;
    if (seconds != lastCountdown_) {
      lastCountdown_ = seconds;
      std::printf("room filling: %d seated, starting in %d s\n", lobby->seated, seconds);
      std::fflush(stdout);
    }
  }
  if (client_->start() && !started_) {
    started_ = true;
    std::printf("match started in room %d, seat %d\n", client_->welcome()->room, client_->welcome()->seat);
  }
  const auto& start = client_->start();
  for (; koSeen_ < client_->knockOuts().size(); ++koSeen_) {
    const auto& k = client_->knockOuts()[koSeen_];
    if (start && k.seat < start->names.size())
      std::printf("knock-out: %s finishes %d%s\n", start->names[k.seat].c_str(), k.place,
                  client_->welcome() && k.seat == client_->welcome()->seat ? " (you)" : "");
  }
  if (client_->result()) return Finish();
  if (client_->ended()) {
    const auto& bye = client_->bye();
    if (bye) return Stop(3, "the server ended the match: " + bye->reason);
    return Stop(3, client_->welcome() ? "the server went away" : "could not join the server at " + o_.server);
  }
  if (!started_ && Since(joinedAt_) > kStartTimeout) return Stop(3, "no room started in time");
  if (Since(joinedAt_) > kMatchTimeout) return Stop(3, "the match did not end in time");
  if (started_) {
    const auto c = pilot_.Next(*client_);
    client_->SendControls(c.x, c.z, c.attack);
  }
}

void OnlineRun::Finish() {
  const auto& order = client_->result()->order;
  const auto& names = client_->start()->names;
  const int seat = client_->welcome()->seat;
  int rank = 0;
  std::printf("final ranking (%zu fighters)\n", order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const bool me = order[i] == seat;
    if (me) rank = static_cast<int>(i) + 1;
    std::printf("%4zu  %-20s seat %d%s\n", i + 1, order[i] < names.size() ? names[order[i]].c_str() : "?", order[i],
                me ? "  (you)" : "");
  }
  // Paid as a match played here pays its rank.
  auto* user = data::UserDataManager::instance();
  const int gradeBefore = user->GetGrade();
  const auto& rewards = core::GameConfig::instance()->GameResultReward;
  int gold = 0, exp = 0;
  if (rank >= 1 && rank <= static_cast<int>(rewards.size())) {
    gold = rewards[rank - 1].gold;
    exp = rewards[rank - 1].exp;
    if (exp > 0) {
      user->AddExp(exp);
      user->UpgradeGrade();
    }
    if (gold > 0) user->AddGold(gold);
  }
  flow::GameManager::instance()->CheckNewModeUnlock(gradeBefore);
  user->SetGameCount();
  std::printf("your rank %d: %d gold, %d experience\n", rank, gold, exp);
  std::printf("received %zu bytes in %d snapshots\n", client_->bytesIn(), client_->snapshots());
  std::printf("inputs: %u sent, applied up to %u\n", client_->sentSeq(), client_->ackedSeq());
  std::fflush(stdout);
  client_->Leave();
  client_->Service(0);
  done_ = true;
  scene_.RequestQuit();
}

void OnlineRun::Stop(int code, const std::string& why) {
  std::fprintf(stderr, "online: %s\n", why.c_str());
  exitCode_ = code;
  done_ = true;
  scene_.RequestQuit();
}

}  // namespace app
