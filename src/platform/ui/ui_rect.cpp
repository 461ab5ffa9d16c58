/*
 * Computes on-screen rectangles for interface nodes on demand. Every geometry query runs
 * ComputeLayout, which first lays out the parent and so recurses to the root; no layout is stored,
 * so a changed anchor or scale shows in the next query. Canvas supplies the root's scale and area,
 * and FitDesignSize replaces the anchor rules on its node. SetPosition works backwards, turning a
 * pixel offset into a change of anchoredPosition.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

namespace plat {

namespace {
// A zero scale on an axis gives 0 instead of infinity or NaN, so SetPosition leaves that axis
// unchanged.
glm::vec2 SafeDivide(glm::vec2 a, glm::vec2 b) {
  return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f};
}
}  // namespace

Rect Rect::Intersect(const Rect& o) const {
  const glm::vec2 lo = glm::max(min(), o.min());
  const glm::vec2 hi = glm::min(max(), o.max());
  // Rectangles that only share an edge count as not meeting.
  if (hi.x <= lo.x || hi.y <= lo.y) return {lo.x, lo.y, 0, 0};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Serialize(Fields& f) {
  f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("anchoredPosition", anchoredPosition)(
      "sizeDelta", sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
  // Objects without a RectTransform are skipped, so their local scale never enters the layout.
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* r = p->GetComponent<RectTransform>()) return r;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  const RectTransform* top = this;
  while (RectTransform* p = top->parentRect()) top = p;
  return top->gameObject()->GetComponent<Canvas>();
}

const FitDesignSize* RectTransform::Fit() const {
  // A null result is remembered too, so later calls skip the component search. That is why
  // FitDesignSize must report its arrival and removal through SetFit.
  if (!fitLooked_) {
    fit_ = gameObject()->GetComponent<FitDesignSize>();
    fitLooked_ = true;
  }
  return fit_;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  Layout l;
  const glm::vec2 ownScale(gameObject()->localScale().x, gameObject()->localScale().y);
  RectTransform* p = parentRect();
  if (!p) {
    if (const Canvas* c = gameObject()->GetComponent<Canvas>()) {
      // The object's local scale is left out here because SyncScale writes this same factor into
      // it; multiplying by both would apply the scale twice.
      const float s = c->effectiveScaleFactor();
      const Rect safe = c->safeRect();
      l.scale = glm::vec2(s);
      l.size = safe.size() / s;
      l.pivotWorld = safe.min() + pivot * safe.size();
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
  if (const FitDesignSize* fit = Fit()) {
    // Centred on the parent, as large as the parent at the fitting scale.
    const float k = fit->ScaleFor(pl.size);
    // With a parent of 600 x 900 and a design box of 800 x 600, k is 0.75 and the node becomes 800
    // x 1200 units. At an own scale of 1 it still covers exactly the parent's pixels, since size
    // times k gives the parent's size back.
    l.scale = pl.scale * ownScale * k;
    l.size = pl.size / k;
    l.pivotWorld = pl.pivotWorld + (parentMin + pl.size * pivot) * pl.scale;
    return l;
  }
  // With stretched anchors the pivot also picks the reference point between them: anchors 0 and 1
  // with pivot 0.5 refer to the parent's middle.
  const glm::vec2 anchorRef = glm::mix(anchorMin, anchorMax, pivot);
  const glm::vec2 localPivot = parentMin + pl.size * anchorRef + anchoredPosition;
  l.pivotWorld = pl.pivotWorld + localPivot * pl.scale;
  l.scale = pl.scale * ownScale;
  // For a parent 400 wide with anchors 0 and 1, a sizeDelta of -20 gives a width of 380.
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
  // anchoredPosition is in parent units, so the pixel offset is divided by the parent's scale, not
  // the node's own: 30 pixels at scale 1.5 move it by 20.
  anchoredPosition += SafeDivide(glm::vec2(world) - now, parentScale);
}

RectTransform::ChildFrame RectTransform::FrameForChildren() const {
  const Layout l = ComputeLayout();
  return {l.pivotWorld, l.scale, l.size, pivot};
}

void RectTransform::SetPosition(const glm::vec3& world, const ChildFrame& parent) {
  if (Fit()) return SetPosition(world);  // laid out over its parent, not by its anchors
  // ComputeLayout's place of the pivot, from the parent's layout as given.
  const glm::vec2 parentMin = -parent.pivot * parent.size;
  // This must stay in step with the anchor branch of ComputeLayout, or the two SetPosition
  // overloads would place a node differently.
  const glm::vec2 anchorRef = glm::mix(anchorMin, anchorMax, pivot);
  const glm::vec2 now = parent.pivotWorld + (parentMin + parent.size * anchorRef + anchoredPosition) * parent.scale;
  anchoredPosition += SafeDivide(glm::vec2(world) - now, parent.scale);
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

float Canvas::ScaleFor(glm::vec2 area) const {
  float s = scaleFactor;
  if (fitReference && referenceResolution.x > 0 && referenceResolution.y > 0 && area.x > 0 && area.y > 0) {
    const float refLong = std::max(referenceResolution.x, referenceResolution.y);
    const float refShort = std::min(referenceResolution.x, referenceResolution.y);
    const float longSide = std::max(area.x, area.y), shortSide = std::min(area.x, area.y);
    // A 1280 x 720 reference in an area of 1920 x 900 gives min(1.5, 1.25) = 1.25. minScale
    // applies in this branch only.
    s = std::max(minScale, std::min(longSide / refLong, shortSide / refShort));
  } else if (referenceResolution.y > 0 && area.y > 0) {
    s = area.y / referenceResolution.y;
  }
  // ComputeLayout divides by this result, so a zero or negative scale falls back to 1.
  return s > 0 ? s : 1.0f;
}

float Canvas::effectiveScaleFactor() const { return ScaleFor(safeRect().size()); }

Rect Canvas::safeRect() const {
  // The strip takes at most half the screen, which keeps the layout area from vanishing. The field
  // itself holds the unclamped value.
  const float bottom = std::clamp(reservedBottom, 0.0f, screenSize.y * 0.5f);
  return {0, bottom, screenSize.x, screenSize.y - bottom};
}

void Canvas::SetReservedBottom(float pixels) {
  if (pixels == reservedBottom) return;
  reservedBottom = pixels;
  SyncScale();
}

void Canvas::SetScreenSize(glm::vec2 pixels) {
  // An empty size is ignored and the last good one stays in force.
  if (pixels.x <= 0 || pixels.y <= 0) return;
  screenSize = pixels;
  SyncScale();
}

// The canvas object's local scale is the interface scale, so code that reads the scale of the
// interface root finds it there.
void Canvas::SyncScale() {
  // A nested canvas keeps its own local scale, which ComputeLayout multiplies in as for other
  // nodes.
  if (!isRoot()) return;
  const float s = effectiveScaleFactor();
  gameObject()->SetLocalScale(glm::vec3(s, s, 1));
}

void FitDesignSize::Serialize(Fields& f) { f("designSize", designSize); }

void FitDesignSize::Awake() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  rt->SetFit(this);
}

void FitDesignSize::OnDestroy() {
  // The node holds a plain pointer to this component, so it must be cleared before the component
  // goes away. SetFit(nullptr) also marks the lookup as done, so the node returns to its anchors
  // without searching again.
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->SetFit(nullptr);
}

float FitDesignSize::ScaleFor(glm::vec2 room) const {
  // Starting from 1 means a roomy parent never enlarges the design; the tighter axis decides the
  // reduction.
  float k = 1;
  if (designSize.x > 0 && room.x > 0) k = std::min(k, room.x / designSize.x);
  if (designSize.y > 0 && room.y > 0) k = std::min(k, room.y / designSize.y);
  return k;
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
