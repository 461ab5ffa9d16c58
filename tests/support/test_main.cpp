// The test programs' main: the game's component types are registered before any test builds a
// scene, as the program does at start-up.
#include <gtest/gtest.h>

#include "app/Components.h"

int main(int argc, char** argv) {
  app::RegisterComponents();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
