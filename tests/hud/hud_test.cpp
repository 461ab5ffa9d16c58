// The in-match display on the real game scene, driven the way a player drives it: pointer presses
// on its buttons, the back key, the window going to the background, Enter; and what it shows:
// labels over the fighters, the gauge, the stick, the ranking after a match.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/UserDataManager.h"
#include "fighters/MobileInputController.h"
#include "fighters/PlayController.h"
#include "fighters/Player.h"
#include "fighters/PlayerInfo.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/GameResultInfoSurvival.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "support/borrowed_ui.h"
#include "support/game_fixture.h"
#include "ui/GradeInfo.h"
#include "ui/UIGradeList.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UIPlayerKillMessage.h"
#include "ui/UI_GameModeList.h"
#include "ui/UI_GameResultStage.h"
#include "ui/UI_GameResultSurvival.h"
#include "ui/UI_GameResultTeamTower.h"
#include "ui/UI_HPInfo.h"
#include "ui/UI_TextShadow.h"

namespace {

using testing_support::BarOf;
using testing_support::LabelOf;

using core::GameMode;
using testing_support::GameFixture;

// Shared access for the display tests. Pointer events and the window size go in through the event
// system's queue, and a pause is read from the scene's time scale, so the tests see the results a
// player would.
struct Hud : GameFixture {
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  ui::UIPlay* hud() { return uim()->Play(); }
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
  plat::InputQueue& q() { return plat::EventSystem::Get(scene)->queue(); }
  plat::Time& t() { return scene.time(); }

  // The check at the end is fatal, but in a helper that just leaves the helper. A test that must
  // not go on after a failed start wraps the call in ASSERT_NO_FATAL_FAILURE.
  void StartMatch() {
    StartToLobby();
    flow::GameManager::instance()->StartGame(GameMode::normal);
    Frames(2);
    ASSERT_TRUE(hud()->pauseButtonShown);
  }
  // A computer fighter of grade 3 on the floor, from the match's pool.
  fighters::Player* ComputerFighter(const char* name) {
    plat::GameObject* o = play()->AllocEnemy();
    o->SetActive(true);
    auto* e = o->GetComponent<fighters::Player>();
    e->Init(2, fighters::PlayerInfo{3, name, 1, 1}, {0, 1, 0});
    e->Ready(true);
    return e;
  }
  // The human fighter falls off; the result comes up 3 s later.
  void LoseAndWaitForResult() {
    fighters::Player* me = play()->GetPlayerMy();
    // The fighter is put far below the floor instead of being declared knocked out, so the match
    // has to notice the fall and end by its own rules.
    me->gameObject()->SetPosition({0, -30, 0});
    // The limit of 20 seconds is well above the 3 second delay, so running out means that no
    // result came.
    ASSERT_TRUE(RunUntil([&] { return hud()->resultShown; }, 20)) << "no result after the human fell off";
  }
  // Reads the time scale and nothing else, so it is also true when a test sets the scale to 0
  // itself. The pause tests therefore check the popup too.
  bool Paused() const { return scene.time().timeScale == 0; }
};

TEST_F(Hud, ThePauseButtonAndTheBackKeyPauseAndContinue) {
  StartMatch();
  auto* gm = flow::GameManager::instance();
  plat::GameObject* button = hud()->Button_GamePause.get();
  ASSERT_NE(button, nullptr);
  const glm::vec2 c = Centre(button);
  // Screen positions count from the bottom-left corner with y upwards, so top-right means large
  // values: beyond 1088 across and 612 up in a 1280x720 window.
  EXPECT_GT(c.x, 1280 * 0.85f) << "the pause button sits top-right";
  EXPECT_GT(c.y, 720 * 0.85f);

  Tap(button);
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(hud()->pausePopupShown());
  EXPECT_TRUE(gm->IsGamePaused());
  EXPECT_FALSE(button->activeSelf()) << "the button hides while the popup is open";
  const double frozen = t().time;
  Seconds(1);
  // Exact equality is right here: at time scale 0 each frame adds nothing to the game time.
  EXPECT_EQ(t().time, frozen) << "game time stands still while paused";

  // The button has to work while game time stands still, or a paused match could not be continued
  // by touch.
  Tap(hud()->continueButton->gameObject());
  EXPECT_EQ(t().timeScale, 1);
  EXPECT_FALSE(hud()->pausePopupShown());
  EXPECT_FALSE(gm->IsGamePaused());
  EXPECT_TRUE(button->activeSelf());

  // The back key (Escape) toggles, and the time scale before the pause comes back; a pause that
  // began at time scale 0 comes back at 1.
  for (float before : {0.5f, 0.0f}) {
    // Set before the back key, because the pause remembers the scale it finds.
    t().timeScale = before;
    // The result tells whether the back key was used. It is true in a match, both for opening and
    // for closing the popup, and false in the lobby and on the result screen.
    EXPECT_TRUE(uim()->GoToBack());
    EXPECT_TRUE(Paused());
    // This is the telling check in the second pass, where the scale was 0 before the pause and
    // Paused() would hold anyway.
    EXPECT_TRUE(hud()->pausePopupShown());
    EXPECT_TRUE(uim()->GoToBack());
    EXPECT_FALSE(hud()->pausePopupShown());
    // 0.5 comes back as 0.5. A remembered 0 becomes 1, since restoring it would close the popup
    // over a match that still stands still.
    EXPECT_EQ(t().timeScale, before == 0 ? 1.0f : before);
  }
}

TEST_F(Hud, GoingToTheBackgroundPausesAMatchAndComingBackLeavesItPaused) {
  StartToLobby();
  // Leaving and returning in the lobby comes first, because the same two calls must have no effect
  // on time there.
  scene.SendApplicationPause(true);
  scene.SendApplicationPause(false);
  EXPECT_EQ(t().timeScale, 1) << "the lobby is not paused";
  EXPECT_FALSE(uim()->GoToBack()) << "the back key does nothing in the lobby";

  flow::GameManager::instance()->StartGame(GameMode::normal);
  Frames(2);
  scene.SendApplicationPause(true);
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(hud()->pausePopupShown());
  scene.SendApplicationPause(false);
  // Thirty frames give a delayed resume the chance to show itself.
  Frames(30);
  EXPECT_TRUE(Paused()) << "the return does not resume by itself";
  EXPECT_TRUE(hud()->pausePopupShown());
  // Closing the popup is also needed for the next step: the fall and the wait for the result take
  // game time.
  uim()->GoToBack();
  EXPECT_EQ(t().timeScale, 1);

  LoseAndWaitForResult();
  scene.SendApplicationPause(true);
  // The pause goes with the match. Stopping time here would hold up the result screen with no
  // popup to start it again.
  EXPECT_FALSE(Paused()) << "the result screen (no pause button) is not paused";
  EXPECT_FALSE(hud()->pausePopupShown());
  EXPECT_FALSE(uim()->GoToBack()) << "the result screen does not take the back key";
}

TEST_F(Hud, PlayAndEnterStartANormalMatchAndHomeLeavesIt) {
  StartToLobby();
  auto* gm = flow::GameManager::instance();
  // A different mode is stored first, so a tile that merely repeated the last mode would fail the
  // check below.
  gm->currentGameMode = GameMode::stage;  // whatever was played last
  Tap(uim()->Main()->modeList->Tile(GameMode::normal)->gameObject());
  EXPECT_EQ(gm->GetCurrentGameMode(), GameMode::normal);
  EXPECT_FALSE(uim()->lobbyShown);
  EXPECT_TRUE(play()->IsGameStart());
  EXPECT_TRUE(hud()->gameObject()->activeInHierarchy());

  // Home in the pause popup leaves the match at once, with time running again.
  ASSERT_TRUE(uim()->GoToBack());
  // Leaving from the pause has to undo the pause too: the lobby needs a time scale of 1 and a
  // cleared pause flag.
  Tap(hud()->homeButton->gameObject());
  EXPECT_TRUE(uim()->lobbyShown);
  EXPECT_EQ(t().timeScale, 1);
  EXPECT_FALSE(gm->IsGamePaused());

  Key(plat::Key::Enter);
  EXPECT_FALSE(uim()->lobbyShown) << "Enter in the lobby starts a match";
  EXPECT_TRUE(play()->IsGameStart());
  // The last match was left from its open pause popup, so this shows that the popup does not carry
  // over into the next one.
  EXPECT_FALSE(hud()->pausePopupShown()) << "a new match starts unpaused";
}

TEST_F(Hud, TheRankingReplacesTheMatchAndOnlyItsNextButtonLeavesAfterTheReward) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  Frames(2);
  LoseAndWaitForResult();
  auto* ranking = hud()->resultSurvival.get();
  ASSERT_NE(ranking, nullptr);
  EXPECT_TRUE(ranking->gameObject()->activeInHierarchy());
  EXPECT_FALSE(hud()->powerGaugeBase->activeSelf()) << "the match elements make way for the result";
  // The layers for names and health bars are checked apart from the gauge. The check covers the
  // hierarchy, so hiding a parent is as good as hiding the layer itself.
  for (plat::GameObject* layer : {hud()->CharacterNameBase.get(), hud()->HP_UIBase.get()}) {
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->activeInHierarchy()) << layer->name << " would show through the ranking";
  }
  const auto* result = hud()->survivalResult;
  ASSERT_NE(result, nullptr);
  // The expected text comes from the same helper, so this checks which rank is shown and not the
  // spelling of the suffix.
  EXPECT_EQ(ranking->GameResultMyRank->text, ui::RankWithSuffix(result->myRank));
  // Enter starts a match in the lobby, so it is pressed here to show that it does not leave the
  // result screen.
  Key(plat::Key::Enter);
  EXPECT_FALSE(uim()->lobbyShown) << "Enter does not skip the reward";
  Seconds(2.1f);
  Tap(ranking->Button_Next.get());
  // Checked right after the press, before more time runs: the button begins the reward and the
  // return to the lobby comes later.
  EXPECT_FALSE(uim()->lobbyShown) << "the reward plays first";
  // Leaving a match can bring up an interstitial, and the flow waits for its answer, so the fake
  // is set up to give one before the wait below.
  fake.adverts.autoInterstitial = 1;
  EXPECT_TRUE(RunPassingResultPopups([&] { return uim()->lobbyShown; }, 10));
  EXPECT_FALSE(hud()->resultShown);
}

TEST_F(Hud, NameLabelsAndHealthBarsSitOnTheirFightersScreenPoints) {
  StartMatch();
  fighters::Player* e = ComputerFighter("Ana");
  e->SetHP(10);
  Frames(3);
  plat::Camera* cam = play()->GetCamera();
  ASSERT_NE(e->playerInfoUI.get(), nullptr);
  ASSERT_NE(e->hpUI.get(), nullptr);
  struct Case {
    const char* what;
    plat::GameObject* node;
    // The expected points are taken after the frames above, and no frame runs before the
    // comparison, so the fighter cannot move in between. The name hangs from the shadow's
    // position, the bar one unit above the fighter's own.
    glm::vec3 world;
  } cases[] = {
      {"name label", e->playerInfoUI->gameObject(), e->shadow->position() + e->namePosAdd},
      {"health bar", e->hpUI->gameObject(), e->gameObject()->position() + glm::vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* rt = c.node->GetComponent<plat::RectTransform>();
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(rt->rootCanvas(), nullptr) << "drawn under the interface's canvas";
    const glm::vec3 sp = cam->WorldToScreenPoint(c.world);
    // The point has to be on screen for the comparison to be fair, because a label near the edge
    // is moved inwards and leaves its projected point.
    ASSERT_GT(sp.x, 0);
    ASSERT_LT(sp.x, 1280);
    // Half a pixel of tolerance allows for rounding in the projection and the layout.
    EXPECT_NEAR(rt->position().x, sp.x, 0.5f);
    EXPECT_NEAR(rt->position().y, sp.y, 0.5f);
    EXPECT_TRUE(c.node->activeInHierarchy());
  }
  auto* name = LabelOf(e)->userNameText.get();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, "Ana");
  auto* shadowed = name->gameObject()->GetComponent<ui::UI_TextShadow>();
  ASSERT_NE(shadowed, nullptr);
  // An alpha of 0 would leave the edge undrawn, and the next check rules out an edge in the
  // letters' own colour.
  EXPECT_GT(name->shadeColor.a, 0) << "the name is drawn over a dark edge";
  EXPECT_NE(name->shadeColor, name->color) << "light letters over a dark edge";
  EXPECT_TRUE(name->gameObject()->children().empty()) << "the shade is drawn with the text, not by copies";
  e->hpUI->SetHP(0.25f);
  EXPECT_FLOAT_EQ(BarOf(e)->fill->fillAmount, 0.25f);
}

// A label's rectangle is worked out from its screen point alone: it must be the rectangle the
// layout gives the drawn node, at a phone's and a wide screen's scale, for a label in the middle
// and one moved in from the edge (its grade icon checked there), and for the human's own.
TEST_F(Hud, ALabelsRectangleFromItsScreenPointIsTheOneDrawn) {
  StartMatch();
  fighters::Player* e = ComputerFighter("Ana");
  // Kinematic, so that gravity and pushes do not carry the fighter away from where the test puts
  // it.
  e->body()->SetKinematic(true);
  fighters::Player* me = play()->GetPlayerMy();
  ASSERT_NE(e->playerInfoUI.get(), nullptr);
  ASSERT_NE(me->playerInfoUI.get(), nullptr);
  plat::GameObject* cam = play()->GetCamera()->gameObject();
  // Compares position and size, each within a hundredth of a pixel, which is rounding error and no
  // visible shift.
  const auto near = [](const plat::Rect& a, const plat::Rect& b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f &&
           std::abs(a.height - b.height) < 0.01f;
  };
  for (glm::vec2 size : {glm::vec2(405, 720), glm::vec2(1280, 720)}) {
    // The layout follows the queue's window size, so both the drawn node and the calculated
    // rectangle must pick up the new scale in the frames below.
    q().screenSize = size;
    for (float side : {0.0f, 1.0f}) {
      SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + (side ? " at the edge" : ""));
      const glm::vec3 at = cam->position() + cam->forward() * 12.0f;
      // Just inside the left edge: the label is moved in, its grade icon beside it.
      const glm::vec3 edge = at - cam->right() * (side * 6.2f * size.x / size.y);
      e->gameObject()->SetPosition(edge);
      Frames(2);
      ASSERT_TRUE(e->playerInfoUI->gameObject()->activeSelf());
      // Both labels are compared in each pass, though the human's fighter is not moved, so its
      // label is checked at both scales as well.
      for (const fighters::Player* p : {e, me}) {
        const plat::GameObject* node = p->playerInfoUI->gameObject();
        const plat::Rect drawn = node->GetComponent<plat::RectTransform>()->WorldRect();
        EXPECT_TRUE(near(p->NameLabelRect(), drawn)) << p->NameLabelRect().x << " against " << drawn.x;
        EXPECT_GT(drawn.width, 0);
        const plat::GameObject* grade = p->playerInfoUI->GradeIcon();
        ASSERT_NE(grade, nullptr);
        // With true the method gives the rectangle of the grade icon instead of the label's, and
        // it must agree with the drawn icon just as closely.
        EXPECT_TRUE(near(p->NameLabelRect(true), grade->GetComponent<plat::RectTransform>()->WorldRect()));
      }
    }
  }
}

TEST_F(Hud, TheGaugeFillFollowsTheChargeAndTurnsColourWhenFull) {
  StartMatch();
  ui::UIPlay* h = hud();
  plat::Image* fill = h->powerGaugeFill.get();
  ASSERT_NE(fill, nullptr);
  EXPECT_TRUE(fill->gameObject()->activeInHierarchy());
  EXPECT_EQ(fill->type, plat::Image::Type::Filled);
  const plat::Rect r = h->powerGaugeBase->GetComponent<plat::RectTransform>()->WorldRect();
  // The sum is the gauge's upper edge, so the whole gauge has to lie within the lowest 144 pixels.
  EXPECT_LT(r.y + r.height, 720 * 0.2f) << "the gauge sits near the bottom";
  // A part charge sets the fill and keeps the normal colour. The other colour belongs to a full
  // charge, which the next call gives.
  h->SetPowerGauge(0.4f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.4f);
  EXPECT_EQ(fill->color, h->gaugeColor);
  h->SetPowerGauge(1);
  EXPECT_EQ(fill->color, h->gaugeMaxColor);
  // The reset must empty the bar although it was full a moment ago.
  h->ResetPowerGauge();
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}

TEST_F(Hud, TheStickShowsWhereTheFingerLandsOnlyWhileHeld) {
  StartMatch();
  fighters::MobileInputController* stick = play()->controller->m_input_right.get();
  plat::GameObject* base = stick->Background->gameObject();
  plat::GameObject* hint = play()->controller->rightPadState->gameObject();
  Frames(1);
  EXPECT_FALSE(base->activeInHierarchy()) << "no stick while nobody touches";
  EXPECT_TRUE(hint->activeInHierarchy()) << "a faint hint where the stick rests";

  // The finger's number, 3, has to be the same for press, move and lift, as that is what ties the
  // three events to one touch.
  q().PointerDown(3, {300, 250});
  q().PointerMove(3, {340, 250});
  Frames(1);
  EXPECT_TRUE(base->activeInHierarchy());
  EXPECT_FALSE(hint->activeInHierarchy());
  // The base stays where the finger came down, at 300, and does not follow it to 340. The knob
  // takes up the drag of 40 pixels.
  const glm::vec3 at = stick->Background->position();
  EXPECT_NEAR(at.x, 300, 0.01f);
  EXPECT_NEAR(at.y, 250, 0.01f);
  EXPECT_GT(stick->Knob->position().x, at.x) << "the knob follows the drag";
  // Base and knob are round: the ring's own image is drawn as a smooth ring, the knob a disc.
  auto* ring = base->Find("Ring")->GetComponent<plat::Image>();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->shape, plat::Image::Shape::Ring);
  EXPECT_GT(ring->thickness, 0);
  EXPECT_LT(ring->thickness, 1);
  EXPECT_EQ(stick->Knob->gameObject()->GetComponent<plat::Image>()->shape, plat::Image::Shape::Ellipse);

  q().PointerUp(3, {340, 250});
  Frames(1);
  // The base and the hint swap places on press and on release, so exactly one of them shows at
  // each point checked here.
  EXPECT_FALSE(base->activeInHierarchy()) << "lifting the finger hides the stick";
  EXPECT_TRUE(hint->activeInHierarchy());
}

TEST_F(Hud, LobbyModeTilesStartTheirModesOnceUnlocked) {
  StartToLobby();
  auto* list = uim()->Main()->modeList.get();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->gameModeSelectList.size(), 6u);  // the five modes and the online match's tile
  for (auto& t : list->gameModeSelectList)
    if (t->online) {
      EXPECT_FALSE(t->gameObject()->activeSelf()) << "no match server is known: no ONLINE tile";
    }
  // Slides a tile to the middle of the list, as a swipe and its snap do.
  auto bringToMiddle = [&](ui::UI_SelectGameMode* tile) {
    // The argument is the way the tile still has to go. With the list's centre at 640 and a tile
    // at 900 it is -260, a slide to the left.
    list->StartSnap(Centre(list->gameObject()).x - Centre(tile->gameObject()).x);
    // Time for the slide to finish, so that the tap that follows lands on a tile at rest.
    Seconds(0.6f);
  };
  auto* user = data::UserDataManager::instance();
  struct Case {
    GameMode mode;
    int unlockGrade;
  } cases[] = {{GameMode::stage, 2}, {GameMode::teamSurvival, 5}, {GameMode::towerDefence, 10}};
  for (const Case& c : cases) {
    ui::UI_SelectGameMode* tile = list->Tile(c.mode);
    ASSERT_NE(tile, nullptr) << core::GameModeName(c.mode);
    // One grade short of the limit. The same tile is tried again at exactly the limit, so both
    // sides of the boundary are covered.
    user->userData.grade = c.unlockGrade - 1;
    // The grade is written straight into the user data, so the list has to be told to read it
    // again before its locks are checked.
    list->Refresh();
    EXPECT_TRUE(tile->UnLockUI->activeSelf()) << "locked below grade " << c.unlockGrade;
    EXPECT_EQ(tile->unlockGrade->text, std::to_string(c.unlockGrade));
    bringToMiddle(tile);
    // The tile is in the middle and selected, so a tap that starts nothing can be put down to the
    // lock and not to a missed tile.
    EXPECT_EQ(list->selected(), tile);
    Tap(tile->gameObject());
    EXPECT_TRUE(uim()->lobbyShown) << "a locked tile starts nothing";
    user->userData.grade = c.unlockGrade;
    list->Refresh();
    EXPECT_FALSE(tile->UnLockUI->activeSelf());
    // The tile is still in the middle from the first attempt, so it needs no second slide.
    Tap(tile->gameObject());
    ASSERT_FALSE(uim()->lobbyShown) << core::GameModeName(c.mode);
    EXPECT_EQ(flow::GameManager::instance()->GetCurrentGameMode(), c.mode);
    // Ends the match to bring the lobby back, which the next case needs before it can slide and
    // tap a tile.
    play()->EndGame();
    Frames(2);
  }
  // The tournament tile opens the tournament popup, where its rounds are played.
  user->SetCurrentTournamentRound(1);
  flow::GameManager::instance()->openTournament = true;
  bringToMiddle(list->Tile(GameMode::tournament));
  Tap(list->Tile(GameMode::tournament)->gameObject());
  EXPECT_EQ(uim()->TopPopup(), uim()->Popup_Tournament.get());
  // Unlike the other tiles, this one leaves the lobby in place beneath the popup.
  EXPECT_TRUE(uim()->lobbyShown);
}

// The grade icon under a label's anchor: exactly one, of the grade shown.
int IconGrade(const ui::UIPlayerInfo* label) {
  // Failures come back as values that no grade has, so the test's message tells them apart: -100
  // for no label or anchor and -200 for an icon without grade information.
  if (!label || !label->gradeImage) return -100;
  const auto& icons = label->gradeImage->children();
  // A wrong number of icons comes back negated: two left in place give -2, and an empty anchor
  // gives 0.
  if (icons.size() != 1) return -static_cast<int>(icons.size());
  const auto* info = icons.front()->GetComponent<ui::GradeInfo>();
  return info ? info->GetGrade() : -200;
}

TEST_F(Hud, NameLabelsAndKillBannersShowTheFightersGradeIcon) {
  ASSERT_NO_FATAL_FAILURE(StartMatch());
  ui::UIPlayerInfo* label = hud()->AllocPlayerInfoUI();
  label->SetInfo(fighters::PlayerInfo{3, "Ann"});
  EXPECT_EQ(IconGrade(label), 3);
  // The same label is filled twice on purpose. If the first icon stayed, the anchor would hold two
  // and the helper would return -2.
  label->SetInfo(fighters::PlayerInfo{7, "Bob"});
  EXPECT_EQ(IconGrade(label), 7) << "the old icon goes back to the pool";
  hud()->ReleasePlayerInfoUI(label);

  hud()->SetKillMessage(2, fighters::PlayerInfo{5, "Cid"});
  // The first argument counts from 1 and the array from 0, so message 2 is found at index 1.
  auto* banner = hud()->killMessage[1]->GetComponent<ui::UIPlayerKillMessage>();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->playerInfo->userName, "Cid");
  EXPECT_EQ(IconGrade(banner->playerInfo.get()), 5);
  // The display of who was knocked out has a label of its own, apart from the banners, so it is
  // checked separately.
  hud()->SetKilled(fighters::PlayerInfo{9, "Dee"});
  EXPECT_EQ(IconGrade(hud()->killedEnemyInfo.get()), 9);
}

// The node must have a RectTransform, as the result of the lookup is used unchecked. The rectangle
// is in screen pixels with y upwards.
plat::Rect RectOf(const plat::GameObject* o) { return o->GetComponent<plat::RectTransform>()->WorldRect(); }

// Every grade's icon fills its anchor, small whatever its template's size, beneath the anchor's
// number; on a floating label the anchor sits left of the name, clear of its letters.
TEST_F(Hud, EveryGradeIconFitsItsAnchorBesideTheName) {
  ASSERT_NO_FATAL_FAILURE(StartMatch());
  // Taken while the match runs and kept past its end, so one loop can measure a floating label and
  // a row of the ranking.
  ui::UIPlayerInfo* floating = hud()->AllocPlayerInfoUI();
  ASSERT_NO_FATAL_FAILURE(LoseAndWaitForResult());
  ui::UIPlayerInfo* row = hud()->resultSurvival->Row(10)->playerInfo.get();
  ASSERT_NE(row, nullptr);
  // The row must have a number over its icon. The floating label may do without, so the loop tests
  // for one before using it.
  ASSERT_NE(row->gradeText.get(), nullptr);
  for (ui::UIPlayerInfo* label : {floating, row}) {
    for (int grade = 1; grade <= 40; ++grade) {
      SCOPED_TRACE(label->gameObject()->Path() + " grade " + std::to_string(grade));
      label->SetInfo(fighters::PlayerInfo{grade, "Nameless"});
      plat::GameObject* anchor = label->gradeImage.get();
      ASSERT_FALSE(anchor->children().empty());
      // Children are drawn in order, so the first lies beneath the rest. The number shares the
      // anchor and has to come after the icon to stay readable.
      plat::GameObject* icon = anchor->children().front();
      const auto* info = icon->GetComponent<ui::GradeInfo>();
      ASSERT_NE(info, nullptr) << "the icon is drawn first, beneath the number";
      // Compared with the list's key for the grade and not with the grade itself, because the icon
      // carries the grade its template is filed under.
      EXPECT_EQ(info->GetGrade(), ui::UIGradeList::Key(grade));
      const plat::Rect a = RectOf(anchor), i = RectOf(icon);
      EXPECT_NEAR(i.width, a.width, 0.01f);
      EXPECT_NEAR(i.height, a.height, 0.01f);
      EXPECT_NEAR(i.x, a.x, 0.01f);
      EXPECT_NEAR(i.y, a.y, 0.01f);
      if (plat::Text* number = label->gradeText.get()) {
        EXPECT_EQ(number->gameObject()->parent(), anchor);
      }
      EXPECT_LE(a.height, 32) << "a small icon";
    }
  }
  const plat::Rect name = RectOf(floating->userNameText->gameObject());
  const plat::Rect icon = RectOf(floating->gradeImage.get());
  // The name's rectangle can be wider than its letters, so the left edge of the letters is worked
  // out as the centre minus half the measured width, and the icon has to end before that.
  EXPECT_LT(icon.max().x, name.center().x - ui::UIPlayerInfo::NameWidth("Nameless", floating->userNameText->fontSize) / 2) << "left of the name";
  EXPECT_NEAR(icon.center().y, name.center().y, 0.5f) << "level with the name, not over the fighter";
  hud()->ReleasePlayerInfoUI(floating);
}

// Calls `visit` on every interface node of a tree, the root included, shown or not.
void ForEachNode(plat::GameObject* o, const std::function<void(plat::GameObject*)>& visit) {
  // A node without a RectTransform is passed over, but its children are still visited, so a plain
  // grouping object does not hide a part from the check.
  if (o->GetComponent<plat::RectTransform>()) visit(o);
  for (plat::GameObject* child : o->children()) ForEachNode(child, visit);
}

// On a wide, a short and a tall window every part of every result screen is on screen, and its
// buttons stand clear of the house banner along the bottom (50 reference units).
TEST_F(Hud, ResultScreensFitTheWindowAndTheirButtonsClearTheBanner) {
  StartToLobby();
  constexpr float kBannerUnits = 50;
  const glm::vec2 windows[] = {{1280, 720}, {1280, 300}, {405, 720}};
  // The screens are measured without being shown and without a match being played, which works
  // because the visit includes inactive nodes.
  plat::GameObject* screens[] = {hud()->resultSurvival->gameObject(), hud()->GameResultStage->gameObject(),
                                 hud()->GameResultTeamTower->gameObject()};
  for (const glm::vec2 window : windows) {
    q().screenSize = window;
    Frames(1);
    for (plat::GameObject* screen : screens) {
      auto* canvas = screen->GetComponent<plat::RectTransform>()->rootCanvas();
      ASSERT_NE(canvas, nullptr);
      // Turns the banner's height from reference units into pixels: 50 at scale 1, 25 at scale
      // 0.5.
      const float bannerTop = kBannerUnits * canvas->effectiveScaleFactor();
      ForEachNode(screen, [&](plat::GameObject* node) {
        SCOPED_TRACE(node->Path() + " in a " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)) +
                     " window");
        const plat::Rect r = RectOf(node);
        // Half a pixel is allowed on each side, so rounding in the scaled layout does not count as
        // leaving the window.
        EXPECT_GE(r.x, -0.5f);
        EXPECT_LE(r.max().x, window.x + 0.5f);
        EXPECT_GE(r.y, -0.5f);
        EXPECT_LE(r.max().y, window.y + 0.5f);
        // Panels may reach down behind the banner. Buttons may not, since they have to be pressed,
        // so their lower edge is held above it.
        if (node->GetComponent<plat::Button>()) {
          EXPECT_GE(r.y, bannerTop) << "under the banner";
        }
      });
    }
  }
}

// The knock-off distance reads centred over the panel whether the pushed fighter has a name or,
// as wave enemies, none: a nameless push leaves no lopsided gap.
TEST_F(Hud, TheDistancePanelCentresItsDistanceWithOrWithoutAName) {
  ASSERT_NO_FATAL_FAILURE(StartMatch());
  for (const char* name : {"MoonMuffin", ""}) {
    SCOPED_TRACE(std::string("name \"") + name + "\"");
    // The same panel serves both passes, the named push first, so a shift or width left over from
    // the name would show up in the nameless one.
    hud()->ShowDistanceInfo(5, fighters::PlayerInfo{1, name});
    const plat::Rect panel = RectOf(hud()->distanceInfo.get());
    const plat::Rect distance = RectOf(hud()->attackDistance->gameObject());
    EXPECT_EQ(hud()->attackDistance->text, "5m");
    EXPECT_NEAR(distance.center().x, panel.center().x, 0.5f);
    EXPECT_EQ(hud()->attackDistance->alignment, plat::Text::Alignment::MiddleCenter);
    EXPECT_LE(panel.width, 400) << "a compact panel, not a wide bar";
  }
}

// The wave and stage lines sit in the top-left corner under the knock-out box, clear of the stage
// bar and of the middle of the screen where the human fighter stands, on every window shape.
TEST_F(Hud, TheWaveLinesKeepToTheCornerUnderTheKnockOuts) {
  StartToLobby();
  // Stage mode, because the wave lines and the stage bar belong to it.
  flow::GameManager::instance()->StartGame(GameMode::stage);
  Frames(2);
  const glm::vec2 windows[] = {{1280, 720}, {1280, 300}, {405, 720}};
  for (const glm::vec2 window : windows) {
    SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    q().screenSize = window;
    Frames(1);
    const plat::Rect wave = RectOf(hud()->waveInfoText->gameObject());
    for (plat::GameObject* other : {hud()->waveProgress.get(), hud()->killCountBase.get()}) {
      const plat::Rect overlap = wave.Intersect(RectOf(other));
      // The overlap is judged by its area, so boxes that merely touch along an edge pass.
      EXPECT_LE(overlap.width * overlap.height, 0.0f) << other->name;
    }
    // Half the window is its centre, for example 640 by 360 in the first case.
    EXPECT_FALSE(wave.Contains(window / 2.0f)) << "over the middle of the screen";
    EXPECT_GE(wave.x, 0);
    // y grows upwards, so the largest y is the upper edge. This keeps the lines from running out
    // at the top, as the check before does at the left.
    EXPECT_LE(wave.max().y, window.y);
  }
}

TEST_F(Hud, TheStageBarShowsBothStagesDividesByWavesAndItsTrailCatchesUp) {
  ASSERT_NO_FATAL_FAILURE(StartMatch());
  auto* h = hud();
  // The match was started in normal mode, so the bar is switched on by hand.
  h->ShowWaveProgress(true);
  EXPECT_TRUE(h->waveProgress->activeInHierarchy());
  h->SetStageNo(4);
  EXPECT_EQ(h->currentStageNoText->text, "4");
  EXPECT_EQ(h->nextStageNoText->text, "5");

  // Layout n-2 for n waves; none for 1 wave, nor for a count at or past the number of layouts.
  const int layouts = static_cast<int>(h->wavePartitionLayouts.size());
  ASSERT_GE(layouts, 5) << "the layouts reach one past the longest stage";
  // The values sit on both sides of each limit. With 5 layouts, 2 waves use layout 0, 3 use layout
  // 1 and 4 use layout 2, while 1, 5 and 6 show none.
  for (int waves : {1, 2, 3, layouts - 1, layouts, layouts + 1}) {
    h->SetWavePartition(waves);
    // All layouts are looked at each time, so one left on from the count before is noticed.
    for (int i = 0; i < layouts; ++i)
      EXPECT_EQ(h->wavePartitionLayouts[static_cast<size_t>(i)]->activeSelf(), waves >= 2 && waves <= layouts - 1 && i == waves - 2)
          << waves << " waves, layout " << i;
  }

  h->SetStageProgress(0.5f);
  EXPECT_FLOAT_EQ(h->waveProgressBar01->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(h->waveProgressBar02->fillAmount, 0) << "the trail waits";
  // The trail has not moved at 0.45 seconds, is on its way at 0.65 and has arrived at 0.95: first
  // a wait, then the catching up.
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(h->waveProgressBar02->fillAmount, 0);
  Seconds(0.2f);
  EXPECT_GT(h->waveProgressBar02->fillAmount, 0);
  EXPECT_LT(h->waveProgressBar02->fillAmount, 0.5f) << "it catches up over 0.3 s";
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(h->waveProgressBar02->fillAmount, 0.5f);
  // A share above 1 is held at 1, so the bar cannot overfill.
  h->SetStageProgress(1.5f);
  EXPECT_FLOAT_EQ(h->waveProgressBar01->fillAmount, 1);
  // Zero is a restart and not a step of progress, so the trail drops with the bar without its
  // usual wait. No time is run before the check.
  h->SetStageProgress(0);
  EXPECT_FLOAT_EQ(h->waveProgressBar01->fillAmount, 0);
  EXPECT_FLOAT_EQ(h->waveProgressBar02->fillAmount, 0) << "both empty at once";
}

TEST_F(Hud, TheTutorialHintPlaysThreeTimesAndAResultStopsIt) {
  ASSERT_NO_FATAL_FAILURE(StartMatch());
  auto* h = hud();
  plat::GameObject* hint = h->tutorial.get();
  ASSERT_NE(hint, nullptr);
  // The times below are multiples of the clip's real length, so the test still holds if the
  // animation is made longer or shorter.
  const float clip = hint->GetComponent<plat::Animation>()->GetClip("UI_Tutorial_01")->Length();
  EXPECT_TRUE(hint->activeInHierarchy());
  // Two and a half lengths: two plays are complete, which is what the counter holds, and the third
  // is half done.
  Seconds(2.5f * clip);
  EXPECT_TRUE(hint->activeInHierarchy()) << "the third play";
  EXPECT_EQ(h->tutorialPlays, 2);
  // 3.1 lengths in all, just past the end of the third play.
  Seconds(0.6f * clip);
  EXPECT_FALSE(hint->activeInHierarchy());
  EXPECT_EQ(h->tutorialPlays, 3);
  // Long enough for a fourth and a fifth play to show, if the hint were still repeating.
  Seconds(2 * clip);
  EXPECT_FALSE(hint->activeInHierarchy()) << "three plays only";

  // A new game starts it again; a result stops it at once.
  h->InitPlay();
  Frames(1);
  EXPECT_TRUE(hint->activeInHierarchy());
  match::GameResultInfoSurvival r;
  r.totalPlayerNum = 10;
  r.myRank = 10;
  h->SetGameResultSurvival(r);
  // Checked with no frame in between, so the result itself must hide the hint and not a later
  // update.
  EXPECT_FALSE(hint->activeInHierarchy());
  // One more clip length shows that the hint was stopped and not merely hidden until its next
  // play.
  Seconds(clip);
  EXPECT_FALSE(hint->activeInHierarchy());
}

}  // namespace
