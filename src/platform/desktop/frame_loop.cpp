/*
 * Runs the desktop frames in a plain blocking loop on the caller's stack.
 */
#include "platform/desktop/frame_loop.h"

namespace plat {

int RunProgram(const std::function<int()>& body) { return body(); }

void RunFrames(std::function<bool()> frame) {
  while (frame()) {
  }
}

void ShareWithPage(Scene&, std::function<std::string()>) {}

}  // namespace plat
