/*
 * Turns live particles into one batch of quads and draws them with a single call. Init has to
 * succeed first: it builds the program and records the vertex layout that Draw relies on. Draw
 * gathers four corners for each visible particle on the CPU, indexes them, uploads both lists
 * afresh and passes on the camera's axes so that the quads can face it. Depth testing is left as
 * the caller set it; blending, depth writes and culling are changed here and put back.
 */
#include "platform/render/particle_pass.h"

#include "platform/render/gl.h"

#include <cstddef>

#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/particle_emitter.h"
#include "platform/render/shaders.h"
#include "platform/scene/scene.h"

namespace plat::render {

ParticlePass::~ParticlePass() {
  // The names stay 0 when Init was not called or its program failed, and then no OpenGL call is
  // made here.
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ParticlePass::Init(std::string* error) {
  if (!program_.Build(shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, centre)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, size)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, colour)));
  // The vertex array stores the element buffer binding, so it is made while vao_ is still bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBindVertexArray(0);
  return true;
}

void ParticlePass::Draw(Scene& scene, const Camera& cam, const glm::mat4& viewProj) {
  std::vector<ParticleEmitter*> emitters;
  scene.FindObjectsOfType(emitters);
  verts_.clear();
  for (ParticleEmitter* e : emitters) {
    if (!e->enabled()) continue;
    for (const auto& p : e->particles()) {
      const float size = e->SizeOf(p);
      const glm::vec4 c(glm::vec3(e->color), e->AlphaOf(p));
      if (size <= 0 || c.a <= 0) continue;
      for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        verts_.push_back({p.position, corner, size, c});
    }
  }
  if (verts_.empty()) return;
  const auto quads = static_cast<uint32_t>(verts_.size() / 4);
  indices_.clear();
  for (uint32_t q = 0; q < quads; ++q) {
    // The two triangles share the diagonal from corner 0 to corner 2: quad 1 starts at vertex 4
    // and gives 4, 5, 6 and 4, 6, 7.
    const uint32_t b = q * 4;
    indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  program_.Use();
  program_.Set("uViewProjection", viewProj);
  const glm::quat rot = cam.gameObject()->rotation();
  program_.Set("uCameraRight", rot * glm::vec3(1, 0, 0));
  program_.Set("uCameraUp", rot * glm::vec3(0, 1, 0));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Colour blends by alpha while the target keeps its own alpha (source × 0 + target × 1).
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace plat::render
