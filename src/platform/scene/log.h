// Log lines at three levels (information, warning, error), written through spdlog.
#pragma once
#include <spdlog/spdlog.h>
#include <string_view>

namespace plat {

enum class LogLevel { Info, Warning, Error, Off };

// Sets the lowest level that is printed ("info", "warning", "error", "off").
bool SetLogLevel(std::string_view name);

// Test hook: every line also goes to this sink until it is cleared.
using LogHook = void (*)(LogLevel level, std::string_view text, void* user);
void SetLogHook(LogHook hook, void* user);

// Whether a line of that level is printed or hooked (formatting is skipped otherwise).
bool LogEnabled(LogLevel level);

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

// Writes out every line still held by the log (before a process ends without tearing down).
void FlushLog();

template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
  if (LogEnabled(LogLevel::Info)) LogInfo(fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warn(fmt::format_string<A...> f, A&&... a) {
  if (LogEnabled(LogLevel::Warning)) LogWarning(fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
  if (LogEnabled(LogLevel::Error)) LogError(fmt::format(f, std::forward<A>(a)...));
}

}  // namespace plat
