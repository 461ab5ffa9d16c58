/*
 * Builds view and projection matrices from the object's place and the lens fields, and converts
 * points through them. World points go to viewport and then screen coordinates, and the reverse
 * path undoes each step; rays join two points taken back to the world. The matrices are kept in
 * mutable members beside the bits they were made from, so even const calls may rewrite them.
 */
#include "platform/scene/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/float_bits.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

namespace plat {

// Measured on the camera's own rectangle: half the width of a 1280 by 720 screen gives 640 / 720.
// Zero height gives 1 instead of a division by zero.
float Camera::aspect() const {
  const glm::vec2 p = pixelSize();
  return p.y > 0 ? p.x / p.y : 1.0f;
}

float Camera::verticalFov() const {
  if (minHorizontalFov <= 0) return fieldOfView;
  // tan(v/2) = tan(h/2) / aspect for the vertical angle v that gives the horizontal angle h.
  const float needed = glm::degrees(2 * std::atan(std::tan(glm::radians(minHorizontalFov) * 0.5f) / aspect()));
  // The cap of 100 limits only the widening, not a larger fieldOfView. A minimum of 60 at aspect
  // 0.5 needs about 98.2 degrees; at 16:9 it needs about 36, so a fieldOfView of 60 stands.
  return std::max(fieldOfView, std::min(needed, 100.0f));
}

// The reference is to the kept matrix, so its contents change when a later call finds the object
// moved.
const glm::mat4& Camera::ViewMatrix() const {
  // Camera space: x right, y up, looking down -z (the usual convention of projection matrices).
  const glm::quat r = gameObject()->rotation();
  const glm::vec3 eye = gameObject()->position();
  const PlaceKey key = {FloatBits(eye.x), FloatBits(eye.y), FloatBits(eye.z), FloatBits(r.w),
                        FloatBits(r.x),   FloatBits(r.y),   FloatBits(r.z)};
  if (viewKnown_ && key == viewKey_) return view_;
  // The inverse belongs to the old view; ViewportToWorldPoint makes a new one when asked.
  inverseKnown_ = false;
  const glm::vec3 right = r * glm::vec3(1, 0, 0), up = r * glm::vec3(0, 1, 0), fwd = r * glm::vec3(0, 0, 1);
  glm::mat4 m(1);
  // glm indexes column first, so each axis fills a row: the transposed rotation, which is its
  // inverse.
  m[0][0] = right.x; m[1][0] = right.y; m[2][0] = right.z;
  m[0][1] = up.x;    m[1][1] = up.y;    m[2][1] = up.z;
  // The object faces +z but camera space looks down -z. Negating this one axis also mirrors the
  // space, which flips triangle winding.
  m[0][2] = -fwd.x;  m[1][2] = -fwd.y;  m[2][2] = -fwd.z;
  m[3][0] = -glm::dot(right, eye);
  m[3][1] = -glm::dot(up, eye);
  // An unrotated camera at z = -10 stores -10 here, so the world origin lands at camera z -10, ten
  // units in front.
  m[3][2] = glm::dot(fwd, eye);
  viewKey_ = key;
  view_ = m;
  viewKnown_ = true;
  return view_;
}

// Whatever ProjectionMatrix depends on must be listed here, or a change to it would leave the old
// matrix in use.
Camera::LensKey Camera::Lens() const {
  return {orthographic ? 1u : 0u,   FloatBits(fieldOfView),  FloatBits(minHorizontalFov), FloatBits(orthographicSize),
          FloatBits(nearClipPlane), FloatBits(farClipPlane), FloatBits(screenSize.x),     FloatBits(screenSize.y),
          FloatBits(rect.x),        FloatBits(rect.y),       FloatBits(rect.z),           FloatBits(rect.w)};
}

glm::mat4 Camera::ProjectionMatrix() const {
  const LensKey lens = Lens();
  if (lensKnown_ && lens == lensKey_) return projection_;
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    projection_ = glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  } else {
    projection_ = glm::perspective(glm::radians(verticalFov()), aspect(), nearClipPlane, farClipPlane);
  }
  lensKey_ = lens;
  lensKnown_ = true;
  return projection_;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 v = ViewMatrix() * glm::vec4(world, 1);
  const glm::vec4 c = ProjectionMatrix() * v;
  // In perspective c.w is the distance in front of the camera. A point level with the eye has 0
  // and is put at the centre; one behind has a negative z, which callers need to check.
  const float w = orthographic ? 1.0f : c.w;
  const float sx = w != 0 ? c.x / w : 0, sy = w != 0 ? c.y / w : 0;
  return {sx * 0.5f + 0.5f, sy * 0.5f + 0.5f, -v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
  const float d = vp.z;
  const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  glm::vec3 camPoint;
  if (orthographic) {
    camPoint = {nx * orthographicSize * aspect(), ny * orthographicSize, -d};
  } else {
    // Half the visible height at distance 1; at 60 degrees and distance 10 the top edge is about
    // 5.77 up.
    const float t = std::tan(glm::radians(verticalFov()) * 0.5f);
    camPoint = {nx * t * aspect() * d, ny * t * d, -d};
  }
  // This must come before the test below, since ViewMatrix clears inverseKnown_ when the camera
  // has moved.
  const glm::mat4& view = ViewMatrix();
  if (!inverseKnown_) {
    inverseView_ = glm::inverse(view);
    inverseKnown_ = true;
  }
  return glm::vec3(inverseView_ * glm::vec4(camPoint, 1));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
  const glm::vec2 px = pixelSize();
  // The rectangle's bottom-left corner in pixels. With x and width both 0.5 on 1280 pixels, screen
  // x 960 gives (960 - 640) / 640 = 0.5.
  const glm::vec2 origin = screenSize * glm::vec2(rect.x, rect.y);
  return {(s.x - origin.x) / px.x, (s.y - origin.y) / px.y, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  const glm::vec2 px = pixelSize();
  const glm::vec2 origin = screenSize * glm::vec2(rect.x, rect.y);
  return {origin.x + v.x * px.x, origin.y + v.y * px.y, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
  // Two depths one unit apart give the direction for both lenses: spreading in perspective,
  // parallel in orthographic. The ray starts on the near plane, not at the eye.
  const glm::vec3 a = ViewportToWorldPoint({vp, nearClipPlane});
  const glm::vec3 b = ViewportToWorldPoint({vp, nearClipPlane + 1});
  return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec3 v = ScreenToViewportPoint({screen, 0});
  return ViewportPointToRay({v.x, v.y});
}

float Camera::Heading() const {
  const glm::vec3 f = gameObject()->forward();
  // 0 faces +z and 90 faces +x, within -180 to 180.
  return glm::degrees(std::atan2(f.x, f.z));
}

void Camera::Serialize(Fields& f) {
  // screenSize is left out because the window sets it.
  f("orthographic", orthographic)("fieldOfView", fieldOfView)("minHorizontalFov", minHorizontalFov)(
      "orthographicSize", orthographicSize)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)(
      "backgroundColor", backgroundColor)("rect", rect)("depth", depth);
}

}  // namespace plat
