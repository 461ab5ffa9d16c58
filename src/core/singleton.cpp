/*
 * Demangles a runtime type name and keeps what follows the last "::", so data::TableManager reads
 * as TableManager; a failed demangle keeps the raw name.
 */
#include "core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

std::string ShortTypeName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : t.name();
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace core
