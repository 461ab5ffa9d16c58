/*
 * Lists the click targets and texts of a scene's root canvases and works out whether something
 * else lies on top of them. A walk down the object tree fills the list in drawing order, narrowing
 * a clip rectangle as it passes masks. A second pass raycasts at points of the finished entries
 * and notes what covers them.
 */
#include "platform/ui/ui_survey.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"

namespace plat {

namespace {

// The font's letters average a little over half their size in width and take about their size in
// height (capitals and descenders; the gap between lines is left out).
constexpr float kAdvance = 0.55f;
constexpr float kLineHeight = 1.0f;

bool TakesClicks(const GameObject* o) {
  for (auto& c : o->components())
    if (c->enabled() && (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const IPointerClickHandler*>(c.get())))
      return true;
  return false;
}

// An object counts as its own ancestor here, so a raycast that hits the node itself is not taken
// for a cover.
bool IsAncestorOf(const GameObject* a, const GameObject* o) {
  for (const GameObject* p = o; p; p = p->parent())
    if (p == a) return true;
  return false;
}

std::string FirstText(const GameObject* o) {
  if (auto* t = o->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) return t->text;
  for (const GameObject* c : o->children())
    if (c->activeSelf())
      if (std::string s = FirstText(c); !s.empty()) return s;
  return {};
}

struct Walk {
  std::vector<ShownNode>& out;
  // The clip goes down by value, so a mask narrows it for its own subtree and siblings keep
  // theirs; `clip` means nothing while `clipped` is false.
  void Visit(GameObject* o, Rect clip, bool clipped) {
    if (!o->activeSelf()) return;
    auto* rt = o->GetComponent<RectTransform>();
    if (rt) {
      const Rect r = rt->WorldRect();
      const bool button = TakesClicks(o);
      const auto* t = o->GetComponent<Text>();
      // Copies of a text laid under or over it (its shadow, edge and face) are the text itself.
      const auto* parentText = o->parent() ? o->parent()->GetComponent<Text>() : nullptr;
      const bool copy = parentText && parentText->enabled() && !parentText->text.empty();
      const bool text = t && t->enabled() && !t->text.empty() && !copy;
      if (button || text) {
        ShownNode n;
        n.object = o;
        n.path = o->Path();
        n.button = button;
        n.label = button ? FirstText(o) : t->text;
        n.rect = r;
        n.masked = clipped;
        n.visible = clipped ? r.Intersect(clip) : r;
        if (!button)
          n.ink =
              TextInk(t->text, static_cast<float>(t->fontSize) * rt->WorldScale().y, r, static_cast<int>(t->alignment));
        out.push_back(std::move(n));
      }
      // Done after the node is listed, so a mask cuts its children and not itself; a mask inside a
      // mask leaves the overlap of both.
      if (o->GetComponent<RectMask>()) {
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
      }
    }
    for (GameObject* c : o->children()) Visit(c, clip, clipped);
  }
};

}  // namespace

Rect TextInk(const std::string& text, float pixelSize, const Rect& box, int alignment) {
  // Counts the bytes that do not continue a UTF-8 sequence, so a two-byte é is one letter.
  const auto letters =
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  const float wide = static_cast<float>(letters) * kAdvance * pixelSize;
  const float lineWidth = box.width > 0 ? std::min(wide, box.width) : wide;
  // 20 letters at size 20 are 220 wide: in a box 100 wide and 50 high that makes 3 lines, 60 high,
  // cut to 50 below. A box without width gives one unwrapped line and no division by zero.
  const float lines = box.width > 0 && wide > box.width ? std::ceil(wide / box.width) : 1.0f;
  const float high = std::min(lines * kLineHeight * pixelSize, std::max(box.height, kLineHeight * pixelSize));
  // 5 gives column 2 and row 1: right, middle. y grows upward, so the upper row adds all the spare
  // height.
  const int column = alignment % 3, row = alignment / 3;  // left, centre, right; upper, middle, lower
  Rect ink{box.x, box.y, lineWidth, high};
  if (column == 1) ink.x += (box.width - lineWidth) * 0.5f;
  if (column == 2) ink.x += box.width - lineWidth;
  if (row == 0) ink.y += box.height - high;
  if (row == 1) ink.y += (box.height - high) * 0.5f;
  return ink;
}

std::vector<ShownNode> SurveyShown(Scene& scene) {
  std::vector<Canvas*> all;
  scene.FindObjectsOfType(all);
  std::vector<Canvas*> roots;
  for (Canvas* c : all)
    if (c->isRoot() && c->gameObject()->activeInHierarchy()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<ShownNode> shown;
  Walk walk{shown};
  for (Canvas* c : roots) walk.Visit(c->gameObject(), Rect{}, false);

  EventSystem* events = EventSystem::Get(scene);
  for (ShownNode& n : shown) {
    const Rect& v = n.visible;
    if (v.width <= 0 || v.height <= 0) continue;
    std::vector<glm::vec2> points{v.center()};
    // A button 200 wide at x 100 is also probed at x 130 and 270, so a cover that misses its
    // middle can still be found.
    if (n.button)
      for (glm::vec2 f :
           {glm::vec2(0.15f, 0.15f), glm::vec2(0.85f, 0.15f), glm::vec2(0.15f, 0.85f), glm::vec2(0.85f, 0.85f)})
        points.push_back(v.min() + f * v.size());
    for (glm::vec2 p : points) {
      GameObject* top = events->Raycast(p);
      if (!top || IsAncestorOf(n.object, top) || IsAncestorOf(top, n.object)) continue;
      n.covered = true;
      n.coveredBy = top->Path();
      break;
    }
  }
  return shown;
}

}  // namespace plat
