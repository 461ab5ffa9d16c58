// Stop-and-resume routines as C++20 coroutines. A routine is started on a component, runs at once
// up to its first wait, and is resumed by the scene once per frame (after the per-frame pass)
// when its wait is over. It ends when it returns, when it is stopped by its handle, or when its
// component's object is deactivated or destroyed; a stopped routine never resumes.
//
//   plat::Routine Blink(Light* l) { l->on = false; co_await plat::WaitForSeconds{0.5f}; l->on = true; }
//   StartRoutine(Blink(light));
//
// A routine may co_await another Routine: the inner one runs to its end, then the outer goes on.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace plat {

class RoutineScheduler;
struct RoutineEntry;

// Waits in scaled game time: stands still while the time scale is 0.
struct WaitForSeconds { float seconds; };
// Waits in real (unscaled) time.
struct WaitForSecondsRealtime { float seconds; };
// Waits until the routine pass of the next frame.
struct NextFrame {};

// Coroutine frames come from a free list so routine-heavy play does not touch the heap.
void* AllocRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
// Has frames of each size made ahead up to half again the most in use at once so far.
void StockRoutineFramesToPeak();

class Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<promise_type> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    static void* operator new(std::size_t n) { return AllocRoutineFrame(n); }
    static void operator delete(void* p, std::size_t n) { FreeRoutineFrame(p, n); }

    // Awaiting the three wait kinds and nested routines.
    struct WaitAwaiter {
      RoutineEntry* entry;
      int kind;  // 0 scaled, 1 real, 2 next frame
      double seconds;
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w) { return {entry, 0, w.seconds}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {entry, 1, w.seconds}; }
    WaitAwaiter await_transform(NextFrame) { return {entry, 2, 0}; }
    struct NestedAwaiter {
      std::coroutine_handle<promise_type> child;
      bool await_ready() noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
      void await_resume();
    };
    NestedAwaiter await_transform(Routine&& r);
    NestedAwaiter await_transform(Routine& r);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Puts `count` frames of the routine `make()` returns into the frame pool ahead (made and dropped
// without running), so that that many of it in flight at once allocate nothing.
template <class Make>
void StockRoutineFrames(int count, Make make) {
  std::vector<Routine> held;
  held.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) held.push_back(make());
}

// Names one started routine so its owner can stop it. An empty handle stops nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace plat
