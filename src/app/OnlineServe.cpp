/*
 * Adds the `serve` subcommand: parsing fills in the options and stores an action, and running that
 * action starts the match server, services it until a signal raises a flag, then shuts it down.
 * Each room is run by RunRoom with the room number and seed the server hands over. The action's
 * return value is 0 after a stop and 2 when the server could not start.
 */
#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/OnlineRoom.h"
#include "app/OnlineRun.h"
#include "net/MatchServer.h"
#include "platform/scene/log.h"

namespace app {

namespace {
std::atomic<bool> g_stop{false};
}  // namespace

void AddOnlineCommands(CLI::App& cli, std::function<int()>& action) {
  auto* serve = cli.add_subcommand("serve", "run the match server (headless; stops on Ctrl+C)");
  // These are static because the parser and the stored action use them after this function has
  // returned.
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
            // Rooms log one step quieter by default: "info" becomes "warning" for them, while any
            // other level is passed on unchanged.
            ro.logLevel = logLevel == "info" ? "warning" : logLevel;
            return RunRoom(fd, ro);
          },
          &error);
      if (!server) {
        std::fprintf(stderr, "the server could not start: %s\n", error.c_str());
        return 2;
      }
      std::printf("listening on %s:%d\n", so.bind.c_str(), server->port());
      // With port 0 this line is the only place the chosen port appears, so it is flushed at once
      // for a reader on a pipe.
      std::fflush(stdout);
      // The handlers only set the atomic flag; the shutdown itself happens after the loop, outside
      // signal context.
      std::signal(SIGINT, [](int) { g_stop = true; });
      std::signal(SIGTERM, [](int) { g_stop = true; });
      while (!g_stop) server->Service(5);
      server->Shutdown();
      std::printf("server stopped\n");
      return 0;
    };
  });
}

}  // namespace app
