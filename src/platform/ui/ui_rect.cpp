/*
 * Works out rectangles on demand: size, scale and position queries run ComputeLayout, which climbs
 * to the root and combines anchors, pivots and scales on the way back down. No result is stored,
 * so a changed field shows at the next query, and each query costs a walk up the tree. A root
 * canvas starts the chain with its screen size and scale factor.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

namespace plat {

namespace {
// A zero scale on an axis gives 0 instead of infinity, so SetPosition leaves that axis where it
// was.
glm::vec2 SafeDivide(glm::vec2 a, glm::vec2 b) {
  return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f};
}
}  // namespace

Rect Rect::Intersect(const Rect& o) const {
  const glm::vec2 lo = glm::max(min(), o.min());
  const glm::vec2 hi = glm::min(max(), o.max());
  if (hi.x <= lo.x || hi.y <= lo.y) return {lo.x, lo.y, 0, 0};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Serialize(Fields& f) {
  f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("anchoredPosition", anchoredPosition)(
      "sizeDelta", sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* r = p->GetComponent<RectTransform>()) return r;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  const RectTransform* top = this;
  while (RectTransform* p = top->parentRect()) top = p;
  return top->gameObject()->GetComponent<Canvas>();
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  Layout l;
  const glm::vec2 ownScale(gameObject()->localScale.x, gameObject()->localScale.y);
  RectTransform* p = parentRect();
  if (!p) {
    if (const Canvas* c = gameObject()->GetComponent<Canvas>()) {
      const float s = c->effectiveScaleFactor();
      l.scale = glm::vec2(s);
      l.size = c->screenSize / s;
      // WorldRect later subtracts pivot times size, so this puts the low corner at (0, 0) for any
      // pivot.
      l.pivotWorld = pivot * c->screenSize;
      return l;
    }
    // A loose node outside any canvas: its anchored position is its place in pixels.
    l.scale = ownScale;
    l.size = sizeDelta;
    l.pivotWorld = anchoredPosition;
    return l;
  }
  const Layout pl = p->ComputeLayout();
  const glm::vec2 parentMin = -p->pivot * pl.size;  // parent's rectangle, relative to its pivot
  const glm::vec2 anchorRef = glm::mix(anchorMin, anchorMax, pivot);
  // Offset of this pivot from the parent's pivot, in parent units. With a parent 200 wide, pivots
  // 0.5, anchors 0 to 1 and an anchored x of 10: -100 + 100 + 10 = 10, which is 20 pixels at
  // parent scale 2.
  const glm::vec2 localPivot = parentMin + pl.size * anchorRef + anchoredPosition;
  l.pivotWorld = pl.pivotWorld + localPivot * pl.scale;
  l.scale = pl.scale * ownScale;
  l.size = pl.size * (anchorMax - anchorMin) + sizeDelta;
  return l;
}

Rect RectTransform::rect() const {
  const Layout l = ComputeLayout();
  return {-pivot.x * l.size.x, -pivot.y * l.size.y, l.size.x, l.size.y};
}

Rect RectTransform::WorldRect() const {
  const Layout l = ComputeLayout();
  const glm::vec2 size = l.size * l.scale;
  const glm::vec2 min = l.pivotWorld - pivot * size;
  return {min.x, min.y, size.x, size.y};
}

glm::vec2 RectTransform::WorldScale() const { return ComputeLayout().scale; }

glm::vec3 RectTransform::position() const { return {ComputeLayout().pivotWorld, 0}; }

void RectTransform::SetPosition(const glm::vec3& world) {
  RectTransform* p = parentRect();
  if (!p && gameObject()->GetComponent<Canvas>()) return;  // a root canvas is the screen itself
  const glm::vec2 parentScale = p ? p->ComputeLayout().scale : glm::vec2(1);
  const glm::vec2 now = ComputeLayout().pivotWorld;
  // The missing distance is in pixels but anchoredPosition is in parent units: 30 pixels at parent
  // scale 2 add 15. The node's own scale plays no part, as it doesn't move the pivot.
  anchoredPosition += SafeDivide(glm::vec2(world) - now, parentScale);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
  const Layout l = ComputeLayout();
  return SafeDivide(screen - l.pivotWorld, l.scale);
}

void Canvas::Serialize(Fields& f) {
  f("scaleFactor", scaleFactor)("referenceResolution", referenceResolution)("sortingOrder", sortingOrder)(
      "fitReference", fitReference)("minScale", minScale);
}

void Canvas::Awake() {
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  SyncScale();
}

bool Canvas::isRoot() const {
  const auto* r = gameObject()->GetComponent<RectTransform>();
  return !r || !r->parentRect();
}

// A 1280 by 720 reference on a 720 by 1600 screen gives min(1600 / 1280, 720 / 720) = 1. Without a
// usable fit the height ratio decides, then scaleFactor. The result is above zero, which
// ComputeLayout needs to divide by it.
float Canvas::effectiveScaleFactor() const {
  float s = scaleFactor;
  if (fitReference && referenceResolution.x > 0 && referenceResolution.y > 0 && screenSize.x > 0 && screenSize.y > 0) {
    const float refLong = std::max(referenceResolution.x, referenceResolution.y);
    const float refShort = std::min(referenceResolution.x, referenceResolution.y);
    const float longSide = std::max(screenSize.x, screenSize.y), shortSide = std::min(screenSize.x, screenSize.y);
    s = std::max(minScale, std::min(longSide / refLong, shortSide / refShort));
  } else if (referenceResolution.y > 0 && screenSize.y > 0) {
    s = screenSize.y / referenceResolution.y;
  }
  return s > 0 ? s : 1.0f;
}

void Canvas::SetScreenSize(glm::vec2 pixels) {
  // An empty size is ignored, so the last usable one stays in force.
  if (pixels.x <= 0 || pixels.y <= 0) return;
  screenSize = pixels;
  SyncScale();
}

// The canvas object's local scale is the interface scale, so code that reads the scale of the
// interface root finds it there.
void Canvas::SyncScale() {
  // A nested canvas takes its localScale into the layout as an ordinary node, so writing the
  // factor there would scale its subtree a second time.
  if (!isRoot()) return;
  const float s = effectiveScaleFactor();
  gameObject()->localScale = glm::vec3(s, s, 1);
}

glm::vec3 UiScreenToWorld(const Camera* uiCamera, glm::vec2 screen) {
  if (!uiCamera) return {screen, 0};
  return uiCamera->ScreenToWorldPoint({screen, 0});
}

glm::vec2 UiWorldToScreen(const Camera* uiCamera, const glm::vec3& world) {
  if (!uiCamera) return glm::vec2(world);
  return glm::vec2(uiCamera->WorldToScreenPoint(world));
}

}  // namespace plat
