/*
 * Runs coroutines across frames, with one RoutineEntry for each top routine. Start resumes it at
 * once; a wait records in the entry when it may go on, and ResumeDue resumes the entries that are
 * due. Awaiting another routine moves the entry's current handle to the child and the child's end
 * moves it back, so Run resumes the innermost one. Kill destroys a finished or stopped routine,
 * and Compact returns its entry to the free list. Coroutine frames come from free lists by size,
 * which all schedulers share.
 */
#include "platform/scene/routine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "platform/scene/component.h"
#include "platform/scene/log.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace plat {

// ---- frame pool: size classes of 64 bytes up to 4 KiB, larger frames go to the heap ----
namespace {
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;
struct FreeNode { FreeNode* next; };
struct FrameClass {
  FreeNode* free = nullptr;
  std::size_t made = 0;  // frames of this size in existence, in use or free
  std::size_t live = 0;  // in use now
  std::size_t peak = 0;  // the most in use at once so far
};
std::array<FrameClass, kClasses> g_classes{};

// The link is written into the free block itself, so the list needs no memory of its own.
void PushFree(FrameClass& c, void* p) {
  auto* n = static_cast<FreeNode*>(p);
  n->next = c.free;
  c.free = n;
}
}  // namespace

// Rounds up to whole classes: 100 bytes gives class 2, a block of 128. A freed block of the class
// is reused before the heap is asked.
void* AllocRoutineFrame(std::size_t size) {
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (cls >= kClasses) return ::operator new(size);
  FrameClass& c = g_classes[cls];
  c.peak = std::max(c.peak, ++c.live);
  if (FreeNode* n = c.free) {
    c.free = n->next;
    return n;
  }
  ++c.made;
  return ::operator new(cls * kClass);
}

// The size must be the one the frame was allocated with, since it alone picks the list the block
// goes back to.
void FreeRoutineFrame(void* p, std::size_t size) {
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  FrameClass& c = g_classes[cls];
  --c.live;
  PushFree(c, p);
}

void StockRoutineFramesToPeak() {
  for (std::size_t cls = 1; cls < kClasses; ++cls) {
    FrameClass& c = g_classes[cls];
    // The made count covers used and free blocks alike, so a peak of 10 fills the class up to 15
    // in all.
    for (const std::size_t want = c.peak + c.peak / 2; c.made < want; ++c.made) PushFree(c, ::operator new(cls * kClass));
  }
}

// ---- awaiters ----
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // A nested routine hands control straight to its parent. A top one has no continuation, so
  // control returns to Run, which finds it done.
  if (p.continuation) {
    if (p.entry) p.entry->current = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type>) noexcept {
  if (!entry) return;
  const Time& t = entry->scheduler->time();
  entry->waitKind = kind;
  // Even a wait of 0 seconds lasts until the next frame.
  entry->earliestFrame = t.frameCount + 1;
  if (kind == 0) entry->wakeAt = t.time + seconds;
  else if (kind == 1) entry->wakeAt = t.realtimeSinceStartup + seconds;
  else entry->wakeAt = 0;
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& r) {
  return NestedAwaiter{r.h_};
}
Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine& r) {
  return NestedAwaiter{r.h_};
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
  auto& cp = child.promise();
  // The child takes over the parent's entry, so its waits are recorded where ResumeDue looks. It
  // starts within the same resume.
  cp.entry = parent.promise().entry;
  cp.continuation = parent;
  if (cp.entry) cp.entry->current = child;
  return child;
}

// An error climbs one parent at a time this way, until a routine catches it or Run logs it.
void Routine::promise_type::NestedAwaiter::await_resume() {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

// ---- scheduler ----
RoutineScheduler::~RoutineScheduler() {
  for (auto* e : active_)
    if (!e->dead && e->top) e->top.destroy();
}

RoutineEntry* RoutineScheduler::Find(uint64_t id) const {
  for (auto* e : active_)
    if (e->id == id && !e->dead) return e;
  return nullptr;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine r) {
  if (!r.valid()) return {};
  // The entries are held by pointer, so growing the storage leaves their addresses valid.
  if (free_.empty()) Grow(storage_.size() + storage_.size() / 2 + 1);  // past the stock: by half again
  RoutineEntry* e = free_.back();
  free_.pop_back();
  *e = RoutineEntry{};
  e->scheduler = this;
  e->id = nextId_++;
  e->owner = owner;
  if (owner) ++owner->routines_;
  e->top = e->current = r.release();
  e->top.promise().entry = e;
  active_.push_back(e);
  const uint64_t id = e->id;
  Run(e);
  // A routine that ended within this first run gets an empty handle.
  return e->dead ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::Reserve(size_t routines) {
  StockRoutineFramesToPeak();
  Grow(routines);
}

void RoutineScheduler::Grow(size_t routines) {
  if (storage_.size() >= routines) return;
  storage_.reserve(routines);
  // Either list may come to hold every entry, so both get room for all of them.
  active_.reserve(routines);
  free_.reserve(routines);
  while (storage_.size() < routines) {
    storage_.push_back(std::make_unique<RoutineEntry>());
    free_.push_back(storage_.back().get());
  }
}

void RoutineScheduler::Run(RoutineEntry* e) {
  e->running = true;
  e->current.resume();
  // Must be cleared before Kill, which would otherwise only mark the routine as stopped.
  e->running = false;
  if (e->top.done()) {
    if (e->top.promise().error) {
      try {
        std::rethrow_exception(e->top.promise().error);
      } catch (const std::exception& ex) {
        Error("routine ended by an error: {}", ex.what());
      } catch (...) {
        Error("routine ended by an unknown error");
      }
    }
    Kill(e);
  } else if (e->stopped) {
    Kill(e);
  }
}

void RoutineScheduler::Kill(RoutineEntry* e) {
  if (e->dead) return;
  if (e->running) {  // stopped from inside itself: ends at its next wait
    e->stopped = true;
    return;
  }
  // Set before the frame is destroyed, so a Stop called from a destructor in it no longer finds
  // this entry.
  e->dead = true;
  if (e->owner) --e->owner->routines_;
  if (e->top) e->top.destroy();
  e->top = e->current = {};
  // During a pass the entries must keep their places, as the pass walks them by index; it compacts
  // at its end.
  if (passDepth_ == 0) Compact();
}

// Keeps the living entries in their order, so routines go on resuming in the order they were
// started.
void RoutineScheduler::Compact() {
  size_t w = 0;
  for (auto* e : active_) {
    if (e->dead) free_.push_back(e);
    else active_[w++] = e;
  }
  active_.resize(w);
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!h) return;
  if (auto* e = Find(h.id)) Kill(e);
}

// A null owner stops the routines that were started without one.
void RoutineScheduler::StopAll(Component* owner) {
  if (owner && owner->routines_ == 0) return;
  ++passDepth_;
  // An owner's count is its routines not yet ended, all in the active list: the walk stops once
  // every one of them was met (one running now only stops, and stays counted until it ends).
  int met = 0;
  // With two routines, the first running: it raises met to 1, killing the other lowers the count
  // to 1, and 1 > 1 ends the walk.
  for (size_t i = 0; i < active_.size() && (!owner || owner->routines_ > met); ++i) {
    RoutineEntry* e = active_[i];
    if (e->owner != owner || e->dead) continue;
    Kill(e);
    met += !e->dead;
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

// A routine stopped from inside itself answers false at once, though its frame lives until its
// next wait.
bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  auto* e = h ? Find(h.id) : nullptr;
  return e && !e->stopped;
}

size_t RoutineScheduler::activeCount() const {
  size_t n = 0;
  for (auto* e : active_) n += !e->dead && !e->stopped;
  return n;
}

void RoutineScheduler::ResumeDue() {
  ++passDepth_;
  const size_t n = active_.size();  // routines started during the pass wait for the next frame
  // Walks by index because a routine started during the pass may make the list reallocate.
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = active_[i];
    if (e->dead || e->stopped || e->running) continue;
    if (time_.frameCount < e->earliestFrame) continue;
    if (e->waitKind == 0 && time_.time < e->wakeAt) continue;
    if (e->waitKind == 1 && time_.realtimeSinceStartup < e->wakeAt) continue;
    Run(e);
  }
  --passDepth_;
  Compact();
}

// ---- component side ----
RoutineHandle Component::StartRoutine(Routine r) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    Warn("routine not started: {} is inactive", owner_ ? owner_->name : std::string("?"));
    return {};
  }
  return scene()->routines().Start(this, std::move(r));
}

// The handle is emptied even when there was nothing to stop.
void Component::StopRoutine(RoutineHandle& h) {
  if (scene() && h) scene()->routines().Stop(h);
  h = {};
}

void Component::StopAllRoutines() {
  if (scene()) scene()->routines().StopAll(this);
}

}  // namespace plat
