/*
 * Reads the events log line by line as JSON and tallies it in memory before anything is printed,
 * so the summary covers the rotated file and the current one together. Tallies sit in sorted maps,
 * keyed by kind and name, then by parameter and value, which makes the output order independent of
 * the order of events. The subcommand only stores this work in an action for the caller to run
 * after parsing.
 */
#include "app/EventsCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/data_folder.h"
#include "platform/services/local_services.h"

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct EventCount {
  long count = 0;
  std::map<std::string, std::map<std::string, long>> params;  // parameter → value → count
};

std::string ValueText(const json& v) {
  // Strings are taken without quotes, so the text "1" and the number 1 share one count. Other
  // values become one line of JSON, with invalid UTF-8 replaced because dump would otherwise
  // throw.
  return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

int PrintEventsSummary(const fs::path& dataDir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) {
    err << "no data folder at " << dataDir.string() << "\n";
    return 2;
  }
  const fs::path current = dataDir / plat::LocalServices::kEventsLogName;
  fs::path older = current;
  older += ".1";
  std::vector<fs::path> files;
  // Either file may be absent; the error code overload keeps a failed lookup from throwing.
  for (const auto& f : {older, current})
    if (fs::is_regular_file(f, ec)) files.push_back(f);
  if (files.empty()) {
    out << "no events recorded in " << dataDir.string() << "\n";
    return 0;
  }

  std::map<std::pair<std::string, std::string>, EventCount> events;  // (kind, name)
  long lines = 0, unreadable = 0;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      ++lines;
      // With exceptions off, a malformed line yields a discarded value, which is not an object and
      // so is skipped below as unreadable.
      const json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
      const auto kind = j.is_object() ? j.find("kind") : j.end();
      const auto name = j.is_object() ? j.find("name") : j.end();
      if (!j.is_object() || kind == j.end() || !kind->is_string() || name == j.end() || !name->is_string()) {
        ++unreadable;
        continue;
      }
      // Indexing creates a zeroed entry the first time a pair is seen; the same kind with another
      // name is counted apart.
      EventCount& e = events[{kind->get<std::string>(), name->get<std::string>()}];
      ++e.count;
      const auto params = j.find("params");
      if (params != j.end() && params->is_object())
        for (const auto& [key, value] : params->items()) ++e.params[key][ValueText(value)];
    }
  }

  out << lines << " events in";
  for (const auto& f : files) out << " " << f.string();
  out << "\n";
  if (unreadable) out << unreadable << " lines could not be read and were skipped\n";
  char buf[512];
  for (const auto& [key, e] : events) {
    const std::string label = key.first + " " + (key.second.empty() ? "(no name)" : key.second);
    std::snprintf(buf, sizeof buf, "%-44s %8ld\n", label.c_str(), e.count);
    out << buf;
    for (const auto& [param, values] : e.params)
      for (const auto& [value, n] : values) {
        const std::string p = "    " + param + " = " + value;
        std::snprintf(buf, sizeof buf, "%-44s %8ld\n", p.c_str(), n);
        out << buf;
      }
  }
  return 0;
}

void AddEventsCommand(CLI::App& cli, std::function<int()>& action) {
  // The option writes into this string during parsing, after this function has returned, so the
  // lambdas share its ownership. The action is held by reference and must outlive the parse.
  auto dir = std::make_shared<std::string>();
  auto* events = cli.add_subcommand("events", "print a summary of the recorded events (counts per event and parameter)");
  events->add_option("--data-dir", *dir, "folder of the events log (default: the per-user data folder)");
  events->callback([&action, dir] {
    action = [dir] {
      return PrintEventsSummary(dir->empty() ? plat::UserDataFolder() : fs::path(*dir), std::cout, std::cerr);
    };
  });
}

}  // namespace app
