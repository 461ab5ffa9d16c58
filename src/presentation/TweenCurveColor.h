// Tweens of a colour: a mesh's, an interface image's (sprites are drawn as interface images, so
// the sprite tween drives one too), and the alpha of an interface text. Colours are not clamped:
// a curve that overshoots drives the colour past `To`.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"
#include "presentation/TweenCurve.h"

namespace presentation {

// From × (1 − f) + To × f on a colour target of type T (its own component unless one is named).
template <class T>
class TweenCurveColorOf : public TweenCurve {
 public:
  plat::Ref<T> target;
  glm::vec4 From{1}, To{1};
  glm::vec4 origin{1};
  void Serialize(plat::Fields& f) override {
    TweenCurve::Serialize(f);
    f("target", target)("From", From)("To", To);
  }
  void Awake() override {
    if (!target) target.Reset(gameObject()->template GetComponent<T>());
  }

 protected:
  void Rollback() override {
    if (T* t = target.get()) t->color = origin;
  }
  void OnUpdate(float f) override {
    if (T* t = target.get()) t->color = From * (1 - f) + To * f;
  }
  bool OnPlay() override {
    if (!target) return false;
    origin = target->color;
    return true;
  }
};

class TweenCurveMeshColor : public TweenCurveColorOf<plat::MeshRenderer> {
  BRAWLER_COMPONENT(TweenCurveMeshColor)
};
class TweenCurveSpriteColor : public TweenCurveColorOf<plat::Image> {
  BRAWLER_COMPONENT(TweenCurveSpriteColor)
};
class TweenCurveUIColor : public TweenCurveColorOf<plat::Image> {
  BRAWLER_COMPONENT(TweenCurveUIColor)
};

// The alpha of a text: From × (1 − f) + To × f over the colour remembered at play; the new alpha
// is kept in that colour too, so a rollback leaves the alpha of the last frame.
class TweenCurveUITextAlpha : public TweenCurve {
  BRAWLER_COMPONENT(TweenCurveUITextAlpha)
 public:
  plat::Ref<plat::Text> target;
  float From = 0, To = 1;
  glm::vec4 origin{1};
  void Serialize(plat::Fields& f) override;
  void Awake() override;

 protected:
  void Rollback() override;
  void OnUpdate(float f) override;
  bool OnPlay() override;
};

}  // namespace presentation
