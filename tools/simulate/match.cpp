// One seeded headless match: the game scene built from the shipped assets, the mode started from
// the lobby as a player does, the human played by the chosen policy, every fighter's life watched
// frame by frame until the match is decided.
#include <algorithm>
#include <filesystem>
#include <istream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>

#include <unistd.h>

#include <glm/gtc/quaternion.hpp>

#include "app/HeadlessEngine.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "gear/ItemTally.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "match/PlayModeStage.h"
#include "match/TeamTowerPlayMode.h"
#include "platform/physics/physics.h"
#include "platform/scene/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "sim.h"
#include "ui/UIManager.h"

namespace sim {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Plays the human like a first-time player: rests a little, drags in a random direction for a
// random time (the stick steers every frame of the drag), lets go (which attacks), and now and
// then just taps. Its own generator, seeded from the match seed, keeps runs repeatable.
class NovicePlayer {
 public:
  // Party player `player` (1 alone) on their own device.
  explicit NovicePlayer(uint64_t seed, int player = 1)
      : player_(player), rng_(static_cast<uint32_t>(seed * 2654435761u + 17)) {
    Rest();
  }

  void Frame(match::GamePlayManager& play) {
    left_ -= kFrame;
    if (dragging_) {
      play.OnHumanAim(player_, dir_);
      if (left_ <= 0) {
        play.OnHumanAimFinish(player_);
        Rest();
      }
    } else if (left_ <= 0) {
      if (Uniform(0, 1) < 0.15f) {  // a tap: attack in place
        play.OnHumanAimFinish(player_);
        Rest();
        return;
      }
      const float a = Uniform(0, 6.2832f);
      const float reach = Uniform(0.3f, 1.0f);
      dir_ = glm::vec3(std::sin(a) * reach, 0, std::cos(a) * reach);
      dragging_ = true;
      left_ = Uniform(0.1f, 0.8f);
    }
  }

 private:
  void Rest() {
    dragging_ = false;
    left_ = Uniform(0.3f, 2.0f);
  }
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

  int player_;
  std::mt19937 rng_;
  bool dragging_ = false;
  float left_ = 0;
  glm::vec3 dir_{0};
};

// Whether there is standing floor under the point (x, z): a part that has sunk does not count.
bool FloorUnder(plat::Scene& scene, const glm::vec3& at) {
  plat::RaycastHit hit;
  return plat::Physics::Raycast(scene, {at.x, 3, at.z}, {0, -1, 0}, 6, plat::PhysicsWorld::LayerMask(scene, {"Floor"}),
                                &hit) &&
         hit.gameObject && hit.gameObject->position().y > -0.2f;
}

// Plays the human like a sensible newcomer. The finger stays on the screen and steers toward the
// nearest opponent, or back toward the middle when the floor ends within a couple of units ahead
// or outward; it is lifted (which attacks) once the opponent is near and the gauge has charged a
// while. A person's timing: it looks again only every 0.15 to 0.35 s, aims up to 20 degrees off,
// lets go at a distance and a charge drawn afresh for every attack, and after a scare keeps
// heading inward a little longer than needed.
class CentrePlayer {
 public:
  explicit CentrePlayer(uint64_t seed, int player = 1)
      : player_(player), rng_(static_cast<uint32_t>(seed * 2246822519u + 101)) {
    NextAttack();
  }

  void Frame(match::GamePlayManager& play, plat::Scene& scene) {
    fighters::Player* me = play.GetHuman(player_);
    if (!me || me->isDie) return;
    if (lifted_ > 0) {  // the finger is off the screen for a moment after an attack
      lifted_ -= kFrame;
      return;
    }
    retreat_ -= kFrame;
    look_ -= kFrame;
    if (look_ <= 0) {
      Look(play, scene, *me);
      look_ = Uniform(0.15f, 0.35f);
    }
    if (release_) {
      play.OnHumanAimFinish(player_);
      release_ = false;
      holding_ = false;
      lifted_ = Uniform(0.1f, 0.3f);
      NextAttack();
    } else if (holding_) {
      play.OnHumanAim(player_, stick_);
    }
  }

 private:
  static constexpr float kEdgeLook = 2.0f;  // how far ahead and outward the floor is checked

  void Look(match::GamePlayManager& play, plat::Scene& scene, fighters::Player& me) {
    const glm::vec3 p = me.gameObject()->position();
    const glm::vec3 flat(p.x, 0, p.z);
    const float out = glm::length(flat);
    glm::vec3 ahead = me.moveDir;
    ahead.y = 0;
    const bool edge = (out > 0.5f && !FloorUnder(scene, flat + flat / out * kEdgeLook)) ||
                      (glm::length(ahead) > 0.1f && !FloorUnder(scene, flat + glm::normalize(ahead) * kEdgeLook));
    if (edge) retreat_ = Uniform(0.4f, 0.9f);
    glm::vec3 want(0);
    fighters::Player* target = retreat_ > 0 && out > 0.5f ? nullptr : play.GetTargetEnemy(&me);
    if (target) {
      glm::vec3 d = target->gameObject()->position() - p;
      d.y = 0;
      want = d;
      if (glm::length(d) < reach_ && me.attackGaugeTime >= charge_) release_ = true;
    } else if ((retreat_ > 0 && out > 0.5f) || (out > 1.0f && FloorUnder(scene, glm::vec3(0)))) {
      want = -flat;  // away from the edge, or nobody to fight: back to the middle and wait there
    }
    if (glm::length(want) > 0.01f) want = AwayFromWater(scene, flat, glm::normalize(want));
    holding_ = glm::length(want) > 0.01f;
    if (!holding_) return;
    // The stick works relative to the camera: a world direction is turned back by its heading.
    const plat::Camera* cam = play.GetCamera();
    const float heading = cam ? cam->Heading() : 0.0f;
    const float err = Uniform(-20, 20);
    stick_ = glm::angleAxis(glm::radians(err - heading), glm::vec3(0, 1, 0)) * want;
  }

  // The wanted direction, or the nearest one turned from it by 45-degree steps that has floor one
  // and two units on (a hole or the water ahead is seen and steered around); none: stand.
  static glm::vec3 AwayFromWater(plat::Scene& scene, const glm::vec3& at, const glm::vec3& want) {
    for (float turn : {0.f, 45.f, -45.f, 90.f, -90.f, 135.f, -135.f, 180.f}) {
      const glm::vec3 d = glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * want;
      if (FloorUnder(scene, at + d) && FloorUnder(scene, at + d * kEdgeLook)) return d;
    }
    return glm::vec3(0);
  }

  void NextAttack() {
    reach_ = Uniform(1.3f, 2.4f);
    charge_ = Uniform(0.6f, 2.2f);
  }
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

  int player_;
  std::mt19937 rng_;
  glm::vec3 stick_{0};
  bool holding_ = false, release_ = false;
  float look_ = 0, lifted_ = 0, retreat_ = 0;
  float reach_ = 2, charge_ = 1;
};

KoKind Classify(const fighters::Player::PushRecord& push) {
  if (push.from == 0) return KoKind::tower;
  if (push.isItem) return push.attack ? KoKind::item : KoKind::bump;
  if (push.charge >= 1) return KoKind::full;
  return push.charge >= kUnchargedBelow ? KoKind::charged : KoKind::uncharged;
}

// A fighter that dies this long after its last push has walked off by itself.
constexpr double kPushForgotten = 3;

// The lives of every fighter of the match, found in the match controller's list each frame.
class LifeWatch {
 public:
  explicit LifeWatch(MatchRecord& r) : r_(r) {}

  void Frame(const match::GamePlayManager& play, double now) {
    for (fighters::Player* p : play.playerActiveList) {
      auto it = open_.find(p);
      if (it == open_.end()) {
        if (p->isDie || !p->isReady) continue;
        FighterRecord f;
        f.index = p->playerIndex;
        f.team = p->team;
        const auto& info = p->GetPlayerInfo();
        f.grade = info.grade;
        f.attackLv = info.attackLv;
        f.defenceLv = info.defenceLv;
        f.joinedAt = now;
        it = open_.emplace(p, Life{r_.fighters.size(), p->attackCount, p->pushedTime}).first;
        r_.fighters.push_back(f);
      }
      Life& life = it->second;
      if (p->pushedTime != life.pushedAt) {
        life.pushedAt = p->pushedTime;
        life.pushedNow = now;
        life.ko = Classify(p->lastPush);
      }
      FighterRecord& f = r_.fighters[life.record];
      f.kos = p->attackCount - life.kosAtStart;
      if (p->isDie) {
        f.diedAt = now;
        f.ko = life.ko == KoKind::none || now - life.pushedNow > kPushForgotten ? KoKind::fall : life.ko;
        if (r_.firstKo < 0) r_.firstKo = now;
        open_.erase(it);
      }
    }
  }

 private:
  struct Life {
    size_t record;
    int kosAtStart;
    double pushedAt;  // real time of the last push seen (from an earlier life at first)
    KoKind ko = KoKind::none;
    double pushedNow = 0;  // match time of that push
  };
  MatchRecord& r_;
  std::map<fighters::Player*, Life> open_;
};

// Last one standing: the survivor is first, the others by how long they lasted.
void RankByDeath(MatchRecord& r) {
  std::vector<FighterRecord*> order;
  for (auto& f : r.fighters) order.push_back(&f);
  std::stable_sort(order.begin(), order.end(), [](const FighterRecord* a, const FighterRecord* b) {
    const double da = a->diedAt < 0 ? 1e18 : a->diedAt, db = b->diedAt < 0 ? 1e18 : b->diedAt;
    return da > db;
  });
  for (size_t i = 0; i < order.size(); ++i) order[i]->rank = static_cast<int>(i) + 1;
}

// The game scene of one match process, headless, from start-up to a running match.
class HeadlessGame {
 public:
  explicit HeadlessGame(uint64_t seed)
      // Each match process has its own data folder: matches run side by side.
      : engine_(seed, std::filesystem::temp_directory_path() / ("brawler_simulate_" + std::to_string(getpid()))) {
    plat::SetLogLevel("off");
  }

  // Builds the game, waits for the lobby, sets the profile's played games and starts `mode`;
  // returns once the fighters are let loose (false when the game never got there).
  bool Start(const MatchOptions& o, int played) {
    if (std::string why; !app::BuildGameScene(scene(), &why)) {
      plat::Error("the game scene could not be built: {}", why);
      return false;
    }
    if (!RunUntil([] { return ui::UIManager::instance()->lobbyShown; })) return false;
    auto* user = data::UserDataManager::instance();
    for (int i = 0; i < played; ++i) user->SetGameCount();
    if (o.mode == core::GameMode::stage && o.stage > 0) {
      const Levels lv = StageLevels(o.stage);
      user->SetStageNo(o.stage);
      user->SetAttackLv(lv.attack);
      user->SetDefenceLv(lv.defence);
    }
    if (o.humans >= 2) match::GamePlayManager::instance()->SetParty(PartyFor(o));
    flow::GameManager::instance()->StartGame(o.mode);
    return RunUntil([] { return match::GamePlayManager::instance()->IsGameStart(); });
  }

  plat::Scene& scene() { return engine_.scene(); }
  double Now() const { return engine_.scene().time().time; }

 private:
  template <class F>
  bool RunUntil(F done) {
    for (int i = 0; i < 60 * 30 && !done(); ++i) scene().Frame(kFrame);
    return done();
  }

  app::HeadlessEngine engine_;
};

int PlayedFor(uint64_t seed, const MatchOptions& o) {
  const int span = std::max(1, o.playedTo - o.playedFrom + 1);
  return o.playedFrom + static_cast<int>(seed % static_cast<uint64_t>(span));
}

}  // namespace

MatchRecord RunMatch(uint64_t seed, const MatchOptions& o) {
  MatchRecord r;
  r.seed = seed;
  r.played = PlayedFor(seed, o);
  HeadlessGame game(seed);
  if (!game.Start(o, r.played)) return r;
  plat::Scene& scene = game.scene();
  auto* play = match::GamePlayManager::instance();
  // Each human is played by their own policy (alone: the one).
  struct Human {
    int player;
    Policy policy;
    NovicePlayer novice;
    CentrePlayer centre;
    bool down = false;
  };
  std::vector<Human> humans;
  for (int n = 1; n <= std::max(1, o.humans); ++n) {
    // Each party player plays their own draws; player 1 plays the seed's as alone.
    const uint64_t own = seed + 7919u * static_cast<uint64_t>(n - 1);
    humans.push_back({n, o.PolicyOf(n), NovicePlayer(own, n), CentrePlayer(own, n)});
    if (humans.back().policy == Policy::ai)
      if (auto* h = play->GetHuman(n)) h->SetAI();
  }
  const double start = game.Now();
  LifeWatch watch(r);
  auto* mode = play->GetCurrentPlayMode();
  // A cleared stage moves the stage number on: the stage played is read at the start.
  if (auto* stage = dynamic_cast<match::PlayModeStage*>(mode)) r.stage = stage->stageNo;
  auto* lastStanding = dynamic_cast<match::PlayModeDefault*>(mode);
  double now = 0;
  while (now < o.limit) {
    for (Human& h : humans) {
      // Computer control ends when a fighter falls: a human brought back (team survival) takes
      // it up again, as the player takes up the stick.
      if (fighters::Player* me = play->GetHuman(h.player); me && h.policy == Policy::ai) {
        if (me->isDie) h.down = true;
        else if (h.down && me->isReady) {
          me->SetAI();
          h.down = false;
        }
      }
      if (play->IsGameStart()) {
        if (h.policy == Policy::novice) h.novice.Frame(*play);
        if (h.policy == Policy::centre) h.centre.Frame(*play, scene);
      }
    }
    scene.Frame(kFrame);
    now = game.Now() - start;
    watch.Frame(*play, now);
    // Last one standing is decided when one fighter is left (the others fight on after the
    // human is out); a wave mode when it ends the game.
    if (lastStanding ? lastStanding->playerDic.size() <= 1 && !r.fighters.empty() : !play->IsGameStart()) {
      r.decided = true;
      break;
    }
  }
  r.length = now;
  if (auto* tally = gear::ItemTally::Find())
    for (int k = 0; k < kItemKindCount; ++k) {
      const auto& c = tally->Of(static_cast<core::ItemType>(k));
      r.items[k] = {c.pickups, c.uses, c.knockOuts};
    }
  if (lastStanding) {
    RankByDeath(r);
    const FighterRecord* me = r.Human();
    r.humanWon = me && me->rank == 1;
  } else if (auto* stage = dynamic_cast<match::PlayModeStage*>(mode)) {
    r.wave = stage->currentWaveNo;
    r.humanWon = r.decided && stage->gameResult.clear;
    r.waves = data::TableManager::instance()->GetStageModeWaveLength(r.stage);
  } else if (auto* waves = dynamic_cast<match::TeamTowerPlayMode*>(mode)) {
    r.wave = waves->currentWaveNo;
    auto* tables = data::TableManager::instance();
    while (o.mode == core::GameMode::towerDefence ? tables->GetTowerDefenceWaveInfo(r.waves + 1) != nullptr
                                                  : tables->GetTeamSurvivalWaveInfo(r.waves + 1) != nullptr)
      ++r.waves;
    // Won: decided with the human's side still standing (a fall while the next wave is counted
    // in also leaves no enemy counted, but loses).
    r.humanWon = r.decided && !waves->myPlayerTeamList.empty();
  }
  return r;
}

MatchRecord RunQuickDrag(uint64_t seed, const MatchOptions& o) {
  MatchRecord r;
  r.seed = seed;
  r.played = PlayedFor(seed, o);
  HeadlessGame game(seed);
  if (!game.Start(o, r.played)) return r;
  auto* play = match::GamePlayManager::instance();
  for (fighters::Player* p : play->playerActiveList)
    if (p->playerIndex != 1) p->StopAI();
  if (auto* stage = dynamic_cast<match::PlayModeStage*>(play->GetCurrentPlayMode())) r.stage = stage->stageNo;
  fighters::Player* me = play->GetPlayerMy();
  FighterRecord f;
  f.index = 1;
  r.fighters.push_back(f);
  const float a = 0.7854f * static_cast<float>(seed % 8);
  const glm::vec3 dir(std::sin(a), 0, std::cos(a));
  const double start = game.Now();
  while (game.Now() - start < 0.25) {
    play->OnControllerAim(dir);
    game.scene().Frame(kFrame);
  }
  play->OnControllerAimFinish(dir);
  while (game.Now() - start < 3 && !me->isDie) game.scene().Frame(kFrame);
  r.length = game.Now() - start;
  r.decided = true;
  r.humanWon = !me->isDie && me->gameObject()->position().y > -0.5f;
  if (!r.humanWon) r.fighters[0].diedAt = r.length;
  return r;
}

Levels StageLevels(int stage) {
  const auto* tables = data::TableManager::instance();
  int gold = 0;
  for (int s = 1; s < stage; ++s)
    for (int w = 1; const auto* row = tables->GetStageModeWaveInfo(s, w); ++w) gold += row->RewardGold;
  Levels lv;
  for (;;) {
    const auto* a = tables->GetAbilityInfo(lv.attack + 1);
    const auto* d = tables->GetAbilityInfo(lv.defence + 1);
    const bool attackFirst = a && (!d || a->AttackPrice <= d->DefencePrice);
    const int price = attackFirst ? a->AttackPrice : d ? d->DefencePrice : -1;
    if (price < 0 || price > gold) return lv;
    gold -= price;
    ++(attackFirst ? lv.attack : lv.defence);
  }
}

const FighterRecord* MatchRecord::Human() const {
  for (const auto& f : fighters)
    if (f.index == 1) return &f;
  return nullptr;
}

double MatchRecord::HumanSurvival() const {
  const FighterRecord* me = Human();
  if (!me) return 0;
  return (me->diedAt < 0 ? length : me->diedAt) - me->joinedAt;
}

int MatchRecord::KoCount(KoKind k) const {
  return static_cast<int>(std::count_if(fighters.begin(), fighters.end(), [k](const FighterRecord& f) { return f.ko == k; }));
}

void Write(std::ostream& out, const MatchRecord& r) {
  out.precision(17);
  out << "M " << r.seed << ' ' << r.played << ' ' << r.length << ' ' << r.decided << ' ' << r.firstKo << ' ' << r.wave
      << ' ' << r.humanWon << ' ' << r.waves << ' ' << r.stage << ' ' << r.fighters.size() << '\n';
  out << "I";
  for (const auto& i : r.items) out << ' ' << i.pickups << ' ' << i.uses << ' ' << i.knockOuts;
  out << '\n';
  for (const auto& f : r.fighters)
    out << "F " << f.index << ' ' << f.team << ' ' << f.grade << ' ' << f.attackLv << ' ' << f.defenceLv << ' '
        << f.joinedAt << ' ' << f.diedAt << ' ' << f.rank << ' ' << f.kos << ' ' << static_cast<int>(f.ko) << '\n';
}

std::optional<MatchRecord> Read(std::istream& in) {
  std::string tag;
  MatchRecord r;
  size_t n = 0;
  if (!(in >> tag) || tag != "M") return std::nullopt;
  if (!(in >> r.seed >> r.played >> r.length >> r.decided >> r.firstKo >> r.wave >> r.humanWon >> r.waves >> r.stage >>
        n))
    return std::nullopt;
  if (!(in >> tag) || tag != "I") return std::nullopt;
  for (auto& i : r.items)
    if (!(in >> i.pickups >> i.uses >> i.knockOuts)) return std::nullopt;
  for (size_t i = 0; i < n; ++i) {
    FighterRecord f;
    int ko = 0;
    if (!(in >> tag) || tag != "F") return std::nullopt;
    if (!(in >> f.index >> f.team >> f.grade >> f.attackLv >> f.defenceLv >> f.joinedAt >> f.diedAt >> f.rank >> f.kos >> ko))
      return std::nullopt;
    if (ko < 0 || ko >= kKoKindCount) return std::nullopt;
    f.ko = static_cast<KoKind>(ko);
    r.fighters.push_back(f);
  }
  return r;
}

std::optional<Policy> PolicyFromName(const std::string& name) {
  if (name == "ai") return Policy::ai;
  if (name == "passive") return Policy::passive;
  if (name == "novice") return Policy::novice;
  if (name == "centre") return Policy::centre;
  return std::nullopt;
}

const char* PolicyName(Policy p) {
  switch (p) {
    case Policy::ai: return "ai";
    case Policy::passive: return "passive";
    case Policy::novice: return "novice";
    case Policy::centre:
      return "centre";
  }
  return "?";
}

}  // namespace sim
