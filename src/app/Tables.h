// The designers' table tools: `brawler tables check [--assets DIR]` runs start-up's checks of
// every table and template (the same messages, with file, line and column) and exits 0 or 1;
// `brawler tables dump FILE` prints one table's rows as the reader parsed them, as JSON.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace app {

// Adds "tables" and its two commands; the one chosen sets `action`.
void AddTablesCommand(CLI::App& cli, std::function<int()>& action);

// The rows of a table's text as a JSON array: one object per row, keys in header order, each
// value an integer, a fraction (always written with a point or an exponent) or a text, as the
// reader typed it.
std::string TableAsJson(std::string_view text);

}  // namespace app
