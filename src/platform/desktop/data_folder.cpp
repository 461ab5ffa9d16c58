/*
 * Finds the per-user data folder by asking SDL first and building the path from the environment if
 * SDL fails. An empty path tells the caller that neither way worked.
 */
#include "platform/desktop/data_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "platform/scene/log.h"

namespace plat {
namespace {

// The same place SDL would choose, for when SDL cannot answer.
std::filesystem::path FallbackFolder(const std::string& org, const std::string& app) {
  std::filesystem::path base;
  // A variable that is set but empty counts as unset, and the next choice is tried.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  std::filesystem::path dir = org.empty() ? base / app : base / org / app;
  std::error_code ec;
  // The error code form doesn't throw for file system errors, and a folder that already exists is
  // no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Error("cannot create the data folder {}: {}", dir.string(), ec.message());
    return {};
  }
  return dir;
}

}  // namespace

std::filesystem::path UserDataFolder(const std::string& org, const std::string& app) {
  if (char* pref = SDL_GetPrefPath(org.c_str(), app.c_str())) {
    std::filesystem::path dir(pref);
    SDL_free(pref);
    // A path ending in a separator has an empty file name; its parent is the same folder without
    // the separator.
    if (!dir.has_filename()) dir = dir.parent_path();  // SDL ends it with a separator
    return dir;
  }
  Warn("SDL gave no data folder ({}); using the standard place", SDL_GetError());
  return FallbackFolder(org, app);
}

}  // namespace plat
