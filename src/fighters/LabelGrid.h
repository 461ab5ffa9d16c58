// The name labels' rectangles of one frame sorted into a grid of screen cells, so that a label's
// cover test looks only at the labels filed in the cells it touches instead of at every label
// of the match. Labels are known by a number (their fighter's place in the match's list when
// the grid was started); filing a label again replaces its rectangle.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/ui_rect.h"

namespace fighters {

class LabelGrid {
 public:
  // Room for this many labels, each filed twice a frame, so a match frame allocates nothing.
  void Reserve(int labels);
  // What the grid was started for: its rectangles hold while all of these stay the same (the
  // frame, the list of fighters the numbers come from, the screen).
  struct Key {
    uint64_t frame = 0;
    const void* list = nullptr;
    size_t count = 0;
    const void* last = nullptr;
    glm::vec2 screen{0};
    bool operator==(const Key&) const = default;
  };
  bool Holds(const Key& key) const { return started_ && key_ == key; }
  // Starts over with key.count labels (numbers 0 … count-1, none filed).
  void Start(const Key& key);
  // A label changed: the grid no longer holds until it is started again.
  void Forget() { started_ = false; }
  // Files label `id`'s rectangle in place of the one it had.
  void File(int id, const plat::Rect& r);
  // Asks `near(id, rect)` once for every filed label whose rectangle (`rect`) may overlap `r`
  // with some area (each one that does is among them) until one answers true; answers whether
  // one did.
  template <class F>
  bool AnyNear(const plat::Rect& r, F&& near) const;
  // Counts the starts, so a fighter knows whether its number is one of this start's.
  uint64_t build() const { return build_; }

 private:
  static constexpr int kCells = 16;           // cells along each side of the screen
  static constexpr int kMostCellsOfOne = 16;  // a larger rectangle is looked at by every query
  struct Entry {
    int id;
    plat::Rect rect;
  };
  struct Node {
    int entry;
    int next;  // the next node of the cell, -1 at the end
  };
  static size_t Cell(int x, int y) { return static_cast<size_t>(y) * kCells + static_cast<size_t>(x); }
  // The cells a rectangle touches (clamped to the grid); false when it is not finite.
  bool Cells(const plat::Rect& r, glm::ivec2& lo, glm::ivec2& hi) const;
  template <class F>
  bool Visit(int entry, F& near) const;

  Key key_;
  bool started_ = false;
  uint64_t build_ = 0;
  glm::vec2 cellSize_{1};
  std::vector<Entry> entries_;
  std::vector<int> current_;  // by id: its filed entry, -1 for none
  std::vector<int> heads_;    // by cell: its first node, -1 for none
  std::vector<Node> nodes_;
  std::vector<int> everywhere_;         // entries looked at by every query
  mutable std::vector<uint32_t> seen_;  // by id: the query that last reported it
  mutable uint32_t query_ = 0;
};

template <class F>
bool LabelGrid::Visit(int entry, F& near) const {
  const int id = entries_[static_cast<size_t>(entry)].id;
  if (current_[static_cast<size_t>(id)] != entry || seen_[static_cast<size_t>(id)] == query_) return false;
  seen_[static_cast<size_t>(id)] = query_;
  return near(id, entries_[static_cast<size_t>(entry)].rect);
}

template <class F>
bool LabelGrid::AnyNear(const plat::Rect& r, F&& near) const {
  if (++query_ == 0) {  // the counter wrapped: no stamp may match a new query
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  glm::ivec2 lo, hi;
  if (!Cells(r, lo, hi)) {
    for (size_t e = 0; e < entries_.size(); ++e)
      if (Visit(static_cast<int>(e), near)) return true;
    return false;
  }
  for (int e : everywhere_)
    if (Visit(e, near)) return true;
  for (int y = lo.y; y <= hi.y; ++y)
    for (int x = lo.x; x <= hi.x; ++x)
      for (int n = heads_[Cell(x, y)]; n >= 0; n = nodes_[static_cast<size_t>(n)].next)
        if (Visit(nodes_[static_cast<size_t>(n)].entry, near)) return true;
  return false;
}

}  // namespace fighters
