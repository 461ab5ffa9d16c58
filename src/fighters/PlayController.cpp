#include "fighters/PlayController.h"

#include "platform/registry.h"

namespace fighters {
REGISTER_COMPONENT(PlayController)
}
