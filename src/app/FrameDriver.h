// What paces the game's frames: a window that pumps its events, paces, draws and presents, or a
// headless run of fixed 1/60 s frames as fast as the machine allows. The program's one frame loop
// runs over either.
#pragma once
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Scene;
class Window;
class Renderer;
}  // namespace plat

namespace app {

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // Starts a frame: its length in seconds, or nothing once the run must end (the window closed).
  virtual std::optional<float> BeginFrame(plat::Scene& scene) = 0;
  // Ends the frame the scene has just run; false once the run must end.
  virtual bool EndFrame(plat::Scene& scene) = 0;
  // False when the run did not do what it was started for (a screenshot that was not written).
  virtual bool succeeded() const { return true; }
  // The window, when there is one.
  virtual plat::Window* window() { return nullptr; }
};

// Fixed frames of 1/60 s.
class HeadlessDriver final : public FrameDriver {
 public:
  std::optional<float> BeginFrame(plat::Scene&) override { return 1.0f / 60.0f; }
  bool EndFrame(plat::Scene&) override { return true; }
};

// A window: events, frame pacing, drawing (through its renderer, which the scene draws with, or a
// plain clear when none could be made) and presenting. With a screenshot path it takes fixed 1/60 s
// steps as fast as it can draw them and ends after writing the frame of game time `shotAt`.
class WindowDriver final : public FrameDriver {
 public:
  WindowDriver(std::unique_ptr<plat::Window> window, std::unique_ptr<plat::Renderer> renderer, std::string screenshotPath,
               double screenshotAt);
  ~WindowDriver() override;
  std::optional<float> BeginFrame(plat::Scene& scene) override;
  bool EndFrame(plat::Scene& scene) override;
  bool succeeded() const override { return screenshotPath_.empty() || shotWritten_; }
  plat::Window* window() override { return window_.get(); }

 private:
  std::unique_ptr<plat::Window> window_;
  std::unique_ptr<plat::Renderer> renderer_;  // after the window: it goes first
  std::string screenshotPath_;
  double screenshotAt_;
  bool shotWritten_ = false;
};

}  // namespace app
