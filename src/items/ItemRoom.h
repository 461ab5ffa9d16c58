// A match's room for the items every fighter carries: what they throw and lay built ahead for
// every fighter, the shared collider list's room, and their share of the physics pieces.
#pragma once
#include <cstddef>

#include "core/MatchSize.h"

namespace plat {
class GameObject;
class Scene;
}  // namespace plat

namespace items {

// `itemBase` holds one of each item kind (every fighter carries the same kinds). Answers how
// many kinds launch something (thrown or laid), each built ahead for every fighter and two more.
std::size_t ReserveForMatch(plat::Scene& scene, const plat::GameObject* itemBase, const core::MatchSize& size,
                            core::MatchRoom& room);

}  // namespace items
