/*
 * Turns shader text into a linked program and mesh data into buffers that can be drawn, holding
 * the OpenGL names and deleting them in the destructors. A program is built first, then made
 * current, and only then given uniform values, whose locations are looked up by name and
 * remembered. A mesh is uploaded before it is drawn; its vertex array records the attribute layout
 * and index buffer, so a draw has only to bind that array. The index count left by the latest
 * upload or index replacement decides how much the plain and instanced draws cover.
 */
#include "platform/render/gl_objects.h"

#include "platform/render/gl.h"
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace plat::render {

namespace {

// Returns 0 on failure, with the shader already deleted. The header goes first because GLSL wants
// its #version line ahead of any other code, prelude included.
GLuint Compile(GLenum kind, const char* source, const std::string& prelude, std::string* error) {
  GLuint s = glCreateShader(kind);
  const char* parts[] = {kShaderHeader, prelude.c_str(), source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* vertex, const char* fragment, std::string* error, const std::string& prelude) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, prelude, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, prelude, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; they go away with the program, so neither
  // outcome of the link has to clean them up.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

void Program::Use() const { glUseProgram(id_); }

// A name the program lacks gives -1, which is remembered too; OpenGL silently ignores a value set
// at -1.
int Program::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const int loc = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

// The setters write to whichever program is current, so Use() must come first.
void Program::Set(const char* n, float v) { glUniform1f(Uniform(n), v); }
void Program::Set(const char* n, int v) { glUniform1i(Uniform(n), v); }
void Program::Set(const char* n, const glm::vec2& v) { glUniform2fv(Uniform(n), 1, glm::value_ptr(v)); }
void Program::Set(const char* n, const glm::vec3& v) { glUniform3fv(Uniform(n), 1, glm::value_ptr(v)); }
void Program::Set(const char* n, const glm::vec4& v) { glUniform4fv(Uniform(n), 1, glm::value_ptr(v)); }
// GL_FALSE means no transposing: glm already stores matrices column by column, as OpenGL expects.
void Program::Set(const char* n, const glm::mat3& v) {
  glUniformMatrix3fv(Uniform(n), 1, GL_FALSE, glm::value_ptr(v));
}
void Program::Set(const char* n, const glm::mat4& v) {
  glUniformMatrix4fv(Uniform(n), 1, GL_FALSE, glm::value_ptr(v));
}

GpuMesh::~GpuMesh() {
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Upload(const MeshData& d) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)), d.vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be bound before the index buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(d.indices.size());
}

void GpuMesh::Draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

// An empty list draws nothing and leaves the old buffer, but the count becomes 0, so a later
// Draw() draws nothing either.
void GpuMesh::DrawIndices(const std::vector<uint32_t>& indices) {
  indexCount_ = static_cast<int>(indices.size());
  if (indices.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::DrawInstances(uint32_t instances, size_t first, int count) {
  if (count <= 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  // Without a base instance in OpenGL ES 3.0, the attributes point at the first instance.
  const size_t base = first * sizeof(ShapeInstance);
  auto attribute = [&](GLuint location, GLint size, size_t offset) {
    // The vertex array keeps these two settings, so once is enough; the pointers below are set on
    // each call because the buffer and first instance can change.
    if (!instanced_) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                          reinterpret_cast<const void*>(base + offset));
  };
  // A matrix attribute takes one location per column: the model matrix fills 2 to 5, the normal
  // matrix 6 to 8, and the colour follows at 9.
  for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, offsetof(ShapeInstance, model) + c * sizeof(glm::vec4));
  for (GLuint c = 0; c < 3; ++c) attribute(6 + c, 3, offsetof(ShapeInstance, normalMatrix) + c * sizeof(glm::vec3));
  attribute(9, 4, offsetof(ShapeInstance, colour));
  instanced_ = true;
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace plat::render
