#include "ui/UI_Shape.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_rect.h"

namespace ui {

namespace {
constexpr const char* kStripsName = "ShapeStrips";

plat::Image* AddStrip(plat::Scene& scene, plat::GameObject* parent, float x0, float x1, float y0, float y1) {
  plat::GameObject* o = scene.CreateObject("Strip", parent);
  auto* rt = o->AddComponent<plat::RectTransform>();
  rt->anchorMin = {x0, y0};
  rt->anchorMax = {x1, y1};
  rt->sizeDelta = {0, 0};
  auto* img = o->AddComponent<plat::Image>();
  img->raycastTarget = false;
  return img;
}
}  // namespace

void UI_Shape::Serialize(plat::Fields& f) { f("ring", ring)("thickness", thickness)("rows", rows); }

void UI_Shape::Awake() {
  // The node's own image is the shape's colour, never a square of its own.
  if (auto* own = gameObject()->GetComponent<plat::Image>()) own->SetEnabled(false);
  Build();
  Tint();
}

void UI_Shape::Build() {
  for (plat::GameObject* ch : gameObject()->children())
    if (ch->name == kStripsName) {
      strips_.Reset(ch);
      for (plat::GameObject* s : ch->children())
        if (auto* img = s->GetComponent<plat::Image>()) parts_.emplace_back(img);
      return;
    }
  plat::Scene& s = *scene();
  plat::GameObject* holder = s.CreateObject(kStripsName, gameObject());
  auto* hr = holder->AddComponent<plat::RectTransform>();
  hr->anchorMin = {0, 0};
  hr->anchorMax = {1, 1};
  hr->sizeDelta = {0, 0};
  strips_.Reset(holder);
  const int n = std::max(rows, 2);
  const float inner = ring ? std::clamp(1.0f - thickness, 0.0f, 1.0f) : 0.0f;
  for (int i = 0; i < n; ++i) {
    // Each strip spans the shape's width at the middle of its row (in units of the radius).
    const float y0 = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n);
    const float y1 = -1.0f + 2.0f * static_cast<float>(i + 1) / static_cast<float>(n);
    const float ym = 0.5f * (y0 + y1);
    const float outer = std::sqrt(std::max(0.0f, 1.0f - ym * ym));
    const float in = std::abs(ym) < inner ? std::sqrt(inner * inner - ym * ym) : 0.0f;
    const float v0 = 0.5f + 0.5f * y0, v1 = 0.5f + 0.5f * y1;
    if (in <= 0) {
      parts_.emplace_back(AddStrip(s, holder, 0.5f - 0.5f * outer, 0.5f + 0.5f * outer, v0, v1));
    } else {
      parts_.emplace_back(AddStrip(s, holder, 0.5f - 0.5f * outer, 0.5f - 0.5f * in, v0, v1));
      parts_.emplace_back(AddStrip(s, holder, 0.5f + 0.5f * in, 0.5f + 0.5f * outer, v0, v1));
    }
  }
}

void UI_Shape::Tint() {
  const auto* own = gameObject()->GetComponent<plat::Image>();
  const glm::vec4 c = own ? own->color : glm::vec4(1);
  const bool visible = !own || own->visible;
  for (auto& p : parts_)
    if (plat::Image* img = p.get()) {
      img->color = c;
      img->visible = visible;
    }
}

void UI_Shape::LateUpdate() { Tint(); }

}  // namespace ui
