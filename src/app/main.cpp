// The brawler program: the command line, then the game.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/App.h"
#include "platform/scene/log.h"

int main(int argc, char** argv) {
  app::Options o;
  CLI::App cli{"Brawler: hop, push, be the last one standing."};
  std::string mode;
  cli.add_flag("--headless", o.headless, "run without a window (chosen anyway when there is no display)");
  cli.add_option("--data-dir", o.dataDir, "folder of the settings store (default: the per-user data folder)");
  cli.add_option("--assets", o.assetsDir, "folder of the shipped data (default: the one built with the program)");
  cli.add_option("--seed", o.seed, "seed of the random generator");
  cli.add_option("--seconds", o.seconds, "run this much game time, then quit");
  cli.add_option("--mode", mode, "start this mode from the lobby once start-up has finished")
      ->check(CLI::IsMember({"normal", "tournament", "stage", "towerDefence", "teamSurvival"}));
  cli.add_flag("--autoplay", o.autoplay, "computer control steers your fighter; prints the ranking and leaves the result");
  cli.add_option("--popup", o.popup, "open this popup once the lobby is up")
      ->check(CLI::IsMember({"tournament", "settings", "rate"}));
  cli.add_option("--log-level", o.logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  auto* shot = cli.add_option("--screenshot", o.screenshotPath, "draw one frame into this PNG file, then quit");
  cli.add_option("--at-seconds", o.screenshotAt, "game time of the --screenshot frame")
      ->check(CLI::Range(0.0, 86400.0))
      ->needs(shot);
  cli.get_option("--headless")->excludes(shot);
  CLI11_PARSE(cli, argc, argv);
  if (!mode.empty()) o.mode = core::GameModeFromName(mode);
  plat::SetLogLevel(o.logLevel);
  return app::Run(o);
}
