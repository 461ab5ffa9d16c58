// The scene's object model: life-cycle order, active cascade, destruction, handles, find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace {

std::vector<std::string>* g_log = nullptr;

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

struct Counter : plat::Component {
  BRAWLER_COMPONENT(Counter)
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

struct SceneTest : ::testing::Test {
  std::vector<std::string> log;
  plat::Scene scene;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
};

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
  EXPECT_EQ(log, (std::vector<std::string>{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(SceneTest, InactiveParentDefersAwakeAndCascades) {
  auto* parent = scene.CreateObject("Parent");
  auto* child = scene.CreateObject("Child", parent);
  parent->SetActive(false);
  child->AddComponent<Probe>();
  EXPECT_TRUE(log.empty()) << "no Awake under an inactive parent";
  scene.Frame(1 / 60.f);
  EXPECT_TRUE(log.empty()) << "inactive objects get no updates";
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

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
  EXPECT_FALSE(ra);
  EXPECT_EQ(plat::Ref<plat::GameObject>(b).get(), b);
}

TEST_F(SceneTest, DestroyImmediateRunsCallbacksAtOnceAndChildrenGoToo) {
  auto* a = scene.CreateObject("A");
  auto* child = scene.CreateObject("C", a);
  child->AddComponent<Probe>()->id = "c";
  plat::Ref<plat::GameObject> rc(child);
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
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Probe>(true), p);
}

TEST_F(SceneTest, WorldTransformFollowsParent) {
  auto* a = scene.CreateObject("A");
  auto* b = scene.CreateObject("B", a);
  a->localPosition = {1, 0, 0};
  a->localRotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
  b->localPosition = {0, 0, 1};
  const glm::vec3 w = b->position();
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.z, 0, 1e-5);
  b->SetParent(nullptr, true);
  EXPECT_NEAR(b->position().x, 2, 1e-5);
  b->SetPosition({5, 1, 2});
  EXPECT_NEAR(b->localPosition.x, 5, 1e-5);
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
  auto* c = scene.CreateObject("A")->AddComponent<Counter>();
  for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
  EXPECT_EQ(c->fixed, 50) << "one second of 0.02 s steps";
  scene.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
  EXPECT_EQ(c->fixed, 50) << "no steps while the time scale is 0";
  EXPECT_NEAR(scene.time().realtimeSinceStartup, 2.0, 1e-4);
  EXPECT_NEAR(scene.time().time, 1.0, 1e-4);
}

}  // namespace
