/*
 * Forwards game events to the analytics service once its dependency check has reported it usable.
 * Initialize starts that check, whose answer sets the shared ready flag. The typed LogEvent
 * overloads and SetUserProperty pass a lambda to Guarded, which runs it only when the service
 * exists and the flag is set; anything sent earlier is dropped, not queued. CustomEvent goes
 * straight to the service.
 */
#include "services/AnalyticsReporter.h"

#include <exception>

#include "platform/scene/log.h"
#include "platform/ui/ui_widgets.h"

namespace services {

void AnalyticsReporter::Initialize() {
  auto* a = services().analytics;
  if (!a) return;
  // The callback captures this copy of the shared pointer instead of the component, so a late
  // answer still has a live flag to write.
  auto ready = ready_;
  a->CheckDependencies([ready](const std::string& status) {
    // May run on another thread: it only writes the flag (and a log line).
    if (status == "available") {
      ready->store(true);
    } else {
      plat::Error("Could not resolve all analytics dependencies: {}", status);
      ready->store(false);
    }
  });
}

bool AnalyticsReporter::NamesFit(const std::string& name, const std::string* parameterName) {
  // The limit is inclusive: a name of 40 units passes and one of 41 is refused. A null
  // parameterName means there is no parameter to measure.
  if (plat::Utf16Length(name) <= kMaxNameLength && (!parameterName || plat::Utf16Length(*parameterName) <= kMaxNameLength))
    return true;
  plat::Warn("analytics event {}: the parameter is too long (at most {} characters)", name, kMaxNameLength);
  return false;
}

// Reads the flag on every call, so events start flowing as soon as the check succeeds. Only
// exceptions derived from std::exception are swallowed.
template <class Call>
void AnalyticsReporter::Guarded(Call call) {
  auto* a = services().analytics;
  if (!a || !analyticsReady()) return;
  try {
    call(*a);
  } catch (const std::exception&) {
    // The service's own failures never reach the game.
  }
}

void AnalyticsReporter::LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
  Guarded([&](plat::Analytics& a) { a.LogEvent(name, {{parameterName, value}}); });
}

void AnalyticsReporter::LogEvent(const std::string& name, const std::string& parameterName, int32_t value) {
  Guarded([&](plat::Analytics& a) {
    if (NamesFit(name, &parameterName)) a.LogEvent(name, {{parameterName, int64_t{value}}});
  });
}

void AnalyticsReporter::LogEvent(const std::string& name) {
  Guarded([&](plat::Analytics& a) {
    if (NamesFit(name, nullptr)) a.LogEvent(name, {});
  });
}

void AnalyticsReporter::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
  Guarded([&](plat::Analytics& a) {
    if (NamesFit(name, &parameterName)) a.LogEvent(name, {{parameterName, value}});
  });
}

void AnalyticsReporter::LogEvent(const std::string& name, const std::string& parameterName, double value) {
  Guarded([&](plat::Analytics& a) {
    if (NamesFit(name, &parameterName)) a.LogEvent(name, {{parameterName, value}});
  });
}

void AnalyticsReporter::LogEvent(const std::string& name, const plat::TypedEventParams& parameters) {
  Guarded([&](plat::Analytics& a) {
    if (NamesFit(name, nullptr)) a.LogEvent(name, parameters);
  });
}

void AnalyticsReporter::SetUserProperty(const std::string& name, const std::string& property) {
  Guarded([&](plat::Analytics& a) { a.SetUserProperty(name, property); });
}

void AnalyticsReporter::CustomEvent(const std::string& name, const plat::EventParams& params) {
  // Neither the ready flag nor the exception guard applies on this path.
  if (auto* a = services().analytics) a->CustomEvent(name, params);
}

}  // namespace services
