#include "platform/render/level_cover.h"

#include <algorithm>

namespace plat::render {

namespace {
constexpr float kTolerance = 1e-3f;  // world units: edges and heights this close are one

// Sorts a run of values and merges those within the tolerance into the first; returns the new end.
std::vector<float>::iterator Merge(std::vector<float>::iterator first, std::vector<float>::iterator last) {
  std::sort(first, last);
  return std::unique(first, last, [](float a, float b) { return b - a < kTolerance; });
}

// The index of the merged edge at v (the first edge not below v by more than the tolerance).
size_t EdgeAt(const float* edges, size_t count, float v) {
  return static_cast<size_t>(std::lower_bound(edges, edges + count, v - kTolerance) - edges);
}
}  // namespace

void LevelCover::Clear() {
  pieces_.clear();
  levels_.clear();
  edges_.clear();
  gaps_.clear();
}

void LevelCover::Add(float y, glm::vec2 min, glm::vec2 max) {
  if (max.x - min.x > kTolerance && max.y - min.y > kTolerance) pieces_.push_back({y, min, max});
}

void LevelCover::Build() {
  levels_.clear();
  edges_.clear();
  gaps_.clear();
  std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.y < b.y; });
  for (size_t first = 0, last = 0; first < pieces_.size(); first = last) {
    last = first + 1;
    while (last < pieces_.size() && pieces_[last].y - pieces_[last - 1].y < kTolerance) ++last;
    Level level{pieces_[first].y, edges_.size(), 0, 0, 0, gaps_.size()};
    for (size_t i = first; i < last; ++i) edges_.insert(edges_.end(), {pieces_[i].min.x, pieces_[i].max.x});
    edges_.erase(Merge(edges_.begin() + static_cast<std::ptrdiff_t>(level.xFirst), edges_.end()), edges_.end());
    level.xCount = edges_.size() - level.xFirst;
    level.zFirst = edges_.size();
    for (size_t i = first; i < last; ++i) edges_.insert(edges_.end(), {pieces_[i].min.y, pieces_[i].max.y});
    edges_.erase(Merge(edges_.begin() + static_cast<std::ptrdiff_t>(level.zFirst), edges_.end()), edges_.end());
    level.zCount = edges_.size() - level.zFirst;
    // Cells between neighbouring edges; each rectangle covers a block of them.
    const size_t nx = level.xCount - 1, nz = level.zCount - 1;
    covered_.assign(nx * nz, 0);
    const float* xs = edges_.data() + level.xFirst;
    const float* zs = edges_.data() + level.zFirst;
    for (size_t i = first; i < last; ++i) {
      const Piece& p = pieces_[i];
      const size_t x0 = EdgeAt(xs, level.xCount, p.min.x), x1 = EdgeAt(xs, level.xCount, p.max.x);
      const size_t z0 = EdgeAt(zs, level.zCount, p.min.y), z1 = EdgeAt(zs, level.zCount, p.max.y);
      for (size_t z = z0; z < z1; ++z)
        for (size_t x = x0; x < x1; ++x) covered_[z * nx + x] = 1;
    }
    // Running counts of the gaps: gaps(x, z) = uncovered cells with column < x and row < z.
    gaps_.resize(gaps_.size() + level.xCount * level.zCount, 0);
    uint32_t* g = gaps_.data() + level.gapFirst;
    for (size_t z = 1; z < level.zCount; ++z)
      for (size_t x = 1; x < level.xCount; ++x)
        g[z * level.xCount + x] = g[(z - 1) * level.xCount + x] + g[z * level.xCount + x - 1] -
                                  g[(z - 1) * level.xCount + x - 1] + (covered_[(z - 1) * nx + x - 1] ? 0 : 1);
    levels_.push_back(level);
  }
}

bool LevelCover::Covers(const Level& level, glm::vec2 min, glm::vec2 max) const {
  const float* xs = edges_.data() + level.xFirst;
  const float* zs = edges_.data() + level.zFirst;
  if (min.x < xs[0] || max.x > xs[level.xCount - 1] || min.y < zs[0] || max.y > zs[level.zCount - 1]) return false;
  // The cells the rectangle reaches into: from the one holding its low corner to the one
  // holding its high corner.
  auto cells = [](const float* edges, size_t count, float lo, float hi) {
    const auto from = static_cast<size_t>(std::upper_bound(edges, edges + count, lo) - edges) - 1;
    const auto to = static_cast<size_t>(std::lower_bound(edges, edges + count, hi) - edges);
    return std::pair<size_t, size_t>(std::min(from, count - 2), std::max(to, from + 1));
  };
  const auto [x0, x1] = cells(xs, level.xCount, min.x, max.x);
  const auto [z0, z1] = cells(zs, level.zCount, min.y, max.y);
  const uint32_t* g = gaps_.data() + level.gapFirst;
  const size_t w = level.xCount;
  return g[z1 * w + x1] + g[z0 * w + x0] == g[z0 * w + x1] + g[z1 * w + x0];
}

bool LevelCover::Hides(const glm::vec3& eye, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& depthRow,
                       float nearest) const {
  for (const Level& level : levels_) {
    if (!(level.y < eye.y && level.y > hi.y)) continue;
    // Where each corner's line of sight crosses the level; the box's lines of sight cross it
    // inside the corners' hull, so inside their bounds.
    glm::vec2 min(1e30f), max(-1e30f);
    bool clear = true;
    for (int c = 0; c < 8 && clear; ++c) {
      const glm::vec3 p((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
      const float t = (eye.y - level.y) / (eye.y - p.y);
      // The crossing must lie past the near plane, or the floor there is clipped away.
      clear = t * (glm::dot(glm::vec3(depthRow), p) + depthRow.w) > nearest;
      const glm::vec2 cross = glm::vec2(eye.x, eye.z) + t * glm::vec2(p.x - eye.x, p.z - eye.z);
      min = glm::min(min, cross);
      max = glm::max(max, cross);
    }
    if (clear && Covers(level, min, max)) return true;
  }
  return false;
}

}  // namespace plat::render
