/*
 * Opens an SDL window with an OpenGL context and drives it frame by frame. PumpEvents drains SDL's
 * queue, converts positions to drawable pixels and passes input to the scene's queue, while focus
 * changes go straight to the scene as pause or resume. PaceFrame waits and measures time from a
 * counter that Open starts. The drawable size is the shared state: Open and resize events set it,
 * and pointer conversion, the viewport and the queue's screen size read it. SDL is started in Open
 * and shut down in the destructor, so the window object must outlive every use of its context.
 */
#include "platform/desktop/window.h"

#include <SDL.h>
#include "platform/render/gl.h"

#include <cstdlib>

#include "platform/ui/input.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"

namespace plat {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display, hence the test of the first character
  // as well as the pointer.
  return (x && *x) || (w && *w);
}

namespace {

// Keys by their place on the keyboard, so WASD steers on every layout.
Key KeyFromScancode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    // PumpEvents tests for Unknown and drops such keys, so a new key needs a case here before the
    // queue can see it.
    default: return Key::Unknown;
  }
}

// Game controller buttons by their place; the rest are not read.
bool PadButtonFrom(Uint8 b, PadButton& out) {
  // `out` is written only when the result is true. The caller declares its button uninitialised,
  // so it must test the result before using it.
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DPadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DPadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DPadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DPadRight;
      return true;
    default:
      return false;
  }
}

// The 16-bit range is lopsided, so each side is divided by its own limit: -32768 gives exactly -1
// and 32767 exactly 1. A single divisor would leave one end short of 1 or past it.
float AxisValue(Sint16 v) { return v < 0 ? v / 32768.0f : v / 32767.0f; }

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error) {
  // Touches then also produce mouse events marked SDL_TOUCH_MOUSEID, the mark PumpEvents uses to
  // tell them from a real mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
    return nullptr;
  }
  // Game controllers: the pads found now arrive as plug-in events, like any plugged in later.
  // Buttons are read by their place on the pad, whatever letters its maker prints on them.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // Controllers are optional: a failure here is only logged and the window still opens, unlike a
  // failure of the video start above.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Warn("no game controllers: {}", SDL_GetError());
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    if (error) *error = std::string("no window: ") + SDL_GetError();
    // No Window object exists yet, so its destructor cannot clean up: each failure path undoes by
    // hand what has succeeded so far, in reverse order.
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
  // An interval of 1 makes the buffer swap wait for the display's refresh. If that is refused,
  // opening goes on and PaceFrame's timer alone limits the rate.
  if (SDL_GL_SetSwapInterval(1) != 0) Info("no vertical sync here; frames are paced by our own timer");
  SDL_StopTextInput();  // text input starts when a text field takes focus
  std::unique_ptr<Window> win(new Window());
  win->window_ = w;
  win->context_ = ctx;
  // On a high-density display the drawable has more pixels than the window has points, so the size
  // is asked for instead of taken from `width` and `height`.
  SDL_GL_GetDrawableSize(w, &win->drawable_.x, &win->drawable_.y);
  // Starts the clock, so the first PaceFrame measures from here and not from a counter of zero.
  win->lastCounter_ = SDL_GetPerformanceCounter();
  Info("window open: {}x{} pixels, OpenGL {}", win->drawable_.x, win->drawable_.y,
       reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return win;
}

// The order matters: pads, context and window are released while SDL still runs, the context
// before the window it was made for, and SDL_Quit comes last.
Window::~Window() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

bool Window::PumpEvents(Scene& scene) {
  SDL_Window* win = static_cast<SDL_Window*>(window_);
  // Pointers and keys go to the scene's event system, which delivers them at the start of the
  // next frame. Screen points are pixels from the bottom-left corner; SDL's y runs down.
  EventSystem* events = EventSystem::Get(scene);
  InputQueue& q = events->queue();
  glm::ivec2 windowSize(0);
  SDL_GetWindowSize(win, &windowSize.x, &windowSize.y);
  const glm::vec2 drawable(drawable_);
  // Pixels per window point: an 800x600 window with a 1600x1200 drawable gives 2 on both axes. A
  // window reporting a zero size gets 1, which avoids a division by zero.
  const glm::vec2 perPoint = windowSize.x > 0 && windowSize.y > 0 ? drawable / glm::vec2(windowSize) : glm::vec2(1);
  const auto mousePixels = [&](int x, int y) {
    // The half aims at the middle of a point. With 600 points over 1200 pixels, the top row y = 0
    // becomes 1200 - 0.5 * 2 = 1199 and the bottom row y = 599 becomes 1, so both stay inside the
    // drawable.
    return glm::vec2((x + 0.5f) * perPoint.x, drawable.y - (y + 0.5f) * perPoint.y);
  };
  // SDL gives finger positions as fractions of the window, so they scale by the drawable directly:
  // y = 0.25 at a height of 1200 becomes 900.
  const auto fingerPixels = [&](float x, float y) { return glm::vec2(x * drawable.x, drawable.y - y * drawable.y); };

  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
        // Held-down repeats are ignored, so one press calls back once. The back key goes by the
        // key's meaning in the layout, the queue by its place; Escape normally reaches both.
        if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && onBackKey) onBackKey();
        if (Key k = KeyFromScancode(e.key.keysym.scancode); k != Key::Unknown) q.KeyDown(k, e.key.repeat != 0);
        break;
      case SDL_KEYUP:
        if (Key k = KeyFromScancode(e.key.keysym.scancode); k != Key::Unknown) q.KeyUp(k);
        break;
      case SDL_TEXTINPUT: q.Text(e.text.text); break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          // In this event `which` is a device index, while the later controller events carry an
          // instance id. The map is keyed by the instance id so that those events find the same
          // pad.
          const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (pads_.count(id)) {
            SDL_GameControllerClose(pad);  // already open (found twice at start-up)
          } else {
            pads_[id] = pad;
            Info("game controller {} plugged in: {}", id,
                 SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "");
            q.PadAdded(id);
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // A pad that was never opened has no entry, and its removal is not passed on.
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
          pads_.erase(it);
          padSticks_.erase(e.cdevice.which);
          Info("game controller {} unplugged", e.cdevice.which);
          q.PadRemoved(e.cdevice.which);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (PadButton b; PadButtonFrom(e.cbutton.button, b)) {
          if (e.type == SDL_CONTROLLERBUTTONDOWN) q.PadButtonDown(e.cbutton.which, b);
          else q.PadButtonUp(e.cbutton.which, b);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          // An axis event carries one axis only. The stored lean supplies the other, so moving x
          // from 0 to 0.5 while y is 1 sends (0.5, 1) and not (0.5, 0).
          glm::vec2& lean = padSticks_[e.caxis.which];
          if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) lean.x = AxisValue(e.caxis.value);
          else lean.y = -AxisValue(e.caxis.value);  // SDL's y runs down
          q.PadStick(e.caxis.which, lean);
        }
        break;
      // A touch also arrives as mouse events from SDL_TOUCH_MOUSEID: those are dropped, the
      // finger events carry the touch with its own id.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          q.PointerDown(kMousePointerId, mousePixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          q.PointerUp(kMousePointerId, mousePixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) q.PointerMove(kMousePointerId, mousePixels(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        q.PointerDown(static_cast<int64_t>(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        q.PointerMove(static_cast<int64_t>(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        q.PointerUp(static_cast<int64_t>(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
#ifdef __EMSCRIPTEN__
          case SDL_WINDOWEVENT_HIDDEN:  // the page went to the background (another tab, the phone's home)
#endif
            q.ReleaseAllKeys();  // their key-ups go to another window
            // Minimising can bring both a focus loss and a minimise event. The flag lets only the
            // first send a pause, and the resume side uses it the same way, so pauses and resumes
            // strictly alternate.
            if (!backgrounded_) {
              backgrounded_ = true;
              scene.SendApplicationPause(true);
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
#ifdef __EMSCRIPTEN__
          case SDL_WINDOWEVENT_SHOWN:
#endif
            if (backgrounded_) {
              backgrounded_ = false;
              scene.SendApplicationPause(false);
            }
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SDL_GL_GetDrawableSize(win, &drawable_.x, &drawable_.y);
            break;
        }
        break;
    }
  }
  // Set after the loop, so a resize handled in this call already counts for the coming frame.
  q.screenSize = glm::vec2(drawable_);
  // Typed text is collected only while a text field has the focus.
  const bool wantText = events->WantsTextInput();
  // Compared with SDL's own state, so start and stop are called only on a change and not every
  // frame.
  if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wantText) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  // A quit event does not break off the loop; the events queued behind it are still delivered
  // before false is returned.
  return open;
}

double Window::PaceFrame(int targetFrameRate) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
#ifdef __EMSCRIPTEN__
  targetFrameRate = 0;  // the browser paces the frames; waiting here would only stall the page
#endif
  // Zero or a negative rate means no waiting: the call then only measures time.
  if (targetFrameRate > 0) {
    const double frame = 1.0 / targetFrameRate;
    while (true) {
      const double spent = (SDL_GetPerformanceCounter() - lastCounter_) / freq;
      if (spent >= frame) break;
      const double left = frame - spent;
      // Sleep may overrun, so it stops about a millisecond early and the rest is spent polling the
      // counter. With 10.5 ms left it asks for 9 ms; with 2 ms or less it does not sleep at all.
      if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
  }
  // One reading serves as both the end of this frame and the start of the next, so no time is lost
  // between calls. Time cut off by the cap below is dropped, not carried over.
  const uint64_t now = SDL_GetPerformanceCounter();
  double dt = (now - lastCounter_) / freq;
  lastCounter_ = now;
  return dt > 0.1 ? 0.1 : dt;  // a long stall (a dragged window) is not a leap in game time
}

void Window::Clear(const glm::vec4& c) {
  // Set on every clear, so the viewport follows a resize without separate handling.
  glViewport(0, 0, drawable_.x, drawable_.y);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ShowErrorDialog(const std::string& title, const std::string& message, Window* over) {
  SDL_Window* parent = over ? static_cast<SDL_Window*>(over->window_) : nullptr;
  // If the dialog cannot be shown, the message goes to the log so that it is not lost.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent) != 0)
    Error("{}: {}", title, message);
}

void Window::FinishDrawing() { glFinish(); }

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace plat
