// What an object looks like to the renderer: one primitive shape in one colour. The headless
// game never draws it; the window's renderer reads shape, colour and visibility each frame.
// Clips and tweens animate its colour through AnimatedColor.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace plat {

// A component whose colour clips can animate ("color" and "alpha" tracks).
class AnimatedColor {
 public:
  virtual ~AnimatedColor() = default;
  virtual glm::vec4 animatedColor() const = 0;
  virtual void SetAnimatedColor(const glm::vec4& c) = 0;
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer final : public Component, public AnimatedColor {
  BRAWLER_COMPONENT(MeshRenderer)
 public:
  MeshShape shape = MeshShape::Box;
  glm::vec4 color{1, 1, 1, 1};  // red, green, blue, alpha in 0..1
  bool visible = true;

  void Serialize(Fields& f) override;

  glm::vec4 animatedColor() const override { return color; }
  void SetAnimatedColor(const glm::vec4& c) override { color = c; }
};

// In a template a shape is its name: "box", "sphere", "capsule", "cylinder" or "plane".
template <> struct FieldCodec<MeshShape> {
  static bool Read(const Json& j, MeshShape& v, Fields& f);
  static void Write(Json& j, const MeshShape& v, Fields& f);
};

}  // namespace plat
