#include "fighters/Ball.h"

#include "platform/registry.h"

namespace fighters {

REGISTER_COMPONENT(Ball)

}  // namespace fighters
