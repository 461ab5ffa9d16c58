#include "ui/UI_HPInfo.h"

#include "platform/registry.h"

namespace ui {

REGISTER_COMPONENT(UI_HPInfo)

}  // namespace ui
