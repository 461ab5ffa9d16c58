/*
 * Turns an object each frame by a step scaled to frame time.
 */
#include "fighters/RotateObject.h"

#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/scene/time.h"

namespace fighters {

void RotateObject::Serialize(plat::Fields& f) { f("speed", speed)("axis", axis); }

void RotateObject::Update() {
  const glm::vec3 euler = glm::radians(axis * time().deltaTime * speed);
  plat::GameObject* o = gameObject();
  // Normalizing keeps rounding errors from piling up in the quaternion over many frames.
  o->SetLocalRotation(glm::normalize(glm::quat(euler) * o->localRotation()));
  o->MarkTransformChanged();
}

}  // namespace fighters
