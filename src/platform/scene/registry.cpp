/*
 * Keeps two tables keyed by name: component factories, and small integer indices handed out on
 * first request. Both are function-local statics built on first use, so neither depends on
 * initialization order across files.
 */
#include "platform/scene/registry.h"

#include <map>
#include <string>

#include "platform/scene/log.h"

namespace plat {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
  return t;
}
}  // namespace

void ComponentRegistry::Register(const char* name, Factory f) {
  auto [it, added] = Table().emplace(name, f);
  // emplace keeps the first factory, so a clash is logged and changes nothing.
  if (!added && it->second != f) Error("two component types registered as {}", name);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

int ComponentTypeIndex(std::string_view name) {
  static std::map<std::string, int, std::less<>> indices;
  auto it = indices.find(name);
  // The size is read before the insert: the first name gets 0, the next 1.
  if (it == indices.end()) it = indices.emplace(std::string(name), static_cast<int>(indices.size())).first;
  return it->second;
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

}  // namespace plat
