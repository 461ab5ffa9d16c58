// The match controller: keeps one play mode per game mode and forwards the match's events to the
// current one; owns the human fighter, the pool of computer fighters and the item boxes and mines
// on the floor; turns the controller's events into moves and attacks; starts, ends, continues
// and leaves matches; and shows how far the human's last push threw an opponent.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/singleton.h"
#include "fighters/CharacterAttackKillInfo.h"
#include "fighters/PlayControllerEvent.h"
#include "platform/scene/camera.h"

namespace fighters {
class Player;
class PlayController;
}
namespace arena { class StageManager; }
namespace items { class ItemBox; }

namespace match {

class PlayMode;

// Where the human's controls go instead of to its fighter while a match server plays the match:
// the fighter then moves as the server says.
class RemoteControls {
 public:
  virtual ~RemoteControls() = default;
  virtual void Steer(const glm::vec3& dir) = 0;  // on the floor, turned by the camera already
  virtual void Attack() = 0;
};

class GamePlayManager : public core::SceneSingleton<GamePlayManager>, public fighters::PlayControllerEvent {
  BRAWLER_COMPONENT(GamePlayManager)
 public:
  static constexpr int kEnemyPoolSize = 30;
  static constexpr size_t kRoutinesOfTheScene = 32;  // the interface's and the match's own

  plat::Ref<plat::GameObject> cameraBase;
  plat::Ref<plat::Camera> camera;
  plat::Ref<plat::GameObject> controllerMain;
  plat::Ref<fighters::PlayController> controller;
  plat::Ref<fighters::Player> myPlayer;
  std::vector<plat::Ref<fighters::Player>> playerTeam;
  plat::Ref<plat::GameObject> enemyBase;
  std::string enemy = "Prefabs/Enemy";  // the computer fighters' template
  plat::Ref<plat::GameObject> crown;
  plat::Ref<plat::GameObject> itemShield;
  // Growth steps after knock-outs: entry n - 1 applies after a fighter's n-th knock-out.
  std::vector<fighters::CharacterAttackKillInfo> CharacterAttackKillInfo;
  bool gameStart = false;
  RemoteControls* remoteControls = nullptr;  // set while an online match is shown
  plat::RoutineHandle lobbyCameraCo, attackInfoCo;
  std::vector<plat::Ref<plat::GameObject>> itemList;  // item boxes on the floor
  std::vector<plat::Ref<plat::GameObject>> mineList;  // mines on the floor
  std::vector<plat::Ref<plat::GameObject>> throwList;  // palms, missiles and fireballs under way
  plat::Ref<fighters::Player> myAttackEnemy;
  std::map<core::GameMode, PlayMode*> playModeList;
  std::vector<plat::GameObject*> enemyPoolList;
  bool enemyPoolFilled_ = false;
  std::vector<fighters::Player*> playerActiveList;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Start() override;

  fighters::Player* GetPlayerMy() const;
  fighters::Player* GetPlayerTeam(int idx) const;
  plat::Camera* GetCamera() const { return camera.get(); }
  bool IsGameStart() const { return gameStart; }
  PlayMode* GetPlayMode(core::GameMode mode) const;
  PlayMode* GetCurrentPlayMode() const;

  plat::GameObject* AllocEnemy();
  // The enemy pool, built once, by the first match start.
  void FillEnemyPool();
  void ReleaseEnemy(plat::GameObject* enemy);
  void AddPlayer(fighters::Player* player) { playerActiveList.push_back(player); }
  // A nickname from the table that no fighter of this match wears yet (the human included): the
  // table is drawn again on a repeat, a few times; with a short list a repeat is kept.
  std::string UnusedNickName() const;

  void InitLoadStage();
  // The lobby camera loop: "LoopCamera_01" on cameraBase, again after its length and 3 to 7 s
  // more; stopped (the rig back at rest) when a match starts.
  static constexpr const char* kLobbyCameraClip = "LoopCamera_01";
  void PlayLobbyCameraAnim();
  void StopLobbyCameraAnim();
  void SetMyCharacter(int characterNo);
  void StartGame();
  // What the fighters' items throw and lay (palms, balls, missiles, mines) and spare effects
  // are built ahead for a match of that many fighters, and the items' clips read, so that using
  // an item during play builds and reads nothing. StartGame does it for the stage's start places.
  void StockForMatch(int fighters);
  // Has copies of the fighter built ahead (unwoken, taken by the next builds) until the pool and
  // they hold `fighters`, so that a match taking that many from the pool builds none while it
  // runs; a copy taken wakes and takes its place in the scene then, as one built then would.
  void StockEnemies(int fighters);
  void Die(fighters::Player* diePlayer, int attackPlayerIndex);
  void GameEnd();
  void OnNext();
  void NextStage();
  void EndGame();
  void ContinueGame(std::function<void(int)> result);
  // Play goes on after a paid continue: controls, the human's fighter, the camera.
  void ResumeAfterContinue();
  void RestartGame();

  void AddMine(plat::GameObject* mine) { mineList.emplace_back(mine); }
  // A thrown object leaves with the match; the list forgets the ones already gone.
  void AddThrow(plat::GameObject* thrown);
  void RemoveMine(plat::GameObject* mine);
  void AddItem(plat::GameObject* itemBox) { itemList.emplace_back(itemBox); }
  void RemoveItem(plat::GameObject* itemBox);
  void ClearItem();

  void ShowAttackResultUI(fighters::Player* enemy);
  void RemoveMyAttackEnemy(fighters::Player* player);
  static plat::Routine ShowWait(float time, std::function<void()> callback);

  // Computer control's queries: whom `player` should attack (none beyond 100 units) and where it
  // should steer (a nearer item box, a near enemy, any enemy in a small match, else the centre).
  fighters::Player* GetTargetEnemy(const fighters::Player* player) const;
  glm::vec3 GetAITargetPosition(const fighters::Player* player) const;

  // Controller events.
  void OnControllerStand() override {}
  void OnControllerMove(const glm::vec3&) override {}
  void OnControllerAim(const glm::vec3& dir) override;
  void OnControllerAimFinish(const glm::vec3& dir) override;
  void OnControllerButton01() override {}
  void OnControllerButton02() override {}
  void OnControllerButton03(const glm::vec3&) override {}
  // A pad's start button during a match: pause, or go on (as the back key does in a match).
  void OnControllerPause() override;
  // A pad pulled out mid-match pauses it and says so, so nobody is pushed off while they reach
  // for the cable.
  void OnControllerLost() override;
  static constexpr const char* kPadLostNotice = "Player 1's controller was unplugged";

 private:
  void RegisterPlayModes();
  plat::GameObject* CreateEnemy();
  plat::Routine AttackInfo();
  plat::Routine LobbyCameraLoop();
  void StopAttackInfo();
};

}  // namespace match
