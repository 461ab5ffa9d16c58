/*
 * Runs the body and the frame loop directly on the caller's stack, and settles at compile time, by
 * detecting AddressSanitizer, whether teardown may be skipped.
 */
#include "platform/desktop/frame_loop.h"

#include <unistd.h>

#include <cstdio>

#include "platform/scene/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRAWLER_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAWLER_LEAK_CHECKS 1
#endif
#endif

namespace plat {

int RunProgram(const std::function<int()>& body) { return body(); }

void RunFrames(std::function<bool()> frame) {
  while (frame()) {
  }
}

void ShareWithPage(Scene&, std::function<std::string()>) {}

bool CanLeaveWithoutTeardown() {
#ifdef BRAWLER_LEAK_CHECKS
  return false;
#else
  return true;
#endif
}

void LeaveProcess(int code) {
  FlushLog();
  // _exit skips the flush a normal exit gives stdio, so buffered output would be lost.
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace plat
