// Registers every component type of the engine layer and of the game, once. The program, the
// tools, the tests and the benchmarks call it before they build a scene from templates.
#pragma once

namespace app {
void RegisterComponents();
}  // namespace app
