/*
 * Adds the command line's table tools: one runs the program in its check-only mode, the other
 * prints a single table as JSON. Parsing the command line just stores the chosen work in `action`,
 * and the caller runs it afterwards for the exit code. The dump finds the file, decodes it, parses
 * it with the game's own reader and writes the rows in header order.
 */
#include "app/Tables.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "data/CSVReader.h"
#include "platform/scene/log.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string ValueJson(const data::CSVValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (std::holds_alternative<float>(v)) {
    // The shortest text that reads back as the same fraction, kept a fraction in JSON.
    std::string t = data::CSVReader::ValueText(v);
    // Whole fractions would otherwise print like integers: "3" becomes "3.0", while "0.5" and a
    // text with an exponent stay as they are.
    if (t.find_first_of(".eE") == std::string::npos) t += ".0";
    return t;
  }
  // Bytes that are not valid UTF-8 are replaced; by default the JSON library throws on them.
  return nlohmann::json(std::get<std::string>(v)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The table named on the command line: a file, else a table of the shipped data folder
// ("Table_Character", "Table/Table_Character.csv").
std::optional<std::string> ReadTableFile(const std::string& name, const std::string& assets, std::string* where) {
  // The order decides which file wins: the name as given, then the data folder and its Table
  // folder, then both again with ".csv" added.
  std::vector<fs::path> tries{name};
  const fs::path root = AssetsFolder(assets);
  for (const std::string& n : {name, name + ".csv"}) {
    tries.push_back(root / n);
    tries.push_back(root / "Table" / n);
  }
  std::error_code ec;
  for (const fs::path& p : tries) {
    // The error code overload keeps a path that is missing or cannot be examined from throwing, so
    // the next one is tried.
    if (!fs::is_regular_file(p, ec)) continue;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.bad()) {
      *where = p.string();
      return text.str();
    }
  }
  return std::nullopt;
}

}  // namespace

std::string TableAsJson(std::string_view text) {
  using data::CSVReader;
  const data::CSVRows rows = CSVReader::ParseData(text);
  std::vector<std::string> header;
  const auto lines = CSVReader::SplitLines(text);
  // A repeated column name is kept once, at its first place, so no object gets the same key twice.
  for (std::string_view name : CSVReader::SplitCells(lines[0]))
    if (std::find(header.begin(), header.end(), name) == header.end()) header.emplace_back(name);
  std::string out = "[";
  for (size_t r = 0; r < rows.size(); ++r) {
    out += r ? ",\n  {" : "\n  {";
    bool first = true;
    for (const std::string& column : header) {
      const data::CSVValue* v = rows[r].Find(column);
      if (!v) continue;  // a short line lacks its last columns
      out += first ? "" : ", ";
      first = false;
      out += nlohmann::json(column).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ": " + ValueJson(*v);
    }
    out += "}";
  }
  out += rows.empty() ? "]\n" : "\n]\n";
  return out;
}

void AddTablesCommand(CLI::App& cli, std::function<int()>& action) {
  auto* tables = cli.add_subcommand("tables", "check or print the game's tables");
  tables->require_subcommand(1);

  auto* check = tables->add_subcommand(
      "check", "check every table and template start-up reads; exit 0 when all are sound, else 1 with the faults");
  // Shared, because the option writes to this string during parsing and the stored action reads it
  // later, both after this function has returned.
  auto assets = std::make_shared<std::string>();
  check->add_option("--assets", *assets, "folder of the shipped data (default: the one installed or built with the program)");
  check->callback([&action, assets] {
    action = [assets] {
      Options o;
      o.assetsDir = *assets;
      o.checkOnly = true;
      o.logLevel = "error";
      plat::SetLogLevel(o.logLevel);
      return Run(o);
    };
  });

  auto* dump = tables->add_subcommand("dump", "print one table's rows as parsed, as JSON (one object per row)");
  auto file = std::make_shared<std::string>();
  auto dumpAssets = std::make_shared<std::string>();
  dump->add_option("FILE", *file, "a table file, or a table of the shipped data folder (Table_Character)")->required();
  dump->add_option("--assets", *dumpAssets, "folder of the shipped data to look in");
  // `action` is captured by reference, so the caller's object must still exist when the command
  // line is parsed.
  dump->callback([&action, file, dumpAssets] {
    action = [file, dumpAssets] {
      std::string where;
      const auto bytes = ReadTableFile(*file, *dumpAssets, &where);
      if (!bytes) {
        std::fprintf(stderr, "tables dump: the table %s cannot be read\n", file->c_str());
        return 1;
      }
      const std::string json = TableAsJson(data::CSVReader::DecodeUtf8(*bytes));
      std::fwrite(json.data(), 1, json.size(), stdout);
      return 0;
    };
  });
}

}  // namespace app
