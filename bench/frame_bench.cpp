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
#include "bench_game.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/log.h"

// Every heap allocation of the program is counted; with --where the call stacks of those made
// during the measured frames are kept too (in a fixed table: recording allocates nothing).
namespace {
constexpr int kDepth = 14;
struct Site {
  void* stack[kDepth];
  int depth = 0;
  uint64_t count = 0;
};
Site g_sites[512];
int g_siteCount = 0;
void RecordSite() {
  bench::g_onAllocation = nullptr;  // no recursion while the stack is taken
  Site s;
  s.depth = backtrace(s.stack, kDepth);
  for (int i = 0; i < g_siteCount; ++i)
    if (g_sites[i].depth == s.depth && std::equal(s.stack, s.stack + s.depth, g_sites[i].stack)) {
      ++g_sites[i].count;
      bench::g_onAllocation = RecordSite;
      return;
    }
  if (g_siteCount < static_cast<int>(std::size(g_sites))) {
    s.count = 1;
    g_sites[g_siteCount++] = s;
  }
  bench::g_onAllocation = RecordSite;
}
}  // namespace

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

// The allocation sites seen, most frequent first. A site is named by the functions nearest the
// allocation that are not the standard library, the JSON reader or the template field codecs,
// so the allocations of one template build add up under the game code that asked for it.
void PrintSites(int frames) {
  std::vector<std::pair<std::string, uint64_t>> named;
  for (int i = 0; i < g_siteCount; ++i) {
    const Site& s = g_sites[i];
    char** names = backtrace_symbols(s.stack, s.depth);
    std::string chain;
    int shown = 0;
    for (int k = 2; k < s.depth && shown < 4; ++k) {  // past RecordSite and operator new
      std::string line = names[k];
      const size_t open = line.find('('), plus = line.find('+', open);
      if (open == std::string::npos || plus == std::string::npos || plus == open + 1) continue;
      const std::string mangled = line.substr(open + 1, plus - open - 1);
      int status = 0;
      char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
      std::string name = status == 0 && plain ? plain : mangled;
      std::free(plain);
      static const char* const kSkipped[] = {"std::", "void std::", "__gnu_cxx", "nlohmann", "plat::FieldCodec",
                                             "plat::Fields", "plat::Template", "operator new"};
      if (std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* p) { return name.rfind(p, 0) == 0; }) ||
          name.find("::Serialize(") != std::string::npos || name.find("BuildNode") != std::string::npos)
        continue;
      name = name.substr(0, name.find('('));
      chain += (shown ? " < " : "") + name;
      ++shown;
    }
    std::free(names);
    auto it = std::find_if(named.begin(), named.end(), [&](auto& e) { return e.first == chain; });
    if (it == named.end()) named.emplace_back(chain, s.count);
    else it->second += s.count;
  }
  std::sort(named.begin(), named.end(), [](auto& a, auto& b) { return a.second > b.second; });
  for (size_t i = 0; i < named.size() && i < 20; ++i)
    std::printf("  %8.3f per frame  %s\n", static_cast<double>(named[i].second) / frames, named[i].first.c_str());
  g_siteCount = 0;
}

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
    if (where) bench::g_onAllocation = RecordSite;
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
  double firstPerFighter = 0;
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
    if (firstPerFighter == 0) firstPerFighter = perFighter;
    else std::printf("         frame cost per fighter: %.2fx that at %d fighters\n", perFighter / firstPerFighter, counts[0]);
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
    if (where && f.allocsPerFrame > 0) PrintSites(frames);
    std::fflush(stdout);
  }
  return 0;
}
