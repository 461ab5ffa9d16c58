/*
 * Passes each log line first to one spdlog logger on standard error, then to a hook if one is set.
 * The level filters only the printed output, while the hook and its user pointer are state shared
 * by the whole process.
 */
#include "platform/scene/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace plat {
namespace {
LogHook g_hook = nullptr;
void* g_hookUser = nullptr;

spdlog::logger& Logger() {
  // Built on the first call and then kept, since spdlog refuses to register a second logger under
  // the same name.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("brawler");
    l->set_pattern("[%L] %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return *logger;
}

void Emit(LogLevel level, std::string_view text) {
  switch (level) {
    // The text goes in as an argument, so braces inside it are not parsed as a format.
    case LogLevel::Info: Logger().info("{}", text); break;
    case LogLevel::Warning: Logger().warn("{}", text); break;
    default: Logger().error("{}", text); break;
  }
  // Runs whatever the level: after "off" nothing is printed, yet the hook still gets the line.
  if (g_hook) g_hook(level, text, g_hookUser);
}
}  // namespace

bool LogEnabled(LogLevel level) {
  if (g_hook) return true;  // a test hook sees every line
  switch (level) {
    case LogLevel::Info: return Logger().should_log(spdlog::level::info);
    case LogLevel::Warning: return Logger().should_log(spdlog::level::warn);
    case LogLevel::Error: return Logger().should_log(spdlog::level::err);
    default: return false;
  }
}

bool SetLogLevel(std::string_view name) {
  if (name == "info") Logger().set_level(spdlog::level::info);
  else if (name == "warning" || name == "warn") Logger().set_level(spdlog::level::warn);
  else if (name == "error") Logger().set_level(spdlog::level::err);
  else if (name == "off") Logger().set_level(spdlog::level::off);
  else return false;
  return true;
}

void SetLogHook(LogHook hook, void* user) {
  g_hook = hook;
  g_hookUser = user;
}

void LogInfo(std::string_view text) { Emit(LogLevel::Info, text); }
void LogWarning(std::string_view text) { Emit(LogLevel::Warning, text); }
void LogError(std::string_view text) { Emit(LogLevel::Error, text); }

void FlushLog() { Logger().flush(); }

}  // namespace plat
