// Registers the component types of the items folder with the component registry, so templates can
// name them. Called once at start-up (and by the test and tool programs) before any template loads.
#pragma once

namespace items {
void RegisterComponents();
}  // namespace items
