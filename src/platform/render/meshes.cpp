#include "platform/render/meshes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace plat::render {

namespace {

void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  // a b c d counter-clockwise seen from the side `n` points to.
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (const glm::vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about y from a profile of (radius, height, normal radius, normal y)
// points listed from the bottom up; each ring joins the next.
struct ProfilePoint {
  float r, y, nr, ny;
};

void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  const int ring = slices + 1;  // the seam is doubled so every ring closes
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= slices; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
      const float cx = std::cos(a), sz = std::sin(a);
      m.vertices.push_back({{p.r * cx, p.y, p.r * sz}, glm::normalize(glm::vec3(p.nr * cx, p.ny, p.nr * sz))});
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int s = 0; s < slices; ++s) {
      const uint32_t a = base + static_cast<uint32_t>(i * ring + s), b = a + 1;
      const uint32_t c = a + static_cast<uint32_t>(ring), d = c + 1;
      // Going round with growing angle (x towards z) is clockwise seen from above, so the
      // outward-facing order is a, c, b then b, c, d.
      if (profile[i].r > 0 || profile[i + 1].r > 0) {
        m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
      }
    }
  }
}

void Cap(MeshData& m, float y, float r, bool up, int slices) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  const glm::vec3 n(0, up ? 1 : -1, 0);
  m.vertices.push_back({{0, y, 0}, n});
  for (int s = 0; s <= slices; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
    m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
  }
  for (int s = 0; s < slices; ++s) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(s), b = a + 1;
    if (up) m.indices.insert(m.indices.end(), {centre, b, a});
    else m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

}  // namespace

MeshData BuildBox() {
  MeshData m;
  const float h = 0.5f;
  Quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  Quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  Quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  Quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  Quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  Quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return m;
}

MeshData BuildSphere(int slices, int stacks) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= stacks; ++i) {
    const float t = glm::pi<float>() * (static_cast<float>(i) / static_cast<float>(stacks) - 0.5f);
    const float r = std::cos(t), y = std::sin(t);
    profile.push_back({0.5f * r, 0.5f * y, r, y});
  }
  MeshData m;
  Lathe(m, profile, slices);
  return m;
}

MeshData BuildCapsule(int slices, int capStacks) {
  // Radius 0.5, total height 2: a cylinder of height 1 between two half spheres.
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= capStacks; ++i) {
    const float t = glm::half_pi<float>() * (static_cast<float>(i) / static_cast<float>(capStacks) - 1);
    profile.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
  }
  for (int i = 0; i <= capStacks; ++i) {
    const float t = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(capStacks);
    profile.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
  }
  MeshData m;
  Lathe(m, profile, slices);
  return m;
}

MeshData BuildCylinder(int slices) {
  MeshData m;
  Lathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, slices);
  Cap(m, 1, 0.5f, true, slices);
  Cap(m, -1, 0.5f, false, slices);
  return m;
}

MeshData BuildPlane() {
  MeshData m;
  const float h = 5;
  Quad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
  return m;
}

MeshData BuildShape(MeshShape shape) { return BuildShape(shape, static_cast<int>(kShapeSlices.size()) - 1); }

MeshData BuildShape(MeshShape shape, int detail) {
  const int slices = kShapeSlices[static_cast<size_t>(std::clamp(detail, 0, static_cast<int>(kShapeSlices.size()) - 1))];
  switch (shape) {
    case MeshShape::Box: return BuildBox();
    case MeshShape::Sphere: return BuildSphere(slices, slices / 2);
    case MeshShape::Capsule: return BuildCapsule(slices, slices / 4);
    case MeshShape::Cylinder: return BuildCylinder(slices);
    case MeshShape::Plane: return BuildPlane();
  }
  return BuildBox();
}

int DetailForRadius(float pixels) {
  // A circle of radius r drawn as n straight sides strays from it by r (1 - cos(pi / n)).
  for (size_t i = 0; i + 1 < kShapeSlices.size(); ++i)
    if (pixels * (1 - std::cos(glm::pi<float>() / static_cast<float>(kShapeSlices[i]))) <= 0.5f)
      return static_cast<int>(i);
  return static_cast<int>(kShapeSlices.size()) - 1;
}

MeshData BuildDisc(int slices) {
  MeshData m;
  Cap(m, 0, 1, true, slices);
  return m;
}

MeshData BuildGrid(int n, float centre, int patchCells, std::vector<GridPatch>* patches) {
  MeshData m;
  if (n < 1) n = 1;
  centre = std::clamp(centre, 0.0f, 1.0f);
  const int patch = patchCells > 0 ? std::min(patchCells, n) : n;
  // t runs evenly over -1 … 1; a t + (1 - a) t^3 keeps the ends and has slope a at the middle.
  auto place = [&](int i) {
    const float t = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1;
    return 0.5f * (centre * t + (1 - centre) * t * t * t);
  };
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) m.vertices.push_back({{place(x), 0, place(z)}, {0, 1, 0}});
  const auto row = static_cast<uint32_t>(n + 1);
  if (patches) patches->clear();
  for (int pz = 0; pz < n; pz += patch)
    for (int px = 0; px < n; px += patch) {
      const auto first = static_cast<uint32_t>(m.indices.size());
      const int zEnd = std::min(n, pz + patch), xEnd = std::min(n, px + patch);
      for (int z = pz; z < zEnd; ++z)
        for (int x = px; x < xEnd; ++x) {
          const uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x), b = a + 1;
          const uint32_t c = a + row, d = c + 1;
          // a → c → d is counter-clockwise seen from above (x right, z forward, looking down -y).
          m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
      if (patches)
        patches->push_back({first, static_cast<uint32_t>(m.indices.size()) - first, {place(px), place(pz)},
                            {place(xEnd), place(zEnd)}});
    }
  return m;
}

}  // namespace plat::render
