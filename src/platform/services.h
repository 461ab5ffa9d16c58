// The outside services the game calls, as small interfaces. The shipped implementations are
// local (local_services.h); tests use scriptable fakes (tests/support). Game code reaches them
// through the scene: scene->services()->adverts and so on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat {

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
  virtual void ShowInterstitial(std::function<void(int)> done) = 0;
  virtual void ShowRewardVideo(std::function<void(int)> done) = 0;
  virtual bool IsRewardVideoReady() const = 0;
  // Called once per frame by the app so pending results are delivered on the main thread.
  virtual void Pump(double realTime) = 0;
};

// One analytics or app-event parameter value.
using EventParams = std::vector<std::pair<std::string, std::string>>;

// The engine's analytics custom events and the analytics service's typed events.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void CustomEvent(const std::string& name, const EventParams& params = {}) = 0;
};

// The social SDK: start-up and its app-event log.
class AppEvents {
 public:
  virtual ~AppEvents() = default;
  virtual void Init() = 0;
  virtual void LogAppEvent(const std::string& name, const EventParams& params = {}) = 0;
};

struct Notification {
  std::string title;
  std::string message;
  double dueInSeconds = 0;
  float red = 0, green = 0, blue = 0;  // small-icon colour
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
};

}  // namespace plat
