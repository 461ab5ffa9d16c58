// Marks a ball prop of a stage. It reacts to nothing: contacts and trigger entries are ignored.
#pragma once
#include "platform/scene/component.h"

namespace fighters {

class Ball : public plat::Component {
  BRAWLER_COMPONENT(Ball)
};

}  // namespace fighters
