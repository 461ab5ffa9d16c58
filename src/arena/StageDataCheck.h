// The start-up check of the stage data: every stage template that the stage manager's lists name
// must exist, build, and be usable by the modes that pick it (enough start places, the human's
// start place, bridge and towers where the mode needs them, item box templates that exist), and
// every stage layout the stage table asks for must be in the stage-mode list.
#pragma once
#include <optional>
#include <string>

namespace arena {

// Runs once the tables are loaded (the layout check against the stage table is skipped while
// the table is empty). Answers the first problem as one clear message, or nothing when the data
// is sound. Uses the game scene's resources, StageManager and TableManager.
std::optional<std::string> CheckStageData();

}  // namespace arena
