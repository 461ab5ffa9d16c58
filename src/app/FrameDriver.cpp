/*
 * Wraps the scene's update in two halves: BeginFrame takes in window events and settles the time
 * step, EndFrame presents the picture or saves it. Either can end the run, by an empty step or by
 * false.
 */
#include "app/FrameDriver.h"

#include "platform/desktop/window.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"

namespace app {

WindowDriver::WindowDriver(std::unique_ptr<plat::Window> window, std::unique_ptr<plat::Renderer> renderer,
                           std::string screenshotPath,
                           double screenshotAt)
    : window_(std::move(window)), renderer_(std::move(renderer)), screenshotPath_(std::move(screenshotPath)),
      screenshotAt_(screenshotAt) {}

// Defined here, where Window and Renderer are complete types, as unique_ptr needs to delete them.
WindowDriver::~WindowDriver() = default;

std::optional<float> WindowDriver::BeginFrame(plat::Scene& scene) {
  if (!window_->PumpEvents(scene)) return std::nullopt;
  // A screenshot run takes fixed steps as fast as it can draw them.
  const double dt = screenshotPath_.empty() ? window_->PaceFrame(scene.time().targetFrameRate) : 1.0 / 60.0;
  // With no renderer the window is still cleared, to the camera's background or a fixed blue.
  if (!renderer_) {
    auto* cam = scene.FindObjectOfType<plat::Camera>();
    window_->Clear(cam ? cam->backgroundColor : glm::vec4(0.2f, 0.45f, 0.75f, 1));
  }
  return static_cast<float>(dt);
}

bool WindowDriver::EndFrame(plat::Scene& scene) {
  if (!screenshotPath_.empty()) {
    // The small tolerance accepts a game time that rounding left just short of the target.
    if (scene.time().time + 1e-9 >= screenshotAt_) {
      // The back buffer still holds the frame just drawn.
      std::string error;
      shotWritten_ = plat::render::SaveScreenshot(screenshotPath_, window_->drawableSize(), &error);
      if (shotWritten_) plat::Info("screenshot of game time {:.3f} s written to {}", scene.time().time, screenshotPath_);
      else plat::Error("{}", error);
      return false;
    }
    // Real time advances even while game time is stopped, so a shot due at 5 s is given up after
    // 65 s.
    if (scene.time().realtimeSinceStartup > screenshotAt_ + 60) {
      plat::Error("game time stood still: no screenshot at {} s", screenshotAt_);
      return false;
    }
  }
  window_->Present();
  return true;
}

}  // namespace app
