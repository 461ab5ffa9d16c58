#include "platform/scene/registry.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "platform/scene/log.h"

namespace plat {
namespace {

// Type names are looked up for every component a template builds or a check reads: hashed, they
// cost one pass over the name instead of a string comparison at each level of a tree. The keys
// view names kept here.
template <class V>
class NameTable {
 public:
  V* Find(std::string_view name) {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
  }
  std::pair<V*, bool> Add(std::string_view name, V v) {
    if (V* there = Find(name)) return {there, false};
    const std::string& kept = names_.emplace_back(name);
    return {&map_.emplace(std::string_view(kept), v).first->second, true};
  }
  size_t size() const { return map_.size(); }

 private:
  std::deque<std::string> names_;  // a deque: its strings never move
  std::unordered_map<std::string_view, V> map_;
};

NameTable<ComponentRegistry::Factory>& Table() {
  static NameTable<ComponentRegistry::Factory> t;
  return t;
}

}  // namespace

void ComponentRegistry::Register(const char* name, Factory f) {
  auto [there, added] = Table().Add(name, f);
  if (!added && *there != f) Error("two component types registered as {}", name);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  Factory* f = Table().Find(name);
  return f ? (*f)() : nullptr;
}

int ComponentTypeIndex(std::string_view name) {
  static NameTable<int> indices;
  if (int* i = indices.Find(name)) return *i;
  return *indices.Add(name, static_cast<int>(indices.size())).first;
}

bool ComponentRegistry::Has(std::string_view name) { return Table().Find(name) != nullptr; }

}  // namespace plat
