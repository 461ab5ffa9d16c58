// Drawing in a real window (these need a display: ctest runs them under Xvfb). A small scene is
// drawn and the back buffer read, so what is checked is what a player would see.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/desktop/window.h"
#include "platform/render/level_cover.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/blob_shadow.h"
#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/water.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "rendered/pixels.h"

namespace {

using rendered::Pixels;

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!plat::HasDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    std::string error;
    window = plat::Window::Open("drawing test", 640, 360, &error);
    ASSERT_TRUE(window) << error;
    renderer = plat::Renderer::Create(*window, &error);
    ASSERT_TRUE(renderer) << error;
    camObj = scene.CreateObject("Camera");
    camObj->SetLocalPosition({0, 0, -10});
    cam = camObj->AddComponent<plat::Camera>();
    cam->backgroundColor = {0.5f, 0.8f, 1.0f, 1};
  }

  Pixels DrawAndRead() {
    renderer->Draw(scene);
    const glm::ivec2 size = window->drawableSize();
    Pixels p{size.x, size.y, plat::render::ReadBackBuffer(size)};
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "OpenGL refused a call while drawing";
    window->Present();
    // Kept for a person to look at: build/rendered_out/<test>.png.
    const auto dir = std::filesystem::path(BRAWLER_TEST_BIN_DIR) / "rendered_out";
    std::filesystem::create_directories(dir);
    plat::render::WritePng(
        (dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png")).string(),
        size, p.rgba, nullptr);
    return p;
  }

  plat::GameObject* Shape(plat::MeshShape shape, glm::vec3 pos, glm::vec4 colour, glm::vec3 scale = glm::vec3(1)) {
    auto* o = scene.CreateObject("Shape");
    o->SetLocalPosition(pos);
    o->SetLocalScale(scale);
    auto* m = o->AddComponent<plat::MeshRenderer>();
    m->shape = shape;
    m->color = colour;
    return o;
  }

  plat::Scene scene;
  std::unique_ptr<plat::Window> window;
  std::unique_ptr<plat::Renderer> renderer;
  plat::GameObject* camObj = nullptr;
  plat::Camera* cam = nullptr;
};

// The world is x right, y up, z forward: a shape at +x shows on the right, one at +y higher up,
// and the lit colour keeps its hue.
TEST_F(Drawing, ShapesAppearWhereTheWorldPutsThemInTheirColours) {
  Shape(plat::MeshShape::Sphere, {-3, 0, 0}, {0.9f, 0.15f, 0.15f, 1});
  Shape(plat::MeshShape::Box, {3, 0, 0}, {0.15f, 0.3f, 0.95f, 1});
  Shape(plat::MeshShape::Capsule, {0, 2.5f, 0}, {0.2f, 0.85f, 0.2f, 1}, glm::vec3(0.6f));
  const Pixels p = DrawAndRead();
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(cam->screenSize, glm::vec2(640, 360)) << "cameras take the drawable size";
  const glm::vec3 red = p.MeanAround(cam->WorldToScreenPoint({-3, 0, 0}), 4);
  const glm::vec3 blue = p.MeanAround(cam->WorldToScreenPoint({3, 0, 0}), 4);
  const glm::vec3 green = p.MeanAround(cam->WorldToScreenPoint({0, 2.5f, 0}), 3);
  EXPECT_GT(red.r, red.g + 60) << "red sphere on the left";
  EXPECT_GT(blue.b, blue.r + 60) << "blue box on the right";
  EXPECT_GT(green.g, green.r + 40) << "green capsule above";
  EXPECT_LT(cam->WorldToScreenPoint({-3, 0, 0}).x, 320.0f);
  EXPECT_TRUE(p.Near(p.At(20, 20), {128, 204, 255}, 3)) << "the corner shows the camera's background";
}

// One-sided shapes only show their outside: a plane facing up is seen from above and not from
// below, which proves the triangle winding and the culling agree through the mirrored view.
TEST_F(Drawing, PlanesShowTheirUpperSideOnly) {
  camObj->SetLocalPosition({0, 8, 0});
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));  // looking down
  Shape(plat::MeshShape::Plane, {0, 0, 0}, {0.95f, 0.9f, 0.3f, 1}, glm::vec3(0.3f));
  Pixels p = DrawAndRead();
  EXPECT_FALSE(p.Near(p.At(320, 180), {128, 204, 255}, 10)) << "seen from above";
  camObj->SetLocalPosition({0, -8, 0});
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(-90, 0, 0))));  // looking up
  p = DrawAndRead();
  EXPECT_TRUE(p.Near(p.At(320, 180), {128, 204, 255}, 3)) << "culled from below";
}

// A mirroring scale turns a shape's winding round: in one frame a plain and a mirrored plane
// both show their upper side; and a shape whose middle is far off screen still shows the part
// that reaches into view.
TEST_F(Drawing, MirroredShapesAndShapesMostlyOffScreenStillShow) {
  camObj->SetLocalPosition({0, 8, 0});
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));  // looking down
  Shape(plat::MeshShape::Plane, {-2, 0, 0}, {0.95f, 0.9f, 0.3f, 1}, glm::vec3(0.15f));
  Shape(plat::MeshShape::Plane, {2, 0, 0}, {0.95f, 0.9f, 0.3f, 1}, {-0.15f, 0.15f, 0.15f});
  Shape(plat::MeshShape::Box, {-30, 0, 3}, {0.9f, 0.15f, 0.15f, 1}, {54, 1, 1});  // reaches to x = -3
  const Pixels p = DrawAndRead();
  const glm::ivec3 sky(128, 204, 255);
  EXPECT_FALSE(p.Near(glm::ivec3(p.MeanAround(cam->WorldToScreenPoint({-2, 0, 0}), 3)), sky, 10)) << "plain plane";
  EXPECT_FALSE(p.Near(glm::ivec3(p.MeanAround(cam->WorldToScreenPoint({2, 0, 0}), 3)), sky, 10)) << "mirrored plane";
  const glm::vec3 end = p.MeanAround(cam->WorldToScreenPoint({-4, 0.5f, 3}), 2);
  EXPECT_GT(end.r, end.b + 60) << "the end of the long box";
}

TEST_F(Drawing, WaterAndBlobShadowsBlendOverTheWorld) {
  camObj->SetLocalPosition({0, 6, -8});
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(35, 0, 0))));
  auto* sea = scene.CreateObject("Water");
  sea->SetLocalPosition({0, -1, 0});
  auto* water = sea->AddComponent<plat::Water>();
  water->waveHeight = 0;
  Shape(plat::MeshShape::Box, {0, -0.5f, 0}, {0.92f, 0.9f, 0.86f, 1}, {6, 1, 6});  // floor, top at y 0
  auto* shadowObj = scene.CreateObject("Shadow");
  shadowObj->SetLocalPosition({0, 0.1f, 0});
  shadowObj->SetLocalScale(glm::vec3(2));
  shadowObj->AddComponent<plat::BlobShadow>();
  const Pixels p = DrawAndRead();
  const glm::vec3 seaPx = p.MeanAround(cam->WorldToScreenPoint({0, -1, -7}), 3);
  EXPECT_GT(seaPx.b, seaPx.r + 50) << "blue water in front of the floor";
  const glm::vec3 floorPx = p.MeanAround(cam->WorldToScreenPoint({2.3f, 0, 2.3f}), 3);
  const glm::vec3 shadowPx = p.MeanAround(cam->WorldToScreenPoint({0, 0, 0}), 3);
  EXPECT_GT(floorPx.r, 150) << "a light floor";
  EXPECT_LT(shadowPx.r, floorPx.r - 40) << "the shadow darkens the floor";
  EXPECT_GT(shadowPx.r, 20) << "but lets it show through";
}

// The interface: an image filled halfway shows on its left half only, a text leaves glyph
// pixels inside its box and none outside, and a mask clips its children.
TEST_F(Drawing, InterfaceImagesFillAndTextsDrawInsideTheirNodes) {
  auto* root = scene.CreateObject("Canvas");
  root->AddComponent<plat::RectTransform>();
  auto* canvas = root->AddComponent<plat::Canvas>();
  canvas->SetScreenSize({640, 360});
  auto node = [&](const char* name, plat::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<plat::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  };
  auto* bar = node("Gauge", root, {40, 40}, {200, 30})->AddComponent<plat::Image>();
  bar->color = {1, 0.5f, 0, 1};
  bar->type = plat::Image::Type::Filled;
  bar->fillAmount = 0.5f;
  auto* label = node("Label", root, {300, 200}, {300, 60})->AddComponent<plat::Text>();
  label->text = "Knock out!";
  label->fontSize = 32;
  label->color = {1, 1, 1, 1};
  label->alignment = plat::Text::Alignment::MiddleLeft;
  auto* mask = node("Mask", root, {40, 200}, {50, 50});
  mask->AddComponent<plat::RectMask>();
  auto* inner = node("Inner", mask, {0, 0}, {200, 50})->AddComponent<plat::Image>();  // wider than the mask
  inner->color = {0, 0, 0, 1};

  const Pixels p = DrawAndRead();
  // Pixels count from the top in the image, from the bottom on the screen.
  auto at = [&](int x, int yFromBottom) { return p.At(x, p.height - 1 - yFromBottom); };
  EXPECT_TRUE(p.Near(at(60, 55), {255, 128, 0}, 3)) << "filled part";
  EXPECT_TRUE(p.Near(at(200, 55), {128, 204, 255}, 3)) << "unfilled part shows what is behind";
  int white = 0;
  for (int y = 200; y < 260; ++y)
    for (int x = 300; x < 600; ++x)
      if (p.Near(at(x, y), {255, 255, 255}, 40)) ++white;
  EXPECT_GT(white, 300) << "glyphs inside the text's box";
  EXPECT_TRUE(p.Near(at(300 + 250, 150), {128, 204, 255}, 3)) << "nothing below the box";
  EXPECT_TRUE(p.Near(at(60, 220), {0, 0, 0}, 3)) << "inside the mask";
  EXPECT_TRUE(p.Near(at(150, 220), {128, 204, 255}, 3)) << "clipped by the mask";
}

// A text with its shade drawn in one go looks as the six texts it replaces did: the drop shadow
// at the box, four dark copies round the letters and the letters themselves, one over another.
TEST_F(Drawing, AShadedTextLooksLikeItsShadowEdgeAndFaceDrawnOneOverAnother) {
  auto* root = scene.CreateObject("Canvas");
  root->AddComponent<plat::RectTransform>();
  root->AddComponent<plat::Canvas>()->SetScreenSize({640, 360});
  const glm::vec4 dark{0, 0, 0, 0.75f}, light{1, 0.9f, 0.2f, 1};
  const glm::vec2 face{-2, 2};
  const float outline = 1.5f;
  auto text = [&](glm::vec2 pos, const glm::vec4& colour) {
    auto* o = scene.CreateObject("Text", root);
    auto* rt = o->AddComponent<plat::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = {400, 60};
    auto* t = o->AddComponent<plat::Text>();
    t->text = "Knock out 42!";
    t->fontSize = 36;
    t->color = colour;
    return t;
  };
  constexpr float kShaded = 220, kCopies = 60, kLeft = 100;
  plat::Text* shaded = text({kLeft, kShaded}, light);
  shaded->shadeColor = dark;
  shaded->shadeFace = face;
  shaded->shadeOutline = outline;
  text({kLeft, kCopies}, dark);
  for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
    text(glm::vec2(kLeft, kCopies) + face + d * outline, dark);
  text(glm::vec2(kLeft, kCopies) + face, light);

  const Pixels p = DrawAndRead();
  auto at = [&](int x, int yFromBottom) { return p.At(x, p.height - 1 - yFromBottom); };
  const glm::ivec3 sky{128, 204, 255};
  int inked = 0, darkInk = 0, differ = 0;
  for (int y = -6; y < 66; ++y)
    for (int x = static_cast<int>(kLeft) - 6; x < static_cast<int>(kLeft) + 406; ++x) {
      const glm::ivec3 a = at(x, static_cast<int>(kShaded) + y), b = at(x, static_cast<int>(kCopies) + y);
      if (!Pixels::Near(b, sky, 8)) ++inked;
      if (Pixels::Near(b, {32, 51, 64}, 24)) ++darkInk;
      if (!Pixels::Near(a, b, 6)) ++differ;
    }
  ASSERT_GT(inked, 1000) << "the copies drew the text";
  ASSERT_GT(darkInk, 200) << "the copies drew a dark edge";
  EXPECT_LT(differ, inked / 50) << "the shaded text differs from its copies in " << differ << " of " << inked
                                << " pixels";
}

// The colour clear is left out only when a solid sea paints every pixel. Looking down on a wide
// sea nothing of the background shows; turned up to the horizon in the next frame, the sky above
// is the background again and not what the last frame left there.
TEST_F(Drawing, TheSkyIsClearedWheneverTheSeaLeavesPartOfTheViewOpen) {
  auto* sea = scene.CreateObject("Water");
  sea->SetLocalPosition({0, -1, 0});
  sea->AddComponent<plat::Water>();
  camObj->SetLocalPosition({0, 9, -11});
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(38, 0, 0))));
  const glm::ivec3 sky(128, 204, 255);
  Pixels p = DrawAndRead();
  for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(639, 0), glm::ivec2(0, 359), glm::ivec2(639, 359)})
    EXPECT_FALSE(p.Near(p.At(corner.x, corner.y), sky, 3)) << "sea in the corner " << corner.x << "," << corner.y;
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, 0))));  // the horizon across the middle
  cam->backgroundColor = {1, 0, 0, 1};
  p = DrawAndRead();
  EXPECT_TRUE(p.Near(p.At(320, 5), {255, 0, 0}, 3)) << "the sky is this frame's background";
  EXPECT_FALSE(p.Near(p.At(320, 354), {255, 0, 0}, 3)) << "the sea below";
}

// A match view above the banner's room over a sea that fills it: the room below gets this
// frame's background, the view the sea.
TEST_F(Drawing, TheRoomRoundAViewTheSeaFillsTakesThisFramesBackground) {
  auto* sea = scene.CreateObject("Water");
  sea->SetLocalPosition({0, -1, 0});
  sea->AddComponent<plat::Water>();
  camObj->SetLocalPosition({0, 9, -11});
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(50, 0, 0))));
  cam->rect = {0, 0.2f, 1, 0.8f};
  for (const glm::vec4 bg : {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1)}) {
    cam->backgroundColor = bg;
    const Pixels p = DrawAndRead();
    const glm::ivec3 want(glm::vec3(bg) * 255.0f);
    EXPECT_TRUE(p.Near(p.At(5, 355), want, 3)) << "the room below the view, background " << want.r << "," << want.g;
    EXPECT_TRUE(p.Near(p.At(634, 300), want, 3)) << "its right end";
    EXPECT_FALSE(p.Near(p.At(320, 150), want, 40)) << "the sea in the view";
  }
}

// The sea under a floor of boxes is left out where the floor hides it, but shows through a
// missing box and round a box lifted off the floor's level.
TEST_F(Drawing, TheSeaShowsThroughAHoleInTheFloor) {
  auto* sea = scene.CreateObject("Water");
  sea->SetLocalPosition({0, -1.6f, 0});
  sea->AddComponent<plat::Water>()->waveHeight = 0;
  camObj->SetLocalPosition({0, 14, -12});
  camObj->SetLocalRotation(glm::quat(glm::radians(glm::vec3(50, 0, 0))));
  const glm::vec4 floorColour(0.9f, 0.85f, 0.7f, 1);
  for (int x = -3; x <= 3; ++x)
    for (int z = -3; z <= 3; ++z)
      if (x != 1 || z != 0) Shape(plat::MeshShape::Box, {x * 3.0f, -0.5f, z * 3.0f}, floorColour, {3, 1, 3});
  const Pixels p = DrawAndRead();
  const glm::vec3 hole = p.MeanAround(cam->WorldToScreenPoint({3, -1.6f, 0}), 3);
  EXPECT_GT(hole.b, hole.r + 50) << "the sea through the hole";
  const glm::vec3 floorPx = p.MeanAround(cam->WorldToScreenPoint({-3, 0, 0}), 3);
  EXPECT_GT(floorPx.r, floorPx.b + 20) << "the floor round it";
}

// Level rectangles hide a box below them from an eye above when every line of sight to the box
// crosses them: across a seam of touching or overlapping ones, not through a gap, past their
// edge, in front of the near plane or from below.
TEST(FloorCover, ABoxIsHiddenOnlyWhenEveryLineOfSightCrossesTheRectangles) {
  struct Case {
    const char* what;
    float rightFrom, rightY;  // the right-hand rectangle's left edge and height (the left one at 0)
    glm::vec3 lo, hi;         // the box
    float eyeY, nearest;
    bool hidden;
  };
  const Case cases[] = {
      {"under the seam of two touching rectangles", 0, 0, {-1, -2, -1}, {1, -1.5f, 1}, 10, 0.3f, true},
      {"under two that overlap", -0.5f, 0, {-1, -2, -1}, {1, -1.5f, 1}, 10, 0.3f, true},
      {"heights a ten-thousandth apart are one level", 0, 1e-4f, {-1, -2, -1}, {1, -1.5f, 1}, 10, 0.3f, true},
      {"a gap between them", 0.1f, 0, {-1, -2, -1}, {1, -1.5f, 1}, 10, 0.3f, false},
      {"a step between them", 0, 0.2f, {-1, -2, -1}, {1, -1.5f, 1}, 10, 0.3f, false},
      {"reaching past their far edge", 0, 0, {2, -2, -1}, {5, -1.5f, 1}, 10, 0.3f, false},
      {"lines of sight crossing before the near plane", 0, 0, {-1, -2, -1}, {1, -1.5f, 1}, 10, 10.5f, false},
      {"a box reaching above them", 0, 0, {-1, -2, -1}, {1, 0.5f, 1}, 10, 0.3f, false},
      {"the eye below them", 0, 0, {-1, -2, -1}, {1, -1.5f, 1}, -0.5f, 0.3f, false},
  };
  plat::render::LevelCover cover;
  for (const Case& c : cases) {
    cover.Clear();
    cover.Add(0, {-4, -4}, {0, 4});
    cover.Add(c.rightY, {c.rightFrom, -4}, {4, 4});
    cover.Build();
    // Looking straight down: the depth along the view is the height below the eye.
    const glm::vec4 depthRow(0, -1, 0, c.eyeY);
    EXPECT_EQ(cover.Hides({0, c.eyeY, 0}, c.lo, c.hi, depthRow, c.nearest), c.hidden) << c.what;
  }
}

// Whether a wavy square sea covers a view: every corner's line of sight must come down through
// it inside the square, in front of the far plane.
TEST(SeaCover, EveryLineOfSightMustMeetTheSquareBeforeTheFarPlane) {
  struct Case {
    const char* what;
    glm::vec3 eye;
    float pitch;  // degrees below the horizon
    float halfSide, far;
    bool fills;
  };
  const Case cases[] = {
      {"the match camera over the wide sea", {0, 9, -11}, 38, 200, 1000, true},
      {"looking at the horizon", {0, 9, -11}, 10, 200, 1000, false},
      {"a small sea", {0, 9, -11}, 38, 5, 1000, false},
      {"the sea beyond the far plane", {0, 9, -11}, 38, 200, 12, false},
      {"the eye among the waves", {0, -1.5f, -11}, 38, 200, 1000, false},
      {"looking up", {0, 9, -11}, -30, 200, 1000, false},
      {"straight down, off to one side of a square just big enough", {150, 9, 0}, 90, 160, 1000, true},
      {"straight down past its edge", {158, 9, 0}, 90, 160, 1000, false},
  };
  for (const Case& c : cases) {
    const glm::vec3 ahead(0, -std::sin(glm::radians(c.pitch)), std::cos(glm::radians(c.pitch)));
    const glm::vec3 up = std::abs(ahead.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 viewProj =
        glm::perspective(glm::radians(50.0f), 16.0f / 9.0f, 0.3f, c.far) * glm::lookAt(c.eye, c.eye + ahead, up);
    EXPECT_EQ(plat::Renderer::SurfaceFillsView(viewProj, {0, -1.6f, 0}, c.halfSide, -1.8f, -1.4f), c.fills) << c.what;
  }
}

}  // namespace
