// The game's state as a tester attaches it to a bug report: the profile (decoded), the settings,
// the screens and popups shown, the match (mode, wave, fighters, the one a person plays marked
// with its player number), the clocks, the game controllers and the menu focus, as JSON.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace plat {
class Scene;
}

namespace app {

nlohmann::ordered_json DumpState(plat::Scene& scene);
// Writes DumpState to `file` (pretty-printed); false with the reason in *error.
bool WriteStateDump(plat::Scene& scene, const std::string& file, std::string* error);

}  // namespace app
