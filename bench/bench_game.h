// The game as the benches run it: the real game scene from the shipped assets with in-memory
// settings, a fixed wall clock and local services, stepped in fixed 1/60 s frames.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/HeadlessEngine.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "ui/UIManager.h"

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRestartFrames = 20 * 60;
constexpr int kLobbyFrameLimit = 60 * 60;
constexpr float kStageRadius = 4.0f;  // fighters start and come back inside this disc

// The engine and the services of one game, before the game scene is built.
class Engine : public app::HeadlessEngine {
 public:
  explicit Engine(uint64_t seed)
      : HeadlessEngine(seed, std::filesystem::temp_directory_path() / "brawler_bench") {}
  // Builds the game scene and runs frames until the lobby is up; answers the frames it took.
  int StartToLobby() {
    app::BuildGameScene(scene());
    int frames = 0;
    while (!ui::UIManager::instance()->lobbyShown) {
      // The opening takes two seconds; a minute without a lobby means the game could not start
      // (missing or broken data, logged above): say so rather than wait for ever.
      if (frames == kLobbyFrameLimit) {
        std::fprintf(stderr, "bench: no lobby after %d frames; the game could not start (see the log above)\n", frames);
        std::exit(1);
      }
      scene().Frame(kFrame);
      ++frames;
    }
    return frames;
  }
};

// One game, headless, with everything a match needs.
// A normal match of `fighters` computer-controlled fighters that all stay in play.
class Game : public Engine {
 public:
  explicit Game(int fighters, plat::FrameDrawer* drawer = nullptr) : Engine(42), fighters_(fighters) {
    scene().SetDrawer(drawer);
    StartToLobby();
    StartMatch();
  }

  // A place inside the stage's disc for fighter k of n (a sunflower spread: no two coincide).
  glm::vec3 Spot(int k, float height) const {
    const float r = kStageRadius * std::sqrt((k + 0.5f) / fighters_);
    const float a = 2.39996f * k;
    return {r * std::cos(a), height, r * std::sin(a)};
  }

  void StartMatch() {
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    auto* play = match::GamePlayManager::instance();
    play->GetPlayerMy()->SetAI();
    // More computer fighters than a stage has start places.
    auto* mode = static_cast<match::PlayModeDefault*>(play->GetCurrentPlayMode());
    for (int k = static_cast<int>(play->playerActiveList.size()); k < fighters_; ++k) {
      plat::GameObject* o = play->AllocEnemy();
      o->SetActive(true);
      auto* p = o->GetComponent<fighters::Player>();
      fighters::PlayerInfo info{1, "Stress", 1, 1};
      p->Init(k + 1, info, Spot(k, 1));
      p->ResetPlayer();
      p->Ready(true);
      p->SetAI();
      p->team = k;
      mode->allocPlayerList.push_back(p);
      mode->playerDic[k + 1] = p;
      play->AddPlayer(p);
    }
    mode->totalPlayerNum = static_cast<int>(mode->playerDic.size());
    play->StockForMatch(fighters_);  // the warm-up of a match start, for this many fighters
    for (int i = 0; i < 30; ++i) scene().Frame(kFrame);  // past the first frames of a match
    framesInMatch_ = 0;
  }

  bool NeedsRestart() const {
    return framesInMatch_ >= kRestartFrames || !match::GamePlayManager::instance()->IsGameStart();
  }
  void Restart() {
    match::GamePlayManager::instance()->EndGame();
    scene().Frame(kFrame);
    StartMatch();
  }
  void Frame() {
    scene().Frame(kFrame);
    ++framesInMatch_;
  }

  // Puts fighters that fell off back above the stage; answers how many are alive.
  int KeepEveryoneInPlay() {
    int alive = 0, k = 0;
    for (fighters::Player* p : match::GamePlayManager::instance()->playerActiveList) {
      ++k;
      if (p->isDie || !p->gameObject()->activeInHierarchy()) continue;
      ++alive;
      if (p->gameObject()->position().y > -3) continue;
      p->gameObject()->SetPosition(Spot(k * 7 % fighters_, 2));
      if (plat::RigidBody* rb = p->body()) rb->SetVelocity(glm::vec3(0));
    }
    return alive;
  }


 private:
  int fighters_;
  int framesInMatch_ = 0;
};

}  // namespace bench
