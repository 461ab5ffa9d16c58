// The brawler program: the command line, then the game. Subcommands (tables, ...) each add
// themselves to the command line and set the action that runs instead of the game.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/App.h"
#include "app/EventsCommand.h"
#if BRAWLER_ONLINE
#include "app/OnlineRun.h"
#endif
#include "app/Tables.h"
#include "platform/desktop/frame_loop.h"
#include "platform/scene/log.h"

namespace {

// A number of seconds: finite and not negative.
const CLI::Validator kSeconds(
    [](std::string& s) -> std::string {
      double v = 0;
      // from_chars must use up the whole text, so "5s" fails on its leftover and "1e3" passes as
      // 1000. It also parses "inf" and "nan", which is why isfinite is tested as well.
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < 0)
        return "\"" + s + "\" is not a number of seconds (0 or more)";
      // CLI11 takes an empty string as acceptance; other text is the error it reports.
      return {};
    },
    "SECONDS");

// A seed: a whole number from 0 to 2^64-1, written in decimal digits only.
const CLI::Validator kSeed(
    [](std::string& s) -> std::string {
      uint64_t v = 0;
      // Parsing into an unsigned type refuses "-1" at its sign, and 18446744073709551616, one past
      // the top, gives an out-of-range error instead of wrapping round.
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (s.empty() || s[0] == '+' || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return "\"" + s + "\" is not a seed: a whole number from 0 to 18446744073709551615";
      return {};
    },
    "SEED");

// A window size "WIDTHxHEIGHT" in pixels, each side from 100 to 8192; false when it is not one.
bool ReadWindowSize(const std::string& s, int& width, int& height) {
  // The first 'x' splits the text: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
  // the second side leaves "x2" unread.
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  auto side = [](const char* b, const char* e, int& v) {
    auto r = std::from_chars(b, e, v);
    return b != e && r.ec == std::errc() && r.ptr == e && v >= 100 && v <= 8192;
  };
  // The sides are written as they are parsed, so false can still leave them changed: "1280x9000"
  // stores both numbers before the height is refused. Use them only after true.
  return side(s.data(), s.data() + x, width) && side(s.data() + x + 1, s.data() + s.size(), height);
}

const CLI::Validator kWindowSize(
    [](std::string& s) -> std::string {
      int w = 0, h = 0;
      return ReadWindowSize(s, w, h) ? std::string()
                                     : "\"" + s + "\" is not a window size: WIDTHxHEIGHT in pixels, 100 to 8192 each";
    },
    "WIDTHxHEIGHT");

const CLI::Validator kNonEmpty(
    [](std::string& s) -> std::string { return s.empty() ? std::string("an empty path names nothing") : std::string(); },
    "PATH");

}  // namespace

// Declares the options, parses, then either runs a subcommand's action or hands the options to
// app::Run. CLI11 writes through references during the parse, so o, mode, windowSize and action
// must stay alive until it is done.
int main(int argc, char** argv) {
  app::Options o;
  o.plainStart = argc == 1;
  CLI::App cli{"Brawler: hop, push, be the last one standing."};
  std::string mode;
  cli.add_flag("--headless", o.headless, "run without a window (chosen anyway when there is no display)");
  cli.add_option("--data-dir", o.dataDir, "folder of the settings store (default: the per-user data folder)")
      ->check(kNonEmpty);
  cli.add_flag("--throwaway-profile", o.throwawayProfile,
               "play on a profile kept in memory only: nothing is read from or written to the data folder (to run a "
               "second copy while one already holds it)");
  cli.add_option("--assets", o.assetsDir, "folder of the shipped data (default: the one installed or built with the program)")
      ->check(kNonEmpty);
  cli.add_option("--seed", o.seed, "seed of the random generator (0 to 2^64-1)")->check(kSeed);
  cli.add_option("--seconds", o.seconds, "run this much game time, then quit")->check(kSeconds);
  cli.add_option("--mode", mode,
                 "start this mode from the lobby once start-up has finished; a mode the profile's grade has not "
                 "unlocked is refused unless --unlock-all is given")
      ->check(CLI::IsMember({"normal", "tournament", "stage", "towerDefence", "teamSurvival"}));
  cli.add_flag("--unlock-all", o.unlockAll, "let --mode start a mode that is still locked for the profile");
  // 1 passes the range check but is no party: the mode test after the parse starts at 2. The
  // pointer is kept so that --humans-only can require this option.
  auto* humans = cli.add_option("--humans", o.humans,
                                "a party of this many people on one screen (2 to 4): player 1 on W A S D and Space (or "
                                "touch), player 2 on the arrows and Enter, players 3 and 4 on game controllers; with "
                                "--mode normal (last one standing) or teamSurvival (co-op)")
                     ->check(CLI::Range(1, 4));
  cli.add_flag("--humans-only", o.humansOnly, "a --humans party's last one standing without computer fighters")
      ->needs(humans);
  cli.add_flag("--autoplay", o.autoplay, "computer control steers your fighter; prints the ranking and leaves the result");
  cli.add_option("--script", o.scriptPath, "play the steps of this script file (wait, press, tap, key, type, dump...)")
      ->check(kNonEmpty);
  cli.add_option("--dump-state", o.dumpStatePath, "write the game's state as JSON to this file when the run ends")
      ->check(kNonEmpty);
  cli.add_option("--popup", o.popup, "open this popup once the lobby is up")
      ->check(CLI::IsMember({"tournament", "settings", "rate", "skin"}));
  std::string windowSize;
  cli.add_option("--window-size", windowSize, "size of the window in pixels, as WIDTHxHEIGHT (default 1280x720)")
      ->check(kWindowSize);
  cli.add_option("--log-level", o.logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  // Kept because two rules refer to it: --at-seconds needs a screenshot, and --headless cannot be
  // combined with one. Breaking either is a parse error.
  auto* shot = cli.add_option("--screenshot", o.screenshotPath, "draw one frame into this PNG file, then quit")
                   ->check(kNonEmpty);
  cli.add_option("--at-seconds", o.screenshotAt, "game time of the --screenshot frame")
      ->check(CLI::Range(0.0, 86400.0))
      ->needs(shot);
  cli.get_option("--headless")->excludes(shot);
  cli.add_option("--show-advert", o.showAdvert, "once the lobby is up, ask for a house advert to look at it")
      ->check(CLI::IsMember({"interstitial", "reward"}));

  // The subcommand that was chosen sets this; without one the game runs.
  std::function<int()> action;
  app::AddTablesCommand(cli, action);
  app::AddEventsCommand(cli, action);
#if BRAWLER_ONLINE
  app::AddOnlineClientOptions(cli, o);
#endif
#if BRAWLER_SERVE
  app::AddOnlineCommands(cli, action);
#endif

  // The macro returns from main on a parse error, and on --help too, with CLI11's exit code, so
  // nothing below runs in those cases.
  CLI11_PARSE(cli, argc, argv);
  // A chosen subcommand ends the program here, before the mode and party checks, which concern the
  // game alone.
  if (action) return action();
  // The result can be ignored: kWindowSize has already accepted this same text.
  if (!windowSize.empty()) ReadWindowSize(windowSize, o.windowWidth, o.windowHeight);
  if (!mode.empty()) o.mode = core::GameModeFromName(mode);
  // This rule joins two options, so it waits until both are known. --humans 3 with --mode stage,
  // or with no mode, exits with 2; the empty mode is tested first because *o.mode needs a value.
  if (o.humans >= 2 && (!o.mode || (*o.mode != core::GameMode::normal && *o.mode != core::GameMode::teamSurvival))) {
    std::fprintf(stderr, "--humans plays a party of --mode normal or --mode teamSurvival\n");
    return 2;
  }
  plat::SetLogLevel(o.logLevel);
  return plat::RunProgram([&] { return app::Run(o); });
}
