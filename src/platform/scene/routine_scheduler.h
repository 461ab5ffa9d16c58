// Keeps each started routine with its owner component and resumes it when its wait is over.
#pragma once
#include <memory>
#include <vector>

#include "platform/scene/routine.h"
#include "platform/scene/time.h"

namespace plat {

class Component;

struct RoutineEntry {
  RoutineScheduler* scheduler = nullptr;
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle top;
  Routine::Handle current;  // the innermost routine being run
  int waitKind = 2;         // 0 scaled time, 1 real time, 2 next frame
  double wakeAt = 0;
  uint64_t earliestFrame = 0;
  bool running = false;
  bool stopped = false;
  bool dead = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait; returns its handle (empty if it already ended).
  RoutineHandle Start(Component* owner, Routine r);
  void Stop(RoutineHandle h);
  void StopAll(Component* owner);
  // Has room for that many routines at once made ahead, so starting them allocates nothing, and
  // the frame pool topped up (StockRoutineFramesToPeak).
  void Reserve(size_t routines);
  size_t reserved() const { return storage_.size(); }
  bool IsRunning(RoutineHandle h) const;
  // The routine pass of one frame.
  void ResumeDue();
  size_t activeCount() const;

  const Time& time() const { return time_; }

 private:
  friend struct Routine::promise_type;
  void Run(RoutineEntry* e);
  void Kill(RoutineEntry* e);
  void Compact();
  void Grow(size_t routines);
  RoutineEntry* Find(uint64_t id) const;

  const Time& time_;
  uint64_t nextId_ = 1;
  std::vector<RoutineEntry*> active_;
  std::vector<std::unique_ptr<RoutineEntry>> storage_;
  std::vector<RoutineEntry*> free_;
  int passDepth_ = 0;
};

}  // namespace plat
