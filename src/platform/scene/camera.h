// Cameras as plain math: the perspective match camera and the orthographic interface camera,
// with world, screen and viewport conversions. Screen points are pixels from the bottom-left
// corner; viewport points run 0..1; the z of a screen or viewport point is the distance in
// front of the camera along its forward (+z of its object).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

#include "platform/scene/component.h"

namespace plat {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera final : public Component {
  BRAWLER_COMPONENT(Camera)
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  // On a narrow (portrait) view the vertical angle widens until the view is at least this wide,
  // in degrees (0: no minimum), so a tall phone still sees the stage across.
  float minHorizontalFov = 0;
  // The vertical angle in use: fieldOfView, or wider on a narrow view.
  float verticalFov() const;
  float orthographicSize = 5;  // half of the visible height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  glm::vec4 backgroundColor{0.2f, 0.45f, 0.75f, 1};
  glm::vec4 rect{0, 0, 1, 1};  // viewport rectangle on the screen (x, y, width, height in 0..1)
  int depth = 0;               // drawing order: lower first

  // The screen the camera draws to, in pixels (set by the window; a headless default otherwise).
  glm::vec2 screenSize{1280, 720};

  float aspect() const;
  glm::vec2 pixelSize() const { return screenSize * glm::vec2(rect.z, rect.w); }
  const glm::mat4& ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  // The heading of the camera: its turn about the vertical axis, in degrees.
  float Heading() const;

  void Serialize(Fields& f) override;

 private:
  // The matrices are kept from one question to the next (the name labels ask many times a frame)
  // and worked out again, the same way, when what they come from differs by a bit.
  using LensKey = std::array<uint32_t, 12>;  // the bits of each value
  using PlaceKey = std::array<uint32_t, 7>;  // the bits of the world position and rotation
  LensKey Lens() const;
  mutable LensKey lensKey_{};
  mutable bool lensKnown_ = false;
  mutable glm::mat4 projection_{1};
  mutable PlaceKey viewKey_{};
  mutable bool viewKnown_ = false;
  mutable glm::mat4 view_{1};
  mutable bool inverseKnown_ = false;
  mutable glm::mat4 inverseView_{1};
};

}  // namespace plat
