// The social SDK's start-up and event log, and the analytics reporter's ready flag and guards.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "core/game_scene.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "services/AnalyticsReporter.h"
#include "services/SocialSdkInit.h"
#include "support/fake_services.h"

namespace {

// Runs the social start-up component and the analytics reporter against fake services that record
// what reaches them. Each test picks the moment or the outcome of the service's start, sends
// events around it and counts what arrived. Events sent before a service is usable must vanish
// rather than wait, so the counts after the start matter as much as the empty lists before it.
// CaptureLog gathers log lines where a warning or an error is part of the expected result.
class ServicesScene : public ::testing::Test {
 protected:
  ServicesScene() : scope(&scene, core::Managers::onDemand) {
    scene.SetServices(fake.get());
    plat::GameObject* o = scene.CreateObject("SocialSdkInit");
    social = o->AddComponent<services::SocialSdkInit>();
  }
  // Made on request rather than in the constructor, so that a test can first set the dependency
  // answer or swap the analytics service. It becomes ready through Initialize, called directly or
  // by the first frame.
  services::AnalyticsReporter* AddReporter() {
    return scene.CreateObject("AnalyticsReporter")->AddComponent<services::AnalyticsReporter>();
  }
  fakes::FakeServices fake;
  plat::Scene scene;
  core::GameSceneScope scope;
  services::SocialSdkInit* social = nullptr;
};

// Capture is a plain function and ignores its context argument, so it finds the current list
// through this pointer. That allows one CaptureLog at a time.
std::vector<std::string>* g_lines = nullptr;
void Capture(plat::LogLevel, std::string_view text, void*) {
  if (g_lines) g_lines->emplace_back(text);
}
// Captures for as long as it lives. A nested one would switch the capture off for the outer one
// too when it ends, so keep their scopes apart.
struct CaptureLog {
  std::vector<std::string> lines;
  CaptureLog() {
    g_lines = &lines;
    plat::SetLogHook(&Capture, nullptr);
  }
  // The hook goes first, so that no line is sent to Capture after the list has been let go.
  ~CaptureLog() {
    plat::SetLogHook(nullptr, nullptr);
    g_lines = nullptr;
  }
  bool Has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ServicesScene, EventsBeforeTheSdkHasStartedAreDroppedNotQueued) {
  social->InitSocialSdk();
  EXPECT_EQ(fake.appEvents.initCalls, 1);
  // InitSocialSdk has only asked for the start; the fake finishes it in CompleteInit, which leaves
  // this gap for an early event.
  social->LogEvent("StartGame", {{"GameMode", "normal"}});
  EXPECT_TRUE(fake.appEvents.events.empty());
  fake.appEvents.CompleteInit(true);
  EXPECT_EQ(fake.appEvents.activations, 1) << "the app is reported activated once started";
  EXPECT_TRUE(fake.appEvents.events.empty()) << "the early event was not kept for later";
  social->LogEvent("EndStageMode", {{"Level", "7"}, {"Result", "Fail"}});
  social->LogEvent("ShowAds", 2.5, {{"AdsType", "GetTriple"}});
  ASSERT_EQ(fake.appEvents.events.size(), 2u);
  EXPECT_EQ(fake.appEvents.events[0].Param("Level"), "7");
  EXPECT_EQ(fake.appEvents.events[0].Param("Result"), "Fail");
  EXPECT_FALSE(fake.appEvents.events[0].valueToSum);
  EXPECT_EQ(fake.appEvents.events[1].valueToSum, 2.5);
  // Started already: a second start only reports the activation.
  social->InitSocialSdk();
  EXPECT_EQ(fake.appEvents.initCalls, 1);
  EXPECT_EQ(fake.appEvents.activations, 2);
}

TEST_F(ServicesScene, AFailedStartIsLoggedAndKeepsDroppingEvents) {
  CaptureLog log;
  social->InitSocialSdk();
  fake.appEvents.CompleteInit(false);
  // A failed start must not report the app as activated, unlike the successful one.
  EXPECT_EQ(fake.appEvents.activations, 0);
  EXPECT_TRUE(log.Has("Failed to Initialize the social SDK"));
  social->LogEvent("StartGame");
  EXPECT_TRUE(fake.appEvents.events.empty());
}

TEST_F(ServicesScene, AnalyticsWaitsForItsDependencyCheckAnsweredFromAnotherThread) {
  fake.analytics.dependencyStatus.reset();  // the answer comes later
  auto* reporter = AddReporter();
  scene.Frame(1.0f / 60);  // Start runs Initialize
  EXPECT_FALSE(reporter->analyticsReady());
  reporter->LogEvent("LevelUp");
  EXPECT_TRUE(fake.analytics.typedEvents.empty()) << "nothing is logged before the service is usable";
  std::thread answer([&] { fake.analytics.AnswerDependencies("available"); });
  // Joining makes the other thread's writes visible here. No frame runs before the next check, so
  // the ready flag must not depend on one.
  answer.join();
  EXPECT_TRUE(reporter->analyticsReady());
  reporter->LogEvent("LevelUp");
  reporter->SetUserProperty("grade", "3");
  // Exactly one event, although LevelUp was logged twice: the one sent before the answer was
  // dropped and not sent late.
  EXPECT_EQ(fake.analytics.typedEvents.size(), 1u);
  EXPECT_EQ(fake.analytics.userProperties.size(), 1u);
}

TEST_F(ServicesScene, AnUnusableAnalyticsServiceIsReportedAndStaysSilent) {
  CaptureLog log;
  fake.analytics.dependencyStatus = "unavailableUpdaterequired";
  auto* reporter = AddReporter();
  // The status is already set, so the answer comes within this call and no frame is needed.
  reporter->Initialize();
  EXPECT_FALSE(reporter->analyticsReady());
  EXPECT_TRUE(log.Has("unavailableUpdaterequired"));
  reporter->LogEvent("x", "p", int32_t{1});
  reporter->SetUserProperty("grade", "3");
  EXPECT_TRUE(fake.analytics.typedEvents.empty());
  EXPECT_TRUE(fake.analytics.userProperties.empty());
}

// Here n counts repeats of the whole string and not bytes, so a character of several bytes is
// never cut in half.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The limit counts UTF-16 code units, neither bytes nor characters. An emoji is four bytes in
// UTF-8 but two units, so 20 of them make 40 and pass, and one more letter makes 41 and is
// refused. Forty Hangul syllables pass although they take 120 bytes.
TEST_F(ServicesScene, NamesOfFortyCodeUnitsPassAndFortyOneAreRefusedWithAWarning) {
  auto* reporter = AddReporter();
  reporter->Initialize();
  ASSERT_TRUE(reporter->analyticsReady());
  struct Case {
    const char* what;
    std::string text;
    bool passes;
  } cases[] = {
      {"40 ASCII", std::string(40, 'a'), true},
      {"41 ASCII", std::string(41, 'a'), false},
      {"40 accented (80 bytes)", Repeat("\xc3\xa9", 40), true},
      {"41 accented", Repeat("\xc3\xa9", 41), false},
      {"40 Hangul (120 bytes)", Repeat("\xea\xb0\x80", 40), true},
      {"20 emoji (40 units)", Repeat("\xf0\x9f\x98\x80", 20), true},
      {"20 emoji and a letter (41 units)", Repeat("\xf0\x9f\x98\x80", 20) + "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps a warning from an earlier case from counting here.
    CaptureLog log;
    // The fake keeps its events from case to case, so only the growth since this point is
    // compared.
    const size_t before = fake.analytics.typedEvents.size();
    reporter->LogEvent(c.text);                               // name only
    reporter->LogEvent("Event", c.text, std::string("v"));    // parameter name, text value
    reporter->LogEvent(c.text, "p", 1.5);                     // name, double value
    reporter->LogEvent(c.text, "p", int32_t{7});              // name, 32-bit value
    reporter->LogEvent(c.text, plat::TypedEventParams{{"p", int64_t{1}}});  // array form
    // All five calls must go through or none, which shows that each of these forms applies the
    // limit, the second one to the parameter name.
    EXPECT_EQ(fake.analytics.typedEvents.size() - before, c.passes ? 5u : 0u);
    EXPECT_EQ(log.Has("too long"), !c.passes);
  }
  // The 64-bit form and user properties check no length.
  const std::string longName(60, 'n');
  // The value is above 2147483647, the largest 32-bit integer, so a form that narrowed it would
  // fail the comparison below.
  reporter->LogEvent(longName, longName, int64_t{5000000000});
  reporter->SetUserProperty(longName, "x");
  ASSERT_FALSE(fake.analytics.typedEvents.empty());
  EXPECT_EQ(fake.analytics.typedEvents.back().name, longName);
  EXPECT_EQ(std::get<int64_t>(fake.analytics.typedEvents.back().params[0].second), 5000000000);
  EXPECT_EQ(fake.analytics.userProperties.back().first, longName);
}

// An analytics service whose calls fail.
class ThrowingAnalytics final : public plat::Analytics {
 public:
  void CustomEvent(const std::string&, const plat::EventParams&) override {}
  // Answers at once that the service is available. Otherwise the reporter would not be ready, its
  // guard would return early and the throwing calls below would never be reached.
  void CheckDependencies(std::function<void(const std::string&)> answer) override { answer("available"); }
  void LogEvent(const std::string&, const plat::TypedEventParams&) override { throw std::runtime_error("down"); }
  void SetUserProperty(const std::string&, const std::string&) override { throw std::runtime_error("down"); }
};

TEST_F(ServicesScene, ErrorsOfTheAnalyticsServiceAreCaughtAndDropped) {
  ThrowingAnalytics throwing;
  fake.services.analytics = &throwing;
  auto* reporter = AddReporter();
  reporter->Initialize();
  EXPECT_NO_THROW(reporter->LogEvent("x"));
  EXPECT_NO_THROW(reporter->SetUserProperty("x", "y"));
}

}  // namespace
