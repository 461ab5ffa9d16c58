// Every screen and popup a player meets, laid out on a small and a tall phone, a wide window and a
// wide tablet: each shown button lies wholly on screen, above the banner's room and under
// nothing drawn above it, and no two shown texts print over each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/PlayController.h"
#include "fighters/PlayerInfo.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/GameResultInfoStage.h"
#include "match/GameResultInfoTeamTower.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_survey.h"
#include "services/HouseAdvertOverlay.h"
#include "support/game_fixture.h"
#include "ui/Pop_GradeChange.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"
#include "ui/UI_GameModeList.h"
#include "ui/UI_GameResultStage.h"

namespace {

using testing_support::GameFixture;

struct Layout : GameFixture {
  plat::InputQueue& q() { return plat::EventSystem::Get(scene)->queue(); }
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  ui::UIPlay* hud() { return uim()->Play(); }

  // Labels over fighters follow the fighters (and give way to each other in the label pass):
  // they are not part of a screen's layout.
  static bool FollowsAFighter(const plat::ShownNode& n) {
    return n.path.find("/CharacterNameBase/") != std::string::npos;
  }

  static bool Related(const plat::GameObject* a, const plat::GameObject* b) {
    for (const plat::GameObject* p = a; p; p = p->parent())
      if (p == b) return true;
    for (const plat::GameObject* p = b; p; p = p->parent())
      if (p == a) return true;
    return false;
  }

  // The checks on what shows now, at every size. With `front` given (the popup or advert on
  // top), what lies under it is not expected to take taps.
  void Check(const std::string& screen, plat::GameObject* front = nullptr) {
    if (!front) front = uim()->TopPopup();
    static const glm::vec2 kSizes[] = {{360, 640}, {405, 720}, {1280, 720}, {2400, 1080}};
    for (glm::vec2 size : kSizes) {
      const std::string where = screen + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
      q().screenSize = size;
      Frames(2);
      const float bannerTop = uim()->gameObject()->GetComponent<plat::Canvas>()->safeRect().y;
      const std::vector<plat::ShownNode> shown = plat::SurveyShown(scene);
      int buttons = 0;
      std::vector<const plat::ShownNode*> texts;
      for (const plat::ShownNode& n : shown) {
        if (FollowsAFighter(n)) continue;
        if (!n.button) {
          if (!n.covered) texts.push_back(&n);
          continue;
        }
        ++buttons;
        const plat::Rect& r = n.masked ? n.visible : n.rect;
        if (n.masked && (r.width <= 0 || r.height <= 0)) continue;  // scrolled out of its list
        if (!n.masked) {
          EXPECT_GE(r.x, -0.5f) << where << ": " << n.path << " runs off the left";
          EXPECT_LE(r.max().x, size.x + 0.5f) << where << ": " << n.path << " runs off the right";
          EXPECT_LE(r.max().y, size.y + 0.5f) << where << ": " << n.path << " runs off the top";
        }
        const bool advert = n.path.find("/AdvertCanvas/") != std::string::npos;
        EXPECT_GE(r.y, (advert ? 0 : bannerTop) - 0.5f) << where << ": " << n.path << " lies under the banner";
        if (front && !Related(n.object, front)) continue;
        EXPECT_FALSE(n.covered) << where << ": " << n.path << " (" << n.label << ") is covered by " << n.coveredBy;
      }
      EXPECT_GT(buttons + static_cast<int>(texts.size()), 0) << where << ": nothing shows";
      for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
          const plat::ShownNode &a = *texts[i], &b = *texts[j];
          if (Related(a.object, b.object)) continue;  // a text's own shadow and edge copies
          const plat::Rect overlap = a.ink.Intersect(a.visible).Intersect(b.ink.Intersect(b.visible));
          EXPECT_LE(overlap.width * overlap.height, 4.0f)
              << where << ": \"" << a.label << "\" (" << a.path << ") and \"" << b.label << "\" (" << b.path
              << ") print over each other";
        }
    }
    q().screenSize = {1280, 720};
    Frames(1);
  }

  void InMatch(core::GameMode mode) {
    flow::GameManager::instance()->StartGame(mode);
    ASSERT_TRUE(RunUntil([] { return match::GamePlayManager::instance()->IsGameStart(); }, 10));
  }
};

TEST_F(Layout, TheLobbyItsTilesAndItsPopupsFitEveryScreen) {
  StartToLobby();
  Seconds(10);  // the banner is on
  Check("lobby");
  auto* list = uim()->Main()->modeList.get();
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < list->totalItemCount; ++i) {
    Check("lobby, tile " + std::to_string(list->selectIndex));
    list->OnSelectRight();
    Seconds(0.7f);
  }
  const struct {
    const char* name;
    std::function<void()> open;
  } popups[] = {
      {"skins", [&] { uim()->OnOpenPopupSkin(); }},
      {"settings", [&] { uim()->OnOpenPopupSetting(); }},
      {"tournament", [&] { uim()->OnOpenPopupTournament(); }},
      {"rate", [&] { uim()->OpenRatePopup(); }},
      {"exit", [&] { uim()->OpenExitPrompt(); }},
      {"new character", [&] { uim()->OnOpenPopupGetSkin(2, 2, 0, 50, 1, nullptr); }},
      {"party", [&] { Tap(uim()->Main()->partyButton->gameObject()); }},
  };
  for (const auto& p : popups) {
    p.open();
    Seconds(2);  // past the popups' own delays (the new character's SKIP)
    ASSERT_NE(uim()->TopPopup(), nullptr) << p.name;
    Check(p.name);
    while (uim()->ClosePopup()) {}
  }
  uim()->ShowLoadingUI(true);
  Check("loading", uim()->Popup_Loading.get());
  uim()->ShowLoadingUI(false);
}

TEST_F(Layout, TheHouseAdvertsFitEveryScreen) {
  StartToLobby();
  auto* overlay = scene.FindObjectOfType<services::HouseAdvertOverlay>(true);
  ASSERT_NE(overlay, nullptr);
  overlay->Show(plat::AdvertKind::Interstitial, [](int) {});
  // Its promotion counts the tournament's rounds from the shipped table (six).
  ASSERT_EQ(data::TableManager::instance()->GetMaxTournamentRound(), 6);
  EXPECT_EQ(overlay->interstitialBody->text, "Push them all off the stage: six rounds, one crown.");
  EXPECT_EQ(services::HouseAdvertOverlay::Promotion("{rounds} rounds, {rounds} chances", 14), "14 rounds, 14 chances");
  Seconds(3.5f);  // its close button shows
  Check("interstitial", overlay->interstitial.get());
  overlay->Show(plat::AdvertKind::RewardVideo, [](int) {});
  Check("rewarded video", overlay->rewardVideo.get());
  Seconds(5.5f);
  Check("rewarded video at its end", overlay->rewardVideo.get());
}

TEST_F(Layout, TheMatchPauseAndResultScreensFitEveryScreen) {
  StartToLobby();
  ASSERT_NO_FATAL_FAILURE(InMatch(core::GameMode::normal));
  Seconds(1);
  Check("match");
  hud()->OnGamePause();
  Check("pause");
  hud()->OnGameContinue();
  WinMatch();
  Seconds(2.5f);  // NEXT shows
  Check("last-one-standing result");
  hud()->OpenPopGradeChange(1, 2, nullptr);
  Seconds(2);
  Check("grade change", hud()->pop_gradeChange->gameObject());
  hud()->OnHome();
  Frames(2);

  for (core::GameMode mode : {core::GameMode::stage, core::GameMode::towerDefence, core::GameMode::teamSurvival}) {
    data::UserDataManager::instance()->userData.grade = 10;  // every mode open
    ASSERT_NO_FATAL_FAILURE(InMatch(mode));
    Seconds(1);
    Check(std::string("a match of mode ") + std::to_string(static_cast<int>(mode)));
    match::GamePlayManager::instance()->EndGame();
    Frames(2);
  }

  ASSERT_NO_FATAL_FAILURE(InMatch(core::GameMode::normal));
  match::GameResultInfoStage stage;
  stage.clear = true;
  stage.getGold = 100;
  stage.addExp = 20;
  stage.prevGrade = 1;
  hud()->SetGameResultModeStage(stage);
  Check("stage cleared");
  stage.clear = false;
  stage.canContinue = true;
  hud()->SetGameResultModeStage(stage);
  Seconds(6);
  Check("stage continue");
  stage.canContinue = false;
  hud()->SetGameResultModeStage(stage);
  Seconds(1.5f);
  Check("stage failed");
  hud()->GameResultStage->gameObject()->SetActive(false);
  match::GameResultInfoTeamTower wave;
  wave.currentWave = 4;
  wave.bestWave = 6;
  wave.getGold = 120;
  wave.addExp = 30;
  wave.prevGrade = 1;
  hud()->SetGameResultModeTeamTower(wave);
  Seconds(4.5f);
  Check("wave result");
}

}  // namespace

namespace {

// The mode tiles follow a quick flick (600 px in three frames on a wide window, across most of a
// phone's width) to the next tile, the way a slow drag takes them there.
TEST_F(Layout, AFlickAcrossTheModeTilesMovesThemOnAsASlowDragDoes) {
  StartToLobby();
  auto* list = uim()->Main()->modeList.get();
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* what;
    int frames;
    float share;  // of the window's width, at most 600 px
  } cases[] = {{"a flick", 3, 0.75f}, {"a slow drag", 40, 0.35f}};
  for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(405, 720)})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(size.x)));
      q().screenSize = size;
      Frames(2);
      while (list->selectIndex > 0) {
        list->OnSelectLeft();
        Seconds(0.7f);
      }
      const int before = list->selectIndex;
      glm::vec2 at{size.x * 0.85f, Centre(list->GetSelectItem(before)).y};
      const float pixels = std::min(600.0f, c.share * size.x);
      q().PointerDown(3, at);
      Frames(1);
      for (int i = 0; i < c.frames; ++i) {
        at.x -= pixels / static_cast<float>(c.frames);
        q().PointerMove(3, at);
        Frames(1);
      }
      q().PointerUp(3, at);
      Seconds(3);
      EXPECT_GT(list->selectIndex, before) << "the tiles did not move on";
      const float centre = Centre(list->contentsCenter ? list->contentsCenter.get() : list->gameObject()).x;
      EXPECT_NEAR(Centre(list->GetSelectItem(list->selectIndex)).x, centre, 2) << "the chosen tile rests in the middle";
    }
}

}  // namespace

namespace {

// The state dump lists the shown buttons with their place and whether they are covered, and the
// popup stack as the screen manager holds it.
TEST_F(Layout, TheStateDumpListsShownButtonsTheirCoverAndThePopupStack) {
  StartToLobby();
  uim()->OnOpenPopupSetting();
  Frames(2);
  const auto dump = app::DumpState(scene);
  ASSERT_EQ(dump["popupStack"].size(), 1u);
  EXPECT_EQ(dump["popupStack"][0], uim()->Popup_Setting->Path());
  bool closeFree = false, playCovered = false;
  for (const auto& b : dump["buttons"]) {
    ASSERT_EQ(b["rect"].size(), 4u);
    const std::string path = b["path"];
    if (path.rfind(uim()->Popup_Setting->Path(), 0) == 0 && !b["covered"]) closeFree = true;
    if (b["label"] == "PLAY" && b["covered"]) playCovered = true;
  }
  EXPECT_TRUE(closeFree) << "the settings popup's buttons are free";
  EXPECT_TRUE(playCovered) << "the lobby's PLAY lies under the popup";
  EXPECT_FALSE(dump["texts"].empty());
}

// The steering hint shows at the match start, high up over the water beyond the stage (under the
// knock-off readout's place), and goes as soon as the player steers.
TEST_F(Layout, TheSteeringHintGoesOnceThePlayerSteers) {
  StartToLobby();
  ASSERT_NO_FATAL_FAILURE(InMatch(core::GameMode::normal));
  plat::GameObject* hint = hud()->tutorial.get();
  ASSERT_TRUE(hint->activeInHierarchy());
  hud()->ShowDistanceInfo(12, fighters::PlayerInfo{1, "Someone"});
  const plat::Rect readout = hud()->distanceInfo->GetComponent<plat::RectTransform>()->WorldRect();
  const plat::Rect at = hint->GetComponent<plat::RectTransform>()->WorldRect();
  EXPECT_LE(at.max().y, readout.y) << "under the knock-off readout";
  EXPECT_GT(at.y, q().screenSize.y / 2) << "in the upper half, over the water";
  hud()->HideDistanceInfo();
  Seconds(1);
  EXPECT_TRUE(hint->activeInHierarchy()) << "not steered yet";
  q().KeyDown(plat::Key::Left);
  Frames(2);
  q().KeyUp(plat::Key::Left);
  Frames(1);
  EXPECT_FALSE(hint->activeInHierarchy());
}

}  // namespace
