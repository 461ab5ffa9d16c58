#include "platform/scene/resources.h"

#include <algorithm>
#include <fstream>

#include "platform/scene/json_reader.h"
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
  std::ifstream in(*p, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // One read of the whole file into a string of its size (a stream copy goes a page at a time).
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) return std::nullopt;
  return text;
}

namespace {
std::optional<Json> ParseJson(const std::string& text, const std::string& source, std::string& err) {
  std::string why;
  auto json = ReadJson(text, why);
  if (!json) err = source + ": " + why;
  return json;
}
}  // namespace

const TemplateNode* Resources::Template(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  // A template that includes itself, directly or through others, could never be built.
  if (auto at = std::find(loading_.begin(), loading_.end(), path); at != loading_.end()) {
    lastError_ = "template cycle: ";
    for (auto it = at; it != loading_.end(); ++it) lastError_ += *it + ".json includes ";
    lastError_ += std::string(path) + ".json";
    Error("{}", lastError_);
    return nullptr;
  }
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
  loading_.emplace_back(path);
  std::string cause;  // the first fault of an included template, which explains ours
  auto errors = ValidateTemplate(
      *node,
      [this, &cause](std::string_view p) -> const TemplateNode* {
        const TemplateNode* t = Template(p);
        if (!t && cause.empty()) cause = lastError_;
        return t;
      },
      &node->depth);
  loading_.pop_back();
  if (!errors.empty()) {
    for (auto& e : errors) Error("{}", e);
    lastError_ = cause.empty() ? errors.front() : errors.front() + " (" + cause + ")";
    return nullptr;
  }
  return templates_.emplace(std::string(path), std::move(node)).first->second.get();
}

namespace {

// Text values that name a template ("Prefabs/…", "Scenes/…"), with their JSON paths. `at` is the
// path of `j`, extended in place on the way down.
void TemplateNames(const Json& j, std::string& at, std::vector<std::pair<std::string, std::string>>& out) {
  const size_t mark = at.size();
  if (j.is_string()) {
    const std::string& v = j.get_ref<const std::string&>();
    if (v.starts_with("Prefabs/") || v.starts_with("Scenes/")) out.emplace_back(at, v);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "template") continue;
      at.append("/").append(it.key());
      TemplateNames(*it, at, out);
      at.resize(mark);
    }
  } else if (j.is_array()) {
    // Numbers and flags name nothing: most arrays (keys, vectors) hold nothing else.
    for (size_t i = 0; i < j.size(); ++i) {
      const Json& e = j[i];
      if (!e.is_string() && !e.is_structured()) continue;
      at.append("/").append(std::to_string(i));
      TemplateNames(e, at, out);
      at.resize(mark);
    }
  }
}

}  // namespace

std::vector<std::string> Resources::CheckAllTemplates(const std::vector<std::string>& folders) {
  std::vector<std::string> faults;
  std::vector<std::string> paths;
  for (const std::string& folder : folders) {
    std::error_code ec;
    const auto dir = Resolve(folder);
    if (!dir || !std::filesystem::is_directory(*dir, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(*dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
      if (it->path().extension() == ".json" && it->is_regular_file(ec))
        paths.push_back((std::filesystem::path(folder) / it->path().lexically_relative(*dir)).replace_extension().generic_string());
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    const TemplateNode* t = Template(path);
    if (!t) {
      faults.push_back(lastError_);
      continue;
    }
    // A field naming another template by path must name one that is there and sound.
    std::vector<std::pair<std::string, std::string>> names;
    std::string at;
    TemplateNames(t->json, at, names);
    for (const auto& [at, name] : names)
      if (!Template(name)) faults.push_back(t->source + " at " + at + ": " + lastError_);
  }
  return faults;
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
