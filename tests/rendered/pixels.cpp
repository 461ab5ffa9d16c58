/*
 * Decodes picture files into RGBA bytes and samples their colours, the mean being built from
 * single clamped lookups, and prepares test output folders.
 */
#include "rendered/pixels.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rendered {

Pixels Pixels::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb_image expand any file to four channels, which the copy's size and At's
  // stride rely on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return {};
  Pixels p{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
  stbi_image_free(data);
  return p;
}

glm::ivec3 Pixels::At(int x, int y) const {
  // Coordinates outside the picture read its nearest edge pixel.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const uint8_t* q = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {q[0], q[1], q[2]};
}

glm::vec3 Pixels::MeanAround(glm::vec3 screen, int r) const {
  // Flips y to count from the top: at height 720, screen y 80 becomes row 639.
  const int cx = static_cast<int>(std::lround(screen.x)), cy = height - 1 - static_cast<int>(std::lround(screen.y));
  glm::vec3 sum(0);
  int n = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      sum += glm::vec3(At(x, y));
      ++n;
    }
  // Edge pixels repeated by clamping count too, so r = 4 always averages 81 samples.
  return sum / static_cast<float>(n);
}

bool Pixels::Near(glm::ivec3 a, glm::ivec3 b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::filesystem::path FreshOutputDir(const std::string& name) {
  const auto dir = std::filesystem::path(BRAWLER_TEST_BIN_DIR) / "rendered_out" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace rendered
