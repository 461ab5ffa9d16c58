// Where the game keeps the player's files (settings store, events log): the per-user data folder.
#pragma once
#include <filesystem>
#include <string>

namespace plat {

// Names of the folder: letters, digits and spaces only.
inline constexpr const char* kDataOrg = "Brawler Games";
inline constexpr const char* kDataApp = "Brawler";

// The per-user data folder for org/app, created when missing. Works without SDL_Init. Uses SDL's
// preference path ($XDG_DATA_HOME/org/app or ~/.local/share/org/app); if SDL cannot give one,
// builds the same path itself. Returns an empty path when no folder can be had at all.
std::filesystem::path UserDataFolder(const std::string& org = kDataOrg, const std::string& app = kDataApp);

}  // namespace plat
