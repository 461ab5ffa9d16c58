/*
 * Builds the camera for a model node by taking the eye and the aim point through the node's own
 * matrix, so the view follows the node as it moves, turns or is scaled.
 */
#include "platform/ui/ui_model_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/scene/game_object.h"

namespace plat {

glm::vec3 ModelView::Eye() const {
  return glm::vec3(gameObject()->localToWorld() * glm::vec4(0, height, -distance, 1));
}

glm::mat4 ModelView::ViewProjection(float aspect) const {
  const glm::mat4 m = gameObject()->localToWorld();
  const glm::vec3 eye = Eye();
  const glm::vec3 at(m * glm::vec4(0, lookHeight, 0, 1));
  const glm::vec3 up = glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0)));
  const float scale = glm::length(glm::vec3(m[0]));
  const float d = glm::distance(eye, at);
  // The same camera space as Camera::ViewMatrix: x right, y up, looking down −z, with the
  // world's forward (+z) as the direction of sight.
  const glm::vec3 fwd = glm::normalize(at - eye);
  const glm::vec3 right = glm::normalize(glm::cross(up, fwd));
  const glm::vec3 camUp = glm::cross(fwd, right);
  glm::mat4 view(1);
  view[0][0] = right.x; view[1][0] = right.y; view[2][0] = right.z;
  view[0][1] = camUp.x; view[1][1] = camUp.y; view[2][1] = camUp.z;
  view[0][2] = -fwd.x;  view[1][2] = -fwd.y;  view[2][2] = -fwd.z;
  view[3][0] = -glm::dot(right, eye);
  view[3][1] = -glm::dot(camUp, eye);
  view[3][2] = glm::dot(fwd, eye);
  // Both clip planes grow with the eye's distance d: at d = 6 and scale 1 they lie at 0.3 and 25.
  // The floor of 0.01 keeps the near plane above zero when the node is scaled very small.
  const glm::mat4 proj = glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f,
                                          std::max(0.01f, d * 0.05f), d * 4 + scale);
  return proj * view;
}

}  // namespace plat
