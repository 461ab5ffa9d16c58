// Draws the scene into the window after each frame: the world through the match camera (the
// active perspective camera with the lowest depth), then the interface on top.
//
// The world pass: every visible MeshRenderer (but those on the "UI" layer, which only model views
// show) as its primitive shape in its colour, lit by one directional light with a sky-and-ground
// ambient (translucent ones after the solid ones, far to near; the solid ones in instances, one
// draw per shape; round shapes small on screen with fewer triangles, those wholly off screen not
// at all); the Water surfaces with their waves (in one draw, leaving out the patches off screen
// and those wholly under the floor: the level tops of solid upright boxes); BlobShadow discs on
// the floor; ParticleEmitter particles as camera-facing soft discs. The interface pass: each root
// Canvas in sorting order, its nodes in tree order (see ui_painter.h for the primitives); a node
// with a ModelView draws the models below it into its rectangle with a camera of its own
// (ui_model_view.h), in turn.
//
// The drawable size of the window sets the viewport and every camera's and canvas's screen size
// each frame, so a resized or high-density window keeps its picture right.
#pragma once
#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_objects.h"
#include "platform/render/level_cover.h"
#include "platform/render/particle_pass.h"
#include "platform/render/ui_painter.h"
#include "platform/scene/scene.h"

namespace plat {

class Camera;
class Window;
class GameObject;
class MeshRenderer;
class ModelView;
class Water;
struct Rect;

class Renderer : public FrameDrawer {
 public:
  // Needs the window's OpenGL context current; nullptr, with the reason, when a program fails.
  static std::unique_ptr<Renderer> Create(Window& window, std::string* error);
  ~Renderer() override;

  void Draw(Scene& scene) override;

  // The camera the world was last drawn through (nullptr when there was none).
  const Camera* matchCamera() const { return matchCamera_; }
  render::UiPainter& painter() { return painter_; }

  // The light: direction towards it (normalised when used) and colours.
  glm::vec3 lightDirection{-0.45f, 0.85f, -0.4f};
  glm::vec3 lightColor{0.58f, 0.56f, 0.52f};
  glm::vec3 skyAmbient{0.44f, 0.47f, 0.54f};
  glm::vec3 groundAmbient{0.27f, 0.26f, 0.25f};

  // The camera the world is drawn through: active, perspective, lowest depth (first made wins a tie).
  static Camera* FindMatchCamera(const Scene& scene);

  // Whether a level square surface (centre, half its side) whose height stays between `lowest`
  // and `highest` covers every pixel of a view: each line of sight comes down through it inside
  // the square before the far plane.
  static bool SurfaceFillsView(const glm::mat4& viewProj, const glm::vec3& centre, float halfSide, float lowest,
                               float highest);

 private:
  explicit Renderer(Window& window) : window_(window) {}
  bool Init(std::string* error);
  void DrawWorld(Scene& scene, Camera& cam, glm::ivec2 drawable);
  // viewportHeight in pixels picks each round shape's level of detail.
  void DrawMeshes(const std::vector<MeshRenderer*>& meshes, const glm::mat4& viewProj, const glm::vec3& eye,
                  float viewportHeight);
  void DrawModelView(const ModelView& view, const Rect& rect);
  void DrawWater(const Camera& cam, const glm::mat4& viewProj, const glm::vec3& eye);
  // The sea's placement: its square scaled to its side at its object's place.
  static glm::mat4 WaterModel(const Water& water);
  // How far the waves take the surface above and below its object's height.
  static float WaveReach(const Water& water);
  // A solid sea covers the camera's whole view, so the colour clear can be left out there.
  bool SeaFillsView(const Camera& cam) const;
  // The camera's view on the window in pixels: x, y, width, height.
  static glm::ivec4 ViewportOf(const Camera& cam, glm::ivec2 drawable);
  // Clears the colour of the window outside `view` (x, y, width, height in pixels).
  static void ClearAround(glm::ivec4 view, glm::ivec2 drawable);
  // The level tops of this frame's solid upright boxes (the floor), for leaving out the sea under them.
  void FindFloorCover();
  void DrawShadows(Scene& scene, const glm::mat4& viewProj);
  void DrawInterface(Scene& scene, glm::ivec2 drawable);
  void DrawFocusRing(Scene& scene);
  void DrawNode(GameObject* node);

  Window& window_;
  render::Program lit_, litFlat_, water_, shadow_;  // litFlat_: boxes and planes
  std::array<std::array<render::GpuMesh, render::kShapeSlices.size()>, 5> shapes_;  // shape, detail
  render::GpuMesh disc_, waterGrid_;
  std::vector<render::GridPatch> waterPatches_;  // the grid's triangles by patch
  std::vector<uint32_t> waterGridIndices_;       // all of them, patch by patch
  std::vector<glm::vec4> waterCells_;            // each cell's x and z bounds: min x, min z, max x, max z
  std::vector<uint32_t> waterDrawn_;             // this frame's cells' indices
  render::LevelCover floorCover_;
  render::ParticlePass particles_;
  render::UiPainter painter_;
  const Camera* matchCamera_ = nullptr;
  double clock_ = 0;  // seconds for the waves
  glm::ivec2 drawable_{1};
  glm::vec2 interfaceUnits_{1};
  std::vector<MeshRenderer*> meshScratch_;
  std::vector<Water*> waters_;  // this frame's
  std::vector<std::pair<float, MeshRenderer*>> translucentScratch_;
  struct Placed {
    int batch;  // (shape × details + detail) × 2, plus 1 when mirrored
    bool scenery;  // large: drawn after the small shapes
    float depth;   // from the eye along the view
    render::ShapeInstance instance;
  };
  std::vector<Placed> placed_;
  size_t solidPlaced_ = 0;  // the solid shapes at the front of placed_
  std::vector<render::ShapeInstance> instanceData_;
  uint32_t instanceBuffer_ = 0;
};

}  // namespace plat
