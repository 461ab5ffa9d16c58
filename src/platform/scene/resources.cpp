#include "platform/scene/resources.h"

#include <fstream>
#include <sstream>

#include "platform/scene/log.h"

namespace plat {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view relativePath) const {
  std::filesystem::path rel(relativePath);
  if (relativePath.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  return root_ / rel;
}

std::optional<std::string> Resources::ReadText(std::string_view relativePath) const {
  auto p = Resolve(relativePath);
  if (!p) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {
std::optional<Json> ParseJson(const std::string& text, const std::string& source, std::string& err) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    err = source + ": " + e.what();
    return std::nullopt;
  }
}
}  // namespace

const TemplateNode* Resources::Template(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  const std::string file = std::string(path) + ".json";
  auto text = ReadText(file);
  if (!text) {
    lastError_ = "template " + std::string(path) + " not found under " + root_.string();
    Error("{}", lastError_);
    return nullptr;
  }
  auto json = ParseJson(*text, file, lastError_);
  if (!json) {
    Error("{}", lastError_);
    return nullptr;
  }
  auto node = std::make_unique<TemplateNode>();
  node->json = std::move(*json);
  node->source = file;
  // Insert first so a template naming itself does not recurse for ever.
  auto* raw = node.get();
  templates_.emplace(std::string(path), std::move(node));
  auto errors = ValidateTemplate(*raw, [this, path](std::string_view p) -> const TemplateNode* {
    if (p == path) return nullptr;
    return Template(p);
  });
  if (!errors.empty()) {
    for (auto& e : errors) Error("{}", e);
    lastError_ = errors.front();
    templates_.erase(std::string(path));
    return nullptr;
  }
  return raw;
}

const Json* Resources::Values(std::string_view path) {
  if (auto it = values_.find(path); it != values_.end()) return it->second.get();
  const std::string file = std::string(path) + ".json";
  auto text = ReadText(file);
  if (!text) {
    lastError_ = "values " + file + " not found under " + root_.string();
    Error("{}", lastError_);
    return nullptr;
  }
  auto json = ParseJson(*text, file, lastError_);
  if (!json) {
    Error("{}", lastError_);
    return nullptr;
  }
  auto* raw = values_.emplace(std::string(path), std::make_unique<Json>(std::move(*json))).first->second.get();
  return raw;
}

}  // namespace plat
