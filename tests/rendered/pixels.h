// Reading pictures in the rendered tests: RGBA pixels, top row first.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rendered {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  // Loads a PNG; empty (width 0) when it cannot be read.
  static Pixels Load(const std::string& path);
  glm::ivec3 At(int x, int y) const;  // y from the top
  // Mean colour of the square of half-side `r` around a screen point (pixels from the bottom).
  glm::vec3 MeanAround(glm::vec3 screen, int r) const;
  static bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance);
};

// An empty folder rendered_out/<name> of the build folder, where a test keeps its pictures and
// runs for a person to look at (emptied first, so only this run's files are there).
std::filesystem::path FreshOutputDir(const std::string& name);

}  // namespace rendered
