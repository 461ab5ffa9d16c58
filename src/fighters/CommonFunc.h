// Angle helpers shared by fighters, items and screens: headings on the floor in degrees.
#pragma once
#include <glm/glm.hpp>

namespace fighters {

class CommonFunc {
 public:
  // The yaw in degrees (-180 … 180) that turns the forward axis (+z) onto (v.x, 0, v.z);
  // positive toward +x. A vector with no horizontal part gives 0.
  static float GetDegree(const glm::vec3& v);
  // The unit vector on the floor with that heading: (sin, 0, cos).
  static glm::vec3 GetVectorFromDegree(float degree);
  // The up axis turned by `degree` about the z axis: (-sin, cos, 0).
  static glm::vec3 GetVectorFromDegreeZ(float degree);
};

}  // namespace fighters
