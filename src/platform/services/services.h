// The outside services the game calls, as small interfaces. The shipped implementations are
// local (local_services.h); tests use scriptable fakes (tests/support). Game code reaches them
// through the scene: scene->services()->adverts and so on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace plat {

class AudioDevice;
class SettingsStore;
class WallClock;

// Network reachability: whether the device can reach the internet now.
class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual bool IsReachable() const = 0;
};

// Adverts. Result codes: 1 when the advert was shown (a rewarded video: watched to its reward),
// 0 otherwise. Callbacks arrive on the main thread, from the frame loop, never inside the call.
class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void Init() = 0;
  virtual void SetBanner(bool show) = 0;
  virtual bool BannerShown() const = 0;
  // done(1) once an interstitial was shown and closed; done(0) when none could be shown.
  virtual void ShowInterstitial(std::function<void(int)> done) = 0;
  // Loads a rewarded video and shows it as soon as it has loaded. ready(1) comes when it has
  // loaded, just before it is shown; then done(1) when it was watched to its reward, done(0) when
  // it was closed early. A video that fails to load answers ready(0) and nothing more when a
  // `ready` was given (the caller moves on to another source), done(0) when none was given.
  // A second request while one is loading replaces its callbacks and shares the load.
  virtual void ShowRewardVideo(std::function<void(int)> done, std::function<void(int)> ready) = 0;
  // (Implementations say `using Adverts::ShowRewardVideo;` so this form stays visible.)
  void ShowRewardVideo(std::function<void(int)> done) { ShowRewardVideo(std::move(done), {}); }
  // Forgets the request that is loading: its video is not shown and no callback of it comes.
  virtual void CancelRewardVideo() = 0;
  virtual bool IsRewardVideoReady() const = 0;
  // Called once per frame by the app so pending results are delivered on the main thread.
  virtual void Pump(double realTime) = 0;
};

// One analytics or app-event parameter value.
using EventParams = std::vector<std::pair<std::string, std::string>>;

// A typed parameter of the analytics service: a 64-bit integer, a double or a text.
using EventValue = std::variant<int64_t, double, std::string>;
using TypedEventParams = std::vector<std::pair<std::string, EventValue>>;

// The engine's analytics custom events and the analytics service's typed events.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void CustomEvent(const std::string& name, const EventParams& params = {}) = 0;
  // Asks whether the service is usable; answers a status, "available" when it is. The answer may
  // come later and on another thread, so the callback should only set a flag.
  virtual void CheckDependencies(std::function<void(const std::string& status)> answer) = 0;
  virtual void LogEvent(const std::string& name, const TypedEventParams& params = {}) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// The social SDK: start-up and its app-event log.
class AppEvents {
 public:
  virtual ~AppEvents() = default;
  // Starts the SDK; onInitComplete is called once it has finished (IsInitialized() then tells
  // whether it succeeded).
  virtual void Init(std::function<void()> onInitComplete = {}) = 0;
  virtual bool IsInitialized() const = 0;
  // Reports the application as activated (opened or brought back).
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, const EventParams& params = {}) = 0;
};

struct Notification {
  std::string title;
  std::string message;
  double dueInSeconds = 0;
  float red = 0, green = 0, blue = 0;  // small-icon colour
  // Filled in by the service when scheduled: the universal time it is due (seconds since 1970).
  double dueUtc = 0;
};

// Local notifications (kept in the settings store by the local implementation).
class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void CancelAll() = 0;
  virtual void Schedule(const Notification& n) = 0;
  virtual std::vector<Notification> Pending() const = 0;
};

// A light haptic tap.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void LightTap() = 0;
};

// The native yes/no dialog; the answer arrives on the main thread.
class NativeDialog {
 public:
  virtual ~NativeDialog() = default;
  virtual void Ask(const std::string& title, const std::string& message, const std::string& yes,
                   const std::string& no, std::function<void(bool)> answer) = 0;
  // Called once per frame; a dialog that answers from the frame loop delivers here.
  virtual void Pump(double realTime) {}
};

// Opening an external page (the store page).
class ExternalPage {
 public:
  virtual ~ExternalPage() = default;
  virtual void Open(const std::string& url) = 0;
};

// The bundle the scene hands to game code. Nothing here is owned.
class Services {
 public:
  SettingsStore* settings = nullptr;
  WallClock* clock = nullptr;
  Reachability* reachability = nullptr;
  Adverts* adverts = nullptr;
  Analytics* analytics = nullptr;
  AppEvents* appEvents = nullptr;
  Notifications* notifications = nullptr;
  Haptics* haptics = nullptr;
  NativeDialog* dialog = nullptr;
  ExternalPage* externalPage = nullptr;
  AudioDevice* audio = nullptr;  // the sound output (platform/audio)

  // Delivers the answers that wait for the frame loop (adverts, dialog); call once per frame.
  void Pump(double realTime) {
    if (adverts) adverts->Pump(realTime);
    if (dialog) dialog->Pump(realTime);
  }
};

}  // namespace plat
