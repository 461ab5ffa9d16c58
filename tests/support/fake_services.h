// Scriptable fakes of every outside service, for tests. They record every call and answer only
// when a test tells them to (or, where a test sets an automatic answer, on the next Pump), so a
// test decides exactly when an advert closes or a dialog is answered. FakeServices owns one of
// each plus an in-memory settings store and a fixed wall clock, and fills a plat::Services.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/memory_settings_store.h"
#include "platform/audio/recording_audio.h"
#include "platform/services/services.h"
#include "platform/services/wall_clock.h"

namespace fakes {

class FakeReachability final : public plat::Reachability {
 public:
  bool reachable = true;
  bool IsReachable() const override { return reachable; }
};

// The advertising SDK, answering only when the test delivers (events reach the listener inside
// the Deliver call, as if from the frame loop), or on Pump where an automatic answer is set.
class FakeAdverts final : public plat::Adverts {
 public:
  using P = plat::AdPlacement;
  int initCalls = 0;
  bool autoInit = true;     // a waiting Init completes on the next Pump
  bool autoLoadBanner = true;  // banner and native loads succeed on the next Pump
  // When set, Pump answers the waiting interstitial or video: for the interstitial 1 loads it and
  // closes a shown one, 0 fails its load; for the video 1 loads it and watches a shown one to its
  // reward, 0 closes it early, -1 fails its load.
  std::optional<int> autoInterstitial;
  std::optional<int> autoReward;
  plat::NativeAdvert native;  // what a native load offers
  bool banner = false;
  int pumpCount = 0;
  double lastPumpTime = 0;
  std::vector<std::pair<P, plat::AdRequest>> loads;
  std::vector<std::string> clickAreas;

  FakeAdverts();
  void Init(std::function<void()> onComplete) override;
  void SetListener(std::function<void(const plat::AdEvent&)> listener) override { listener_ = std::move(listener); }
  void Load(P p, const plat::AdRequest& request) override;
  bool IsLoaded(P p) const override { return at(p).loaded; }
  void Show(P p) override;
  void Hide(P p) override;
  void Destroy(P p) override;
  bool BannerShown() const override { return banner; }
  void RegisterNativeClickArea(const std::string& objectName) override { clickAreas.push_back(objectName); }
  void Pump(double realTime) override;

  int LoadCount(P p) const;
  int ShowCount(P p) const { return at(p).shows; }
  bool IsLoading(P p) const { return at(p).loading; }
  bool IsShowing(P p) const { return at(p).showing; }
  bool initWaiting() const { return !initWaiting_.empty(); }
  // Finishes a waiting Init; false when none waits.
  bool CompleteInit();
  // Sends an event to the listener as the SDK would.
  void Emit(const plat::AdEvent& e);
  // Answers the placement's waiting load: Loaded or FailedToLoad; false when none waits.
  bool DeliverLoad(P p, bool ok);
  // The shown advert opens (Opening; a video also Started); false when none is showing.
  bool DeliverOpen(P p);
  // The shown advert closes: opens it first if it had not, a video watched to the end (code 1)
  // is rewarded, then Closed; false when none is showing.
  bool DeliverClose(P p, int code);

 private:
  struct Slot {
    bool loading = false, loaded = false, showing = false, opened = false;
    int shows = 0;
  };
  Slot& at(P p) { return slots_[static_cast<int>(p)]; }
  const Slot& at(P p) const { return slots_[static_cast<int>(p)]; }
  std::function<void(const plat::AdEvent&)> listener_;
  std::vector<std::function<void()>> initWaiting_;
  Slot slots_[4];
};

class FakeAnalytics final : public plat::Analytics {
 public:
  struct Event {
    std::string name;
    plat::EventParams params;
  };
  struct TypedEvent {
    std::string name;
    plat::TypedEventParams params;
  };
  std::vector<Event> customEvents;
  std::vector<TypedEvent> typedEvents;
  std::vector<std::pair<std::string, std::string>> userProperties;
  // Answered inside CheckDependencies when set; otherwise the answer waits for AnswerDependencies.
  std::optional<std::string> dependencyStatus = std::string("available");

  void CustomEvent(const std::string& name, const plat::EventParams& params = {}) override {
    customEvents.push_back({name, params});
  }
  void CheckDependencies(std::function<void(const std::string&)> answer) override;
  void LogEvent(const std::string& name, const plat::TypedEventParams& params = {}) override {
    typedEvents.push_back({name, params});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    userProperties.emplace_back(name, value);
  }
  // Answers every waiting dependency check; false when none waits.
  bool AnswerDependencies(const std::string& status);
  int Count(const std::string& name) const;

 private:
  std::vector<std::function<void(const std::string&)>> waiting_;
};

// App events: Init waits until CompleteInit unless autoInit is set. Every logged event is
// recorded whether or not the SDK is initialised (guarding that is the caller's job).
class FakeAppEvents final : public plat::AppEvents {
 public:
  struct Event {
    std::string name;
    plat::EventParams params;
    std::optional<double> valueToSum;
    // The value of a parameter, or empty when it is missing.
    std::string Param(const std::string& key) const;
  };
  int initCalls = 0;
  int activations = 0;
  bool initialized = false;
  bool autoInit = false;  // finish Init inside the call
  std::vector<Event> events;

  void Init(std::function<void()> onInitComplete = {}, std::function<void(bool)> onVisibility = {}) override;
  bool IsInitialized() const override { return initialized; }
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, const plat::EventParams& params = {},
                   std::optional<double> valueToSum = std::nullopt) override {
    events.push_back({name, params, valueToSum});
  }
  // Finishes a waiting Init: sets initialized to ok and calls the callbacks.
  void CompleteInit(bool ok = true);
  int Count(const std::string& name) const;
  // The last event of that name, or null.
  const Event* Last(const std::string& name) const;

 private:
  std::vector<std::function<void()>> waiting_;
};

class FakeNotifications final : public plat::Notifications {
 public:
  std::vector<plat::Notification> scheduled;  // pending ones
  int cancelAllCalls = 0;
  int scheduleCalls = 0;
  void CancelAll() override {
    ++cancelAllCalls;
    scheduled.clear();
  }
  void Schedule(const plat::Notification& n) override {
    ++scheduleCalls;
    scheduled.push_back(n);
  }
  std::vector<plat::Notification> Pending() const override { return scheduled; }
};

class FakeHaptics final : public plat::Haptics {
 public:
  int taps = 0;
  void LightTap() override { ++taps; }
};

// The dialog records questions; a test answers with Answer, or sets autoAnswer for Pump.
class FakeDialog final : public plat::NativeDialog {
 public:
  struct Question {
    std::string title, message, yes, no;
  };
  std::vector<Question> asked;
  std::optional<bool> autoAnswer;

  void Ask(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
           std::function<void(bool)> answer) override;
  void Pump(double realTime) override;
  size_t pendingCount() const { return pending_.size(); }
  // Answers the oldest waiting question; false when none waits.
  bool Answer(bool yes);

 private:
  std::deque<std::function<void(bool)>> pending_;
};

class FakeExternalPage final : public plat::ExternalPage {
 public:
  std::vector<std::string> opened;
  void Open(const std::string& url) override { opened.push_back(url); }
};

// One of each fake, wired into `services`.
struct FakeServices {
  FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  plat::MemorySettingsStore settings;
  plat::FixedWallClock clock;
  FakeReachability reachability;
  FakeAdverts adverts;
  FakeAnalytics analytics;
  FakeAppEvents appEvents;
  FakeNotifications notifications;
  FakeHaptics haptics;
  FakeDialog dialog;
  FakeExternalPage externalPage;
  plat::RecordingAudioDevice audio;

  plat::Services services;
  plat::Services* get() { return &services; }
};

}  // namespace fakes
