/*
 * Converts between degrees and direction vectors. GetDegree gives atan2 x before z, so (0, 0, 1)
 * is 0 degrees and (1, 0, 0) is 90.
 */
#include "fighters/CommonFunc.h"

#include <cmath>

namespace fighters {

float CommonFunc::GetDegree(const glm::vec3& v) {
  if (v.x == 0 && v.z == 0) return 0;
  return glm::degrees(std::atan2(v.x, v.z));
}

glm::vec3 CommonFunc::GetVectorFromDegree(float degree) {
  const float r = glm::radians(degree);
  return {std::sin(r), 0, std::cos(r)};
}

glm::vec3 CommonFunc::GetVectorFromDegreeZ(float degree) {
  const float r = glm::radians(degree);
  return glm::normalize(glm::vec3(-std::sin(r), std::cos(r), 0));
}

}  // namespace fighters
