// The shipped outside services: local, and real enough to play with. Adverts are the game's own
// "house advert"; analytics and app events go as JSON lines to a log in the data folder;
// notifications are kept in the settings store. LocalServices owns one of each and fills the
// Services bundle the scene hands to game code.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/services.h"

namespace plat {

class SettingsStore;
class WallClock;

// Reachability that answers what it was told; true unless a run says otherwise (for example a
// headless run started with no network, to exercise the "no connection" paths).
class LocalReachability final : public Reachability {
 public:
  explicit LocalReachability(bool reachable = true) : reachable_(reachable) {}
  bool IsReachable() const override { return reachable_; }
  void SetReachable(bool reachable) { reachable_ = reachable; }

 private:
  bool reachable_;
};

enum class AdvertKind { Interstitial, RewardVideo };

// Draws the house advert in the window: the banner strip and the full-screen overlays (an
// interstitial with a close button, a rewarded video with a countdown and skip/close). The game
// builds it from its interface toolkit and the program hands it to LocalAdverts when it has a
// window.
class HouseAdvertPresenter {
 public:
  virtual ~HouseAdvertPresenter() = default;
  // Shows the overlay; calls closed(code) once when the player closes it: 1 when it ran to the
  // end (a rewarded video: watched to its reward), 0 when it was closed early.
  virtual void Show(AdvertKind kind, std::function<void(int)> closed) = 0;
  virtual void SetBanner(bool show) {}
};

// How the house advert answers when no presenter draws it (headless runs), and what it offers.
struct HouseAdvertConfig {
  // 1: an interstitial loads, is shown and closed; 0: none loads (one loaded before fails to show).
  int interstitialResult = 1;
  // 1: the video loads and is watched to its reward; 0: it is closed early; -1: it fails to load;
  // -2: the load never answers (to try a stuck advert network).
  int rewardResult = 1;
  // Time to "load" an advert, and for a headless advert also the time it "plays".
  double delaySeconds = 0.5;
  // The house native advert (its pictures are interface sprites under assets/).
  NativeAdvert native = DefaultNative();

  // Reads the keys "HouseAdvertInterstitialResult", "HouseAdvertRewardResult" (ints, default 1),
  // so a headless run can be set up through its settings.
  static HouseAdvertConfig FromSettings(const SettingsStore& settings);
  static NativeAdvert DefaultNative();
};

// The house advertising SDK. Loads take delaySeconds; every event is delivered from Pump, in the
// order it happened. With a presenter the full-screen adverts stay up until the player closes
// them; without one they "play" for delaySeconds and end as the config says.
class LocalAdverts final : public Adverts {
 public:
  explicit LocalAdverts(HouseAdvertConfig config = {});

  void SetConfig(const HouseAdvertConfig& config) { config_ = config; }
  const HouseAdvertConfig& config() const { return config_; }
  // The window layer's overlay (not owned; null to answer by the config, as headless).
  void SetPresenter(HouseAdvertPresenter* presenter);

  void Init(std::function<void()> onComplete) override;
  void SetListener(std::function<void(const AdEvent&)> listener) override { listener_ = std::move(listener); }
  void Load(AdPlacement placement, const AdRequest& request) override;
  bool IsLoaded(AdPlacement placement) const override { return slot(placement).loaded; }
  void Show(AdPlacement placement) override;
  void Hide(AdPlacement placement) override;
  void Destroy(AdPlacement placement) override;
  bool BannerShown() const override { return bannerShown_; }
  void RegisterNativeClickArea(const std::string& objectName) override;
  void Pump(double realTime) override;

  // Steps waiting for their time (loads, plays, events to deliver).
  size_t pendingCount() const { return timed_.size(); }
  // The last request of a placement (its unit and test device).
  const AdRequest& lastRequest(AdPlacement placement) const { return slot(placement).request; }

 private:
  struct Slot {
    bool loaded = false;
    uint64_t generation = 0;  // a newer load or a destroy makes older steps stale
    AdRequest request;
  };
  struct Timed {
    double delay = 0;
    double due = -1;  // set by the first Pump that sees the step
    std::function<void()> action;
  };
  Slot& slot(AdPlacement p) { return slots_[static_cast<int>(p)]; }
  const Slot& slot(AdPlacement p) const { return slots_[static_cast<int>(p)]; }
  void After(double delay, std::function<void()> action);
  // Emit: an event of a call, delivered on the next Pump; Deliver: at once, from a step of Pump.
  void Emit(AdEvent e);
  void Emit(AdPlacement p, AdEventKind kind, std::string message = {});
  void Deliver(const AdEvent& e);
  void FinishLoad(AdPlacement p);
  void EndFullScreen(AdPlacement p, int code);

  HouseAdvertConfig config_;
  HouseAdvertPresenter* presenter_ = nullptr;
  std::function<void(const AdEvent&)> listener_;
  Slot slots_[4];
  bool bannerShown_ = false;
  // Kept with their room: the frame a load ends (often mid-match) moves steps, allocating nothing.
  std::vector<Timed> timed_;
  std::vector<std::function<void()>> due_;
};

// A log file of one JSON object per line: {"time", "kind", "name", "params"}. Each line is
// flushed as it is written. Texts that are not valid UTF-8 are written with replacement marks.
// When a line would take the file past maxBytes, the file becomes "<name>.1" (replacing the older
// one) and the line starts a fresh file, so a line is never split or lost across the change.
class JsonLinesLog {
 public:
  static constexpr uintmax_t kDefaultMaxBytes = 4u << 20;
  JsonLinesLog(std::filesystem::path file, const WallClock& clock, uintmax_t maxBytes = kDefaultMaxBytes);
  bool Append(const std::string& kind, const std::string& name, const nlohmann::json& params);
  const std::filesystem::path& file() const { return file_; }
  // The older file kept by the last rotation: "<name>.1".
  std::filesystem::path olderFile() const;
  bool IsOpen() const { return out_.is_open() && out_.good(); }

 private:
  // Moves the full file aside and opens a fresh one; false (logged) when it could not.
  bool Rotate();

  std::filesystem::path file_;
  const WallClock& clock_;
  uintmax_t maxBytes_;
  uintmax_t size_ = 0;
  std::ofstream out_;
  bool warned_ = false;
};

// The engine's analytics and the typed analytics service, written to the events log with the
// kinds "analytics", "analyticsEvent" and "userProperty". The dependency check answers
// "available" from a thread of its own, as the real service may.
class JsonLinesAnalytics final : public Analytics {
 public:
  explicit JsonLinesAnalytics(JsonLinesLog& log) : log_(log) {}
  ~JsonLinesAnalytics() override;
  void CustomEvent(const std::string& name, const EventParams& params = {}) override;
  void CheckDependencies(std::function<void(const std::string& status)> answer) override;
  void LogEvent(const std::string& name, const TypedEventParams& params = {}) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

 private:
  JsonLinesLog& log_;
  std::thread checker_;
};

// The social SDK's app events, written to the events log with the kind "appEvent" (and
// "appActivated"). Init finishes at once and calls its callback inside the call.
class JsonLinesAppEvents final : public AppEvents {
 public:
  explicit JsonLinesAppEvents(JsonLinesLog& log) : log_(log) {}
  void Init(std::function<void()> onInitComplete = {}, std::function<void(bool)> onVisibility = {}) override;
  bool IsInitialized() const override { return initialised_; }
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, const EventParams& params = {},
                   std::optional<double> valueToSum = std::nullopt) override;

 private:
  JsonLinesLog& log_;
  bool initialised_ = false;
};

// Local notifications kept in the settings store under one key as a JSON list, so they survive a
// restart. There is no system tray here: a notification stays pending until CancelAll.
class StoredNotifications final : public Notifications {
 public:
  static constexpr const char* kDefaultKey = "LocalNotifications";
  StoredNotifications(SettingsStore& settings, const WallClock& clock, std::string key = kDefaultKey)
      : settings_(settings), clock_(clock), key_(std::move(key)) {}
  void CancelAll() override;
  void Schedule(const Notification& n) override;
  std::vector<Notification> Pending() const override;

 private:
  // Reads the stored list; *unreadable is set when the stored text could not be read at all.
  std::vector<Notification> Load(bool* unreadable) const;

  SettingsStore& settings_;
  const WallClock& clock_;
  std::string key_;
};

// A haptic tap that only logs "haptic tap" and counts.
class LoggingHaptics final : public Haptics {
 public:
  void LightTap() override;
  int taps() const { return taps_; }

 private:
  int taps_ = 0;
};

// The yes/no dialog of a run without a window: logs the question and answers the configured
// choice on the next Pump (never inside Ask). Questions asked while answering wait for the next
// Pump. Answers "no" unless told otherwise, so a headless run is never quit by the exit prompt.
class ScriptedDialog final : public NativeDialog {
 public:
  explicit ScriptedDialog(bool answer = false) : answer_(answer) {}
  void Ask(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
           std::function<void(bool)> answer) override;
  void Pump(double realTime) override;
  void SetAnswer(bool answer) { answer_ = answer; }
  const std::string& lastTitle() const { return lastTitle_; }
  size_t pendingCount() const { return pending_.size(); }

 private:
  bool answer_;
  std::string lastTitle_;
  std::vector<std::function<void(bool)>> pending_;
};

// Opening an external page: logs the address and keeps the last one.
class LoggingExternalPage final : public ExternalPage {
 public:
  void Open(const std::string& url) override;
  const std::string& lastUrl() const { return lastUrl_; }
  int openCount() const { return openCount_; }

 private:
  std::string lastUrl_;
  int openCount_ = 0;
};

struct LocalServicesOptions {
  bool reachable = true;
  HouseAdvertConfig adverts;
  bool dialogAnswer = false;
};

// One of each local service, with the events log at dataDir/events.log.
class LocalServices {
 public:
  static constexpr const char* kEventsLogName = "events.log";
  LocalServices(SettingsStore& settings, WallClock& clock, const std::filesystem::path& dataDir,
                const LocalServicesOptions& options = {});
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  Services& services() { return services_; }

  LocalReachability reachability;
  LocalAdverts adverts;
  JsonLinesLog eventsLog;
  JsonLinesAnalytics analytics;
  JsonLinesAppEvents appEvents;
  StoredNotifications notifications;
  LoggingHaptics haptics;
  ScriptedDialog dialog;
  LoggingExternalPage externalPage;

 private:
  Services services_;
};

}  // namespace plat
