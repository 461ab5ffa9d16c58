// Manager bases, the message bus, the pools and the clock.
#include <gtest/gtest.h>

#include "core/Answerer.h"
#include "core/ObjectPool.h"
#include "core/TimeManager.h"
#include "core/UIMessage.h"
#include "core/singleton.h"
#include "platform/scene/template.h"
#include "platform/services/services.h"
#include "platform/services/wall_clock.h"
#include "support/test_component.h"

namespace {

// Exercises the core helpers against scenes built inside the tests; only the pool tests need none.
// A GameSceneScope ties instance() to one scene, so it is set up after the scene and before any
// lookup. With Managers::onDemand a lookup creates a missing manager, while the default scope
// answers null. Time, quitting and pausing move only when a test calls Frame or a Send method on
// the scene, and the clock tests also put a settable wall clock into Services.
class TestManager : public core::SceneSingleton<TestManager> {
  BRAWLER_COMPONENT(TestManager)
};
TEST_COMPONENT(TestManager)

class OtherManager : public core::SceneSingleton<OtherManager> {
  BRAWLER_COMPONENT(OtherManager)
};
TEST_COMPONENT(OtherManager)

class TestImmortal : public core::Immortal<TestImmortal> {
  BRAWLER_COMPONENT(TestImmortal)
 public:
  // Counts runs of OnInit, so a test can tell a second initialisation from the expected single
  // one.
  int inits = 0;
  void OnInit() override { ++inits; }
};
TEST_COMPONENT(TestImmortal)

struct CoreTest : ::testing::Test {
  plat::Scene scene;
  // Must stay below scene: members are built in order and destroyed in reverse, so the scope ends
  // while its scene still exists.
  core::GameSceneScope scope{&scene, core::Managers::onDemand};
};

TEST_F(CoreTest, PlacedManagerIsFoundAndDuplicateIsDestroyed) {
  auto* first = scene.CreateObject("First")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::instance(), first);
  auto* dupObj = scene.CreateObject("Dup");
  // Taken before the component is added, because adding it destroys the object. The Ref then tests
  // false, while dupObj may no longer be used.
  plat::Ref<plat::GameObject> dup(dupObj);
  dupObj->AddComponent<TestManager>();
  EXPECT_FALSE(dup) << "a duplicate never lives to the next frame";
  EXPECT_EQ(TestManager::instance(), first);
  scene.Frame(1 / 60.f);
  EXPECT_EQ(TestManager::instance(), first);
}

TEST(ManagerBuilding, TheGameScenesManagersAreNeverMadeByAsking) {
  plat::Scene scene;
  core::GameSceneScope scope{&scene};
  // Counting objects also catches a lookup that creates something and still returns null.
  const size_t objects = scene.objects().size();
  EXPECT_EQ(TestManager::instance(), nullptr) << "a manager nobody built is an error, not a new object";
  EXPECT_EQ(TestImmortal::instance(), nullptr);
  EXPECT_EQ(scene.objects().size(), objects);
  auto* placed = scene.CreateObject("Placed")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::instance(), placed) << "a placed one is found";
}

// The game's builder builds its scene asleep and records each manager before anything wakes: a
// manager is found only once recorded, never by searching the scene, and waking it does not take
// it for a duplicate.
TEST(ManagerBuilding, OnlyARecordedManagerIsFoundAndItSurvivesWaking) {
  plat::Scene scene;
  core::GameSceneScope scope{&scene};
  plat::TemplateNode t{plat::Json::parse(R"({"name": "Game", "children": [
      {"name": "M", "components": [{"type": "TestManager"}]},
      {"name": "I", "components": [{"type": "TestImmortal"}]}]})"),
                       "test"};
  // Receives the active state meant for the root, which is applied further down, after both
  // managers are recorded.
  bool active = false;
  plat::GameObject* root = plat::BuildFromTemplate(scene, t, nullptr, &active);
  ASSERT_NE(root, nullptr);
  root->SetActiveSelfSilently(true);  // in the hierarchy, yet not awake
  auto* m = root->children()[0]->GetComponent<TestManager>();
  auto* im = root->children()[1]->GetComponent<TestImmortal>();
  EXPECT_EQ(TestManager::instance(), nullptr) << "placed but not recorded: not searched for";
  // Undoes the silent change, so that SetActive below really takes the tree from asleep to awake.
  root->SetActiveSelfSilently(false);
  TestManager::Adopt(m);
  TestImmortal::Adopt(im);
  EXPECT_EQ(TestManager::instance(), m);
  // Adopt itself runs OnInit, while the object is still asleep. The same count after waking shows
  // that Awake does not run it again.
  EXPECT_EQ(im->inits, 1);
  plat::Ref<plat::GameObject> kept(m->gameObject());
  root->SetActive(active);
  EXPECT_TRUE(kept) << "waking the recorded manager keeps it";
  EXPECT_EQ(TestManager::instance(), m);
  EXPECT_EQ(TestImmortal::instance(), im);
  EXPECT_EQ(im->inits, 1) << "its creation work ran once";
}

TEST_F(CoreTest, OnDemandAMissingManagerIsMadeUntilQuitting) {
  // IsInstance only asks and creates nothing, even on demand. It has to come before the first
  // instance(), which would make the manager.
  EXPECT_FALSE(TestManager::IsInstance());
  auto* m = TestManager::instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject()->name, "TestManager");
  auto* im = TestImmortal::instance();
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->inits, 1);
  EXPECT_TRUE(im->gameObject()->dontDestroyOnLoad);

  scene.SendApplicationQuit();
  EXPECT_EQ(TestManager::instance(), m) << "the built one is still found while quitting";
  const size_t objects = scene.objects().size();
  // OtherManager is used because the other two exist by now; only a type not yet asked for can
  // show that creation has stopped.
  EXPECT_EQ(OtherManager::instance(), nullptr) << "no creation while quitting; logs instead";
  EXPECT_EQ(scene.objects().size(), objects);
  EXPECT_EQ(TestImmortal::instance(), im) << "an immortal keeps its record";
}

TEST_F(CoreTest, OnDemandADestroyedManagerIsMadeAgainOnNextUse) {
  auto* m = TestManager::instance();
  scene.Destroy(m->gameObject());
  scene.Frame(1 / 60.f);
  EXPECT_FALSE(TestManager::IsInstance());
  // Only non-null is checked: the new manager may land at the old address, so comparing it with m
  // would prove nothing.
  EXPECT_NE(TestManager::instance(), nullptr);
}

TEST_F(CoreTest, MessageBusDeliversInOrderAndRemovesByIdentity) {
  auto* bus = core::UIMessageProcess::instance();
  bus->ProcessMessage({});  // no listeners: nothing happens
  std::vector<std::string> got;
  const core::UIMessage* seenA = nullptr;
  const core::UIMessage* seenB = nullptr;
  auto a = bus->AddListener([&](const core::UIMessage& m) { got.push_back("a"); seenA = &m; });
  bus->AddListener([&](const core::UIMessage& m) {
    got.push_back("b");
    seenB = &m;
    // The size is 2 only in the first delivery, after "a" and "b". Later deliveries see 1, 3 or
    // more here, so "late" is added once.
    if (got.size() == 2) bus->AddListener([&](const core::UIMessage&) { got.push_back("late"); });
  });
  core::UIMessage msg{core::UIMessageDefine::SelectMode, 3, 1};
  bus->ProcessMessage(msg);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "late"})) << "a listener added during delivery is called";
  EXPECT_EQ(seenA, seenB) << "both receive the same message object";
  got.clear();
  bus->RemoveListener(a);
  bus->ProcessMessage(msg);
  EXPECT_EQ(got, (std::vector<std::string>{"b", "late"}));

  struct Screen {
    int n = 0;
    void On(const core::UIMessage&) { ++n; }
  } s;
  bus->AddListener(&s, &Screen::On);
  bus->AddListener(&s, &Screen::On);  // added twice: called twice
  bus->ProcessMessage(msg);
  EXPECT_EQ(s.n, 2);
  bus->RemoveListener(&s, &Screen::On);  // removes the first equal one only
  bus->ProcessMessage(msg);
  EXPECT_EQ(s.n, 3);
}

TEST_F(CoreTest, AListenerLeavingDuringADeliveryDoesNotMakeTheNextOneMissIt) {
  auto* bus = core::UIMessageProcess::instance();
  std::vector<std::string> got;
  core::ListenerToken self;
  // The lambda captures self by reference and reads it only during a delivery, by which time
  // AddListener has returned and the token is assigned.
  self = bus->AddListener([&](const core::UIMessage&) {
    got.push_back("once");
    bus->RemoveListener(self);
  });
  bus->AddListener([&](const core::UIMessage&) { got.push_back("next"); });
  bus->ProcessMessage({});
  // If the removal shifted the list under a plain advancing index, "next" would be skipped in this
  // first delivery.
  EXPECT_EQ(got, (std::vector<std::string>{"once", "next"}));
  bus->ProcessMessage({});
  EXPECT_EQ(got, (std::vector<std::string>{"once", "next", "next"}));
  EXPECT_EQ(bus->listenerCount(), 1u);
}

struct Listener {
  virtual ~Listener() = default;
};
// At namespace scope the answering lambda can return it without a capture, and it outlives both
// scenes.
Listener g_listener;

// A slot filled in one scene is empty in the next: its answerer went with the scene.
TEST(Answerer, ASlotAnswersWhatItReachesUntilItsSceneIsTornDown) {
  using Slot = core::Answerer<Listener>;
  {
    plat::Scene scene;
    core::GameSceneScope scope{&scene};
    EXPECT_EQ(Slot::Get(), nullptr) << "nobody answers yet";
    Slot::Set([]() -> Listener* { return &g_listener; });
    EXPECT_EQ(Slot::Get(), &g_listener);
  }
  plat::Scene next;
  core::GameSceneScope scope{&next};
  EXPECT_EQ(Slot::Get(), nullptr);
}

TEST(ObjectPool, ExhaustedPoolCreatesABatch) {
  int made = 0;
  core::ObjectPool<int> pool(3, [&] { return ++made; });
  EXPECT_EQ(made, 3);
  for (int i = 0; i < 3; ++i) pool.pop();
  EXPECT_EQ(made, 3);
  // The fourth pop finds the pool empty and makes three more: 6 made, one handed out, 2 left
  // waiting.
  pool.pop();
  EXPECT_EQ(made, 6);
  EXPECT_EQ(pool.size(), 2u);
}

TEST(ObjectPool, ABatchOfNoneOrLessStillHandsOutObjects) {
  for (int16_t batch : {int16_t{0}, int16_t{-3}}) {
    int made = 0;
    core::ObjectPool<int> pool(batch, [&] { return ++made; });
    // Results 1 and 2 with two made in total mean that such a batch size acts as one object at a
    // time.
    EXPECT_EQ(pool.pop(), 1) << batch;
    EXPECT_EQ(pool.pop(), 2) << batch;
    EXPECT_EQ(made, 2);
  }
}

TEST(ObjectPoolDictionary, FindRemoveAndRefineNull) {
  core::ObjectPoolDictionary<int, const char*> d;
  d.Add(1, "a");
  d.Add(2, nullptr);
  // Adding an existing key replaces its value, so the count stays at 2.
  d.Add(1, "b");
  EXPECT_EQ(d.Count(), 2u);
  EXPECT_STREQ(d.Find(1), "b");
  // A missing key gives null, just as key 2 with its stored null would; Contains tells the two
  // apart.
  EXPECT_EQ(d.Find(9), nullptr);
  d.Remove(9);
  d.RefineNull();
  EXPECT_EQ(d.Count(), 1u);
  EXPECT_FALSE(d.Contains(2));
  EXPECT_TRUE(d.ContainsObject(d.Find(1)));
}

// 2026-03-10 00:00:00 local, with the local zone 9 hours east of universal time.
constexpr double kMidnightLocal = 1773100800.0;

struct ClockTest : ::testing::Test {
  plat::Scene scene;
  plat::FixedWallClock clock{0, 9 * 3600};
  plat::Services services;
  core::GameSceneScope scope{&scene, core::Managers::onDemand};
  void SetUp() override {
    services.clock = &clock;
    scene.SetServices(&services);
  }
};

TEST_F(ClockTest, DaysAndRemainingTimeAroundMidnight) {
  struct Case {
    double local;
    // One second before midnight leaves 1. Midnight itself already belongs to the new day, so it
    // gives the full 86400, not 0.
    int remain;
  } cases[] = {{kMidnightLocal - 1, 1}, {kMidnightLocal, 86400}, {kMidnightLocal + 1, 86399}};
  for (auto c : cases) {
    clock.SetLocal(c.local);
    EXPECT_EQ(core::TimeManager::GetNextDayRemainTime(), c.remain) << c.local;
  }
  clock.SetLocal(kMidnightLocal - 1);
  const int before = core::TimeManager::GetCurrentDay();
  clock.SetLocal(kMidnightLocal);
  EXPECT_EQ(core::TimeManager::GetCurrentDay(), before + 1);
  EXPECT_EQ(core::TimeManager::GetCurrentTime(), static_cast<int>(kMidnightLocal - core::kClockEpoch));
  // Universal time is 9 hours behind: 03:00 local on the 10th is still the 9th in UTC.
  clock.SetLocal(kMidnightLocal + 3 * 3600);
  EXPECT_EQ(core::TimeManager::GetCurrentDayUTC(), core::TimeManager::GetCurrentDay() - 1);
  EXPECT_EQ(core::TimeManager::GetCurrentDayofWeek(), 2) << "10 March 2026 is a Tuesday";
  clock.SetLocal(core::kClockEpoch);
  EXPECT_EQ(core::TimeManager::GetCurrentTime(), 0);
  EXPECT_EQ(core::TimeManager::GetCurrentDayofWeek(), 2) << "1 January 2019 was a Tuesday";
}

TEST_F(ClockTest, GameTimeIgnoresTimeScaleAndPauseMeasuresTheBackground) {
  auto* tm = core::TimeManager::instance();
  for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
  // The next 60 frames add a second to game time and nothing to scaled time, hence 2.0 against
  // 1.0.
  scene.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
  EXPECT_NEAR(tm->GetGameTime(), 2.0, 0.02);
  EXPECT_NEAR(tm->GetScaledGameTime(), 1.0, 0.02);
  // After three days of uptime a frame still moves the clock on.
  scene.Frame(3 * 86400.0f);
  const float before = tm->GetGameTime();
  for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
  // Near 259200 a float moves in steps of 1/64 second. Adding 1/60 to a float total would round to
  // one step per frame, giving 60/64 = 0.9375, which misses 1.0 by 0.0625 and fails the 0.05
  // tolerance.
  EXPECT_NEAR(tm->GetGameTime() - before, 1.0, 0.05);
  clock.SetLocal(kMidnightLocal);
  scene.SendApplicationPause(true);
  // No frame runs during the pause, so the 125 seconds can come only from the wall clock.
  clock.Advance(125);
  scene.SendApplicationPause(false);
  EXPECT_EQ(tm->GetPausedTime(), 125);
}

}  // namespace
