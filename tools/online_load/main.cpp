// The online load run (not part of CI): starts `brawler serve`, fills its rooms with players
// under computer control (all in this process, ten a room so every room starts at once), waits
// for every result and prints what the server and its rooms cost: CPU a room, per step, and
// the bytes a player received.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "net/MatchClient.h"
#include "platform/scene/log.h"

namespace {

using Clock = std::chrono::steady_clock;

// The CPU seconds of a process and of its children it has waited for (/proc/PID/stat).
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 17 && rest >> field; ++i)
    if (i >= 14) ticks += std::stod(field);  // utime, stime, cutime, cstime
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts the match server on a free loopback port; answers the port, or -1 when it did not start.
int StartServer(const std::string& exe, int rooms, double speed, pid_t& server) {
  int out[2];
  if (pipe(out) != 0) return -1;
  server = fork();
  if (server == 0) {
    dup2(out[1], 1);
    close(out[0]);
    const std::string r = std::to_string(rooms), s = std::to_string(speed);
    execl(exe.c_str(), exe.c_str(), "serve", "--port", "0", "--rooms", r.c_str(), "--fill-seconds", "60", "--speed",
          s.c_str(), "--log-level", "error", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[256];
  std::smatch m;
  const std::regex listening("listening on 127\\.0\\.0\\.1:(\\d+)");
  while (!std::regex_search(text, m, listening)) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) return -1;
    text.append(buf, n);
  }
  return std::stoi(m[1]);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Online load run: rooms of computer-controlled players on a loopback match server."};
  std::string exe = "build/brawler";
  int rooms = 4;
  double speed = 1;
  double delay = 0;
  cli.add_option("--brawler", exe, "the brawler program");
  cli.add_option("--rooms", rooms, "rooms played at once (ten players each)")->check(CLI::Range(1, 64));
  cli.add_option("--speed", speed, "the rooms' game time per real time")->check(CLI::Range(0.25, 16.0));
  cli.add_option("--delay", delay,
                 "the first player's link delay each way in ms (jitter a fifth of it); its inputs' "
                 "time to the snapshot that shows them applied is printed")
      ->check(CLI::Range(0.0, 1000.0));
  CLI11_PARSE(cli, argc, argv);
  plat::SetLogLevel("error");

  pid_t server = 0;
  const int port = StartServer(exe, rooms, speed, server);
  if (port < 0) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }

  struct Player {
    std::unique_ptr<net::MatchClient> link;
    net::AutoPilot pilot;
  };
  std::vector<Player> players;
  for (int i = 0; i < rooms * net::kSeats; ++i) {
    std::string error;
    const net::LinkSim sim = i == 0 ? net::LinkSim{delay, delay / 5, 0, 1} : net::LinkSim{};
    auto link = net::MatchClient::Connect("127.0.0.1", port, "Load" + std::to_string(i), std::nullopt, sim, &error);
    if (!link) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    players.push_back({std::move(link), {}});
    // Seated one by one, so each room fills before the next opens.
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!players.back().link->welcome() && Clock::now() < until) players.back().link->Service(5);
  }
  const double cpuStart = CpuSeconds(server);
  const auto start = Clock::now();
  auto next = start;
  size_t done = 0;
  uint32_t steps = 0;
  // The first player's inputs: when each was sent, and how long until a snapshot acknowledged it.
  std::vector<Clock::time_point> sentAt(1);
  std::vector<double> lags;
  uint32_t ackSeen = 0;
  while (done < players.size() && Clock::now() - start < std::chrono::minutes(15)) {
    next += std::chrono::microseconds(16667);
    done = 0;
    for (auto& p : players) {
      p.link->Service(0);
      if (p.link->result() || p.link->ended()) {
        ++done;
        continue;
      }
      if (p.link->start()) {
        const auto c = p.pilot.Next(*p.link);
        p.link->SendControls(c.x, c.z, c.attack);
        if (&p == &players[0]) {
          sentAt.resize(p.link->sentSeq() + 1, Clock::now());
          for (; ackSeen < p.link->ackedSeq() && ackSeen + 1 < sentAt.size(); ++ackSeen)
            if (ackSeen + 1 == p.link->ackedSeq())
              lags.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sentAt[ackSeen + 1]).count());
        }
      }
      steps = std::max(steps, p.link->tick());
    }
    std::this_thread::sleep_until(next);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Once the server has waited for its ended rooms their whole CPU is in its children's share.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double cpu = CpuSeconds(server) - cpuStart;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  size_t bytes = 0;
  int results = 0;
  double roomSteps = 0;
  for (auto& p : players) {
    bytes += p.link->bytesIn();
    results += p.link->result().has_value();
    roomSteps += p.link->tick() / static_cast<double>(net::kSeats);
  }
  std::printf("%d rooms, %zu players, speed %.2f: %d results in %.1f s, the longest match %u steps\n", rooms,
              players.size(), speed, results, seconds, steps);
  std::printf("server and rooms: %.2f CPU s, %.3f ms a room step, %.1f %% of a core a real-time room\n", cpu,
              1000 * cpu / roomSteps, 100 * cpu / (roomSteps / 60.0));
  std::printf("received per player: %.0f bytes/s\n", bytes / static_cast<double>(players.size()) / seconds);
  if (!lags.empty()) {
    std::sort(lags.begin(), lags.end());
    std::printf(
        "link delay %.0f ms each way: input to the snapshot showing it applied, median %.0f ms, 90 %% %.0f ms\n", delay,
        lags[lags.size() / 2], lags[lags.size() * 9 / 10]);
  }
  return results == static_cast<int>(players.size()) ? 0 : 1;
}
