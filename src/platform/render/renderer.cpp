#include "platform/render/renderer.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/desktop/window.h"
#include "platform/render/meshes.h"
#include "platform/render/particle_pass.h"
#include "platform/render/shaders.h"
#include "platform/scene/blob_shadow.h"
#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/water.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_model_view.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace plat {

namespace {

// Relies on the alignments being numbered row by row, three to a row: value 5 gives column 5 % 3 =
// 2, right, and row 5 / 3 = 1, middle.
render::TextAlign HorizontalOf(Text::Alignment a) {
  switch (static_cast<int>(a) % 3) {
    case 0: return render::TextAlign::Left;
    case 1: return render::TextAlign::Centre;
    default: return render::TextAlign::Right;
  }
}

render::TextVAlign VerticalOf(Text::Alignment a) {
  switch (static_cast<int>(a) / 3) {
    case 0: return render::TextVAlign::Top;
    case 1: return render::TextVAlign::Middle;
    default: return render::TextVAlign::Bottom;
  }
}

// Half the extent of each primitive's local box (see meshes.h).
glm::vec3 HalfExtent(MeshShape shape) {
  switch (shape) {
    case MeshShape::Capsule:
    case MeshShape::Cylinder: return {0.5f, 1, 0.5f};
    case MeshShape::Plane: return {5, 0, 5};
    default: return glm::vec3(0.5f);
  }
}

// The six planes of the view volume (inside where dot(plane, (p, 1)) >= 0), for throwing out
// shapes wholly off screen before the renderer shades their vertices.
struct ViewVolume {
  std::array<glm::vec4, 6> planes;
  // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Since x is row 0
  // times the point and w is row 3, each pair of planes is row 3 plus and minus row i.
  explicit ViewVolume(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);  // t[i] is row i of m
    for (int i = 0; i < 3; ++i) {
      planes[2 * i] = t[3] + t[i];
      planes[2 * i + 1] = t[3] - t[i];
    }
  }
  // The planes are not unit length, so the radius is scaled by the normal's length instead. The
  // test errs towards drawing: a sphere outside near a corner of the volume may still pass.
  bool Misses(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p))) return true;
    return false;
  }
};

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(Window& window, std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer(window));
  // On failure the half-built renderer is destroyed here, so its destructor must cope with an
  // instance buffer that was not made yet.
  if (!r->Init(error)) return nullptr;
  return r;
}

Renderer::~Renderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool Renderer::Init(std::string* error) {
  std::string why;
  auto build = [&](render::Program& p, const char* vs, const char* fs, const char* name,
                   const std::string& prelude = "") {
    if (p.Build(vs, fs, &why, prelude)) return true;
    if (error) *error = std::string("the ") + name + " program did not build: " + why;
    return false;
  };
  using namespace render::shaders;
  if (!build(lit_, kLitVertex, kLitFragment, "shape", kLitLight) ||
      !build(litFlat_, kLitVertex, kLitFragment, "flat shape", std::string("#define FLAT_FACES\n") + kLitLight) ||
      !build(water_, kWaterVertex, kWaterFragment, "water") || !build(shadow_, kShadowVertex, kShadowFragment, "shadow"))
    return false;
  for (size_t i = 0; i < shapes_.size(); ++i)
    for (size_t d = 0; d < shapes_[i].size(); ++d)
      shapes_[i][d].Upload(render::BuildShape(static_cast<MeshShape>(i), static_cast<int>(d)));
  glGenBuffers(1, &instanceBuffer_);
  disc_.Upload(render::BuildDisc(32));
  // Round the stage the cells of an even grid of 160 (1/160 of the side), wider far out where
  // the sea is small on screen; patches of 2 × 2 cells, small enough that those under the floor
  // can be left out.
  render::MeshData grid = render::BuildGrid(64, 0.4f, 2, &waterPatches_);
  waterGrid_.Upload(grid);
  // Each cell is six indices, its corners the first and the third (see BuildGrid).
  waterCells_.clear();
  for (size_t i = 0; i + 5 < grid.indices.size(); i += 6) {
    const glm::vec3 a = grid.vertices[grid.indices[i]].position, d = grid.vertices[grid.indices[i + 2]].position;
    waterCells_.push_back({glm::min(a.x, d.x), glm::min(a.z, d.z), glm::max(a.x, d.x), glm::max(a.z, d.z)});
  }
  waterGridIndices_ = std::move(grid.indices);

  if (!particles_.Init(&why)) {
    if (error) *error = "the particle program did not build: " + why;
    return false;
  }

  if (!painter_.Init(render::kDefaultFontPath, &why)) {
    if (error) *error = "the interface painter did not start: " + why;
    return false;
  }
  return true;
}

Camera* Renderer::FindMatchCamera(const Scene& scene) {
  std::vector<Camera*> cams;
  scene.FindObjectsOfType(cams);
  Camera* best = nullptr;
  for (Camera* c : cams) {
    if (!c->enabled() || c->orthographic) continue;
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

bool Renderer::SurfaceFillsView(const glm::mat4& viewProj, const glm::vec3& centre, float halfSide, float lowest,
                                float highest) {
  const glm::mat4 inverse = glm::inverse(viewProj);
  auto unproject = [&](float x, float y, float z) {
    const glm::vec4 p = inverse * glm::vec4(x, y, z, 1);
    return glm::vec3(p) / p.w;
  };
  // Each corner's line of sight from the near plane to the far one must come down through the
  // whole height of the waves inside the square; the lines between the corners then do too.
  for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    const glm::vec3 from = unproject(c.x, c.y, -1), to = unproject(c.x, c.y, 1);
    if (!(from.y > highest && to.y < lowest)) return false;
    for (const float y : {highest, lowest}) {
      const glm::vec3 hit = glm::mix(from, to, (from.y - y) / (from.y - to.y));
      if (std::abs(hit.x - centre.x) >= halfSide || std::abs(hit.z - centre.z) >= halfSide) return false;
    }
  }
  return true;
}

glm::ivec4 Renderer::ViewportOf(const Camera& cam, glm::ivec2 drawable) {
  const glm::vec4 r = cam.rect;
  const int x = static_cast<int>(std::lround(r.x * drawable.x)), y = static_cast<int>(std::lround(r.y * drawable.y));
  const int w = std::max(1, static_cast<int>(std::lround(r.z * drawable.x)));
  const int h = std::max(1, static_cast<int>(std::lround(r.w * drawable.y)));
  return {x, y, w, h};
}

void Renderer::Draw(Scene& scene) {
  const glm::ivec2 drawable = glm::max(window_.drawableSize(), glm::ivec2(1));
  clock_ = scene.time().realtimeSinceStartup;
  std::vector<Camera*> cams;
  scene.FindObjectsOfType(cams, true);
  for (Camera* c : cams) c->screenSize = glm::vec2(drawable);

  Camera* cam = FindMatchCamera(scene);
  matchCamera_ = cam;
  waters_.clear();
  if (cam) scene.FindObjectsOfType(waters_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawable.x, drawable.y);
  const glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0.2f, 0.45f, 0.75f, 1);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  // A solid sea that fills the match view paints every pixel of it: the colour is cleared only
  // round the view (the banner's room below it), where nothing else paints.
  if (cam && SeaFillsView(*cam)) {
    glClear(GL_DEPTH_BUFFER_BIT);
    ClearAround(ViewportOf(*cam, drawable), drawable);
  } else {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (cam) DrawWorld(scene, *cam, drawable);
  DrawInterface(scene, drawable);
}

void Renderer::ClearAround(glm::ivec4 view, glm::ivec2 drawable) {
  const int x0 = std::clamp(view.x, 0, drawable.x), y0 = std::clamp(view.y, 0, drawable.y);
  const int x1 = std::clamp(view.x + view.z, x0, drawable.x), y1 = std::clamp(view.y + view.w, y0, drawable.y);
  const std::array<glm::ivec4, 4> strips{glm::ivec4(0, 0, drawable.x, y0),
                                         glm::ivec4(0, y1, drawable.x, drawable.y - y1), glm::ivec4(0, y0, x0, y1 - y0),
                                         glm::ivec4(x1, y0, drawable.x - x1, y1 - y0)};
  glEnable(GL_SCISSOR_TEST);
  for (const glm::ivec4& s : strips) {
    if (s.z <= 0 || s.w <= 0) continue;
    glScissor(s.x, s.y, s.z, s.w);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

glm::mat4 Renderer::WaterModel(const Water& water) {
  const GameObject* o = water.gameObject();
  const glm::vec3 s = o->lossyScale();
  const float side = water.size * std::max(std::abs(s.x), std::abs(s.z));
  return glm::scale(glm::translate(glm::mat4(1), o->position()), glm::vec3(side, 1, side));
}

// The two waves of the water's vertex shader lift and lower it by up to 1.6 times its wave height.
float Renderer::WaveReach(const Water& water) { return 1.6f * std::abs(water.waveHeight); }

bool Renderer::SeaFillsView(const Camera& cam) const {
  const glm::mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
  for (const Water* w : waters_) {
    if (!w->enabled() || w->color.a < 0.999f) continue;
    const glm::mat4 model = WaterModel(*w);
    const float reach = WaveReach(*w) + 0.01f;
    const glm::vec3 centre(model[3]);
    if (SurfaceFillsView(viewProj, centre, 0.5f * model[0][0], centre.y - reach, centre.y + reach)) return true;
  }
  return false;
}

void Renderer::DrawWorld(Scene& scene, Camera& cam, glm::ivec2 drawable) {
  const glm::ivec4 view = ViewportOf(cam, drawable);
  const int h = view.w;
  glViewport(view.x, view.y, view.z, view.w);
  const glm::mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
  const glm::vec3 eye = cam.gameObject()->position();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  std::vector<MeshRenderer*> meshes;
  scene.FindObjectsOfType(meshes);
  const int uiLayer = scene.LayerIndex("UI");
  std::erase_if(meshes, [uiLayer](const MeshRenderer* m) { return m->gameObject()->layer == uiLayer; });
  DrawMeshes(meshes, viewProj, eye, static_cast<float>(h));
  FindFloorCover();
  DrawWater(cam, viewProj, eye);
  DrawShadows(scene, viewProj);
  particles_.Draw(scene, cam, viewProj);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawMeshes(const std::vector<MeshRenderer*>& meshes, const glm::mat4& viewProj, const glm::vec3& eye,
                          float viewportHeight) {
  for (render::Program* p : {&litFlat_, &lit_}) {
    p->Use();
    p->Set("uViewProjection", viewProj);
    p->Set("uLightDirection", glm::normalize(lightDirection));
    p->Set("uLightColour", lightColor);
    p->Set("uSkyAmbient", skyAmbient);
    p->Set("uGroundAmbient", groundAmbient);
    p->Set("uEye", eye);
  }
  const render::Program* inUse = &lit_;
  const ViewVolume volume(viewProj);
  // Pixels on screen of one world unit at a clip depth of 1 (the rows of the view are unit long).
  const float pixelsPerUnit =
      glm::length(glm::vec3(viewProj[0][1], viewProj[1][1], viewProj[2][1])) * viewportHeight * 0.5f;
  constexpr size_t kDetails = render::kShapeSlices.size();
  constexpr float kScenery = 1.5f;  // half the largest side, world units: floor parts, walls
  // Adds a shape's instance and the batch it goes in (its mesh and its winding on screen); none
  // when it is squashed flat to nothing or wholly off screen.
  auto place = [&](MeshRenderer* m) {
    const glm::mat4 model = m->gameObject()->localToWorld();
    const glm::mat3 m3(model);
    const float det = glm::determinant(m3);
    if (std::abs(det) < 1e-12f) return;
    const size_t shape = static_cast<size_t>(m->shape) % shapes_.size();
    const glm::vec3 axes(glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2]));
    const glm::vec3 centre(model[3]);
    if (volume.Misses(centre, glm::dot(axes, HalfExtent(static_cast<MeshShape>(shape))))) return;
    const float depth = (viewProj * glm::vec4(centre, 1)).w;
    const float radius = 0.5f * std::max({axes.x, axes.y, axes.z});
    // Straddling the eye, or seen without perspective (w stays 1): drawn in full.
    const size_t detail = depth > radius ? static_cast<size_t>(render::DetailForRadius(radius * pixelsPerUnit / depth))
                                         : kDetails - 1;
    placed_.push_back({static_cast<int>((shape * kDetails + detail) * 2 + (det < 0 ? 1 : 0)), radius >= kScenery,
                       depth, {model, glm::transpose(glm::inverse(m3)), m->color}});
  };
  auto& translucent = translucentScratch_;
  translucent.clear();
  placed_.clear();
  solidPlaced_ = 0;
  for (MeshRenderer* m : meshes) {
    if (!m->enabled() || !m->visible || m->color.a <= 0 || !m->gameObject()->activeInHierarchy()) continue;
    if (m->color.a < 0.999f) {
      const glm::vec3 p = m->gameObject()->position();
      translucent.emplace_back(glm::dot(p - eye, p - eye), m);
      continue;
    }
    place(m);
  }
  // Solid shapes by batch, near to far, the small ones (fighters, items) before the scenery that
  // they stand on: the depth test then throws out the hidden pixels of what comes later before
  // they are shaded. Then the translucent ones far to near, so nearer glass shows what is behind it.
  std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
    if (a.scenery != b.scenery) return b.scenery;
    if (a.batch != b.batch) return a.batch < b.batch;
    return a.depth < b.depth;
  });
  const size_t solid = placed_.size();
  solidPlaced_ = solid;
  std::stable_sort(translucent.begin(), translucent.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [d, m] : translucent) place(m);
  if (placed_.empty()) return;
  instanceData_.clear();
  for (const Placed& p : placed_) instanceData_.push_back(p.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(render::ShapeInstance)),
               instanceData_.data(), GL_STREAM_DRAW);
  // One draw per run of the same batch.
  auto drawRuns = [&](size_t from, size_t to) {
    for (size_t i = from, j = from; i < to; i = j) {
      const int batch = placed_[i].batch;
      while (j < to && placed_[j].batch == batch) ++j;
      // The world is x right, y up, z forward; the view matrix turns that into the usual camera
      // space looking down -z, which mirrors it. A triangle that winds counter-clockwise in the
      // world winds clockwise on screen, unless the object's own scale mirrors it back.
      glFrontFace(batch % 2 ? GL_CCW : GL_CW);
      const auto mesh = static_cast<size_t>(batch / 2);
      const auto shape = static_cast<MeshShape>(mesh / kDetails);
      const render::Program* program = shape == MeshShape::Box || shape == MeshShape::Plane ? &litFlat_ : &lit_;
      if (program != inUse) program->Use();
      inUse = program;
      shapes_[mesh / kDetails][mesh % kDetails].DrawInstances(instanceBuffer_, i, static_cast<int>(j - i));
    }
  };
  drawRuns(0, solid);
  if (solid == placed_.size()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawRuns(solid, placed_.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawWater(const Camera& cam, const glm::mat4& viewProj, const glm::vec3& eye) {
  if (waters_.empty()) return;
  water_.Use();
  water_.Set("uViewProjection", viewProj);
  water_.Set("uLightDirection", glm::normalize(lightDirection));
  water_.Set("uEye", eye);
  water_.Set("uTime", static_cast<float>(std::fmod(clock_, 10000.0)));
  water_.Set("uFogColour", cam.backgroundColor);
  glDisable(GL_CULL_FACE);  // seen from below through a gap it is still water
  const ViewVolume volume(viewProj);
  for (const Water* wtr : waters_) {
    if (!wtr->enabled()) continue;
    const glm::mat4 model = WaterModel(*wtr);
    const float side = model[0][0];
    const float reach = WaveReach(*wtr);
    water_.Set("uModel", model);
    water_.Set("uColour", wtr->color);
    water_.Set("uDeepColour", wtr->deepColor);
    water_.Set("uWaveHeight", wtr->waveHeight);
    water_.Set("uWaveLength", wtr->waveLength);
    water_.Set("uSlopeScale", wtr->waveHeight * 6.2831853f / std::max(wtr->waveLength, 0.01f));
    water_.Set("uWaveSpeed", wtr->waveSpeed);
    water_.Set("uFogStart", side * 0.08f);
    water_.Set("uFogEnd", side * 0.45f);
    if (wtr->color.a < 0.999f) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Only the patches of the grid that reach into view (most of the wide sea is behind the
    // camera or beyond the edges of the picture) and that the floor does not hide, in one draw.
    const glm::vec4 depthRow = glm::row(viewProj, 3);
    const float nearest = 1.01f * cam.nearClipPlane;
    waterDrawn_.clear();
    const glm::vec3 origin(model[3]);
    const glm::vec2 scale(model[0][0], model[2][2]);
    auto hidden = [&](glm::vec2 min, glm::vec2 max) {
      const glm::vec3 lo = origin + glm::vec3(min.x * scale.x, -reach - 0.01f, min.y * scale.y);
      const glm::vec3 hi = origin + glm::vec3(max.x * scale.x, reach + 0.01f, max.y * scale.y);
      return floorCover_.Hides(eye, lo, hi, depthRow, nearest);
    };
    for (const render::GridPatch& p : waterPatches_) {
      const glm::vec2 mid = 0.5f * (p.min + p.max) * side, half = 0.5f * (p.max - p.min) * side;
      const glm::vec3 centre = origin + glm::vec3(mid.x, 0, mid.y);
      if (volume.Misses(centre, glm::length(glm::vec3(half.x, reach, half.y))) || hidden(p.min, p.max)) continue;
      // A patch along the edge of the floor: its cells one by one.
      for (uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; i += 6) {
        const glm::vec4& c = waterCells_[i / 6];
        if (floorCover_.levels() > 0 && hidden({c.x, c.y}, {c.z, c.w})) continue;
        const auto first = waterGridIndices_.begin() + i;
        waterDrawn_.insert(waterDrawn_.end(), first, first + 6);
      }
    }
    waterGrid_.DrawIndices(waterDrawn_);
    glDisable(GL_BLEND);
  }
  glEnable(GL_CULL_FACE);
}

void Renderer::FindFloorCover() {
  floorCover_.Clear();
  constexpr size_t kDetails = render::kShapeSlices.size();
  for (size_t i = 0; i < solidPlaced_; ++i) {
    const Placed& p = placed_[i];
    if (static_cast<MeshShape>(p.batch / 2 / kDetails) != MeshShape::Box) continue;
    // Only boxes standing straight, their sides along x and z: their tops are level rectangles.
    const glm::mat4& m = p.instance.model;
    const glm::vec3 x(m[0]), y(m[1]), z(m[2]);
    auto along = [](float a, float b, float c) { return std::abs(b) + std::abs(c) <= 1e-4f * std::abs(a); };
    if (!along(y.y, y.x, y.z)) continue;
    glm::vec2 half;
    if (along(x.x, x.y, x.z) && along(z.z, z.x, z.y)) half = 0.5f * glm::vec2(std::abs(x.x), std::abs(z.z));
    else if (along(x.z, x.x, x.y) && along(z.x, z.y, z.z)) half = 0.5f * glm::vec2(std::abs(z.x), std::abs(x.z));
    else continue;
    const glm::vec2 centre(m[3].x, m[3].z);
    floorCover_.Add(m[3].y + 0.5f * std::abs(y.y), centre - half, centre + half);
  }
  floorCover_.Build();
}

void Renderer::DrawShadows(Scene& scene, const glm::mat4& viewProj) {
  std::vector<BlobShadow*> shadows;
  scene.FindObjectsOfType(shadows);
  if (shadows.empty()) return;
  shadow_.Use();
  shadow_.Set("uViewProjection", viewProj);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2, -2);  // lies on the floor without fighting it
  for (BlobShadow* b : shadows) {
    if (!b->enabled() || b->radius <= 0 || b->color.a <= 0) continue;
    const GameObject* o = b->gameObject();
    const glm::vec3 s = o->lossyScale();
    // The disc has radius 1, so these radii serve directly as its scale. Radius 0.5 under scale 2,
    // 1, -3 gives an ellipse of 1 by 1.5; the absolute value handles mirrored objects.
    const glm::vec2 r = glm::abs(glm::vec2(s.x, s.z)) * b->radius;
    if (r.x <= 0 || r.y <= 0) continue;
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), o->position()), glm::vec3(r.x, 1, r.y));
    shadow_.Set("uModel", model);
    shadow_.Set("uColour", b->color);
    disc_.Draw();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawInterface(Scene& scene, glm::ivec2 drawable) {
  std::vector<Canvas*> canvases;
  scene.FindObjectsOfType(canvases);
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases)
    if (c->enabled() && c->isRoot()) roots.push_back(c);
  if (roots.empty()) return;
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  drawable_ = drawable;
  for (Canvas* c : roots) {
    interfaceUnits_ = c->screenSize;
    painter_.Begin(drawable, c->screenSize);
    DrawNode(c->gameObject());
    painter_.End();
  }
  DrawFocusRing(scene);
}

// The menu focus (keys or a pad) as a ring round its button, over everything.
void Renderer::DrawFocusRing(Scene& scene) {
  const auto* events = scene.FindObjectOfType<EventSystem>();
  GameObject* focused = events ? events->focused() : nullptr;
  const auto* rt = focused ? focused->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const Rect r = rt->WorldRect();
  const float unit = std::max(1.0f, interfaceUnits_.y / 360.0f);  // the line grows with the screen
  const float gap = 2 * unit, line = 2.5f * unit;
  const glm::vec2 lo = r.min() - glm::vec2(gap), hi = r.max() + glm::vec2(gap);
  const glm::vec4 colour(1.0f, 0.84f, 0.1f, 1.0f);
  painter_.Begin(drawable_, interfaceUnits_);
  painter_.FillRect(lo - glm::vec2(line), {hi.x + line, lo.y}, colour);
  painter_.FillRect({lo.x - line, hi.y}, hi + glm::vec2(line), colour);
  painter_.FillRect({lo.x - line, lo.y}, {lo.x, hi.y}, colour);
  painter_.FillRect({hi.x, lo.y}, {hi.x + line, hi.y}, colour);
  painter_.End();
}

void Renderer::DrawNode(GameObject* node) {
  if (!node->activeSelf()) return;
  auto* rt = node->GetComponent<RectTransform>();
  if (rt) {
    const Rect r = rt->WorldRect();
    if (auto* img = node->GetComponent<Image>(); img && img->enabled() && img->visible) {
      const glm::vec2 lo = r.min(), hi = r.max();
      if (img->type == Image::Type::Filled) {
        const float a = std::clamp(img->fillAmount, 0.0f, 1.0f);
        switch (img->fillMethod) {
          case Image::FillMethod::Horizontal:
            if (img->fillOrigin == 1) painter_.FillRect({hi.x - (hi.x - lo.x) * a, lo.y}, hi, img->color);
            else painter_.FillRectHorizontal(lo, hi, a, img->color);
            break;
          case Image::FillMethod::Vertical:
            if (img->fillOrigin == 1) painter_.FillRect({lo.x, hi.y - (hi.y - lo.y) * a}, hi, img->color);
            else painter_.FillRect(lo, {hi.x, lo.y + (hi.y - lo.y) * a}, img->color);
            break;
          case Image::FillMethod::Radial360:
            painter_.FillRadial(lo, hi, a, img->color);
            break;
        }
      } else {
        switch (img->shape) {
          case Image::Shape::Ellipse: painter_.FillEllipse(lo, hi, img->color); break;
          case Image::Shape::Ring: painter_.FillRing(lo, hi, img->thickness, img->color); break;
          case Image::Shape::RoundedRectangle:
            painter_.FillRoundedRect(lo, hi, img->cornerRadius * rt->WorldScale().y, img->color);
            break;
          default: painter_.FillRect(lo, hi, img->color);
        }
      }
    }
    if (auto* txt = node->GetComponent<Text>(); txt && txt->enabled() && !txt->text.empty()) {
      const float px = static_cast<float>(txt->fontSize) * rt->WorldScale().y;
      const glm::vec2 scale = rt->WorldScale();
      const render::TextShade shade{txt->shadeColor, txt->shadeFace * scale, txt->shadeOutline * scale};
      painter_.Text(txt->text, px, r.min(), r.size(), HorizontalOf(txt->alignment), VerticalOf(txt->alignment), true,
                    txt->color, shade.colour.a > 0 ? &shade : nullptr);
    }
  }
  if (auto* view = node->GetComponent<ModelView>(); rt && view && view->enabled()) DrawModelView(*view, rt->WorldRect());
  const bool masked = rt && node->GetComponent<RectMask>() && node->GetComponent<RectMask>()->enabled();
  if (masked) {
    const Rect r = rt->WorldRect();
    painter_.PushClip(r.min(), r.max());
  }
  for (GameObject* child : node->children()) DrawNode(child);
  if (masked) painter_.PopClip();
}

// The models below the view's node, drawn into its rectangle over what the interface has drawn so
// far, with the depth cleared there first; then the interface pass goes on.
void Renderer::DrawModelView(const ModelView& view, const Rect& rect) {
  meshScratch_.clear();
  view.gameObject()->GetComponentsInChildren(meshScratch_);
  if (meshScratch_.empty() || rect.width <= 0 || rect.height <= 0) return;
  // Pixels per interface unit: 1920 pixels over 960 units give 2. The lower bound of 1 avoids
  // dividing by zero.
  const glm::vec2 k = glm::vec2(drawable_) / glm::max(interfaceUnits_, glm::vec2(1));
  const int x = static_cast<int>(std::lround(rect.x * k.x)), y = static_cast<int>(std::lround(rect.y * k.y));
  const int w = std::max(1, static_cast<int>(std::lround(rect.width * k.x)));
  const int h = std::max(1, static_cast<int>(std::lround(rect.height * k.y)));
  // A view inside a clipping node (a scrolling list) is cut to it like the interface around it.
  int sx0 = x, sy0 = y, sx1 = x + w, sy1 = y + h;
  if (glm::vec4 clip; painter_.CurrentClip(clip)) {
    // Rounding outwards keeps pixels that the clip covers in part.
    sx0 = std::max(sx0, static_cast<int>(std::floor(clip.x * k.x)));
    sy0 = std::max(sy0, static_cast<int>(std::floor(clip.y * k.y)));
    sx1 = std::min(sx1, static_cast<int>(std::ceil(clip.z * k.x)));
    sy1 = std::min(sy1, static_cast<int>(std::ceil(clip.w * k.y)));
    // Leaves before Suspend, so the painter is not interrupted for a view that is clipped away.
    if (sx1 <= sx0 || sy1 <= sy0) return;
  }
  painter_.Suspend();
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  // The viewport does not limit glClear but the scissor does, so the depth is cleared in the
  // visible part of this view alone.
  glScissor(sx0, sy0, sx1 - sx0, sy1 - sy0);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  // The aspect comes from the full, unclipped size, so a view that is partly scrolled away is cut
  // rather than squashed.
  DrawMeshes(meshScratch_, view.ViewProjection(static_cast<float>(w) / static_cast<float>(h)), view.Eye(),
             static_cast<float>(h));
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  painter_.Resume();
}

}  // namespace plat
