// The scene's object model: life-cycle order, active cascade, destruction, handles, find.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace {

// The list that components write to, set by the fixture for the length of one test. While it is
// null, logging does nothing, so callbacks that run when the scene is torn down after TearDown are
// not recorded.
std::vector<std::string>* g_log = nullptr;

// Records each life-cycle callback as "id:callback", so a test can compare the whole order with
// one list. Callbacks that run inside AddComponent carry the default id "p", because a test can
// set id only after that call returns.
class Probe : public plat::Component {
  BRAWLER_COMPONENT(Probe)
 public:
  std::string id = "p";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const char* what) {
    if (g_log) g_log->push_back(id + ":" + what);
  }
};

// Counts fixed steps and nothing else, which lets a test compare the number of steps with the time
// that has passed.
struct Counter : plat::Component {
  BRAWLER_COMPONENT(Counter)
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

// The log is declared before the scene, so it is destroyed after it. TearDown detaches g_log
// before either goes away.
struct SceneTest : ::testing::Test {
  std::vector<std::string> log;
  plat::Scene scene;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
};

// Awake and OnEnable run inside AddComponent, while Start waits for the first Frame and comes
// before the first Update. Later frames bring no second Start.
TEST_F(SceneTest, LifeCycleOrderAcrossFrames) {
  auto* o = scene.CreateObject("A");
  o->AddComponent<Probe>();
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  log.clear();
  scene.Frame(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "p:Update", "p:LateUpdate"}));
  log.clear();
  scene.Frame(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"p:Update", "p:LateUpdate"}));
  log.clear();
  scene.Destroy(o);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  scene.Frame(1 / 60.f);
  // The destroyed object still takes part in this whole frame. OnDisable and OnDestroy follow its
  // LateUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

// Awake depends on the whole chain of parents: the child is active itself but stays asleep while
// its parent is off.
TEST_F(SceneTest, InactiveParentDefersAwakeAndCascades) {
  auto* parent = scene.CreateObject("Parent");
  auto* child = scene.CreateObject("Child", parent);
  parent->SetActive(false);
  child->AddComponent<Probe>();
  EXPECT_TRUE(log.empty()) << "no Awake under an inactive parent";
  scene.Frame(1 / 60.f);
  EXPECT_TRUE(log.empty()) << "inactive objects get no updates";
  // The wake-up happens inside SetActive, without waiting for a Frame.
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
  log.clear();
  parent->SetActive(false);
  // Switching the parent off brings OnDisable to the child's component, but the child's own flag
  // stays true. activeSelf and activeInHierarchy therefore differ here.
  EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

// A Ref goes on giving the object until the frame's end, when the destruction takes place, and
// reads empty from then on, for objects and components alike.
TEST_F(SceneTest, HandlesReadEmptyAfterDestructionAndSlotsAreReused) {
  auto* a = scene.CreateObject("A");
  auto* p = a->AddComponent<Probe>();
  plat::Ref<plat::GameObject> ra(a);
  plat::Ref<Probe> rp(p);
  scene.Destroy(a);
  EXPECT_EQ(ra.get(), a) << "a handle stays valid until the end of the frame";
  scene.Frame(1 / 60.f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rp);
  auto* b = scene.CreateObject("B");  // may reuse the slot with a new generation
  // Even if B took over the slot of A, the old handle must not find B through it, while a new
  // handle to B must.
  EXPECT_FALSE(ra);
  EXPECT_EQ(plat::Ref<plat::GameObject>(b).get(), b);
}

// Unlike Destroy, this needs no Frame: the child's callbacks have run and its handle is empty as
// soon as the call returns.
TEST_F(SceneTest, DestroyImmediateRunsCallbacksAtOnceAndChildrenGoToo) {
  auto* a = scene.CreateObject("A");
  auto* child = scene.CreateObject("C", a);
  child->AddComponent<Probe>()->id = "c";
  plat::Ref<plat::GameObject> rc(child);
  // Clears the entries from AddComponent, which were written under the default id before it became
  // "c".
  log.clear();
  scene.DestroyImmediate(a);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
  EXPECT_FALSE(rc);
  EXPECT_EQ(scene.Find("A"), nullptr);
}

TEST_F(SceneTest, FindByTypeNameTagAndPath) {
  auto* a = scene.CreateObject("A");
  auto* b = scene.CreateObject("B", a);
  b->tag = "Player";
  auto* p = b->AddComponent<Probe>();
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), p);
  EXPECT_EQ(scene.FindWithTag("Player"), b);
  EXPECT_EQ(a->Find("B"), b);
  EXPECT_EQ(b->Path(), "A/B");
  a->SetActive(false);
  // An inactive parent hides the component from the plain search. Passing true includes inactive
  // objects.
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Probe>(true), p);
}

// The turn of 90 degrees about y carries +z to +x, so the child's local (0, 0, 1) becomes (1, 0,
// 0). Added to the parent's (1, 0, 0), that gives x = 2 and z = 0.
TEST_F(SceneTest, WorldTransformFollowsParent) {
  auto* a = scene.CreateObject("A");
  auto* b = scene.CreateObject("B", a);
  a->SetLocalPosition({1, 0, 0});
  a->SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  b->SetLocalPosition({0, 0, 1});
  const glm::vec3 w = b->position();
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.z, 0, 1e-5);
  // With true as the second argument the world place is kept, so x stays 2 once the parent is
  // gone. The local place then equals the world place, which is why SetPosition shows up in
  // localPosition below.
  b->SetParent(nullptr, true);
  EXPECT_NEAR(b->position().x, 2, 1e-5);
  b->SetPosition({5, 1, 2});
  EXPECT_NEAR(b->localPosition().x, 5, 1e-5);
}

// Sixty frames of 1/60 s make one second, and 1 / 0.02 gives 50 fixed steps.
TEST_F(SceneTest, FixedStepsFollowScaledTime) {
  auto* c = scene.CreateObject("A")->AddComponent<Counter>();
  for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
  EXPECT_EQ(c->fixed, 50) << "one second of 0.02 s steps";
  scene.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
  EXPECT_EQ(c->fixed, 50) << "no steps while the time scale is 0";
  // The unscaled clock has run through all 120 frames and reads 2 s, while the scaled one stopped
  // at 1 s when the scale became 0.
  EXPECT_NEAR(scene.time().realtimeSinceStartup, 2.0, 1e-4);
  EXPECT_NEAR(scene.time().time, 1.0, 1e-4);
}

}  // namespace

namespace {

// Logs its frame callbacks; its Update may run a scripted change of the scene once.
class Actor : public plat::Component {
  BRAWLER_COMPONENT(Actor)
 public:
  std::string id;
  // A scripted change to the scene, run from inside the frame's walk over the components.
  std::function<void()> onUpdate;
  void Start() override { Log("Start"); }
  void Update() override {
    Log("Update");
    // The exchange empties onUpdate before the call, so the script runs once, and f keeps the
    // function alive while it runs. "Update" is logged first, so the entry stands even when the
    // script disables this very component.
    if (auto f = std::exchange(onUpdate, nullptr)) f();
  }
  void Log(const char* what) {
    if (g_log) g_log->push_back(id + ":" + what);
  }
};

// Has a Start and none of the frame callbacks.
class StartOnly : public plat::Component {
  BRAWLER_COMPONENT(StartOnly)
 public:
  // A count rather than a flag, so that a second Start would show.
  int starts = 0;
  void Start() override { ++starts; }
};

}  // namespace

// Each frame walks the components in creation order, and whether one takes part is decided when
// the walk reaches it. The scripts in onUpdate change the scene in the middle of a walk to show
// this from both sides.
TEST_F(SceneTest, FramePassesKeepCreationOrderWhileCallbacksChangeWhoTakesPart) {
  Actor* a[4];
  plat::GameObject* o[4];
  for (int i = 0; i < 4; ++i) {
    o[i] = scene.CreateObject("O" + std::to_string(i));
    a[i] = o[i]->AddComponent<Actor>();
    a[i]->id = "a" + std::to_string(i);
  }
  // Switched off after its component was added but before any Frame, so a2 has its Start still to
  // come.
  o[2]->SetActive(false);
  auto* quiet = o[3]->AddComponent<StartOnly>();
  scene.Frame(1 / 60.f);
  // Start and Update run as a pair for each component: a1 starts after a0 has already updated.
  EXPECT_EQ(log, (std::vector<std::string>{"a0:Start", "a0:Update", "a1:Start", "a1:Update", "a3:Start",
                                           "a3:Update"}));
  log.clear();
  Actor* late = nullptr;
  a[0]->onUpdate = [&] {
    o[2]->SetActive(true);    // later in the walk: it starts and updates this frame
    a[1]->SetEnabled(false);  // later in the walk: skipped
    late = scene.CreateObject("Late")->AddComponent<Actor>();  // created during the walk: next frame
    late->id = "late";
  };
  scene.Frame(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a0:Update", "a2:Start", "a2:Update", "a3:Update"}));
  log.clear();
  a[3]->onUpdate = [&] { a[0]->SetEnabled(false); };  // earlier in the walk: nothing more this frame
  scene.Frame(1 / 60.f);
  // a0 had updated before a3 disabled it, so its entry is there. The late object takes its first
  // turn in this frame, at the end of the order.
  EXPECT_EQ(log, (std::vector<std::string>{"a0:Update", "a2:Update", "a3:Update", "late:Start", "late:Update"}));
  log.clear();
  // a1 comes back to its old place ahead of a2, and gets no second Start because it started in the
  // first frame.
  a[1]->SetEnabled(true);
  o[0]->SetActive(false);
  a[0]->SetEnabled(true);  // its object is inactive: still out
  scene.Frame(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a1:Update", "a2:Update", "a3:Update", "late:Update"}));
  EXPECT_EQ(quiet->starts, 1) << "a component with no frame callbacks still starts, once";
}

// The version tells whether an object's world place may have changed: it must grow with a move of
// the object or of one of its parents, and hold still for moves elsewhere.
TEST_F(SceneTest, TransformVersionFollowsEveryMoveUpTheParentsAndNeverGoesBack) {
  auto* a = scene.CreateObject("A");
  auto* b = scene.CreateObject("B", a);
  auto* c = scene.CreateObject("C", b);
  auto* sibling = scene.CreateObject("Sibling", a);
  const uint64_t before = c->transformVersion();
  a->MarkTransformChanged();
  const uint64_t afterRoot = c->transformVersion();
  EXPECT_GT(afterRoot, before) << "a move of the root moves everything below it";
  sibling->MarkTransformChanged();
  // This writes the place that c already has, and the version is still expected to grow.
  c->SetPosition(c->position());
  const uint64_t own = c->transformVersion();
  EXPECT_GT(own, afterRoot);
  // b answers with the very number c gave after the root moved, so both take it from the same move
  // of a.
  EXPECT_EQ(b->transformVersion(), afterRoot) << "a child's move is not its parent's";
  sibling->MarkTransformChanged();
  EXPECT_EQ(c->transformVersion(), own) << "a sibling's move is not this object's";

  // Under a parent that has not moved since long before, the version still only grows.
  auto* still = scene.CreateObject("Still");
  // Gives c a version newer than anything in the history of the object called Still. A version
  // taken from the new parents alone would drop on re-parenting, so the change of parent has to
  // count as a move too.
  a->MarkTransformChanged();
  const uint64_t underMoved = c->transformVersion();
  c->SetParent(still);
  EXPECT_GT(c->transformVersion(), underMoved);
}

// The first object gets a null parent and becomes the root. Each later one hangs one unit along x
// from the one before, so the fortieth stands at x = 40.
TEST_F(SceneTest, WorldPlaceOfAVeryDeepChainAddsEveryLevel) {
  plat::GameObject* o = nullptr;
  for (int i = 0; i < 40; ++i) {
    o = scene.CreateObject("Level" + std::to_string(i), o);
    o->SetLocalPosition({1, 0, 0});
  }
  EXPECT_NEAR(o->position().x, 40, 1e-4);
  o->root()->SetLocalPosition({11, 0, 0});  // a write at the top of the chain
  // The root went from 1 to 11 and the other 39 levels still add 1 each: 11 + 39 = 50.
  EXPECT_NEAR(o->position().x, 50, 1e-4);
}

// World values are kept and worked out again on demand. The test counts that work with a counter
// shared by all objects, so it also catches needless work on objects nobody moved.
TEST_F(SceneTest, WorldValuesAreWorkedOutAgainOnlyBelowAChangedLocalValue) {
  auto* top = scene.CreateObject("Top");
  auto* left = scene.CreateObject("Left", top);
  auto* right = scene.CreateObject("Right", top);
  left->SetLocalPosition({10, 0, 0});
  right->SetLocalPosition({20, 0, 0});
  auto place = [&](const char* name, plat::GameObject* parent, float x) {
    auto* o = scene.CreateObject(name, parent);
    o->SetLocalPosition({x, 0, 0});
    return o;
  };
  auto* a = place("A", left, 1);
  auto* b = place("B", left, 2);
  auto* c = place("C", left, 3);
  auto* d = place("D", right, 4);
  auto* e = place("E", nullptr, 5);
  const std::vector<plat::GameObject*> all = {top, left, right, a, b, c, d, e};
  auto count = [](auto&& read) {
    // The counter is a running total, so just the difference across the read means anything.
    const uint64_t before = plat::GameObject::WorldRecomputations();
    read();
    return plat::GameObject::WorldRecomputations() - before;
  };
  auto readAll = [&] {
    return count([&] {
      for (auto* o : all) o->position();
    });
  };
  EXPECT_GT(readAll(), 0u);
  EXPECT_EQ(readAll(), 0u) << "nothing changed: nothing worked out";
  top->SetLocalPosition(top->localPosition());
  // The scale already is 1, so this is a write of the value held, like the one above it.
  right->SetLocalScale(glm::vec3(1));
  EXPECT_EQ(readAll(), 0u) << "a write of the value held moves nothing";

  // The top of the shared parents and one object in the middle of a run; read bottom first.
  top->SetLocalPosition({200, 0, 0});
  b->SetLocalPosition({7, 0, 0});
  // The sums along the parents: a is 200 + 10 + 1, b is 200 + 10 + 7, d is 200 + 20 + 4, c is 200
  // + 10 + 3. E has no parent and stays at 5.
  const std::vector<std::pair<plat::GameObject*, float>> reads = {{a, 211}, {b, 217}, {d, 224}, {c, 213}, {e, 5}};
  for (const auto& [o, x] : reads) EXPECT_EQ(o->position(), glm::vec3(x, 0, 0)) << o->name;
  // This covers top, left and right as well: reading their children had already worked them out.
  EXPECT_EQ(readAll(), 0u) << "each moved object was worked out once, on its first question";
  EXPECT_EQ(count([&] { c->localToWorld(); }), 1u) << "a matrix only its own, when first asked for";
  // glm matrices are stored by column, and column 3 holds the translation.
  EXPECT_EQ(c->localToWorld()[3], glm::vec4(213, 0, 0, 1));

  // With false the local place (4, 0, 0) is kept and the world place changes: 200 + 10 + 4 = 214.
  d->SetParent(left, false);
  EXPECT_EQ(d->position(), glm::vec3(214, 0, 0)) << "the local place under the new parent";
  // A turn of 90 degrees about y carries +x to -z, so local x = 4 of d becomes z = -4, and local x
  // = 3 of c becomes z = -3.
  left->SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  EXPECT_NEAR(d->position().z, -4, 1e-5) << "the new parent's turn carries it";
  EXPECT_NEAR(c->position().z, -3, 1e-5);
  EXPECT_EQ(right->position(), glm::vec3(220, 0, 0)) << "a sibling's turn does not";
}

// Reads stand between the writes on purpose: each read may leave a kept value behind, and the next
// write, made on a parent and not on c itself, must make it give way.
TEST_F(SceneTest, KeptHierarchyStateFollowsDirectWritesAndReparenting) {
  auto* a = scene.CreateObject("A");
  auto* b = scene.CreateObject("B", a);
  auto* c = scene.CreateObject("C", b);
  c->SetLocalPosition({0, 0, 1});
  EXPECT_NEAR(c->position().z, 1, 1e-6);
  a->SetLocalPosition({3, 0, 0});  // a write up the parents
  EXPECT_NEAR(c->position().x, 3, 1e-6);
  // The scale of b doubles the local offset of c, moving its z from 1 to 2.
  b->SetLocalScale({2, 2, 2});
  EXPECT_NEAR(c->position().z, 2, 1e-6);
  EXPECT_NEAR(c->lossyScale().x, 2, 1e-6);

  auto* off = scene.CreateObject("Off");
  off->SetActive(false);
  // Without a second argument SetParent keeps the world place, yet the active state comes from the
  // new parent at once.
  b->SetParent(off);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_NEAR(c->position().x, 3, 1e-5) << "the world place stays on re-parenting";
  // Here the flag is written through a different call than SetActive, and the answer of c must
  // follow it all the same.
  off->SetActiveSelfSilently(true);
  EXPECT_TRUE(c->activeInHierarchy());
}
