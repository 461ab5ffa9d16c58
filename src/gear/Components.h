// Registers the component types of the item base (the base, its trigger relay, the bare hand, the
// tally) with the component registry, so templates can name them. Called once at start-up (and by
// the test and tool programs) before any template loads.
#pragma once

namespace gear {
void RegisterComponents();
}  // namespace gear
