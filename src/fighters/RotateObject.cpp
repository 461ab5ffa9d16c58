#include "fighters/RotateObject.h"

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/template.h"
#include "platform/time.h"

namespace fighters {

REGISTER_COMPONENT(RotateObject)

void RotateObject::Serialize(plat::Fields& f) { f("speed", speed)("axis", axis); }

void RotateObject::Update() {
  const glm::vec3 euler = glm::radians(axis * time().deltaTime * speed);
  plat::GameObject* o = gameObject();
  o->localRotation = glm::normalize(glm::quat(euler) * o->localRotation);
  o->MarkTransformChanged();
}

}  // namespace fighters
