// The primitive shapes the renderer draws, built once as plain vertex lists. Sizes follow the
// colliders: box 1 × 1 × 1 and sphere of diameter 1, both centred; capsule and cylinder 2 high
// with radius 0.5 along y, centred; plane 10 × 10 in x and z, facing up (+y). An object's scale
// stretches them. Triangles wind counter-clockwise seen from outside (with the normal pointing
// at the viewer) in the world's own x, y, z.
#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/mesh_renderer.h"

namespace plat::render {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

MeshData BuildBox();
MeshData BuildSphere(int slices = 32, int stacks = 16);
MeshData BuildCapsule(int slices = 32, int capStacks = 8);
MeshData BuildCylinder(int slices = 32);
MeshData BuildPlane();
MeshData BuildShape(MeshShape shape);

// The round shapes come in a few levels of detail: slices round the axis (a sphere has half as
// many stacks). A shape small on screen is drawn with fewer: the software renderer pays for every
// triangle, and a coarse outline of a small shape looks the same.
inline constexpr std::array<int, 3> kShapeSlices{12, 20, 32};
// The shape at a level of detail (an index into kShapeSlices); boxes and planes have one.
MeshData BuildShape(MeshShape shape, int detail);
// The coarsest level whose outline stays within half a pixel of the true circle for a round
// shape of this radius in pixels on screen (the finest beyond that).
int DetailForRadius(float pixels);
// A flat disc of radius 1 in x and z facing up, centre vertex first (the blob shadow).
MeshData BuildDisc(int slices = 32);
// A flat square of side 1 centred on the origin in x and z, facing up, cut into n × n cells
// (the water surface, whose vertices the water shader lifts into waves). Below a `centre` of 1
// the cells are that share of an even cell's width at the middle and widen towards the edges,
// where the surface is far away and small on screen.
// With `patchCells` above 0 the triangles come patch by patch (squares of that many cells a
// side, the last ones in a row or column smaller), so that the renderer can leave out the
// patches wholly off screen; `patches` receives each patch's run of indices and its corners.
struct GridPatch {
  uint32_t firstIndex = 0, indexCount = 0;
  glm::vec2 min{0}, max{0};  // x and z
};
MeshData BuildGrid(int n, float centre = 1, int patchCells = 0, std::vector<GridPatch>* patches = nullptr);

}  // namespace plat::render
