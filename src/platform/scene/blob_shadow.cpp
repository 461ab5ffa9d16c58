/*
 * Reads and writes the disc's radius and colour through one field list.
 */
#include "platform/scene/blob_shadow.h"

#include "platform/scene/template.h"

namespace plat {

void BlobShadow::Serialize(Fields& f) { f("radius", radius)("color", color); }

}  // namespace plat
