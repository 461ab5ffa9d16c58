// Maps component type names (as templates write them) to factories.
#pragma once
#include <memory>
#include <string_view>

#include "platform/component.h"

namespace plat {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  static void Register(const char* name, Factory f);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
};

template <class T>
struct ComponentRegistration {
  ComponentRegistration() {
    ComponentRegistry::Register(T::kTypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  }
};

}  // namespace plat

// Registers a component type so templates can name it. Put it in the type's .cpp file.
#define REGISTER_COMPONENT(Type) static ::plat::ComponentRegistration<Type> s_componentRegistration_##Type;
