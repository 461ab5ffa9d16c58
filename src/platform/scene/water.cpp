/*
 * Names the water's look fields once, so one list both loads and saves them.
 */
#include "platform/scene/water.h"

#include "platform/scene/template.h"

namespace plat {

void Water::Serialize(Fields& f) {
  f("color", color)("deepColor", deepColor)("size", size)("waveHeight", waveHeight)("waveLength", waveLength)(
      "waveSpeed", waveSpeed);
}

}  // namespace plat
