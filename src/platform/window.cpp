/*
 * Opens an SDL window with an OpenGL 3.3 core context, and gives a frame loop its event handling,
 * pacing, clearing and buffer swap. PumpEvents turns system events into a back-key call, pause
 * messages to the scene and a new drawable size, which Clear then uses for its viewport. PaceFrame
 * measures from the counter that Open first sets and it renews itself, so it belongs once in each
 * frame. The GL calls need the context that Open made.
 */
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/log.h"
#include "platform/scene.h"

namespace plat {

// A variable that is set but empty counts as no display; either X11 or Wayland is enough.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Returns null on failure, after undoing the steps already done in reverse order, with the reason
// in `error` when the caller passed one.
std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes while it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    if (error) *error = std::string("no window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    if (error) *error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_Quit();
    return nullptr;
  }
  if (SDL_GL_SetSwapInterval(1) != 0) Info("no vertical sync here; frames are paced by our own timer");
  SDL_StopTextInput();  // text input starts when a text field takes focus
  std::unique_ptr<Window> win(new Window());
  win->window_ = w;
  win->context_ = ctx;
  SDL_GL_GetDrawableSize(w, &win->drawable_.x, &win->drawable_.y);
  win->lastCounter_ = SDL_GetPerformanceCounter();
  Info("window open: {}x{} pixels, OpenGL {}", win->drawable_.x, win->drawable_.y,
       reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return win;
}

// The context goes before the window it draws to, and SDL_Quit comes last. That call shuts down
// SDL for the whole process, so a second window could not outlive this one.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

// Empties the whole queue even after a quit request, and returns false if one was among the
// events.
bool Window::PumpEvents(Scene& scene) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && onBackKey) onBackKey();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising can bring both a minimise and a focus-lost event. The flag lets the first
            // one through, so the scene gets one pause and, later, one matching resume.
            if (!backgrounded_) {
              backgrounded_ = true;
              scene.SendApplicationPause(true);
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            if (backgrounded_) {
              backgrounded_ = false;
              scene.SendApplicationPause(false);
            }
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // On a high-DPI screen the event's window size can differ from the pixel count, so the
            // size in pixels is asked for again.
            SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &drawable_.x, &drawable_.y);
            break;
        }
        break;
    }
  }
  return open;
}

// Waits until the frame's share of time has passed, then returns the seconds since the last call;
// a target of 0 or less skips the wait.
double Window::PaceFrame(int targetFrameRate) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  if (targetFrameRate > 0) {
    const double frame = 1.0 / targetFrameRate;
    while (true) {
      const double spent = (SDL_GetPerformanceCounter() - lastCounter_) / freq;
      if (spent >= frame) break;
      const double left = frame - spent;
      // Sleeps to about 1 ms short of the goal, since a sleep may overrun, and spins through the
      // last 2 ms. At 60 frames a second with 5 ms spent, 11.7 ms are left, so it sleeps 10 ms and
      // checks again.
      if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
  }
  const uint64_t now = SDL_GetPerformanceCounter();
  double dt = (now - lastCounter_) / freq;
  lastCounter_ = now;
  return dt > 0.1 ? 0.1 : dt;  // a long stall (a dragged window) is not a leap in game time
}

void Window::Clear(const glm::vec4& c) {
  glViewport(0, 0, drawable_.x, drawable_.y);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace plat
