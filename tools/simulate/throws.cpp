// The two measured checks of the push tuning: how far one hit throws a fighter, by attack level,
// defence level and charge, on a floor too big to fall off; and whether a quick drag carries the
// human off the floor from its start place.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/Components.h"
#include "core/game_scene.h"
#include "data/UserDataManager.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "sim.h"

namespace sim {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fighters from the shipped templates and tuning on a 36 × 36 flat floor, no match around them.
class ThrowRange {
 public:
  ThrowRange() : resources_(BRAWLER_ASSETS_DIR), scene_(7), scope_(&scene_, core::Managers::onDemand) {
    scene_.SetResources(&resources_);
    world_.Attach(scene_);
    scene_.Instantiate("Scenes/Pieces/Fighters");
    data::UserDataManager::instance()->userEtcInfo.gameCount = 10;  // past the beginner games
    for (int x = -1; x <= 1; ++x)
      for (int z = -1; z <= 1; ++z) scene_.Instantiate("Prefabs/Test/FlatFloor")->SetPosition({12.0f * x, 0, 12.0f * z});
    attacker_ = Make("Prefabs/Enemy", 3, {-10, 0, 0});  // idle: it stands still, its hits still land
  }
  ~ThrowRange() { world_.Detach(); }

  // The horizontal distance a resting fighter of defence level `dl` travels after one hit of
  // attack level `al` with `charge` seconds of gauge, until it has come to rest.
  float Throw(int al, int dl, float charge) {
    return Travel(dl, [&](fighters::Player* v) {
      attacker_->playerInfo.attackLv = al;
      attacker_->attackTime = 1;
      attacker_->attackPower = charge;
      attacker_->OnCollisionAttack(v);
      attacker_->attackTime = 0;
    });
  }
  // The same for a body bump of an ungrown fighter (defence does not count).
  float Bump() {
    return Travel(1, [&](fighters::Player* v) {
      auto* ability = fighters::CharacterAbilityTable::instance();
      v->Push(attacker_->playerIndex, {ability->pushForce, ability->pushUpForce, 0}, false, false, true);
    });
  }

 private:
  template <class Hit>
  float Travel(int dl, Hit hit) {
    fighters::Player* v = Make("Prefabs/Enemy", 2, {0, 0.5f, 0});
    v->playerInfo.defenceLv = dl;
    v->Ready(false);
    Frames(60);
    const glm::vec3 start = v->gameObject()->position();
    hit(v);
    float still = 0;
    for (int i = 0; i < 60 * 12 && still < 0.5f; ++i) {
      Frames(1);
      const glm::vec3 vel = v->body()->velocity();
      still = std::hypot(vel.x, vel.z) < 0.05f ? still + kFrame : 0;
    }
    const glm::vec3 end = v->gameObject()->position();
    scene_.DestroyImmediate(v->gameObject());
    Frames(1);
    return std::hypot(end.x - start.x, end.z - start.z);
  }

  fighters::Player* Make(const char* path, int index, const glm::vec3& pos) {
    auto* p = scene_.Instantiate(path)->GetComponent<fighters::Player>();
    fighters::PlayerInfo info{1, "Range", 1, 1};
    p->Init(index, info, pos);
    p->team = index;
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Frame(kFrame);
  }

  plat::PhysicsWorld world_;  // outlives the scene
  plat::Resources resources_;
  plat::Scene scene_;
  core::GameSceneScope scope_;
  fighters::Player* attacker_ = nullptr;
};

}  // namespace

std::string ThrowTable() {
  plat::SetLogLevel("off");
  app::RegisterComponents();
  ThrowRange range;
  std::ostringstream s;
  char line[160];
  s << "throw distance (units) of one hit on a resting fighter, by charge (s)\n";
  s << "  attack lv  defence lv     0.0    0.5    1.0    2.0    3.0\n";
  const auto row = [&](int al, int dl) {
    std::snprintf(line, sizeof line, "  %9d  %10d", al, dl);
    s << line;
    for (float c : {0.0f, 0.5f, 1.0f, 2.0f, 3.0f}) {
      std::snprintf(line, sizeof line, "  %5.1f", range.Throw(al, dl, c));
      s << line;
    }
    s << '\n';
  };
  for (int lv : {1, 3, 5, 10, 20, 35}) row(lv, lv);
  for (int lv : {3, 5, 10}) row(lv, 1);
  for (int lv : {3, 5, 10}) row(1, lv);
  std::snprintf(line, sizeof line, "body bump: %.1f\n", range.Bump());
  s << line;
  return s.str();
}

}  // namespace sim
