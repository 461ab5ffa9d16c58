// The match controller: keeps one play mode per game mode and forwards the match's events to the
// current one; owns the human fighter, the pool of computer fighters and the item boxes and mines
// on the floor; turns the controller's events into moves and attacks; starts, ends, continues
// and leaves matches; and shows how far the human's last push threw an opponent.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "arena/MatchFloor.h"
#include "core/GameTypes.h"
#include "core/Party.h"
#include "core/singleton.h"
#include "fighters/CharacterAttackKillInfo.h"
#include "fighters/FighterMatch.h"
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

class GamePlayManager : public core::SceneSingleton<GamePlayManager>,
                        public fighters::PlayControllerEvent,
                        public arena::MatchFloor,
                        public fighters::FighterMatch {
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
  // A party on one screen (set before StartGame; no seats: the single player). Player 1 plays
  // on the profile's fighter, myPlayer; the others are guests whose fighters the play mode seats.
  core::Party party;
  std::vector<fighters::Player*> partyGuests;  // the fighters of players 2 … n, by number
  int pausedBy = 0;                            // the party player whose start button paused the match; 0: none

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Start() override;

  fighters::Player* GetPlayerMy() const override;
  fighters::Player* GetPlayerTeam(int idx) const;
  plat::Camera* GetCamera() const override { return camera.get(); }
  const std::vector<fighters::CharacterAttackKillInfo>& KillSteps() const override { return CharacterAttackKillInfo; }
  plat::GameObject* RespawnShield() const override { return itemShield.get(); }
  bool FightOn() const override;
  const std::vector<fighters::Player*>& ActiveFighters() const override { return playerActiveList; }
  bool IsGameStart() const { return gameStart; }
  PlayMode* GetPlayMode(core::GameMode mode) const;
  PlayMode* GetCurrentPlayMode() const;

  plat::GameObject* AllocEnemy();
  // The enemy pool, built once, by the first match start.
  void FillEnemyPool();
  void ReleaseEnemy(plat::GameObject* enemy);
  void AddPlayer(fighters::Player* player) { playerActiveList.push_back(player); }

  // Party play.
  void SetParty(core::Party p);
  bool InParty() const override { return party.on(); }
  int HumanCount() const { return InParty() ? party.humans() : 1; }
  // The fighter of party player n (1: myPlayer), or none.
  fighters::Player* GetHuman(int player) const;
  // Seats party player n (>= 2) on `fighter` as player index `index`: a guest with player 1's
  // grade and levels, the seat's character, on `team`; steered by its human (or by computer
  // control when the party is autoplayed).
  void SeatGuest(int player, fighters::Player* fighter, int index, const glm::vec3& pos, int team);
  // Computer control for a fighter no human steers now (every fighter but a party's humans,
  // and those too when the party is autoplayed).
  void GiveComputerControl(fighters::Player* p) const;
  bool HumanSteered(const fighters::Player* p) const;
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
  void Die(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void GameEnd();
  void OnNext();
  void NextStage();
  void EndGame();
  void ContinueGame(std::function<void(int)> result);
  // Play goes on after a paid continue: controls, the human's fighter, the camera.
  void ResumeAfterContinue();
  void RestartGame();

  void AddMine(plat::GameObject* mine) override { mineList.emplace_back(mine); }
  // A thrown object leaves with the match; the list forgets the ones already gone.
  void AddThrow(plat::GameObject* thrown) override;
  void RemoveMine(plat::GameObject* mine) override;
  void AddItem(plat::GameObject* itemBox) override { itemList.emplace_back(itemBox); }
  void RemoveItem(plat::GameObject* itemBox) override;
  void ClearItem();

  void ShowAttackResultUI(fighters::Player* enemy) override;
  void RemoveMyAttackEnemy(fighters::Player* player) override;

  // Computer control's queries: whom `player` should attack (none beyond 100 units) and where it
  // should steer (a nearer item box, a near enemy, any enemy in a small match, else the centre).
  fighters::Player* GetTargetEnemy(const fighters::Player* player) const override;
  glm::vec3 GetAITargetPosition(const fighters::Player* player) const override;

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
  void OnHumanAim(int player, const glm::vec3& dir) override;
  void OnHumanAimFinish(int player) override;
  void OnHumanPause(int player) override;
  void OnHumanLost(int player) override;
  // "Player 2's controller was unplugged"
  static std::string PadLostNotice(int player);
  static constexpr const char* kPadLostNotice = "Player 1's controller was unplugged";

 private:
  void RegisterPlayModes();
  plat::GameObject* CreateEnemy();
  plat::Routine AttackInfo();
  plat::Routine LobbyCameraLoop();
  void StopAttackInfo();
  void SteerHuman(fighters::Player* who, const glm::vec3& dir);
};

}  // namespace match
