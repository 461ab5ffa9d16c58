// Tweens on a bare scene: how long a curve plays at a speed, loops, restarts, overshoot on
// colours against clamping on positions, the rollback rules and the order of a stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "presentation/TweenCurveColor.h"
#include "presentation/TweenCurveTransform.h"

namespace {

using namespace presentation;

struct Tweens : ::testing::Test {
  plat::Scene scene{1};
  plat::GameObject* obj = scene.CreateObject("Tweened");
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) scene.Frame(1.0f / 60);
  }
  // Frames until the tween stops; the game time it took.
  float PlayTime(TweenCurve* t, float limit = 10) {
    const double start = scene.time().time;
    while (t->isPlay() && scene.time().time - start < limit) scene.Frame(1.0f / 60);
    return static_cast<float>(scene.time().time - start);
  }
};

TEST_F(Tweens, TheDefaultCurveLastsOneSecondDividedByTheSpeedAndALoopNeverStops) {
  struct Case {
    float speed;
    float seconds;
  } cases[] = {{1, 1}, {2, 0.5f}, {0.5f, 2}};
  for (const Case& c : cases) {
    auto* t = obj->AddComponent<TweenCurvePosition>();
    t->To = {10, 0, 0};
    t->curveSpeed = c.speed;
    t->Play(false);
    EXPECT_NEAR(PlayTime(t), c.seconds, 2.5f / 60) << "speed " << c.speed;
    EXPECT_FLOAT_EQ(obj->position().x, 10) << "ends on To";
    scene.DestroyImmediate(obj);
    obj = scene.CreateObject("Tweened");
  }
  auto* loop = obj->AddComponent<TweenCurveScale>();
  loop->animationCurve.postWrapMode = plat::WrapMode::Loop;
  loop->Play(false);
  Seconds(5);
  EXPECT_TRUE(loop->isPlay());
  loop->animationCurve.postWrapMode = plat::WrapMode::PingPong;
  Seconds(5);
  EXPECT_TRUE(loop->isPlay());
}

TEST_F(Tweens, PlayWithoutOverlayLeavesARunningTweenAndOverlayRestartsIt) {
  auto* t = obj->AddComponent<TweenCurvePosition>();
  t->To = {10, 0, 0};
  t->Play(false);
  Seconds(0.5f);
  const float before = t->time();
  t->Play(false);
  EXPECT_FLOAT_EQ(t->time(), before);
  t->Play(true);
  EXPECT_FLOAT_EQ(t->time(), 0);
  Seconds(0.1f);
  t->Stop(true);
  EXPECT_NEAR(obj->position().x, 5, 0.2f) << "the restart remembered the position it had as the new origin";
}

TEST_F(Tweens, AnOvershootingCurveDrivesAColourPastToButAPositionStopsAtTo) {
  plat::AnimationCurve overshoot{{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1.2f, 0, 0}};
  auto* image = obj->AddComponent<plat::Image>();
  auto* colour = obj->AddComponent<TweenCurveUIColor>();
  colour->From = {0, 0, 0, 1};
  colour->To = {0.5f, 0.5f, 0.5f, 1};
  colour->animationCurve = overshoot;
  auto* pos = obj->AddComponent<TweenCurvePosition>();
  pos->To = {10, 0, 0};
  pos->animationCurve = overshoot;
  colour->Play(false);
  pos->Play(false);
  Seconds(0.75f);
  EXPECT_NEAR(image->color.r, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(obj->position().x, 10);
}

TEST_F(Tweens, RollbackRulesForStoppedTweensAndTextAlpha) {
  // Stop(true) on a stopped tween restores the remembered value, without the stop callback.
  auto* t = obj->AddComponent<TweenCurvePosition>();
  t->From = {0, 0, 0};
  t->To = {0, 4, 0};
  int stops = 0;
  t->SetStopCallback([&] { ++stops; });
  obj->SetPosition({0, 1, 0});
  t->Play(false);
  Seconds(2);
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(obj->position().y, 4);
  t->Stop(true);
  EXPECT_EQ(stops, 1) << "a stopped tween calls nobody";
  EXPECT_FLOAT_EQ(obj->position().y, 1);

  // A text-alpha tween with rollbackOrigin keeps the alpha of its last frame.
  auto* label = scene.CreateObject("Label")->AddComponent<plat::Text>();
  label->color = {1, 0, 0, 0.3f};
  auto* fade = label->gameObject()->AddComponent<TweenCurveUITextAlpha>();
  fade->rollbackOrigin = true;
  fade->From = 1;
  fade->To = 0;
  fade->Play(false);
  Seconds(0.5f);
  const float last = label->color.a;
  fade->Stop(false);
  EXPECT_FLOAT_EQ(label->color.a, last);
  EXPECT_LT(last, 0.6f);
  EXPECT_FLOAT_EQ(label->color.r, 1);
}

TEST_F(Tweens, TheStopOrderLetsAStopCallbackPlayTheTweenAgain) {
  auto* t = obj->AddComponent<TweenCurveScale>();
  t->From = {1, 1, 1};
  t->To = {2, 2, 2};
  t->rollbackOrigin = true;
  std::vector<std::string> order;
  int rounds = 0;
  t->SetStopCallback([&] {
    order.push_back(t->isPlay() ? "callback while playing" : "callback after stop");
    if (++rounds < 3) t->Play(false);
  });
  t->Play(false);
  Seconds(4);
  EXPECT_EQ(rounds, 3) << "each restart from the callback played a whole round";
  EXPECT_FALSE(t->isPlay());
  for (const auto& o : order) EXPECT_EQ(o, "callback after stop");
  // Each restart remembered the scale it started from (the end of the round before), and the
  // rollback that follows the callback put that back without stopping the new round.
  EXPECT_FLOAT_EQ(obj->localScale().x, 2);

  // A tween without a target stops at once and still tells its callback.
  auto* lonely = scene.CreateObject("NoImage")->AddComponent<TweenCurveUIColor>();
  int told = 0;
  lonely->SetStopCallback([&] { ++told; });
  lonely->Play(false);
  EXPECT_FALSE(lonely->isPlay());
  EXPECT_EQ(told, 1);
}

TEST_F(Tweens, RotationBlendsTheShortWayAndScreenTweensPlaceAnInterfaceNode) {
  auto* r = obj->AddComponent<TweenCurveRotation>();
  r->To = {0, 90, 0};
  r->Play(false);
  Seconds(0.5f);
  const glm::vec3 e = glm::degrees(glm::eulerAngles(obj->localRotation()));
  EXPECT_NEAR(e.y, 45, 1.5f);

  plat::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<plat::Canvas>();
  plat::GameObject* coin = scene.CreateObject("Coin", canvas);
  coin->AddComponent<plat::RectTransform>();
  auto* fly = canvas->AddComponent<TweenCurveScreenPositionUI>();
  fly->SetTarget(coin);
  fly->From = {100, 100, 0};
  fly->To = {300, 500, 0};
  fly->Play(false);
  Seconds(2);
  EXPECT_NEAR(coin->GetComponent<plat::RectTransform>()->position().x, 300, 1e-3f);
  EXPECT_NEAR(coin->GetComponent<plat::RectTransform>()->position().y, 500, 1e-3f);
}

}  // namespace
