// The desktop window: SDL2 with an OpenGL 3.3 core context. It turns window events into the
// scene's application pause and resume (focus lost or minimised counts as the background), the
// close button into a quit request and Escape into the back key. Mouse, touch, keys and typed
// text, and game controllers (plugged in or out at any time) go into the input queue of the scene's event system
// (ui_events.h), in pixels from the bottom-left corner of the drawable area.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace plat {

class Scene;

class Window {
 public:
  // nullptr (with the reason in `error`) when no window can be opened.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the window was closed.
  bool PumpEvents(Scene& scene);
  // Seconds since the last call, after waiting so frames come at most `targetFrameRate` a second.
  double PaceFrame(int targetFrameRate);
  void Clear(const glm::vec4& colour);
  void Present();
  // Waits until everything drawn so far is in the back buffer (benches split a frame's time with it).
  void FinishDrawing();
  glm::ivec2 drawableSize() const { return drawable_; }

  // Called when Escape (the back key) is pressed.
  std::function<void()> onBackKey;

 private:
  friend void ShowErrorDialog(const std::string&, const std::string&, Window*);
  Window() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  glm::ivec2 drawable_{0};
  uint64_t lastCounter_ = 0;
  bool backgrounded_ = false;
  std::map<int, void*> pads_;           // SDL_GameController* by instance id
  std::map<int, glm::vec2> padSticks_;  // the left stick's lean, gathered from its two axes
};

// Whether a display is there to open a window on.
bool HasDisplay();

// Shows a message in a native dialog over the window (or on its own when there is none).
void ShowErrorDialog(const std::string& title, const std::string& message, Window* over);

}  // namespace plat
