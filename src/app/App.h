// Assembles the game: services, resources, the game scene from assets, and runs it headless or
// in a window.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/GameTypes.h"

namespace app {

struct Options {
  bool headless = false;
  std::string dataDir;   // empty: the per-user data folder
  std::string assetsDir; // empty: the folder found beside the program, else the one built with it
  uint64_t seed = 1;
  double seconds = -1;   // game time to run, then quit; negative: until closed
  std::optional<core::GameMode> mode;
  bool unlockAll = false; // --mode may start a mode the profile's grade has not unlocked yet
  bool autoplay = false;  // computer control steers the human fighter; the result is printed and left
  // --humans N: the --mode match is a party of N humans on one screen (normal: last one standing,
  // with computer fighters unless humansOnly; teamSurvival: co-op). 1: the single player.
  int humans = 1;
  bool humansOnly = false;
  std::string popup;      // "tournament", "settings" or "rate": opened once the lobby is up
  std::string logLevel = "info";
  int windowWidth = 1280, windowHeight = 720;  // the window's size in pixels
  // Windowed runs: draw the frame at game time `screenshotAt` into this PNG, then quit. Such a
  // run steps its clock by 1/60 s a frame, so a seeded run always gives the same picture.
  std::string screenshotPath;
  double screenshotAt = 0;
  std::string scriptPath;     // steps to play (Script.h)
  std::string dumpStatePath;  // the state dump written when the run ends
  // Nothing was asked on the command line: with no display, one computer-controlled normal match
  // is played and its result printed, so a first start shows something on any machine.
  bool plainStart = false;
  // Play on a profile kept in memory only, leaving the data folder alone (for a second copy of
  // the game while one already holds the folder).
  bool throwawayProfile = false;
  // Start-up's checks of every table and template only, on a throwaway profile; nothing is played.
  bool checkOnly = false;
  // "interstitial" or "reward": ask for that house advert once the lobby is up.
  std::string showAdvert;
  std::string server;   // HOST:PORT of a match server to play one online match on
  std::string linkSim;  // "DELAY_MS,JITTER_MS,LOSS_PERCENT" of a simulated slow link to it
  std::optional<std::string> setOnlineServer;  // stored in the profile for the lobby's ONLINE tile ("" clears)
};

// Runs the game; returns the process exit code.
int Run(const Options& options);

// The shipped data folder: the one given, else the installed one beside the program
// (bin/../share/brawler/assets), else the one the program was built with.
std::string AssetsFolder(const std::string& given);

}  // namespace app
