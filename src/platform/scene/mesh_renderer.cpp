/*
 * Lists the renderer's fields for serialization and converts a shape to and from its name through
 * one table.
 */
#include "platform/scene/mesh_renderer.h"

#include <array>
#include <string_view>


namespace plat {

namespace {
// Must keep the order of MeshShape: index 2, "capsule", is cast to MeshShape::Capsule.
constexpr std::array<std::string_view, 5> kShapeNames = {"box", "sphere", "capsule", "cylinder", "plane"};
}

void MeshRenderer::Serialize(Fields& f) { f("shape", shape)("color", color)("visible", visible); }

bool FieldCodec<MeshShape>::Read(const Json& j, MeshShape& v, Fields&) {
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  for (size_t i = 0; i < kShapeNames.size(); ++i)
    if (s == kShapeNames[i]) {
      v = static_cast<MeshShape>(i);
      return true;
    }
  // An unknown name leaves v untouched.
  return false;
}

void FieldCodec<MeshShape>::Write(Json& j, const MeshShape& v, Fields&) {
  const auto i = static_cast<size_t>(v);
  // A value outside the table, such as 5, is written as "box".
  j = std::string(i < kShapeNames.size() ? kShapeNames[i] : kShapeNames[0]);
}

}  // namespace plat
