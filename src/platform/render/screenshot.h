// Screenshots: the frame just drawn, read from the back buffer before it is shown, as a PNG.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace plat::render {

// RGBA pixels of the back buffer, top row first (as image files keep them).
std::vector<uint8_t> ReadBackBuffer(glm::ivec2 size);
// Writes RGBA pixels (top row first) as a PNG; false, with the reason, when it cannot.
bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba, std::string* error);
bool SaveScreenshot(const std::string& path, glm::ivec2 size, std::string* error);

}  // namespace plat::render
