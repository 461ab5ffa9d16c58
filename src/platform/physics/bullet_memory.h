// Bullet's own allocations (its proxies, tree nodes, shapes, pair caches and arrays) come from
// blocks the physics keeps: a block given back waits for the next of its size, so objects coming
// and going during a match reuse memory instead of asking the heap each time. Installed before
// Bullet allocates anything; a match start stocks the blocks its objects will need.
#pragma once
#include <cstddef>

namespace plat::bullet_memory {

// Tops up the blocks waiting for an object of `bytes` (as Bullet asks for it, aligned to 16) to
// `count`: each match start asks again and the kept blocks stay as many as the biggest asked.
void Stock(std::size_t bytes, int count);
// Tops up the blocks waiting of every size up to `upTo` bytes to `count`: room for Bullet's
// lists (pairs, manifolds, the solver's contacts, islands) to grow past their largest so far.
void StockEverySize(std::size_t upTo, int count);

}  // namespace plat::bullet_memory
