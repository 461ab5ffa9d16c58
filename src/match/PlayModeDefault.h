// Last one standing, for normal games and tournament rounds: the human fighter and up to nine
// computer opponents, each on its own team, fight until one is left; the human's finishing rank
// decides the experience and gold paid.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "match/GameResultInfoSurvival.h"
#include "match/PlayMode.h"
#include "platform/scene/routine.h"

namespace data {
class TableManager;
}

namespace match {

// What a last-one-standing result paid the profile.
struct RankPayout {
  int addExp = 0, prevExp = 0, prevGrade = 0;  // zero when the rank paid no experience
  int gold = 0;
};
// Pays the profile for finishing at `rank` (1 the winner) by the result's reward table, raises
// the grade with the experience and unlocks the modes that grade opens. A match played here and
// one played on a match server pay through this one function.
RankPayout PayRank(int rank);

class PlayModeDefault : public PlayMode {
  BRAWLER_COMPONENT(PlayModeDefault)
 public:
  int enemyPlayerCount = 9;
  std::vector<fighters::Player*> allocPlayerList;
  std::map<int, fighters::Player*> playerDic;  // fighters still alive, by player index
  std::vector<fighters::Player*> playerDieList;
  int totalPlayerNum = 0;
  bool gameEnd = false;
  bool showGameResult = false;
  int myKillCount = 0;
  int myKillComboCount = 0;
  float myKillTime = 0;
  int myRank = 0;
  GameResultInfoSurvival gameResult;
  int tournamentRound = 0;
  // A party's ranks by player number (index 0 unused; 0 while still fighting).
  std::vector<int> partyRanks;

  void Serialize(plat::Fields& f) override;
  void Update() override;
  void InitPlay() override;
  void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void Clear() override;
  void ShowResult();

 private:
  plat::RoutineHandle resultCo_;
  void SetUpOpponents();
  // A party's last one standing: the game is decided when no human is left or one fighter is.
  void PartyDeath(fighters::Player* diePlayer, fighters::Player* attacker);
  void NoteHumanRank(const fighters::Player* p, int rank);
  void EndTheGame();
  void StopStage();
  fighters::Player* Alive(int index) const;
};

}  // namespace match
