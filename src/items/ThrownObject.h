// What the palm, the missile and the fireball share once they leave the hand: they move
// straight on by their own speed each frame, count their time alive and go when it is up, and
// the match controller clears them with the item boxes and mines when a match starts or ends.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "items/ItemHit.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace fighters { class Player; }

namespace items {

class ThrownObject : public plat::Component {
 public:
  glm::vec3 moveDir{0};
  float moveSpeed = 0;
  float liveTime = 0;               // seconds since the throw
  plat::Ref<fighters::Player> player;  // the thrower

  void Update() override;
  // How long it lives after the throw.
  virtual float LiveLimit() const = 0;

  // Places a copy of `templatePath` at (x of `from`, `height`, z of `from`) turned like the
  // thrower, registered with the match controller; the thrown object is its T, or null when
  // the template is missing or has none.
  template <class T>
  static T* Launch(plat::Component& from, const std::string& templatePath, float height, fighters::Player* thrower) {
    return dynamic_cast<T*>(LaunchObject(from, templatePath, height, thrower));
  }
  // The direction the thrower faces, flat.
  static glm::vec3 Facing(const fighters::Player* thrower);

 protected:
  ItemOwner owner_;
  void SetThrower(fighters::Player* thrower, core::ItemType kind, const glm::vec3& dir, float speed);

 private:
  static ThrownObject* LaunchObject(plat::Component& from, const std::string& templatePath, float height,
                                    fighters::Player* thrower);
};

}  // namespace items
