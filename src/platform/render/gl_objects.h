// Small owners of OpenGL objects: a linked program with its uniform lookups and a mesh on the
// graphics card. They need a current OpenGL 3.3 context; only the renderer makes them.
#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/meshes.h"

namespace plat::render {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; false with the compiler's message in `error`. A prelude (definitions and
  // functions both stages share) goes before each stage's own text.
  bool Build(const char* vertex, const char* fragment, std::string* error, const std::string& prelude = "");
  void Use() const;
  int Uniform(const char* name);
  void Set(const char* name, float v);
  void Set(const char* name, int v);
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::vec4& v);
  void Set(const char* name, const glm::mat3& v);
  void Set(const char* name, const glm::mat4& v);

 private:
  uint32_t id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

// What each instance of a lit shape brings (the lit program's attributes 2 to 9).
struct ShapeInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 colour;
};

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& data);
  void Draw() const;
  // These indices become the mesh's (a fresh buffer each time: the last draw may still read the
  // old one) and their triangles are drawn.
  void DrawIndices(const std::vector<uint32_t>& indices);
  // `count` copies, one per ShapeInstance of `instances` (a buffer) from the `first` on.
  void DrawInstances(uint32_t instances, size_t first, int count);

 private:
  uint32_t vao_ = 0, vbo_ = 0, ebo_ = 0;
  int indexCount_ = 0;
  bool instanced_ = false;  // the instance attributes are switched on in the vertex array
};

}  // namespace plat::render
