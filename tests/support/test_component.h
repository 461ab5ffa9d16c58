// Registers a component type that only a test program defines, so the test's templates can name
// it. Put it in the test's .cpp file, at namespace scope.
#pragma once
#include "platform/scene/registry.h"

#define TEST_COMPONENT(Type) \
  static const bool s_testComponent_##Type = (::plat::RegisterComponent<Type>(), true);
