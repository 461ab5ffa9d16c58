// Registers the component types of the match folder with the component registry, so templates can
// name them. Called once at start-up (and by the test and tool programs) before any template loads.
#pragma once

namespace match {
void RegisterComponents();
}  // namespace match
