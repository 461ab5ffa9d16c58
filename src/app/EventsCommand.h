// `brawler events`: a summary of the events recorded in a data folder's events log (the current
// file and the older one kept by rotation): how often each event came, and each parameter value.
#pragma once
#include <filesystem>
#include <functional>
#include <ostream>

namespace CLI {
class App;
}

namespace app {

// Adds "events [--data-dir DIR]"; choosing it sets `action`.
void AddEventsCommand(CLI::App& cli, std::function<int()>& action);

// Prints the summary to `out`; problems go to `err`. Returns the exit code: 0, or 2 when the
// folder does not exist.
int PrintEventsSummary(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace app
