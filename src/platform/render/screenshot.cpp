#include "platform/render/screenshot.h"

#include "platform/render/gl.h"

// The library is compiled into this file only, with internal linkage; what it offers and this
// file does not call is no fault.
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cstring>

namespace plat::render {

std::vector<uint8_t> ReadBackBuffer(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return {};
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(size.y));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's first row is the bottom one.
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < size.y / 2; ++y) {
    uint8_t* a = pixels.data() + row * static_cast<size_t>(y);
    uint8_t* b = pixels.data() + row * static_cast<size_t>(size.y - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The window has no use for alpha; a picture should be opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba, std::string* error) {
  if (size.x <= 0 || size.y <= 0 || rgba.size() != static_cast<size_t>(size.x) * size.y * 4) {
    if (error) *error = "no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
    if (error) *error = "the picture could not be written to " + path;
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& path, glm::ivec2 size, std::string* error) {
  return WritePng(path, size, ReadBackBuffer(size), error);
}

}  // namespace plat::render
