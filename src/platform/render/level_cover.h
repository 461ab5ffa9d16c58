// Level rectangles at a few heights (the tops of a stage's solid floor boxes) and whether they
// hide a box below them from an eye above: the renderer leaves out the sea's patches that lie
// wholly under the floor as the camera sees them, whose pixels the depth test would only throw
// out one by one.
#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::render {

class LevelCover {
 public:
  // Forgets the rectangles (keeps the room: no allocation once warm).
  void Clear();
  // A rectangle from min to max in x and z at height y; empty ones are ignored.
  void Add(float y, glm::vec2 min, glm::vec2 max);
  // Groups the rectangles by height (within a thousandth of a unit) and works out where each
  // height's rectangles, together, leave no gap. Call after the last Add, before Hides.
  void Build();

  // Whether every line of sight from the eye to a point of the box (corners lo and hi) passes
  // through one height's rectangles, at a depth along the view over `nearest`. `depthRow` gives
  // a point's depth along the view as dot(depthRow, (p, 1)) (a perspective view-projection's
  // last row), zero at the eye.
  bool Hides(const glm::vec3& eye, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& depthRow,
             float nearest) const;

  size_t levels() const { return levels_.size(); }

 private:
  struct Piece {
    float y;
    glm::vec2 min, max;
  };
  // One height: its rectangles' edges (merged when closer than the tolerance) cut the plane
  // into cells; `gaps` counts the uncovered cells below and left of each grid corner.
  struct Level {
    float y;
    size_t xFirst, xCount, zFirst, zCount, gapFirst;
  };
  bool Covers(const Level& level, glm::vec2 min, glm::vec2 max) const;

  std::vector<Piece> pieces_;
  std::vector<Level> levels_;
  std::vector<float> edges_;      // every level's x edges then z edges
  std::vector<uint32_t> gaps_;    // every level's (xCount) × (zCount) running counts
  std::vector<uint8_t> covered_;  // scratch: one level's cells
};

}  // namespace plat::render
