// The analytics service with typed event parameters, and the engine's own analytics events.
// The service is used only once it has said it is usable: its dependency check answers later,
// perhaps on another thread, and only sets the ready flag (atomic). Names longer than 40
// characters (UTF-16 code units) are refused with a warning.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/services/services.h"

namespace services {

class AnalyticsReporter : public core::SceneSingleton<AnalyticsReporter> {
  BRAWLER_COMPONENT(AnalyticsReporter)
 public:
  static constexpr size_t kMaxNameLength = 40;

  void Start() override { Initialize(); }
  void Initialize();
  bool analyticsReady() const { return ready_->load(); }

  void LogEvent(const std::string& name, const std::string& parameterName, int64_t value);
  void LogEvent(const std::string& name, const std::string& parameterName, int32_t value);
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
  void LogEvent(const std::string& name, const std::string& parameterName, double value);
  void LogEvent(const std::string& name, const plat::TypedEventParams& parameters);
  void SetUserProperty(const std::string& name, const std::string& property);

  // The engine's analytics custom event.
  void CustomEvent(const std::string& name, const plat::EventParams& params = {});

 private:
  // False (with a warning) when a name is too long to log.
  static bool NamesFit(const std::string& name, const std::string* parameterName);
  template <class Call>
  void Guarded(Call call);

  // Shared with the dependency check's answer, which may outlive this component.
  std::shared_ptr<std::atomic<bool>> ready_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace services
