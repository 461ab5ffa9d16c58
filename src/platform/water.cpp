/*
 * Registers Water as a component and gives its colours, size and wave settings their names as
 * saved fields.
 */
#include "platform/water.h"

#include "platform/registry.h"
#include "platform/template.h"

namespace plat {

REGISTER_COMPONENT(Water)

void Water::Serialize(Fields& f) {
  f("color", color)("deepColor", deepColor)("size", size)("waveHeight", waveHeight)("waveLength", waveLength)(
      "waveSpeed", waveSpeed);
}

}  // namespace plat
