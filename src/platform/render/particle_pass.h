// Draws the live particles of every active ParticleEmitter as camera-facing soft discs, blended
// over the world without hiding what lies behind them. Needs a current OpenGL context.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/gl_objects.h"

namespace plat {
class Camera;
class Scene;
}  // namespace plat

namespace plat::render {

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool Init(std::string* error);
  void Draw(Scene& scene, const Camera& cam, const glm::mat4& viewProj);

 private:
  struct Vertex {
    glm::vec3 centre;
    glm::vec2 corner;
    float size;
    glm::vec4 colour;
  };
  Program program_;
  uint32_t vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::vector<Vertex> verts_;
  std::vector<uint32_t> indices_;
};

}  // namespace plat::render
