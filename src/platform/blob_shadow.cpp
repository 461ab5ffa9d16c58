/*
 * Registers BlobShadow as a component and names its serialized fields, radius and color.
 */
#include "platform/blob_shadow.h"

#include "platform/registry.h"
#include "platform/template.h"

namespace plat {

REGISTER_COMPONENT(BlobShadow)

void BlobShadow::Serialize(Fields& f) { f("radius", radius)("color", color); }

}  // namespace plat
