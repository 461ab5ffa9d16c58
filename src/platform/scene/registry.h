// Maps component type names (as templates write them) to factories. Each folder of components
// registers its types explicitly (its Components.cpp), once, before any template is loaded.
#pragma once
#include <memory>
#include <string_view>

#include "platform/scene/component.h"

namespace plat {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  // Registering the same type again is harmless; another type under a taken name is an error.
  static void Register(const char* name, Factory f);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
};

// A small number per component type name, the same for the whole run, so the scene can keep
// its components by type without comparing names or casting on a frame.
int ComponentTypeIndex(std::string_view name);
template <class T>
int TypeIndexOf() {
  static const int index = ComponentTypeIndex(T::kTypeName);
  return index;
}

template <class T>
std::unique_ptr<Component> MakeComponent() {
  return std::make_unique<T>();
}

template <class T>
void RegisterComponent() {
  ComponentRegistry::Register(T::kTypeName, &MakeComponent<T>);
}

}  // namespace plat
