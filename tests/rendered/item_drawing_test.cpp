// Items as a player sees them in the window: a fighter's glove in its hand and a missile in
// flight are drawn where the world puts them, in their own colours, and the same spot shows
// something else once they are gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/game_scene.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "gear/Item.h"
#include "items/Missile.h"
#include "platform/desktop/window.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "rendered/pixels.h"
#include "support/fake_services.h"

namespace {

using core::ItemType;
using rendered::Pixels;

// Puts a fighter and its items into a real scene, steps the game, draws to a window and judges
// small patches of the pixels read back. SetUp builds the window, renderer, scene and a fixed
// camera; each picture then goes through DrawAndRead. World positions become screen points through
// that same camera, so one point can be compared between a picture with the item and a later one
// without it.
class ItemDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!plat::HasDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    std::string error;
    window = plat::Window::Open("item drawing test", 640, 360, &error);
    ASSERT_TRUE(window) << error;
    renderer = plat::Renderer::Create(*window, &error);
    ASSERT_TRUE(renderer) << error;
    // Instantiate below takes a resource path, so the scene gets its services, resources and
    // physics world first.
    scene.SetServices(fake.get());
    scene.SetResources(&resources);
    world.Attach(scene);
    parts = scene.Instantiate("Scenes/Pieces/Fighters");
    data::UserDataManager::instance()->userEtcInfo.gameCount = 10;
    plat::GameObject* camObj = scene.CreateObject("Camera");
    // From the fighter's left, a little above: the hand and the missile's way run across the view.
    camObj->SetPosition({-7, 2.5f, 2});
    camObj->LookAt({0, 1, 2});
    cam = camObj->AddComponent<plat::Camera>();
    cam->backgroundColor = {0.5f, 0.8f, 1.0f, 1};
  }
  void TearDown() override { world.Detach(); }

  fighters::Player* Fighter(const glm::vec3& feet) {
    auto* p = scene.Instantiate("Prefabs/Enemy")->GetComponent<fighters::Player>();
    fighters::PlayerInfo info;
    info.attackLv = info.defenceLv = 1;
    p->Init(2, info, feet);
    p->Ready(true);
    // With gravity off and no starting speed the fighter doesn't fall while frames are stepped.
    p->body()->SetUseGravity(false);
    p->body()->SetVelocity(glm::vec3(0));
    return p;
  }
  gear::Item* Template(const char* name) {
    return parts->Find(std::string("Items/") + name)->GetComponent<gear::Item>();
  }
  // Steps the scene one frame before drawing, so the picture is a sixtieth of a second later than
  // the state the caller left. The name keeps the several pictures of one test in separate files.
  Pixels DrawAndRead(const std::string& name) {
    scene.Frame(1.0f / 60);
    renderer->Draw(scene);
    const glm::ivec2 size = window->drawableSize();
    // Read before Present, because the back buffer's contents are undefined after a swap.
    Pixels p{size.x, size.y, plat::render::ReadBackBuffer(size)};
    window->Present();
    const auto dir = std::filesystem::path(BRAWLER_TEST_BIN_DIR) / "rendered_out";
    std::filesystem::create_directories(dir);
    plat::render::WritePng((dir / ("items_" + name + ".png")).string(), size, p.rgba, nullptr);
    return p;
  }
  // Channels run from 0 to 255. A patch of (200, 100, 90) passes, as 200 is above 180 and 162; the
  // sky's (128, 204, 255) fails on green.
  static bool Reddish(glm::vec3 c) { return c.r > 120 && c.r > c.g * 1.8f && c.r > c.b * 1.8f; }
  // The sky's red of 128 is under 170, so plain background does not count as white.
  static bool Whitish(glm::vec3 c) { return c.r > 170 && c.g > 170 && c.b > 170; }

  // Members are destroyed from the last up: the renderer goes before its window, and the scene
  // before the resources, services and physics world it was given.
  plat::PhysicsWorld world;
  fakes::FakeServices fake;
  plat::Resources resources{BRAWLER_ASSETS_DIR};
  plat::Scene scene{5};
  core::GameSceneScope scope{&scene, core::Managers::onDemand};
  plat::GameObject* parts = nullptr;
  std::unique_ptr<plat::Window> window;
  std::unique_ptr<plat::Renderer> renderer;
  plat::Camera* cam = nullptr;
};

TEST_F(ItemDrawing, AGloveInTheHandAndAMissileInFlightShowWhereTheyAre) {
  fighters::Player* holder = Fighter({0, 0, 0});
  ASSERT_TRUE(holder->SetItem(Template("Glove")));
  plat::GameObject* glove = holder->itemList.at(ItemType::glove)->Find("Glove");
  ASSERT_NE(glove, nullptr);
  const Pixels held = DrawAndRead("glove_in_hand");
  // Taken after the draw, so it matches the frame in the picture. The point is kept for the next
  // picture, when the glove is no longer there to ask.
  const glm::vec3 gloveAt = cam->WorldToScreenPoint(glove->position());
  EXPECT_TRUE(Reddish(held.MeanAround(gloveAt, 3))) << "the red glove at the fighter's hand";

  holder->Attack();  // the punch
  for (int i = 0; i < 40; ++i) scene.Frame(1.0f / 60);  // put away after the punch
  const Pixels bare = DrawAndRead("glove_put_away");
  EXPECT_FALSE(Reddish(bare.MeanAround(gloveAt, 3))) << "no glove there once it is used";

  ASSERT_TRUE(holder->SetItem(Template("Missile")));
  holder->Attack();
  std::vector<items::Missile*> missiles;
  scene.FindObjectsOfType(missiles);
  // Fatal on any other count, since missiles[0] is used from here on.
  ASSERT_EQ(missiles.size(), 1u);
  // A fifth of a second of flight takes the missile clear of the hand.
  for (int i = 0; i < 12; ++i) scene.Frame(1.0f / 60);
  const glm::vec3 body = missiles[0]->gameObject()->Find("Model/Body")->position();
  const Pixels flying = DrawAndRead("missile_in_flight");
  const glm::vec3 missileAt = cam->WorldToScreenPoint(body);
  EXPECT_GT(missileAt.z, 0) << "in front of the camera";
  EXPECT_TRUE(Whitish(flying.MeanAround(missileAt, 2))) << "the white missile ahead of its thrower";
  missiles[0]->gameObject()->SetActive(false);
  const Pixels gone = DrawAndRead("missile_gone");
  EXPECT_FALSE(Whitish(gone.MeanAround(missileAt, 2))) << "only the sky once it is gone";
}

}  // namespace
