// Shipped data under the assets folder, loaded by path: templates ("Prefabs/Name"),
// designer values (JSON) and data files (tables). Paths are relative and may not leave the folder.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/template.h"

namespace plat {

class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // "Prefabs/Enemy" reads root/Prefabs/Enemy.json once, checks it, and keeps it.
  // A missing or unsound template logs its error lines and answers nullptr.
  const TemplateNode* Template(std::string_view path);
  // A designer-value file "Config/Game" (root/Config/Game.json); nullptr when missing or malformed.
  const Json* Values(std::string_view path);
  // The bytes of a data file ("Table/Table_Character.csv"), or nothing when it cannot be read.
  std::optional<std::string> ReadText(std::string_view relativePath) const;
  // root/relativePath, or nothing when the path is absolute or climbs out of the folder.
  std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;

  // The last error of a failed load, for messages that must name it.
  const std::string& lastError() const { return lastError_; }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<TemplateNode>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> values_;
  std::string lastError_;
};

}  // namespace plat
