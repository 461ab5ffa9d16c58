// The browser's per-user data folder: the page mounts its lasting storage there before start-up.
#include "platform/desktop/data_folder.h"

namespace plat {

std::filesystem::path UserDataFolder(const std::string&, const std::string&) { return "/data"; }

}  // namespace plat
