// Shipped data under the assets folder, loaded by path: templates ("Prefabs/Name"),
// designer values (JSON) and data files (tables). Paths are relative and may not leave the folder.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/template.h"

namespace plat {

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // Starts listing, reading, parsing and checking on its own (CheckTemplateFile) every template
  // file under `folders` on `workers` threads, so that Template() later finds them ready
  // (start-up does it before the game scene is built): `first` (the template built first) and
  // the templates the files read name come before the rest. The included templates are still
  // looked up on the asking thread, so the checks give the same lines in the same order; a file
  // no worker has reached yet is read when it is asked for.
  void ReadAhead(const std::vector<std::string>& folders, std::string_view first = {},
                 unsigned workers = ReadAheadWorkers());
  static unsigned ReadAheadWorkers();

  const std::filesystem::path& root() const { return root_; }

  // "Prefabs/Enemy" reads root/Prefabs/Enemy.json once, checks it, and keeps it.
  // A missing or unsound template logs its error lines and answers nullptr.
  const TemplateNode* Template(std::string_view path);
  // A designer-value file "Config/Game" (root/Config/Game.json); nullptr when missing or malformed.
  const Json* Values(std::string_view path);
  // The bytes of a data file ("Table/Table_Character.csv"), or nothing when it cannot be read.
  // Only regular files are read: a folder, pipe or device in the file's place is refused, and
  // `error` (when given) names the path and what stands there.
  std::optional<std::string> ReadText(std::string_view relativePath, std::string* error = nullptr) const;
  // root/relativePath, or nothing when the path is absolute or climbs out of the folder.
  std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;

  // Checks every template under the given folders ("Prefabs", "Scenes") and every template their
  // fields name by path; one message per fault, each naming its file (and JSON path).
  std::vector<std::string> CheckAllTemplates(const std::vector<std::string>& folders);

  // The last error of a failed load, for messages that must name it.
  const std::string& lastError() const { return lastError_; }

 private:
  struct ParsedFile;
  struct Ahead;
  // A text in a template's JSON that names a template, and whether it is a "template" key's.
  struct NamedTemplate {
    const Json* text;
    bool included;
  };
  static void FindNames(const Json& root, std::vector<NamedTemplate>& out);
  ParsedFile ReadParsed(const std::string& file) const;
  // The template paths ("Prefabs/Enemy") of the JSON files under the folders, sorted.
  std::vector<std::string> TemplatePaths(const std::vector<std::string>& folders) const;

  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<TemplateNode>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> values_;
  // The names found in a sound template's file by the worker that read it, until checked.
  std::map<std::string, std::vector<NamedTemplate>, std::less<>> names_;
  std::vector<std::string> loading_;  // templates being checked, outermost first (to find cycles)
  std::string lastError_;
  std::unique_ptr<Ahead> ahead_;  // its workers are stopped first thing in the destructor
};

}  // namespace plat
