// The lobby and a popup drawn in a real window from the real game scene, checked by their pixels
// and kept for a person to look at (build/rendered_out/Lobby_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/animation.h"
#include "platform/scene/camera.h"
#include "platform/desktop/window.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "rendered/pixels.h"
#include "support/game_fixture.h"
#include "ui/UIGlobal.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UI_GameModeList.h"

namespace {

using rendered::Pixels;

class LobbyPicture : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    if (!plat::HasDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    std::string error;
    window = plat::Window::Open("lobby test", 1280, 720, &error);
    ASSERT_TRUE(window) << error;
    renderer = plat::Renderer::Create(*window, &error);
    ASSERT_TRUE(renderer) << error;
    Build();
    // The scene's own event system (asked for before the scene is built, a second one would come).
    plat::EventSystem::Get(scene)->queue().screenSize = glm::vec2(window->drawableSize());
    ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }, 10));
    Seconds(0.5f);
  }
  Pixels Shot(const std::string& name) {
    renderer->Draw(scene);
    const glm::ivec2 size = window->drawableSize();
    Pixels p{size.x, size.y, plat::render::ReadBackBuffer(size)};
    window->Present();
    const auto dir = std::filesystem::path(BRAWLER_TEST_BIN_DIR) / "rendered_out";
    std::filesystem::create_directories(dir);
    plat::render::WritePng((dir / ("Lobby_" + name + ".png")).string(), size, p.rgba, nullptr);
    return p;
  }
  static glm::vec3 Centre(plat::GameObject* o) {
    return {o->GetComponent<plat::RectTransform>()->WorldRect().center(), 0};
  }
  // Pixels of the node's rectangle whose colour passes `test`.
  template <class F>
  static int Count(const Pixels& p, plat::GameObject* o, F test) {
    const plat::Rect r = o->GetComponent<plat::RectTransform>()->WorldRect();
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < p.width && y < p.height && test(glm::vec3(p.At(x, p.height - 1 - y)))) ++n;
    return n;
  }
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  std::unique_ptr<plat::Window> window;
  std::unique_ptr<plat::Renderer> renderer;
};

bool Warm(glm::vec3 c) { return c.r > c.b + 60 && c.r > 120; }
bool Golden(glm::vec3 c) { return c.r > 200 && c.g > 150 && c.b < 110; }

TEST_F(LobbyPicture, AFreshLobbyAndAGradeTenLobbyShowTheirBarFighterAndTiles) {
  auto* bar = uim()->Global();
  auto* lobby = uim()->Main();
  const Pixels fresh = Shot("fresh");
  EXPECT_TRUE(Golden(fresh.MeanAround(Centre(bar->gold->Find("Coin")), 6))) << "the gold coin";
  EXPECT_GT(Count(fresh, lobby->gameObject()->Find("Title"), Golden), 300) << "the title's letters";
  // The fighter model, drawn by its own camera inside its view, warm against the blue sea.
  EXPECT_GT(Count(fresh, lobby->MyCharacterPos.get(), Warm), 2000) << "the lobby fighter";
  const glm::vec3 icon1 = fresh.MeanAround(Centre(bar->gradeIcon.get()), 8);
  const glm::vec3 normalTile = fresh.MeanAround(Centre(lobby->modeList->Tile(core::GameMode::normal)->gameObject()) + glm::vec3(0, -60, 0), 4);
  EXPECT_GT(normalTile.b, normalTile.r + 60) << "the normal tile in its blue";

  // Grade 10: another icon, and the stage tile beside the middle one is no longer locked.
  auto* user = data::UserDataManager::instance();
  user->userData.grade = 10;
  user->userData.exp = data::TableManager::instance()->GetGradeExp(10);
  bar->SetGrade(10, user->GetExp());
  lobby->OnActive();
  Seconds(0.5f);
  const Pixels ten = Shot("grade10");
  const glm::vec3 icon10 = ten.MeanAround(Centre(bar->gradeIcon.get()), 8);
  EXPECT_GT(glm::distance(icon1, icon10), 40) << "grade 10 has an icon of its own";
  EXPECT_EQ(bar->gradeText->text, "10");
  plat::GameObject* stage = lobby->modeList->Tile(core::GameMode::stage)->gameObject();
  const int warmStage = Count(ten, stage, Warm), warmStageFresh = Count(fresh, stage, Warm);
  EXPECT_GT(warmStage, warmStageFresh + 1000) << "the stage tile shows its colour once unlocked";
}

// The lobby camera's loop moves the view behind the fighter: a quarter of the way into the clip
// the horizon stands elsewhere than at its start. The column looked at is clear of the interface.
TEST_F(LobbyPicture, TheLobbyCameraLoopMovesTheSeaBehindTheFighter) {
  auto* play = match::GamePlayManager::instance();
  auto* anim = play->cameraBase->GetComponent<plat::Animation>();
  ASSERT_NE(anim, nullptr);
  const plat::AnimationClip* clip = anim->GetClip(match::GamePlayManager::kLobbyCameraClip);
  ASSERT_NE(clip, nullptr);
  const plat::Camera* cam = play->GetCamera();
  const glm::ivec3 sky(glm::vec3(cam->backgroundColor) * 255.0f + 0.5f);
  // Rows from the top down to the sea, where the backdrop stops being the plain sky.
  auto horizon = [&](const Pixels& p) {
    int y = 0;
    while (y < p.height && Pixels::Near(glm::ivec3(p.MeanAround({400, p.height - 1 - y, 0}, 3)), sky, 8)) ++y;
    return y;
  };
  play->PlayLobbyCameraAnim();
  Frames(1);
  const int atStart = horizon(Shot("loop_start"));
  Seconds(clip->Length() / 4);
  const int atQuarter = horizon(Shot("loop_quarter"));
  EXPECT_GT(atStart, 100) << "the sky shows above the sea";
  EXPECT_LT(atStart, 600) << "the sea shows below the sky";
  EXPECT_GT(std::abs(atQuarter - atStart), 8) << "the horizon moved with the camera";
}

TEST_F(LobbyPicture, TheExitPromptDimsTheLobbyAndShowsItsQuestion) {
  const Pixels before = Shot("before_prompt");
  auto& q = plat::EventSystem::Get(scene)->queue();
  q.KeyDown(plat::Key::Escape);
  Frames(1);
  q.KeyUp(plat::Key::Escape);
  Frames(2);
  ASSERT_TRUE(uim()->Popup_Exit->activeInHierarchy());
  const Pixels prompt = Shot("exit_prompt");
  plat::GameObject* panel = uim()->Popup_Exit->Find("Panel");
  EXPECT_GT(Count(prompt, panel->Find("Title"), Golden), 100) << "Exit? in gold";
  const glm::vec3 p = prompt.MeanAround(Centre(panel) + glm::vec3(0, 60, 0), 3);
  EXPECT_LT(std::max({p.r, p.g, p.b}), 90) << "the dark panel";
  const glm::vec3 corner(40, 360, 0);
  const glm::vec3 lit = before.MeanAround(corner, 4), dimmed = prompt.MeanAround(corner, 4);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (lit.r + lit.g + lit.b) * 0.6f) << "the backdrop dims the lobby";
  EXPECT_FALSE(uim()->Main()->MyCharacterPos->activeSelf()) << "the fighter hides behind the popup";
}

}  // namespace
