// The cost of one frame of a running normal match with every fighter alive, against Bullet's
// own step for the same bodies, in the same run on the same core.
//
//   build/frame_bench                 # 10, 30, 100 and 200 fighters
//   build/frame_bench 30 --frames 6000 --cpu 0
//   build/frame_bench 10 --where      # also where the frames' heap allocations come from
//   build/frame_bench 100 --seen      # frames watched as a window's are: labels placed and sorted
//
// Every fighter is computer controlled and hops, steers and attacks; one that falls off the
// stage is put back above it before it dies, so all of them stay in play, and the match is
// started again every 20 s of game time (outside the measured frames) before the stage has
// crumbled away. Beside the game runs a Bullet-only world holding the same bodies and floor
// parts (the same shapes, masses and filters), added and removed one at a time as the game's
// come and go: before each game frame it takes the game's places and velocities and is stepped
// as many fixed steps as the game frame took, so both do the same collision work. The frame is
// also set against the game's own Bullet steps inside it. Allocations are every malloc-family
// call (C++ `new` and Bullet's own included) during the game frames only.
#include <btBulletDynamicsCommon.h>
#include <cxxabi.h>
#include <execinfo.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "alloc_sites.h"
#include "bench_game.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/log.h"

namespace {

using bench::Game;
using Clock = std::chrono::steady_clock;

// A plain Bullet world with the same collision objects as the game's (shapes shared). It follows
// the game's world one object at a time, as the game's own world changes: an object that came is
// added, one that went is removed, and one whose shape, filter or flags changed is added again;
// every other copy stays, with its pairs, as the game's own objects do.
class BulletOnly {
 public:
  BulletOnly()
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {}
  ~BulletOnly() {
    for (Copy& c : copies_) world_.removeRigidBody(c.rb.get());
  }
  void SetGravity(const btVector3& g) { world_.setGravity(g); }
  size_t size() const { return copies_.size(); }

  // Before each game frame (outside the measured steps): the objects that came or went or
  // changed, then every copy takes its object's place and motion as the frame starts.
  void Follow(plat::PhysicsWorld::Impl& game) { Follow(game, true); }
  // After the game frame: the copies of objects the frame removed or changed go (their shapes
  // may be gone); those it added come before the next frame. Places stay as the frame began.
  void Prune(plat::PhysicsWorld::Impl& game) { Follow(game, false); }
  void Step(uint64_t steps, float dt) {
    for (uint64_t i = 0; i < steps; ++i) world_.stepSimulation(dt, 0);
  }

 private:
  void Follow(plat::PhysicsWorld::Impl& game, bool whole) {
    seen_.clear();
    for (auto* list : {&game.bodies, &game.pieces})
      for (auto& o : *list)
        if (o->inWorld) seen_.push_back(o.get());
    // Ids are never reused (addresses may be): copies are kept sorted by id.
    std::sort(seen_.begin(), seen_.end(), [](auto* a, auto* b) { return a->id < b->id; });
    size_t keep = 0, k = 0;
    for (size_t i = 0; i < copies_.size(); ++i) {
      Copy& c = copies_[i];
      while (k < seen_.size() && seen_[k]->id < c.id) ++k;
      const bool stays = k < seen_.size() && seen_[k]->id == c.id && Same(c, *seen_[k]);
      if (!stays) {
        world_.removeRigidBody(c.rb.get());
        continue;
      }
      if (keep != i) copies_[keep] = std::move(c);
      ++keep;
    }
    copies_.resize(keep);
    if (!whole) return;
    const size_t before = copies_.size();
    for (size_t i = 0, j = 0; i < seen_.size(); ++i) {
      while (j < before && copies_[j].id < seen_[i]->id) ++j;
      if (j < before && copies_[j].id == seen_[i]->id) continue;
      copies_.push_back(Make(*seen_[i]));
    }
    if (copies_.size() != before)
      std::sort(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) { return a.id < b.id; });
    for (Copy& c : copies_) {
      const btRigidBody& from = *c.source->rb;
      btRigidBody& to = *c.rb;
      to.setWorldTransform(from.getWorldTransform());
      to.setInterpolationWorldTransform(from.getWorldTransform());
      to.setLinearVelocity(from.getLinearVelocity());
      to.setAngularVelocity(from.getAngularVelocity());
      to.setActivationState(from.getActivationState());
      if (to.getInvMass() != from.getInvMass()) to.setMassProps(from.getMass(), from.getLocalInertia());
    }
  }
  struct Copy {
    int32_t id = 0;
    plat::PhysObject* source = nullptr;
    const btCollisionShape* shape = nullptr;
    int group = 0, mask = 0, flags = 0;
    std::unique_ptr<btRigidBody> rb;
  };
  static bool Same(const Copy& c, const plat::PhysObject& o) {
    return c.source == &o && c.shape == o.rb->getCollisionShape() && c.group == o.group && c.mask == o.mask &&
           c.flags == o.rb->getCollisionFlags();
  }
  Copy Make(plat::PhysObject& o) {
    const btRigidBody& from = *o.rb;
    btRigidBody::btRigidBodyConstructionInfo info(
        from.getMass(), nullptr, const_cast<btCollisionShape*>(from.getCollisionShape()), from.getLocalInertia());
    Copy c{o.id,
           &o,
           from.getCollisionShape(),
           o.group,
           o.mask,
           from.getCollisionFlags(),
           std::make_unique<btRigidBody>(info)};
    btRigidBody& copy = *c.rb;
    copy.setCollisionFlags(from.getCollisionFlags());
    copy.setFlags(from.getFlags());
    copy.setDamping(from.getLinearDamping(), from.getAngularDamping());
    copy.setLinearFactor(from.getLinearFactor());
    copy.setAngularFactor(from.getAngularFactor());
    copy.setWorldTransform(from.getWorldTransform());
    world_.addRigidBody(&copy, o.group, o.mask);
    copy.setGravity(from.getGravity());
    return c;
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<plat::PhysObject*> seen_;
  std::vector<Copy> copies_;
};

struct Figures {
  double minFrame, medianFrame, minBullet, medianBullet, medianRatio, minOwn, medianOwn, medianOwnRatio, allocsPerFrame,
      alive, bodies;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// Frames in batches of 250: a batch's mean is one sample; min and median over the batches.
Figures Measure(int fighters, int frames, bool where, bool seen) {
  Game game(fighters);
  game.scene().SetWatched(seen);  // seen: the labels over fighters are worked out as in a window
  BulletOnly bullet;
  bullet.SetGravity(plat::ToBt(game.physics().gravity()));
  constexpr int kBatch = 250;
  std::vector<double> frameMeans, bulletMeans, ownMeans, ratios, ownRatios;
  double frameSum = 0, bulletSum = 0, ownSum = 0, aliveSum = 0, bodySum = 0;
  uint64_t allocations = 0;
  int measured = 0, inBatch = 0;
  for (int i = 0; i < 120; ++i) game.Frame();  // warm-up: pools and lists reach their size
  while (measured < frames) {
    if (game.NeedsRestart()) game.Restart();
    bullet.Follow(game.physics().impl());
    const uint64_t stepsBefore = game.physics().stepCount();
    const double ownBefore = game.physics().bulletSeconds();
    const uint64_t allocsBefore = bench::Allocations();
    if (where) bench::g_onAllocation = bench::RecordSite;
    const auto t0 = Clock::now();
    game.Frame();
    const auto t1 = Clock::now();
    bench::g_onAllocation = nullptr;
    allocations += bench::Allocations() - allocsBefore;
    bullet.Prune(game.physics().impl());
    const auto t2 = Clock::now();
    bullet.Step(game.physics().stepCount() - stepsBefore, 0.02f);
    const auto t3 = Clock::now();
    frameSum += std::chrono::duration<double, std::micro>(t1 - t0).count();
    bulletSum += std::chrono::duration<double, std::micro>(t3 - t2).count();
    ownSum += (game.physics().bulletSeconds() - ownBefore) * 1e6;
    aliveSum += game.KeepEveryoneInPlay();
    bodySum += static_cast<double>(bullet.size());
    ++measured;
    if (++inBatch == kBatch) {
      frameMeans.push_back(frameSum / kBatch);
      bulletMeans.push_back(bulletSum / kBatch);
      ownMeans.push_back(ownSum / kBatch);
      ratios.push_back(frameSum / bulletSum);
      ownRatios.push_back(frameSum / ownSum);
      frameSum = bulletSum = ownSum = 0;
      inBatch = 0;
    }
  }
  return {Min(frameMeans),     Median(frameMeans), Min(bulletMeans),
          Median(bulletMeans), Median(ratios),     Min(ownMeans),
          Median(ownMeans),    Median(ownRatios),  static_cast<double>(allocations) / measured,
          aliveSum / measured, bodySum / measured};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  int frames = 3000;
  int cpu = -1;
  bool where = false, seen = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(250, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--cpu") && i + 1 < argc) cpu = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--where")) where = true;
    else if (!std::strcmp(argv[i], "--seen")) seen = true;
    else if (std::atoi(argv[i]) > 0) counts.push_back(std::atoi(argv[i]));
    else {
      std::fprintf(stderr, "usage: %s [FIGHTERS ...] [--frames N] [--cpu K] [--where] [--seen]\n", argv[0]);
      return 2;
    }
  }
  if (counts.empty()) counts = {10, 30, 100, 200};
  if (cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::fprintf(stderr, "could not pin to cpu %d\n", cpu);
  }
  plat::SetLogLevel("off");
  // "bullet": the Bullet-only world's step; "own step": the game's own Bullet steps inside the
  // frame (the same work, timed inside the game's world).
  std::printf("%8s %6s %6s %10s %10s %10s %10s %10s %10s %7s %7s %12s\n", "fighters", "alive", "bodies", "frame min",
              "frame med", "bullet min", "bullet med", "own min", "own med", "ratio", "/ own", "allocs/frame");
  double firstPerFighter = 0, firstBulletPerFighter = 0;
  for (int n : counts) {
    if (where) {
      void* warm[1];
      backtrace(warm, 1);  // loads the unwinder before any frame is recorded
    }
    const Figures f = Measure(n, frames, where, seen);
    std::printf("%8d %6.1f %6.1f %8.1fus %8.1fus %8.1fus %8.1fus %8.1fus %8.1fus %6.2fx %6.2fx %12.3f\n", n, f.alive,
                f.bodies, f.minFrame, f.medianFrame, f.minBullet, f.medianBullet, f.minOwn, f.medianOwn, f.medianRatio,
                f.medianOwnRatio, f.allocsPerFrame);
    // Growth from the quietest batches (a loaded machine moves the medians far more).
    const double perFighter = f.minFrame / n;
    const double bulletPerFighter = f.minBullet / n;
    if (firstPerFighter == 0) {
      firstPerFighter = perFighter;
      firstBulletPerFighter = bulletPerFighter;
    } else {
      const double growth = perFighter / firstPerFighter;
      std::printf("         frame cost per fighter: %.2fx that at %d fighters (Bullet's step %.2fx)\n", growth,
                  counts[0], bulletPerFighter / firstBulletPerFighter);
      if (growth > 1.1)
        std::printf("         faster than linear: the parts that grow with the square of the fighters are the\n"
                    "         physics sync before each floor probe's ray (it looks over every body for moved ones),\n"
                    "         the name labels' cover test (each label against every other) and the computer\n"
                    "         fighters' target search (each reads every other fighter's place)\n");
    }
    if (f.medianOwnRatio > 2)
      std::printf(
          "         over 2x Bullet's step: the game's own share is %.1fus of the frame (world transform\n"
          "         checks up the parents, the physics sync of moved colliders and the floor probes,\n"
          "         the computer fighters' target search, contact delivery, the name labels);\n"
          "         Bullet itself %.1fus\n",
          f.medianFrame - f.medianOwn, f.medianOwn);
    if (f.allocsPerFrame > 0)
      std::printf(
          "         %.3f malloc-family calls per frame left: Bullet's pair caches and lists, and\n"
          "         the game's lists and pools growing past what the match start built ahead%s\n",
          f.allocsPerFrame, where ? " (their sites below)" : " (--where names their sites)");
    if (where && f.allocsPerFrame > 0) bench::PrintSites(frames);
    std::fflush(stdout);
  }
  return 0;
}
