// The cost of one frame of a running normal match with every fighter alive, against Bullet's
// own step for the same bodies, in the same run on the same core.
//
//   build/frame_bench                 # 10, 30 and 100 fighters
//   build/frame_bench 30 --frames 6000 --cpu 0
//   build/frame_bench 10 --where      # also where the frames' heap allocations come from
//
// Every fighter is computer controlled and hops, steers and attacks; one that falls off the
// stage is put back above it before it dies, so all of them stay in play, and the match is
// started again every 20 s of game time (outside the measured frames) before the stage has
// crumbled away. Beside the game runs a Bullet-only world holding the same bodies and floor
// parts (the same shapes, masses and filters): before each game frame it takes the game's
// places and velocities and is stepped as many fixed steps as the game frame took, so both
// do the same collision work. Heap allocations are counted during the game frames only.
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

// A plain Bullet world with the same collision objects as the game's (shapes shared).
class BulletOnly {
 public:
  BulletOnly()
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {}
  ~BulletOnly() { Clear(); }
  void SetGravity(const btVector3& g) { world_.setGravity(g); }
  size_t size() const { return copies_.size(); }

  // Rebuilt when the game's set of objects changed (outside the measured steps).
  void Follow(plat::PhysicsWorld::Impl& game) { Follow(game, false); }
  // After the game frame: shapes of objects the frame removed may be gone.
  void Refollow(plat::PhysicsWorld::Impl& game) { Follow(game, true); }
  void Step(uint64_t steps, float dt) {
    for (uint64_t i = 0; i < steps; ++i) world_.stepSimulation(dt, 0);
  }

 private:
  void Follow(plat::PhysicsWorld::Impl& game, bool onlyIfChanged) {
    sources_.clear();
    ids_.clear();
    for (auto* list : {&game.bodies, &game.pieces})
      for (auto& o : *list)
        if (o->inWorld) {
          sources_.push_back(o.get());
          ids_.push_back(o->id);  // ids are never reused, addresses may be
        }
    if (ids_ != builtIds_) Build();
    else if (onlyIfChanged) return;
    for (size_t i = 0; i < built_.size(); ++i) {
      const btRigidBody& from = *built_[i]->rb;
      btRigidBody& to = *copies_[i];
      to.setWorldTransform(from.getWorldTransform());
      to.setInterpolationWorldTransform(from.getWorldTransform());
      to.setLinearVelocity(from.getLinearVelocity());
      to.setAngularVelocity(from.getAngularVelocity());
      to.setActivationState(from.getActivationState());
    }
  }
  void Clear() {
    for (auto& c : copies_) world_.removeRigidBody(c.get());
    copies_.clear();
  }
  void Build() {
    Clear();
    built_ = sources_;
    builtIds_ = ids_;
    for (plat::PhysObject* o : built_) {
      const btRigidBody& from = *o->rb;
      btRigidBody::btRigidBodyConstructionInfo info(from.getMass(), nullptr,
                                                    const_cast<btCollisionShape*>(from.getCollisionShape()),
                                                    from.getLocalInertia());
      auto copy = std::make_unique<btRigidBody>(info);
      copy->setCollisionFlags(from.getCollisionFlags());
      copy->setFlags(from.getFlags());
      copy->setDamping(from.getLinearDamping(), from.getAngularDamping());
      copy->setLinearFactor(from.getLinearFactor());
      copy->setAngularFactor(from.getAngularFactor());
      copy->setWorldTransform(from.getWorldTransform());
      world_.addRigidBody(copy.get(), o->group, o->mask);
      copy->setGravity(from.getGravity());
      copies_.push_back(std::move(copy));
    }
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<plat::PhysObject*> sources_, built_;
  std::vector<int32_t> ids_, builtIds_;
  std::vector<std::unique_ptr<btRigidBody>> copies_;
};

struct Figures {
  double minFrame, medianFrame, minBullet, medianBullet, medianRatio, allocsPerFrame, alive, bodies;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Frames in batches of 250: a batch's mean is one sample; min and median over the batches.
Figures Measure(int fighters, int frames, bool where) {
  Game game(fighters);
  BulletOnly bullet;
  bullet.SetGravity(plat::ToBt(game.physics().gravity()));
  constexpr int kBatch = 250;
  std::vector<double> frameMeans, bulletMeans, ratios;
  double frameSum = 0, bulletSum = 0, aliveSum = 0, bodySum = 0;
  uint64_t allocations = 0;
  int measured = 0, inBatch = 0;
  for (int i = 0; i < 120; ++i) game.Frame();  // warm-up: pools and lists reach their size
  while (measured < frames) {
    if (game.NeedsRestart()) game.Restart();
    bullet.Follow(game.physics().impl());
    const uint64_t stepsBefore = game.physics().stepCount();
    const uint64_t allocsBefore = bench::Allocations();
    if (where) bench::g_onAllocation = bench::RecordSite;
    const auto t0 = Clock::now();
    game.Frame();
    const auto t1 = Clock::now();
    bench::g_onAllocation = nullptr;
    allocations += bench::Allocations() - allocsBefore;
    bullet.Refollow(game.physics().impl());  // only if the frame added or removed objects
    const auto t2 = Clock::now();
    bullet.Step(game.physics().stepCount() - stepsBefore, 0.02f);
    const auto t3 = Clock::now();
    frameSum += std::chrono::duration<double, std::micro>(t1 - t0).count();
    bulletSum += std::chrono::duration<double, std::micro>(t3 - t2).count();
    aliveSum += game.KeepEveryoneInPlay();
    bodySum += static_cast<double>(bullet.size());
    ++measured;
    if (++inBatch == kBatch) {
      frameMeans.push_back(frameSum / kBatch);
      bulletMeans.push_back(bulletSum / kBatch);
      ratios.push_back(frameSum / bulletSum);
      frameSum = bulletSum = 0;
      inBatch = 0;
    }
  }
  return {*std::min_element(frameMeans.begin(), frameMeans.end()), Median(frameMeans),
          *std::min_element(bulletMeans.begin(), bulletMeans.end()), Median(bulletMeans), Median(ratios),
          static_cast<double>(allocations) / measured, aliveSum / measured, bodySum / measured};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  int frames = 3000;
  int cpu = -1;
  bool where = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(250, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--cpu") && i + 1 < argc) cpu = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--where")) where = true;
    else if (std::atoi(argv[i]) > 0) counts.push_back(std::atoi(argv[i]));
    else {
      std::fprintf(stderr, "usage: %s [FIGHTERS ...] [--frames N] [--cpu K] [--where]\n", argv[0]);
      return 2;
    }
  }
  if (counts.empty()) counts = {10, 30, 100};
  if (cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::fprintf(stderr, "could not pin to cpu %d\n", cpu);
  }
  plat::SetLogLevel("off");
  std::printf("%8s %7s %7s %11s %11s %11s %11s %7s %12s\n", "fighters", "alive", "bodies", "frame min",
              "frame med", "bullet min", "bullet med", "ratio", "allocs/frame");
  double firstPerFighter = 0, firstBulletPerFighter = 0;
  for (int n : counts) {
    if (where) {
      void* warm[1];
      backtrace(warm, 1);  // loads the unwinder before any frame is recorded
    }
    const Figures f = Measure(n, frames, where);
    std::printf("%8d %7.1f %7.1f %9.1fus %9.1fus %9.1fus %9.1fus %6.2fx %12.3f\n", n, f.alive, f.bodies, f.minFrame,
                f.medianFrame, f.minBullet, f.medianBullet, f.medianRatio, f.allocsPerFrame);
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
    if (f.medianRatio > 3)
      std::printf("         over 3x Bullet's step: the game's own share is %.1fus of the frame (world transform\n"
                  "         checks up the parents, the physics sync of moved colliders and the floor probes,\n"
                  "         the computer fighters' target search, contact delivery, the name labels);\n"
                  "         Bullet itself %.1fus\n",
                  f.medianFrame - f.medianBullet, f.medianBullet);
    if (f.allocsPerFrame > 0)
      std::printf("         %.3f allocations per frame left: lists and pools growing past what the match\n"
                  "         start built ahead%s\n",
                  f.allocsPerFrame, where ? " (their sites below)" : " (--where names their sites)");
    if (where && f.allocsPerFrame > 0) bench::PrintSites(frames);
    std::fflush(stdout);
  }
  return 0;
}
