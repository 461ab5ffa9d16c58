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

// Adverts answer only when the test delivers, or on Pump when an automatic answer is set.
class FakeAdverts final : public plat::Adverts {
 public:
  struct RewardRequest {
    std::function<void(int)> done;
    std::function<void(int)> ready;
    bool readySent = false;
  };

  int initCalls = 0;
  bool banner = false;
  int bannerCalls = 0;
  int interstitialRequests = 0;
  int rewardRequests = 0;
  int rewardCancels = 0;
  int pumpCount = 0;
  double lastPumpTime = 0;
  bool rewardReady = true;  // what IsRewardVideoReady answers
  // When set, Pump answers every waiting request with this code (for a reward video: -1 means
  // it failed to load, otherwise ready(1) then done(code)).
  std::optional<int> autoInterstitial;
  std::optional<int> autoReward;

  void Init() override { ++initCalls; }
  void SetBanner(bool show) override;
  bool BannerShown() const override { return banner; }
  void ShowInterstitial(std::function<void(int)> done) override;
  using plat::Adverts::ShowRewardVideo;
  void ShowRewardVideo(std::function<void(int)> done, std::function<void(int)> ready) override;
  void CancelRewardVideo() override;
  bool IsRewardVideoReady() const override { return rewardReady; }
  void Pump(double realTime) override;

  size_t pendingInterstitials() const { return interstitials_.size(); }
  bool HasPendingReward() const { return reward_.has_value(); }
  // Answers the oldest waiting interstitial; false when none waits.
  bool DeliverInterstitial(int code);
  // The waiting video has loaded (ready(1)) or failed to (ready(0); without a ready hook,
  // done(0)). After a failure the request is over.
  bool DeliverRewardReady(int code);
  // The waiting video closed: sends ready(1) first if it was not sent, then done(code).
  bool DeliverReward(int code);

 private:
  std::deque<std::function<void(int)>> interstitials_;
  std::optional<RewardRequest> reward_;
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
    // The value of a parameter, or empty when it is missing.
    std::string Param(const std::string& key) const;
  };
  int initCalls = 0;
  int activations = 0;
  bool initialized = false;
  bool autoInit = false;  // finish Init inside the call
  std::vector<Event> events;

  void Init(std::function<void()> onInitComplete = {}) override;
  bool IsInitialized() const override { return initialized; }
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, const plat::EventParams& params = {}) override {
    events.push_back({name, params});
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
