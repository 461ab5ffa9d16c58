// The touch controls on the real game scene: the floating stick driven by scripted pointers,
// the panel's controller events, the keyboard as a second stick, the diagnostic controller, the
// follow camera and the angle helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/CameraController.h"
#include "fighters/CommonFunc.h"
#include "fighters/MobileInputController.h"
#include "fighters/PlayController.h"
#include "fighters/Player.h"
#include "fighters/TestController.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/log.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace {

using testing_support::GameFixture;

// Takes the panel's events in place of the match controller.
struct Receiver : fighters::PlayControllerEvent {
  std::vector<glm::vec3> aims, finishes, button03;
  int button01 = 0, button02 = 0, pauses = 0;
  void OnControllerPause() override { ++pauses; }
  void OnControllerStand() override {}
  void OnControllerMove(const glm::vec3&) override {}
  void OnControllerAim(const glm::vec3& d) override { aims.push_back(d); }
  void OnControllerAimFinish(const glm::vec3& d) override { finishes.push_back(d); }
  void OnControllerButton01() override { ++button01; }
  void OnControllerButton02() override { ++button02; }
  void OnControllerButton03(const glm::vec3& p) override { button03.push_back(p); }
  // Assigning a fresh object clears the lists and the counters together, including members added
  // later.
  void Clear() { *this = Receiver(); }
};

struct Controls : GameFixture {
  Receiver rx;
  static constexpr float kReach = 80;  // the scene's 200-unit base × 0.5 × 0.8 at interface scale 1

  fighters::PlayController* panel() { return match::GamePlayManager::instance()->controller.get(); }
  fighters::MobileInputController* stick() { return panel()->m_input_right.get(); }
  plat::InputQueue& q() { return plat::EventSystem::Get(scene)->queue(); }

  // A normal match is running and the panel reports to `rx`.
  void StartMatch() {
    StartToLobby();
    // The reach above holds at interface scale 1: the whole 1280x720 window, no banner room.
    ui::UIManager::instance()->bannerRoom = 0;
    Frames(1);
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    Frames(1);
    ASSERT_TRUE(stick()->gameObject()->activeInHierarchy()) << "the right stick shows in a match";
    // Set after the match has started, so rx begins with empty lists and events go to it instead
    // of the match controller.
    panel()->SetControllerEvent(&rx);
  }
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_F(Controls, ADragOfThreeReachLengthsHoldsTheKnobAtTheReach) {
  StartMatch();
  auto* s = stick();
  // The other tests measure drags in kReach, so this ties the constant to the real scene: another
  // base size or interface scale fails here with a clear number.
  ASSERT_FLOAT_EQ(s->controllerSize.x, kReach);
  const glm::vec3 rest = s->Background->position();
  q().PointerDown(1, {400, 300});
  q().PointerMove(1, {400 + 3 * kReach, 300});
  Frames(1);
  ExpectVec(s->Background->position(), {400, 300, 0}, "the base jumped under the finger");
  ExpectVec(s->Knob->position(), {400 + kReach, 300, 0}, "the knob stops at the reach");
  EXPECT_EQ(s->PointPosition, glm::vec2(1, 0));
  EXPECT_EQ(s->Horizontal, 1);
  EXPECT_EQ(s->Vertical, 0);
  // dragOver is the part of the drag past the reach: 240 - 80 = 160 units.
  ExpectVec(s->dragOver, {2 * kReach, 0, 0}, "dragOver");
  ASSERT_EQ(rx.aims.size(), 1u);
  ExpectVec(rx.aims[0], {1, 0, 0}, "the stick steers right");

  // The release is queued at the finger's place, 240 away, yet the reported direction is 1, not 3,
  // since the knob was held at the reach.
  q().PointerUp(1, {400 + 3 * kReach, 300});
  Frames(1);
  ASSERT_EQ(rx.finishes.size(), 1u) << "lifting the finger attacks";
  ExpectVec(rx.finishes[0], {1, 0, 0}, "the knob's last offset in reach lengths");
  EXPECT_EQ(rx.button03.size(), 1u);
  ExpectVec(s->Background->position(), rest, "the base is back at rest");
  ExpectVec(s->Knob->position(), rest, "the knob sits on the base");
  EXPECT_EQ(s->PointPosition, glm::vec2(0));
  EXPECT_EQ(rx.aims.size(), 1u) << "no steering after the lift";
}

TEST_F(Controls, SteeringStartsAtFivePercentOfTheReach) {
  StartMatch();
  struct Case {
    // At a reach of 80 the cases are drags of 3.2, 4 and 40 units: the threshold itself already
    // steers.
    float fraction;
    bool aims;
  } cases[] = {{0.04f, false}, {0.05f, true}, {0.5f, true}};
  for (const auto& c : cases) {
    rx.Clear();
    q().PointerDown(2, {500, 200});
    q().PointerMove(2, {500 + c.fraction * kReach, 200});
    Frames(1);
    EXPECT_EQ(rx.aims.size(), c.aims ? 1u : 0u) << "a drag of " << c.fraction << " of the reach";
    if (c.aims) ExpectVec(rx.aims[0], {c.fraction, 0, 0}, "the direction scales with the drag");
    q().PointerUp(2, {500 + c.fraction * kReach, 200});
    Frames(1);
    // The lift attacks even after the 3.2-unit drag that was too short to steer; the threshold
    // applies to steering alone.
    EXPECT_EQ(rx.finishes.size(), 1u);
  }
}

TEST_F(Controls, ATapAttacksAndAStillFingerKeepsSteering) {
  StartMatch();
  q().PointerDown(1, {300, 300});
  q().PointerUp(1, {300, 300});
  Frames(1);
  EXPECT_TRUE(rx.aims.empty());
  ASSERT_EQ(rx.finishes.size(), 1u) << "a tap without any drag still attacks";
  ExpectVec(rx.finishes[0], {0, 0, 0}, "a tap has no direction");
  EXPECT_EQ(rx.button03.size(), 1u);

  rx.Clear();
  q().PointerDown(1, {300, 300});
  q().PointerMove(1, {300, 300 + kReach / 2});
  // One move event and three frames give three reports, so steering is repeated per frame and not
  // per input event. 40 of 80 units up the screen become 0.5 on z.
  Frames(3);  // the finger rests: the outputs keep their last values
  ASSERT_EQ(rx.aims.size(), 3u);
  for (const auto& a : rx.aims) ExpectVec(a, {0, 0, 0.5f}, "pushed up steers forward");
  q().PointerUp(1, {300, 300 + kReach / 2});
  Frames(1);
}

TEST_F(Controls, TouchMovementIsReadOnce) {
  StartMatch();
  auto* s = stick();
  q().PointerDown(1, {400, 300});
  q().PointerMove(1, {410, 300});  // the drag begins here
  q().PointerMove(1, {430, 310});
  Frames(1);
  // The sum starts after the move that began the drag: from 410 to 430 is 20 and from 300 to 310
  // is 10. Counting from the press would give 30 across.
  EXPECT_EQ(s->GetTouchScreenMove(), glm::vec2(20, 10));
  EXPECT_EQ(s->GetTouchScreenMove(), glm::vec2(0, 0)) << "read twice in one frame: zero the second time";
  q().PointerUp(1, {430, 310});
  Frames(1);
}

TEST_F(Controls, OnlyThePointerThatPressedTheStickMovesIt) {
  StartMatch();
  auto* s = stick();
  q().PointerDown(1, {400, 300});
  q().PointerMove(1, {400 + kReach / 2, 300});
  Frames(1);
  // Pointer 2's events reach the same pad, so ownership has to be decided by pointer id; otherwise
  // the base would jump to 900, 200 or the lift would attack.
  q().PointerDown(2, {900, 200});  // a second finger lands on the pad and drags the other way
  q().PointerMove(2, {700, 150});
  q().PointerMove(2, {600, 100});
  Frames(1);
  EXPECT_EQ(s->PointPosition, glm::vec2(0.5f, 0));
  ExpectVec(s->Background->position(), {400, 300, 0}, "the base stays where the first finger landed");
  q().PointerUp(2, {600, 100});
  Frames(1);
  EXPECT_TRUE(rx.finishes.empty()) << "the second finger lifting does not attack";
  ASSERT_EQ(rx.aims.size(), 3u);
  for (const auto& a : rx.aims) ExpectVec(a, {0.5f, 0, 0}, "still steered by the first finger");
  q().PointerUp(1, {400 + kReach / 2, 300});
  Frames(1);
  EXPECT_EQ(rx.finishes.size(), 1u);
}

TEST_F(Controls, ResettingTheControllerMidDragRestsTheStickWithoutAnAttack) {
  StartMatch();
  auto* s = stick();
  q().PointerDown(1, {400, 300});
  q().PointerMove(1, {400, 300 + kReach});
  Frames(1);
  ASSERT_EQ(rx.aims.size(), 1u);
  // The reset comes while pointer 1 is still down, so the move and the lift queued after it belong
  // to a press that no longer counts and must not steer or attack.
  panel()->ResetController();
  EXPECT_EQ(s->Horizontal, 0);
  EXPECT_EQ(s->Vertical, 0);
  q().PointerMove(1, {400, 300 + 2 * kReach});
  q().PointerUp(1, {400, 300 + 2 * kReach});
  Frames(2);
  EXPECT_EQ(rx.aims.size(), 1u);
  EXPECT_TRUE(rx.finishes.empty());
}

TEST_F(Controls, TheKeyboardSteersAndSpaceAttacksThroughTheSameEvents) {
  StartMatch();
  q().KeyDown(plat::Key::Right);
  Frames(2);
  ASSERT_EQ(rx.aims.size(), 2u) << "a held key steers every frame";
  ExpectVec(rx.aims[1], {1, 0, 0}, "right");
  // Two keys add up to a vector of length 1.414; it is scaled to 1, so each part is 0.7071 and a
  // diagonal steers no harder than a single key.
  q().KeyDown(plat::Key::W);
  Frames(1);
  ExpectVec(rx.aims.back(), {0.70710678f, 0, 0.70710678f}, "right and forward at full length");
  q().KeyUp(plat::Key::Right);
  q().KeyUp(plat::Key::W);
  Frames(1);
  const size_t steered = rx.aims.size();
  q().KeyDown(plat::Key::Space);
  Frames(1);
  EXPECT_TRUE(rx.finishes.empty()) << "the attack comes on release";
  q().KeyUp(plat::Key::Space);
  Frames(1);
  EXPECT_EQ(rx.aims.size(), steered);
  ASSERT_EQ(rx.finishes.size(), 1u);
  EXPECT_EQ(rx.button03.size(), 1u);

  // While a text field has the focus the keys type instead.
  plat::GameObject* form = scene.CreateObject("Form");
  form->AddComponent<plat::Canvas>();
  plat::GameObject* fieldObj = scene.CreateObject("Field", form);
  fieldObj->AddComponent<plat::RectTransform>();
  auto* field = fieldObj->AddComponent<plat::InputField>();
  // Focus is what turns the keys into text. The Space press and release queued next are the pair
  // that attacked a moment ago, so an unchanged count shows that they no longer reach the
  // controls.
  field->ActivateInputField();
  q().KeyDown(plat::Key::A);
  q().KeyDown(plat::Key::Space);
  q().KeyUp(plat::Key::Space);
  Frames(1);
  EXPECT_EQ(rx.aims.size(), steered);
  EXPECT_EQ(rx.finishes.size(), 1u);
}

TEST_F(Controls, APadSteersAsADragDoesAttacksOnSouthsReleaseAndPausesOnStart) {
  StartMatch();
  q().PadAdded(5);
  q().PadStick(5, {0.1f, 0});  // resting drift
  Frames(2);
  EXPECT_TRUE(rx.aims.empty()) << "inside the dead zone the fighter is not steered";
  // 0.5 out of 0.6 implies a dead zone of 0.2, with the rest stretched to the full range: (0.6 -
  // 0.2) / (1 - 0.2) = 0.5.
  q().PadStick(5, {0, 0.6f});
  Frames(2);
  ASSERT_EQ(rx.aims.size(), 2u) << "a held lean steers every frame";
  ExpectVec(rx.aims[1], {0, 0, 0.5f}, "half the travel past the dead zone steers at half length");
  q().PadStick(5, {0, 0});
  q().PadButtonDown(5, plat::PadButton::South);
  Frames(3);
  EXPECT_TRUE(rx.finishes.empty()) << "holding south charges: no attack yet";
  q().PadButtonUp(5, plat::PadButton::South);
  Frames(1);
  ASSERT_EQ(rx.finishes.size(), 1u) << "releasing south attacks";
  q().PadButtonDown(5, plat::PadButton::Start);
  q().PadButtonUp(5, plat::PadButton::Start);
  Frames(1);
  EXPECT_EQ(rx.pauses, 1);

  // With the match controller listening, start pauses the match and starts it again.
  panel()->SetControllerEvent(match::GamePlayManager::instance());
  auto* play = ui::UIManager::instance()->Play();
  Frames(60);
  q().PadButtonDown(5, plat::PadButton::Start);
  Frames(1);
  EXPECT_TRUE(play->pausePopupShown());
  EXPECT_EQ(scene.time().timeScale, 0.0f);
  // The release makes the next press a new one. It is handled while the time scale is 0, so input
  // can't depend on scaled time, or the pause could not be left.
  q().PadButtonUp(5, plat::PadButton::Start);
  q().PadButtonDown(5, plat::PadButton::Start);
  Frames(1);
  EXPECT_FALSE(play->pausePopupShown());
  EXPECT_EQ(scene.time().timeScale, 1.0f);

  // Pulled out while leaning: it steers no more.
  q().PadStick(5, {1, 0});
  Frames(1);
  const size_t before = rx.aims.size();
  // rx is attached before the pad goes, because while the match controller listens rx hears
  // nothing. Had the lean survived the removal, the two frames would add reports.
  panel()->SetControllerEvent(&rx);
  q().PadRemoved(5);
  Frames(2);
  EXPECT_EQ(rx.aims.size(), before);
}

TEST_F(Controls, APadPulledOutMidMatchPausesItAndSaysWhoseItWas) {
  StartMatch();
  panel()->SetControllerEvent(match::GamePlayManager::instance());
  auto* uim = ui::UIManager::instance();
  ui::UIPlay* hud = uim->Play();
  q().PadAdded(5);
  Frames(60);
  q().PadStick(5, {1, 0});
  Frames(5);
  q().PadRemoved(5);
  Frames(1);
  ASSERT_TRUE(hud->pausePopupShown());
  EXPECT_EQ(scene.time().timeScale, 0.0f);
  ASSERT_NE(hud->pauseHint.get(), nullptr);
  EXPECT_EQ(hud->pauseHint->text, "Player 1's controller was unplugged") << "the popup says why it paused";
  Tap(hud->continueButton->gameObject());
  EXPECT_FALSE(hud->pausePopupShown());
  // Back opens an ordinary pause, which must replace the hint left by the unplugged pad, and the
  // second call closes it, so the popup at the end can come from pad 6 alone.
  ASSERT_TRUE(uim->GoToBack());
  EXPECT_EQ(hud->pauseHint->text, "Esc: continue") << "an ordinary pause has the ordinary hint";
  ASSERT_TRUE(uim->GoToBack());

  // Plugged in again and out once more: paused again.
  q().PadAdded(6);
  Frames(1);
  q().PadRemoved(6);
  Frames(1);
  EXPECT_TRUE(hud->pausePopupShown());
}

TEST_F(Controls, TheDiagnosticControllerUsesTheButtonsAndLogsItsEvents) {
  StartToLobby();
  auto* p = panel();
  p->gameObject()->SetActive(true);
  plat::GameObject* o = scene.CreateObject("TestController");
  o->AddComponent<fighters::TestController>()->controller = p;
  Frames(1);
  EXPECT_TRUE(p->Button01->activeSelf());
  EXPECT_TRUE(p->Button02->activeSelf());
  EXPECT_FALSE(p->m_input_right->gameObject()->activeSelf());

  std::vector<std::string> lines;
  // The hook is a plain function with no captures, so the vector travels through the user pointer.
  // The vector is a local, which is why the hook is removed before the test ends.
  plat::SetLogHook(
      [](plat::LogLevel, std::string_view text, void* user) {
        static_cast<std::vector<std::string>*>(user)->emplace_back(text);
      },
      &lines);
  const glm::vec3 b1 = p->Button01->GetComponent<plat::RectTransform>()->position();
  const glm::vec3 b2 = p->Button02->GetComponent<plat::RectTransform>()->position();
  q().PointerDown(1, glm::vec2(b1));
  q().PointerUp(1, glm::vec2(b1));
  q().PointerDown(1, glm::vec2(b2));
  q().PointerUp(1, glm::vec2(b2));
  Frames(1);
  // The move event is raised directly on the controller's receiver, and the drag end directly on
  // the panel, so no stick drag is needed while the stick is hidden.
  p->controllerEvent->OnControllerMove({1, 0, 0});
  p->OnDragEnd({0, 0});
  plat::SetLogHook(nullptr, nullptr);
  const std::vector<std::string> want = {"Button01", "Button02", "Move (1.00, 0.00, 0.00)", "Button03"};
  std::vector<std::string> got;
  // Other log lines may arrive through the same hook; rfind from position 0 is a prefix test that
  // keeps the event lines, in their order.
  for (auto& l : lines)
    if (l.rfind("Button", 0) == 0 || l.rfind("Move", 0) == 0) got.push_back(l);
  EXPECT_EQ(got, want);
}

TEST_F(Controls, TheCameraEasesTowardAHighTargetAndBackToThePlayHeight) {
  StartToLobby();
  auto* cc = fighters::CameraController::instance();
  plat::GameObject* camObj = cc->camera->gameObject();
  cc->ChangeCameraPosition(core::CameraPage::play);
  ExpectVec(camObj->position(), cc->playCameraSetting.pos, "the play page");
  EXPECT_EQ(cc->camera->fieldOfView, cc->playCameraSetting.fov);
  const glm::vec3 placed = camObj->position();
  const glm::quat turned = camObj->rotation();
  cc->ChangeCameraPosition(core::CameraPage::playZoom);
  EXPECT_EQ(camObj->position(), placed) << "the zoom page leaves the camera where it is";
  EXPECT_EQ(camObj->rotation(), turned);

  plat::GameObject* high = scene.CreateObject("High");
  high->SetPosition({2, 30, 3});
  cc->ChangeTarget(4, high);
  EXPECT_EQ(cc->GetTargetIndex(), 4);
  cc->UpdateCamera();
  EXPECT_EQ(camObj->position(), placed) << "nothing moves while the follow logic is off";

  cc->Active(true);
  const float dy = cc->distanceY, y0 = camObj->position().y, playY = cc->playCameraSetting.pos.y;
  // The target must lie above yBoundary, or the easing below would aim at the play height instead
  // of 30 + dy.
  ASSERT_GT(30.0f, cc->yBoundary);
  cc->UpdateCamera();
  const float y1 = y0 + (30 + dy - y0) * 0.1f;
  // x and z follow the target at once; height alone is eased, closing a tenth of the remaining gap
  // per update, so 0.9 and then 0.81 of the first gap are left.
  ExpectVec(camObj->position(), {2 + cc->distanceX, y1, 3 + cc->distanceZ}, "10 % toward the high target");
  cc->UpdateCamera();
  const float y2 = y1 + (30 + dy - y1) * 0.1f;
  EXPECT_NEAR(camObj->position().y, y2, 1e-4);

  high->SetPosition({2, 0.5f, 3});
  cc->UpdateCamera();
  // The step starts at y2, the height reached so far, so the camera turns back without a jump when
  // the target drops.
  EXPECT_NEAR(camObj->position().y, y2 + (playY - y2) * 0.1f, 1e-4) << "a low target: back toward the play height";

  // The reset drops the high object, index 4, for the default target, which is the local player's
  // fighter under index 1.
  cc->ResetState();
  EXPECT_EQ(cc->GetTargetIndex(), 1);
  EXPECT_EQ(cc->currentTarget.get(), cc->target.get());
  EXPECT_EQ(cc->currentTarget.get(), match::GamePlayManager::instance()->GetPlayerMy()->gameObject());
  cc->Active(false);
}

TEST(CommonFunc, DegreesAndVectorsAreInverses) {
  struct Case {
    // Degrees run from +z towards +x: (1, 0, 0) is 90 and (-1, 0, 0) is -90. Height is ignored, so
    // (1, 5, -1) gives 135 as (1, 0, -1) would.
    glm::vec3 v;
    float degree;
  } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{-1, 0, 0}, -90}, {{1, 5, -1}, 135}, {{-2, 0, -2}, -135}, {{1, 0, 1}, 45}};
  for (const auto& c : cases) {
    EXPECT_NEAR(fighters::CommonFunc::GetDegree(c.v), c.degree, 1e-4) << c.v.x << "," << c.v.z;
    // The way back yields a unit vector whatever the input's length, so (-2, 0, -2) can't be
    // compared with its result directly; the heading is compared instead.
    const glm::vec3 back = fighters::CommonFunc::GetVectorFromDegree(c.degree);
    EXPECT_NEAR(glm::length(back), 1, 1e-5);
    EXPECT_NEAR(fighters::CommonFunc::GetDegree(back), c.degree, 1e-3);
  }
  EXPECT_EQ(fighters::CommonFunc::GetDegree({0, 3, 0}), 0) << "straight up has no heading";
  // An angle of 0 is straight up here, and positive angles turn towards -x.
  ExpectVec(fighters::CommonFunc::GetVectorFromDegreeZ(90), {-1, 0, 0}, "up turned 90 degrees about z");
  ExpectVec(fighters::CommonFunc::GetVectorFromDegreeZ(0), {0, 1, 0}, "no turn");
}

}  // namespace
