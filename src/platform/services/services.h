// The outside services the game calls, as small interfaces. The shipped implementations are
// local (local_services.h); tests use scriptable fakes (tests/support). Game code reaches them
// through the scene: scene->services()->adverts and so on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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

// The advertising SDK: a banner, an interstitial, a rewarded video and a native advert, each
// loaded from a unit identifier and reporting what happens to it as events. Events arrive on the
// main thread from Pump (the frame loop), never inside the call that caused them.
enum class AdPlacement { Banner, Interstitial, RewardVideo, Native };
enum class AdEventKind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };

// A picture of an advert: a resource name the interface can draw, and its size in pixels.
struct AdTexture {
  std::string sprite;
  int width = 0;
  int height = 0;
  bool empty() const { return sprite.empty() || width <= 0 || height <= 0; }
};

// What a loaded native advert offers the game's own panel.
struct NativeAdvert {
  std::vector<AdTexture> images;
  AdTexture icon;
  std::string headline, body, advertiser, callToAction, price, store;
  double starRating = 0;
};

struct AdEvent {
  AdPlacement placement = AdPlacement::Banner;
  AdEventKind kind = AdEventKind::Loaded;
  std::string message;       // FailedToLoad: why
  std::string rewardType;    // Rewarded: what and how much
  double rewardAmount = 0;
  NativeAdvert native;       // Loaded of a native advert
};

// One load request: the unit identifier and, when not empty, the test device it marks.
struct AdRequest {
  std::string unitId;
  std::string testDevice;
};

class Adverts {
 public:
  virtual ~Adverts() = default;
  // Starts the SDK; onComplete comes (from Pump) once it has started.
  virtual void Init(std::function<void()> onComplete) = 0;
  // The one listener of every advert event (empty to stop listening).
  virtual void SetListener(std::function<void(const AdEvent&)> listener) = 0;
  // Loads an advert of the placement; a new load replaces one not yet shown.
  virtual void Load(AdPlacement placement, const AdRequest& request) = 0;
  virtual bool IsLoaded(AdPlacement placement) const = 0;
  // The banner: shows it at the bottom of the screen. Interstitial and rewarded video: shows the
  // loaded advert full screen (nothing happens when none is loaded). Native: not shown by the SDK.
  virtual void Show(AdPlacement placement) = 0;
  // The banner: hides it.
  virtual void Hide(AdPlacement placement) = 0;
  // Drops the loaded or loading advert of the placement.
  virtual void Destroy(AdPlacement placement) = 0;
  virtual bool BannerShown() const = 0;
  // The native advert's clickable area: the object that shows its main image (a name, for logs).
  virtual void RegisterNativeClickArea(const std::string& objectName) {}
  // Called once per frame so events are delivered on the main thread.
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
  // whether it succeeded); onVisibility when the SDK hides or shows the game (true: shown).
  virtual void Init(std::function<void()> onInitComplete = {}, std::function<void(bool)> onVisibility = {}) = 0;
  virtual bool IsInitialized() const = 0;
  // Reports the application as activated (opened or brought back).
  virtual void ActivateApp() = 0;
  // valueToSum: an optional number the SDK adds up over events of that name.
  virtual void LogAppEvent(const std::string& name, const EventParams& params = {},
                           std::optional<double> valueToSum = std::nullopt) = 0;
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
