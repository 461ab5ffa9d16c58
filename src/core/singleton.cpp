#include "core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace core {

std::string ShortTypeName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : t.name();
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace detail {

void ReportMissing(const char* baseName, const std::type_info& t) {
  // Once per manager and scene (the game has one thread): a missing manager is asked for often.
  static std::set<std::string> reported;
  static const bool registered = (RegisterSingletonReset([] { reported.clear(); }), true);
  (void)registered;
  const std::string name = ShortTypeName(t);
  if (!reported.insert(name).second) return;
  plat::Error(
      "{} Instance Init ERROR - {} was not built: the game scene's builder (app::BuildGameScene) builds every manager",
      baseName, name);
}

}  // namespace detail

}  // namespace core
