// Interface layout: rectangle nodes in the object tree.
//
// A node is an object with a RectTransform. Its rectangle is placed inside its parent node's
// rectangle by anchors (fractions of the parent, min and max corner), a pivot (the fraction of
// its own rectangle that sits on the anchor point), an anchored position (offset of the pivot
// from the anchor point) and a size delta (the size beyond what the anchors span: with both
// anchors equal it is simply the size). A node's scale is its object's localScale (x, y).
//
// The root of a tree is a node carrying a Canvas: its rectangle is the whole screen, from (0, 0)
// to the screen size in pixels, less the room reserved along the bottom (a banner strip drawn by
// another canvas), and its scale is the canvas's scale factor, so one unit of its children is
// scaleFactor pixels. A Canvas below another node is an ordinary node.
//
// The interface's world units are screen pixels from the bottom-left corner: WorldRect() and
// position() are in pixels. The object's own position/rotation are not used by nodes (a renderer
// reads WorldRect()).
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace plat {

class Camera;
class Canvas;
class FitDesignSize;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the low side, excluded on the high side, so neighbours never both hit.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  // The overlap of two rectangles (zero size when they do not meet).
  Rect Intersect(const Rect& o) const;
};

class RectTransform final : public Component {
  BRAWLER_COMPONENT(RectTransform)
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  void Serialize(Fields& f) override;

  // The node's rectangle in its own units, relative to its pivot (as the parent lays it out).
  Rect rect() const;
  // The rectangle on screen, in pixels.
  Rect WorldRect() const;
  // Pixels per own unit (scale factor of the canvas times every scale on the way down).
  glm::vec2 WorldScale() const;
  // The pivot's place on screen in pixels (z is 0).
  glm::vec3 position() const;
  // Moves the node so that its pivot lands on `world` (pixels; z is ignored).
  void SetPosition(const glm::vec3& world);
  // How this node lays out its children, worked out once for placing many of them.
  struct ChildFrame {
    glm::vec2 pivotWorld{0};  // pixels
    glm::vec2 scale{1};       // pixels per own unit
    glm::vec2 size{0};        // own units
    glm::vec2 pivot{0.5f};
  };
  ChildFrame FrameForChildren() const;
  // SetPosition for a child of the node `parent` was taken from, without walking up the layout
  // again: the same place while the parent's layout is as it was then.
  void SetPosition(const glm::vec3& world, const ChildFrame& parent);
  // A screen point in the node's own units, relative to its pivot.
  glm::vec2 ScreenToLocal(glm::vec2 screen) const;
  bool ContainsScreenPoint(glm::vec2 screen) const { return WorldRect().Contains(screen); }

  // The nearest node above this one, or nullptr for a root.
  RectTransform* parentRect() const;
  // A FitDesignSize on the node (looked for once; one added later sets itself): the node then
  // covers its parent, scaled to fit.
  void SetFit(const FitDesignSize* f) {
    fit_ = f;
    fitLooked_ = true;
  }
  // The canvas at the root of this node's tree, or nullptr when the tree has none.
  Canvas* rootCanvas() const;

 private:
  struct Layout {
    glm::vec2 pivotWorld{0};   // pixels
    glm::vec2 scale{1};        // pixels per own unit
    glm::vec2 size{0};         // own units
  };
  Layout ComputeLayout() const;
  const FitDesignSize* Fit() const;
  mutable const FitDesignSize* fit_ = nullptr;
  mutable bool fitLooked_ = false;
};

// The root of an interface tree: the screen size in pixels and the scale factor.
class Canvas final : public Component {
  BRAWLER_COMPONENT(Canvas)
 public:
  glm::vec2 screenSize{1280, 720};  // set from the input layer every frame
  float scaleFactor = 1;
  // When its height is above 0, the scale factor follows the screen: screen height ÷ this height.
  glm::vec2 referenceResolution{0, 0};
  // With fitReference the reference box fits the screen in either orientation (its long side
  // along the screen's long side): the scale is the smaller of long ÷ long and short ÷ short,
  // so a layout made for a wide screen keeps every node on a tall or a short one; never below
  // minScale, so texts stay readable on very short windows.
  bool fitReference = false;
  float minScale = 0;
  // Canvases draw and receive pointers in this order (higher on top); ties by creation order.
  int sortingOrder = 0;
  // Pixels along the bottom of the screen the canvas leaves to others (a banner strip): its
  // rectangle starts above them, and the reference box fits the rest of the screen.
  float reservedBottom = 0;

  void Serialize(Fields& f) override;
  void Awake() override;

  // A Canvas below another node is an ordinary node.
  bool isRoot() const;
  // Applies a new screen size (and the scale factor that follows from it).
  void SetScreenSize(glm::vec2 pixels);
  void SetReservedBottom(float pixels);
  float effectiveScaleFactor() const;
  // The scale the canvas would have with nothing reserved (the whole screen).
  float fullScreenScaleFactor() const { return ScaleFor(screenSize); }
  // The part of the screen the canvas lays out in, in pixels.
  Rect safeRect() const;

 private:
  void SyncScale();
  float ScaleFor(glm::vec2 area) const;
};

// Keeps a screen made for a design box whole on any screen: the node covers its parent, laid out
// as if the parent were at least designSize units, and is scaled down to cover it again. A
// popup or result screen built for designSize thus shows whole on a small or narrow screen,
// smaller, and at its own size where there is room; its backdrop still covers the parent.
class FitDesignSize final : public Component {
  BRAWLER_COMPONENT(FitDesignSize)
 public:
  glm::vec2 designSize{0, 0};  // 0 on an axis: that axis is not fitted

  void Serialize(Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
  // The scale that fits the design box into a parent of `room` units (at most 1).
  float ScaleFor(glm::vec2 room) const;
};

// Clips its subtree to its own rectangle: parts outside are neither drawn nor hit by pointers.
class RectMask final : public Component {
  BRAWLER_COMPONENT(RectMask)
};

// A screen point (pixels) as a world point of the interface camera; with no camera the interface
// is drawn straight onto the screen and its world units are pixels.
glm::vec3 UiScreenToWorld(const Camera* uiCamera, glm::vec2 screen);
glm::vec2 UiWorldToScreen(const Camera* uiCamera, const glm::vec3& world);

}  // namespace plat
