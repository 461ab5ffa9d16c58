/*
 * Files a label's rectangle in the cells it touches, for AnyNear to read back. Start wipes the
 * grid and sizes its cells for the screen; File then appends an entry and links it into one list
 * per cell, or into everywhere_ when it spans too many. Refiling a label leaves its old entry in
 * the lists, but current_ names the newer one, so queries skip the old.
 */
#include "fighters/LabelGrid.h"

#include <algorithm>
#include <cmath>

namespace fighters {

void LabelGrid::Reserve(int labels) {
  const auto n = static_cast<size_t>(std::max(labels, 0));
  entries_.reserve(2 * n + 8);
  current_.reserve(n + 8);
  seen_.reserve(n + 8);
  nodes_.reserve((2 * n + 8) * kMostCellsOfOne);
  everywhere_.reserve(2 * n + 8);
  heads_.reserve(kCells * kCells);
}

void LabelGrid::Start(const Key& key) {
  key_ = key;
  started_ = true;
  ++build_;
  const auto n = key.count;
  const glm::vec2 screen = key.screen;
  entries_.clear();
  nodes_.clear();
  everywhere_.clear();
  current_.assign(n, -1);
  seen_.assign(n, 0);
  heads_.assign(kCells * kCells, -1);
  // The floor of 1 pixel keeps a screen of zero size from giving cells of zero size, which Cells
  // divides by.
  cellSize_ = glm::max(screen, glm::vec2(1)) / static_cast<float>(kCells);
}

bool LabelGrid::Cells(const plat::Rect& r, glm::ivec2& lo, glm::ivec2& hi) const {
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return false;
  const auto cell = [&](float v, float size) {
    const float c = std::floor(v / size);
    // Clamped before the cast, so a label off the screen lands in a border cell: at 100 pixels a
    // cell, -250 gives 0 and 370 gives 3.
    return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(kCells - 1)));
  };
  // Both corners, in either order: a rectangle of negative size still names its cells.
  const float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
  const float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
  lo = {cell(x0, cellSize_.x), cell(y0, cellSize_.y)};
  hi = {cell(x1, cellSize_.x), cell(y1, cellSize_.y)};
  return true;
}

void LabelGrid::File(int id, const plat::Rect& r) {
  if (id < 0 || static_cast<size_t>(id) >= current_.size()) return;
  const int entry = static_cast<int>(entries_.size());
  entries_.push_back({id, r});
  current_[static_cast<size_t>(id)] = entry;
  glm::ivec2 lo, hi;
  // A 4 by 4 block is still linked cell by cell; 5 by 4 goes to everywhere_.
  if (!Cells(r, lo, hi) || (hi.x - lo.x + 1) * (hi.y - lo.y + 1) > kMostCellsOfOne) {
    everywhere_.push_back(entry);
    return;
  }
  for (int y = lo.y; y <= hi.y; ++y)
    for (int x = lo.x; x <= hi.x; ++x) {
      int& head = heads_[Cell(x, y)];
      nodes_.push_back({entry, head});
      head = static_cast<int>(nodes_.size()) - 1;
    }
}

}  // namespace fighters
