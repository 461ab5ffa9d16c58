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
#include "ui/Pop_GradeChange.h"
#include "ui/UIPlay.h"
#include "ui/UI_GameModeList.h"
#include "ui/UI_GameResultTeamTower.h"
#include "ui/UI_PopupGetSkin.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeTowerDefence.h"
#include "fighters/Player.h"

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
  Key(plat::Key::Escape);
  Frames(1);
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

bool Orange(glm::vec3 c) { return c.r > 200 && c.g > 100 && c.g < 170 && c.b < 70; }
bool Green(glm::vec3 c) { return c.g > c.r + 60 && c.g > c.b + 40; }
// The popups' and result panels' dark blue.
bool DarkPanel(glm::vec3 c) { return c.b > c.r && std::max({c.r, c.g, c.b}) < 90; }

// A tower defence game lost in its first wave: the result over the dimmed match, its wave and
// reward, the triple and NEXT (kept in docs/screenshots for a person to look at).
TEST_F(LobbyPicture, TheTowerResultShowsItsWaveRewardTripleAndNext) {
  auto* play = match::GamePlayManager::instance();
  auto* mode = static_cast<match::PlayModeTowerDefence*>(play->GetPlayMode(core::GameMode::towerDefence));
  flow::GameManager::instance()->StartGame(core::GameMode::towerDefence);
  ASSERT_TRUE(RunUntil([&] { return mode->waveStart && !mode->WaveCountdown(); }, 20));
  play->Die(play->GetPlayerMy(), 2);
  play->GetPlayerMy()->gameObject()->SetActive(false);
  auto* screen = uim()->Play()->GameResultTeamTower.get();
  ASSERT_TRUE(RunUntil([&] { return screen->gameObject()->activeInHierarchy(); }, 5));
  Seconds(4.5f);
  ASSERT_TRUE(screen->Button_Next->activeInHierarchy());
  const Pixels p = Shot("team_tower_result");
  EXPECT_TRUE(Orange(p.MeanAround(Centre(screen->Button_GetTriple.get()) + glm::vec3(0, 20, 0), 3)))
      << "the triple button";
  EXPECT_TRUE(Green(p.MeanAround(Centre(screen->Button_Next.get()) + glm::vec3(0, 20, 0), 3))) << "NEXT";
  EXPECT_TRUE(DarkPanel(p.MeanAround(Centre(screen->gameObject()->Find("Panel")) + glm::vec3(-280, 120, 0), 3)));
  EXPECT_GT(Count(p, screen->currentWave->gameObject(), Golden), 100) << "the wave reached, in gold";
  EXPECT_TRUE(Golden(p.MeanAround(Centre(screen->goldIcon.get()), 6))) << "the gold coin of the reward";
  EXPECT_GT(Count(p, screen->RewardGold->gameObject(), Golden), 30) << "the gold amount";
}

// The grade-up popup over a result: the two grade icons, their numbers and NEXT.
TEST_F(LobbyPicture, TheGradeUpPopupShowsBothGradesAndNext) {
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  Seconds(0.5f);
  ui::UIPlay* hud = uim()->Play();
  hud->OpenPopGradeChange(9, 10, nullptr);
  Seconds(1.6f);
  ui::Pop_GradeChange* pop = hud->pop_gradeChange.get();
  ASSERT_TRUE(pop->buttonNext->activeInHierarchy());
  const Pixels p = Shot("grade_up");
  plat::GameObject* panel = pop->gameObject()->Find("Panel");
  EXPECT_GT(Count(p, panel->Find("Title"), Golden), 300) << "GRADE UP! in gold";
  EXPECT_TRUE(Green(p.MeanAround(Centre(pop->buttonNext.get()) + glm::vec3(0, 25, 0), 3))) << "NEXT";
  const glm::vec3 before = p.MeanAround(Centre(pop->gradeBaseBefore.get()), 8);
  const glm::vec3 after = p.MeanAround(Centre(pop->gradeBaseAfter.get()), 8);
  const glm::vec3 panelColour = p.MeanAround(Centre(panel) + glm::vec3(-260, -60, 0), 3);
  EXPECT_TRUE(DarkPanel(panelColour));
  EXPECT_GT(glm::distance(before, panelColour), 40) << "grade 9's icon stands on its anchor";
  EXPECT_GT(glm::distance(after, panelColour), 40) << "grade 10's icon stands on its anchor";
  EXPECT_GT(Count(p, pop->gradeTextAfter->gameObject(), Golden), 40) << "the grade reached, in gold";
}

// The new-character popup after a game: the next character's model, the gauge part filled, and
// the get, skip and next buttons.
TEST_F(LobbyPicture, TheNewCharacterPopupShowsTheModelAndTheProgress) {
  auto* tables = data::TableManager::instance();
  const int next = tables->GetCharacterUnlockList(1);
  const int need = tables->GetGradeExp(tables->GetCharacterInfo(next)->UnlockGrade);
  uim()->OnOpenPopupGetSkin(ui::UI_PopupGetSkin::kAfterGame, next, 0, need / 2, 1, nullptr);
  Seconds(2.5f);
  auto* pop = uim()->Popup_GetSkin->GetComponent<ui::UI_PopupGetSkin>();
  ASSERT_TRUE(pop->buttonNext->activeInHierarchy());
  const Pixels p = Shot("new_character");
  EXPECT_GT(Count(p, pop->characterPos.get(), [](glm::vec3 c) { return glm::distance(c, glm::vec3(31, 38, 61)) > 60; }), 1500)
      << "the character's model stands in its view";
  const glm::vec3 fill = p.MeanAround(Centre(pop->expGauge->gameObject()) + glm::vec3(-100, 0, 0), 3);
  const glm::vec3 empty = p.MeanAround(Centre(pop->expGauge->gameObject()) + glm::vec3(100, 0, 0), 3);
  EXPECT_GT(fill.b, fill.r + 100) << "the filled half of the gauge in blue";
  EXPECT_LT(empty.b, 60) << "the rest still empty";
  EXPECT_TRUE(Orange(p.MeanAround(Centre(pop->buttonGet.get()) + glm::vec3(0, 28, 0), 3))) << "get it now";
  EXPECT_TRUE(Green(p.MeanAround(Centre(pop->buttonNext.get()) + glm::vec3(0, 28, 0), 3))) << "NEXT";
}

}  // namespace
