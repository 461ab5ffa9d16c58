// Animation curves (Hermite keys, wrap modes, template fields) and clips played by the
// Animation component (key values, loop, once, speed, backwards, colour, pause).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/animation.h"
#include "platform/scene/animation_curve.h"
#include "platform/scene/float_bits.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "support/test_component.h"

namespace plat {
namespace {

// A component holding a curve, as a tween does.
class CurveHolder : public Component {
  BRAWLER_COMPONENT(CurveHolder)
 public:
  AnimationCurve curve;
  void Serialize(Fields& f) override { f("curve", curve); }
};
TEST_COMPONENT(CurveHolder)

TEST(AnimationCurve, HermiteMatchesKeysAndTangentsBetweenThem) {
  // The tween's default curve: slopes of 1 at both ends make a straight rise.
  const AnimationCurve line{{0, 0, 0, 1}, {1, 1, 1, 0}};
  for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f) << t;

  // Flat tangents give the smooth step 3s² − 2s³.
  const AnimationCurve ease{{0, 0, 0, 0}, {2, 10, 0, 0}};
  EXPECT_NEAR(ease.Evaluate(0.5f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
  EXPECT_NEAR(ease.Evaluate(1.0f), 5, 1e-5f);
  EXPECT_EQ(ease.Evaluate(2.0f), 10);

  // Three keys: each segment uses its own keys; an overshooting tangent leaves the range.
  const AnimationCurve three{{0, 0, 0, 0}, {1, 1, 4, 4}, {2, 0, 0, 0}};
  EXPECT_EQ(three.Evaluate(1.0f), 1);
  EXPECT_GT(three.Evaluate(1.1f), 1);

  // An infinite tangent holds the earlier value until the next key.
  const AnimationCurve step{{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}};
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1.0f), 5);

  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_EQ((AnimationCurve{{1, 7, 0, 0}}).Evaluate(-5), 7);
}

// A part of a crumbling stage waits between two equal keys, then shakes and sinks. While it
// waits its place must be exactly the key's: a place off by a rounding counts as a move, and a
// moved floor part turns from still scenery into a moving body.
TEST(AnimationCurve, ASegmentBetweenEqualKeysHoldsTheirValueExactly) {
  for (float v : {-7.0f, -3.75f, 0.1f, 6.0f, 1234.5f}) {
    const AnimationCurve hold = AnimationCurve::Through({0, 80, 80.15f}, {v, v, v - 0.08f}, false);
    int off = 0;
    for (int frame = 1; frame < 80 * 60; ++frame)
      if (hold.Evaluate(frame / 60.0f) != v) ++off;
    EXPECT_EQ(off, 0) << "frames off the held value " << v;
    EXPECT_LT(hold.Evaluate(80.1f), v) << "then it moves";
  }
}

// Most tracks hold one or two of their three numbers for the whole clip; such a curve must give
// its key bit for bit at any time, and stop doing so once a key makes it move.
TEST(AnimationCurve, AHeldCurveGivesItsKeyAtEveryTimeUntilAKeyMovesIt) {
  AnimationCurve held = AnimationCurve::Through({0, 0.5f, 1}, {0.25f, 0.25f, 0.25f}, true);
  held.postWrapMode = WrapMode::PingPong;
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.6f, NAN}) EXPECT_EQ(FloatBits(held.Evaluate(t)), FloatBits(0.25f)) << t;
  const AnimationCurve bulge{{0, 2, 0, 3}, {1, 2, -3, 0}};  // equal keys, slopes between them
  EXPECT_GT(bulge.Evaluate(0.5f), 2);
  held.AddKey({2, 1, 0, 0});
  EXPECT_GT(held.Evaluate(1.5f), 0.25f) << "a key of another value moves it";
  EXPECT_EQ(held.Evaluate(0.3f), 0.25f);
}

struct WrapCase {
  WrapMode pre, post;
  float t, expected;
};

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
  // value = 2t on 0..2
  const WrapCase cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 3, 4},
      {WrapMode::Clamp, WrapMode::ClampForever, 30, 4},
      {WrapMode::Clamp, WrapMode::Default, 3, 4},
      {WrapMode::Clamp, WrapMode::Loop, 3, 2},
      {WrapMode::Clamp, WrapMode::Loop, 4.5f, 1},
      {WrapMode::Clamp, WrapMode::PingPong, 3, 2},
      {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 1},
      {WrapMode::Clamp, WrapMode::PingPong, 5, 2},
      {WrapMode::Clamp, WrapMode::Loop, -1, 0},
      {WrapMode::Loop, WrapMode::Clamp, -0.5f, 3},
      {WrapMode::PingPong, WrapMode::Clamp, -0.5f, 1},
      {WrapMode::ClampForever, WrapMode::Loop, -0.5f, 0},
  };
  for (const WrapCase& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 4);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f)
        << "pre " << int(c.pre) << " post " << int(c.post) << " t " << c.t;
  }
}

TEST(AnimationCurve, TemplatesReadCurvesAndCopiesKeepThem) {
  Scene scene;
  TemplateNode t;
  t.source = "test";
  t.json = Json::parse(R"({ "name": "Tween", "components": [ { "type": "CurveHolder",
      "curve": { "keys": [ { "time": 1, "value": 1, "inTangent": 1 }, [0, 0, 0, 1] ],
                 "postWrapMode": "Loop", "preWrapMode": 8 } } ] })");
  EXPECT_TRUE(ValidateTemplate(t, [](std::string_view) { return nullptr; }).empty());
  GameObject* o = scene.Instantiate(t);
  ASSERT_NE(o, nullptr);
  const AnimationCurve& c = o->GetComponent<CurveHolder>()->curve;
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[0].time, 0);  // sorted on reading
  EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
  EXPECT_EQ(c.preWrapMode, WrapMode::ClampForever);
  EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);

  GameObject* copy = scene.Clone(o);
  const AnimationCurve& d = copy->GetComponent<CurveHolder>()->curve;
  EXPECT_EQ(d.postWrapMode, WrapMode::Loop);
  EXPECT_NEAR(d.Evaluate(1.25f), 0.25f, 1e-5f);

  // Unsound curves are reported at load time.
  const char* bad[] = {
      R"({ "components": [ { "type": "CurveHolder", "curve": { "postWrapMode": "Sometimes" } } ] })",
      R"({ "components": [ { "type": "CurveHolder", "curve": { "keys": [[0]] } } ] })",
      R"({ "components": [ { "type": "CurveHolder", "curve": { "keys": [{ "time": 0, "valu": 1 }] } } ] })",
      R"({ "components": [ { "type": "CurveHolder", "curve": { "keyz": [] } } ] })",
  };
  for (const char* b : bad) {
    TemplateNode bt;
    bt.source = "bad";
    bt.json = Json::parse(b);
    EXPECT_FALSE(ValidateTemplate(bt, [](std::string_view) { return nullptr; }).empty()) << b;
  }
}

class ClipTest : public ::testing::Test {
 protected:
  Scene scene;
  GameObject* root = nullptr;
  GameObject* arm = nullptr;
  Animation* anim = nullptr;

  void SetUp() override {
    root = scene.CreateObject("Fighter");
    arm = scene.CreateObject("Arm", root);
    anim = root->AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "jumpup";
    AnimationTrack track;
    track.path = "Arm";
    track.property = AnimationTrack::Property::Position;
    track.curves = {AnimationCurve::Linear(0, 1, 1, 1), AnimationCurve::Linear(0, 0, 1, 2),
                    AnimationCurve::Linear(0, 0, 1, 0)};
    clip.tracks.push_back(track);
    anim->AddClip(clip, "jumpup");
  }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
};

TEST_F(ClipTest, OncePlaysThroughItsKeysAndStopsAtTheEnd) {
  ASSERT_TRUE(anim->Play("jumpup"));
  EXPECT_EQ(arm->localPosition(), glm::vec3(1, 0, 0));  // first frame posed at once
  EXPECT_EQ(anim->State("jumpup")->length, 1);
  Frames(1);
  EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-5f);
  Frames(2);
  EXPECT_NEAR(arm->localPosition().y, 1.5f, 1e-5f);
  EXPECT_TRUE(anim->IsPlaying("jumpup"));
  Frames(1);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-5f);  // the last key, then the clip stops
  EXPECT_FALSE(anim->IsPlaying("jumpup"));
  EXPECT_EQ(anim->State("jumpup")->time, 0);
  Frames(2);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-5f);  // nothing poses a stopped clip
}

TEST_F(ClipTest, LoopWrapsAndClampForeverHoldsTheLastFrame) {
  anim->State("jumpup")->wrapMode = WrapMode::Loop;
  anim->Play("jumpup");
  Frames(5);
  EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-5f);
  EXPECT_TRUE(anim->IsPlaying("jumpup"));

  anim->Stop();
  anim->State("jumpup")->wrapMode = WrapMode::ClampForever;
  anim->Play("jumpup");
  Frames(7);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-5f);
  EXPECT_TRUE(anim->isPlaying());
}

TEST_F(ClipTest, AHeldPoseDoesNotCountAsAMove) {
  // ClampForever past the end keeps posing the last key: the same values, so no move is counted
  // (a moved object is re-synced to physics and still scenery turns into a moving body).
  anim->State("jumpup")->wrapMode = WrapMode::ClampForever;
  anim->Play("jumpup");
  Frames(5);
  const uint64_t held = arm->transformVersion();
  Frames(3);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-5f);
  EXPECT_EQ(arm->transformVersion(), held);
  anim->Stop();
  anim->State("jumpup")->wrapMode = WrapMode::Once;
  anim->Play("jumpup");
  EXPECT_GT(arm->transformVersion(), held) << "a pose that changes the place is a move";
}

// A clip finds its parts once, and again when the tree under it changes: a part taken out or
// destroyed is no longer posed, the part that takes its name (or comes first of two of a name)
// is posed in its place.
TEST_F(ClipTest, APlayingClipFollowsThePartsThatCarryItsPaths) {
  anim->State("jumpup")->wrapMode = WrapMode::Loop;
  anim->Play("jumpup");
  Frames(1);
  EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-5f);

  GameObject* elsewhere = scene.CreateObject("Elsewhere");
  arm->SetParent(elsewhere, false);
  GameObject* second = scene.CreateObject("Arm", root);
  Frames(1);
  EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-5f) << "taken out: no longer posed";
  EXPECT_NEAR(second->localPosition().y, 1.0f, 1e-5f) << "the new part of that name is";

  GameObject* third = scene.CreateObject("Arm", root);
  third->SetAsFirstSibling();
  Frames(1);
  EXPECT_NEAR(third->localPosition().y, 1.5f, 1e-5f) << "the first of two of a name";
  EXPECT_NEAR(second->localPosition().y, 1.0f, 1e-5f);

  scene.Destroy(third);
  Frames(1);
  EXPECT_NEAR(second->localPosition().y, 0.0f, 1e-5f) << "a destroyed part gives way to the next of its name";

  GameObject* hand = scene.CreateObject("Hand", second);
  AnimationTrack track = anim->GetClip("jumpup")->tracks[0];
  track.path = "Arm/Hand";
  AnimationClip clip = *anim->GetClip("jumpup");
  clip.tracks.push_back(track);
  anim->AddClip(clip, "jumpup");
  Frames(1);
  EXPECT_NEAR(hand->localPosition().y, 0.5f, 1e-5f) << "a changed clip finds its new track's part";
}

TEST_F(ClipTest, SpeedTwoHalvesTheTimeAndNegativeSpeedPlaysBackwards) {
  AnimationState* s = anim->State("jumpup");
  s->speed = 2;
  anim->Play("jumpup");
  Frames(1);
  EXPECT_NEAR(arm->localPosition().y, 1, 1e-5f);
  Frames(1);
  EXPECT_FALSE(anim->IsPlaying("jumpup"));
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-5f);

  // Backwards from the end, once: ends on the first frame.
  s->speed = -1;
  s->time = s->length;
  anim->Play("jumpup");
  Frames(1);
  EXPECT_NEAR(arm->localPosition().y, 1.5f, 1e-5f);
  Frames(3);
  EXPECT_FALSE(anim->IsPlaying("jumpup"));
  EXPECT_NEAR(arm->localPosition().y, 0, 1e-5f);

  // Backwards from time 0 once: rests on the first frame at once (a glove pulled back).
  arm->SetLocalPosition({9, 9, 9});
  s->time = 0;
  anim->Play("jumpup");
  EXPECT_FALSE(anim->IsPlaying("jumpup"));
  EXPECT_EQ(arm->localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(ClipTest, PlayingOneClipStopsTheOthersAndAPausedGameHoldsThem) {
  AnimationClip dance;
  AnimationTrack spin;
  spin.property = AnimationTrack::Property::Rotation;
  spin.curves = {AnimationCurve::Linear(0, 0, 1, 0), AnimationCurve::Linear(0, 0, 1, 90)};
  dance.tracks.push_back(spin);
  anim->AddClip(dance, "dance");
  EXPECT_EQ(anim->GetClipCount(), 2);
  anim->Play("jumpup");
  Frames(1);
  anim->Play("dance");
  EXPECT_FALSE(anim->IsPlaying("jumpup"));
  EXPECT_EQ(anim->State("jumpup")->time, 0);
  EXPECT_TRUE(anim->IsPlaying("dance"));
  Frames(2);
  const glm::vec3 e = glm::degrees(glm::eulerAngles(root->localRotation()));
  EXPECT_NEAR(e.y, 45, 1e-3f);

  scene.time().timeScale = 0;
  Frames(3);
  EXPECT_NEAR(anim->State("dance")->time, 0.5f, 1e-6f);
  EXPECT_FALSE(anim->Play("nothing"));
  anim->RemoveAllClips();
  EXPECT_EQ(anim->GetClipCount(), 0);
  EXPECT_EQ(anim->State("dance"), nullptr);
  EXPECT_FALSE(anim->isPlaying());
}

TEST(AnimationTemplate, ClipsFromJsonPlayByNameAndFadeAColour) {
  Scene scene;
  TemplateNode t;
  t.source = "test";
  t.json = Json::parse(R"({
    "name": "Stage",
    "components": [ { "type": "Animation", "clip": "Stage_Bridge_Appear_01",
      "clips": [ { "name": "Stage_Bridge_Appear_01", "wrapMode": "Once",
                   "tracks": [ { "path": "Bridge", "property": "scale",
                                 "keys": [ { "time": 0, "value": [0, 1, 1] }, { "time": 0.5, "value": [1, 1, 1] },
                                           { "time": 1, "value": [1, 1, 2] } ],
                                 "interpolation": "smooth" },
                               { "path": "Bridge", "property": "alpha",
                                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] } ] } ] } ],
    "children": [ { "name": "Bridge",
                    "components": [ { "type": "MeshRenderer", "shape": "box", "color": [1, 0, 0, 1] } ] } ] })");
  EXPECT_TRUE(ValidateTemplate(t, [](std::string_view) { return nullptr; }).empty());
  GameObject* stage = scene.Instantiate(t);
  ASSERT_NE(stage, nullptr);
  auto* anim = stage->GetComponent<Animation>();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->GetClip("Stage_Bridge_Appear_01"), nullptr);
  EXPECT_EQ(anim->GetClip("Stage_Bridge_Appear_01")->Length(), 1);
  GameObject* bridge = stage->Find("Bridge");
  auto* mr = bridge->GetComponent<MeshRenderer>();
  scene.Frame(0.5f);  // started automatically, then advanced half a second
  EXPECT_NEAR(bridge->localScale().x, 1, 1e-5f);
  EXPECT_NEAR(mr->color.a, 0.5f, 1e-5f);
  EXPECT_EQ(mr->color.r, 1);  // only alpha is animated
  scene.Frame(0.5f);
  EXPECT_NEAR(bridge->localScale().z, 2, 1e-5f);
  EXPECT_NEAR(mr->color.a, 1, 1e-5f);
  EXPECT_FALSE(anim->isPlaying());

  GameObject* copy = scene.Clone(stage);
  auto* anim2 = copy->GetComponent<Animation>();
  ASSERT_EQ(anim2->GetClipCount(), 1);
  anim2->Stop();
  anim2->Play("Stage_Bridge_Appear_01");
  anim2->Advance(0.25f);
  EXPECT_NEAR(copy->Find("Bridge")->localScale().x,
              anim->GetClip("Stage_Bridge_Appear_01")->tracks[0].curves[0].Evaluate(0.25f), 1e-6f);

  const char* bad[] = {
      R"({ "components": [ { "type": "Animation", "clips": [ { "tracks": [ { "property": "colour" } ] } ] } ] })",
      R"({ "components": [ { "type": "Animation", "clips": [ { "tracks": [ { "property": "alpha",
           "keys": [ { "time": 0, "value": [0, 1] } ] } ] } ] } ] })",
      R"({ "components": [ { "type": "Animation", "clips": [ { "tracks": [ { "keys": [
           { "time": 0, "value": [0, 1, 2] }, { "time": 1, "value": 3 } ] } ] } ] } ] })",
      R"({ "components": [ { "type": "Animation", "clips": [ { "wrapMode": "Forever" } ] } ] })",
      R"({ "components": [ { "type": "MeshRenderer", "shape": "cone" } ] })",
  };
  for (const char* b : bad) {
    TemplateNode bt;
    bt.source = "bad";
    bt.json = Json::parse(b);
    EXPECT_FALSE(ValidateTemplate(bt, [](std::string_view) { return nullptr; }).empty()) << b;
  }
}

}  // namespace
}  // namespace plat
