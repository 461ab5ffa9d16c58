/*
 * Runs a last-one-standing match from seating the fighters to paying the profile. InitPlay selects
 * the stage and fills playerDic; DiePlayer then moves a fallen fighter from there to
 * playerDieList, whose length gives the finishing rank. Once the match is decided, EndTheGame sets
 * gameEnd and ShowResult follows 3 seconds later, while computer fighters still standing can go on
 * settling the remaining ranks. An emptied playerDic means the ranking is final. Clear hands the
 * pooled fighters back and belongs before the next InitPlay, which does not empty allocPlayerList
 * itself.
 */
#include "match/PlayModeDefault.h"

#include <algorithm>

#include "arena/StageManager.h"
#include "core/GameConfig.h"
#include "core/GameFlowState.h"
#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "match/MatchDisplay.h"
#include "match/MatchFlow.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "services/SocialSdkInit.h"

namespace match {

using core::GameMode;

namespace {
bool InTournament() { return core::CurrentGameMode() == GameMode::tournament; }
}  // namespace

RankPayout PayRank(int rank) {
  RankPayout out;
  auto* user = data::UserDataManager::instance();
  // The unlock check compares with the grade before this result, whether or not it paid
  // experience (a result without experience would otherwise compare with grade 0).
  const int gradeBefore = user->GetGrade();
  const auto& rewards = core::GameConfig::instance()->GameResultReward;
  // Rank 1 reads entry 0. A rank of 0 or one past the table's end pays nothing, and the payout
  // stays all zero.
  if (rank >= 1 && static_cast<int>(rewards.size()) >= rank) {
    const auto& r = rewards[rank - 1];
    if (r.exp > 0) {
      // Both values are read before AddExp and UpgradeGrade change them, since the result reports
      // where the profile stood before the payment.
      out.prevExp = user->GetExp();
      out.prevGrade = user->GetGrade();
      user->AddExp(r.exp);
      user->UpgradeGrade();
      out.addExp = r.exp;
    }
    if (r.gold > 0) {
      user->AddGold(r.gold);
      out.gold = r.gold;
    }
  }
  if (auto* flow = Flow()) flow->CheckNewModeUnlock(gradeBefore);
  return out;
}

void PlayModeDefault::Serialize(plat::Fields& f) { f("enemyPlayerCount", enemyPlayerCount); }

// Gives null for a fighter already out or an unknown index, so a knock-out by such an attacker is
// credited to nobody.
fighters::Player* PlayModeDefault::Alive(int index) const {
  auto it = playerDic.find(index);
  return it == playerDic.end() ? nullptr : it->second;
}

void PlayModeDefault::Update() {
  // Each knock-out by the human restarts a 10 second window; when it runs out the combo starts
  // over, while myKillCount keeps the match's total.
  if (myKillComboCount > 0) {
    myKillTime -= time().deltaTime;
    if (myKillTime <= 0) myKillComboCount = 0;
  }
}

void PlayModeDefault::InitPlay() {
  gameResult.resultList.clear();
  playerDieList.clear();
  myKillCount = 0;
  myKillComboCount = 0;
  gameEnd = false;
  showGameResult = false;
  // The stage has to be chosen first: SetUpOpponents takes the start places from the current one.
  arena::StageManager::instance()->SelectStage(core::CurrentGameMode());
  SetUpOpponents();
  if (InTournament()) {
    auto* user = data::UserDataManager::instance();
    // Kept in the member before the profile's round is zeroed, because ShowResult needs it to
    // advance the round after a win.
    tournamentRound = user->GetCurrentTournamentRound();
    user->SetCurrentTournamentRound(0);  // a round that is abandoned is lost
  }
}

void PlayModeDefault::SetUpOpponents() {
  auto* play = GamePlayManager::instance();
  auto* tables = data::TableManager::instance();
  auto* user = data::UserDataManager::instance();
  playerDic.clear();
  // The human is always index 1; DiePlayer relies on that to recognise its knock-outs.
  playerDic[1] = play->GetPlayerMy();
  auto* stage = arena::StageManager::instance()->GetCurrentStage();
  static const std::vector<glm::vec3> kNone;
  const std::vector<glm::vec3>& positions = stage ? stage->GetStartPosition() : kNone;
  // A party's guests take the next places, each on a team of their own; the computer fighters
  // fill the rest up to the usual ten (or none come, for the humans alone).
  const int humans = play->InParty() ? std::min(play->HumanCount(), static_cast<int>(positions.size())) : 1;
  // One entry more than there are humans, so a player number indexes it directly: three humans
  // give entries 0 to 3.
  partyRanks.assign(static_cast<size_t>(play->HumanCount()) + 1, 0);
  // Guest n stands on place n - 1 and fights for team n - 1. With three humans the guests take
  // places 1 and 2, and the computer fighters follow from place 3, team 3 and index 4.
  for (int n = 2; n <= humans; ++n) {
    plat::GameObject* obj = play->AllocEnemy();
    auto* guest = obj->GetComponent<fighters::Player>();
    allocPlayerList.push_back(guest);
    play->SeatGuest(n, guest, n, positions[static_cast<size_t>(n - 1)], n - 1);
    playerDic[n] = guest;
  }
  const bool computers = !play->InParty() || play->party.kind != core::PartyKind::humansOnly;
  const int enemies = computers ? enemyPlayerCount - (humans - 1) : 0;
  int k = humans + 1;
  for (int i = humans - 1; i < humans - 1 + enemies; ++i) {
    // Place i + 1 must exist: with six places a single player meets five opponents, not nine. The
    // size is cast before the subtraction, so an empty list gives -1 and seats nobody.
    if (i >= static_cast<int>(positions.size()) - 1) continue;
    plat::GameObject* obj = play->AllocEnemy();
    obj->SetActive(true);
    auto* enemy = obj->GetComponent<fighters::Player>();
    allocPlayerList.push_back(enemy);
    fighters::PlayerInfo info;
    // The opponent's grade is rolled around the human's and kept within the table: at grade 3 a
    // roll of -5 gives -2, raised to 1. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    info.grade = std::clamp(user->GetGrade() + scene()->random().Range(-6, 6), 1, std::max(1, tables->MaxGradeLv()));
    info.userName = play->UnusedNickName();
    info.attackLv = tables->GetAIAttackLv(info.grade);
    info.defenceLv = tables->GetAIDefenceLv(info.grade);
    enemy->Init(k, info, positions[i + 1]);
    enemy->ResetPlayer();
    enemy->Ready(true);
    enemy->SetAI();
    enemy->team = i + 1;
    playerDic[k] = enemy;
    play->AddPlayer(enemy);
    ++k;
  }
  // Fixed from here on: ranks are counted back from this number as fighters fall.
  totalPlayerNum = static_cast<int>(playerDic.size());
  playerDieList.reserve(playerDic.size());  // every fighter of the match goes on it once
}

void PlayModeDefault::StopStage() {
  if (auto* s = arena::StageManager::instance()->GetCurrentStage()) s->Stop();
}

void PlayModeDefault::DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) {
  // With the ranking final, a later fall changes nothing; a pooled fighter then stays in
  // allocPlayerList until Clear.
  if (playerDic.empty() || !diePlayer) return;
  auto* play = GamePlayManager::instance();
  fighters::Player* me = play->GetPlayerMy();
  playerDic.erase(diePlayer->playerIndex);
  playerDieList.push_back(diePlayer);
  // Taken off the list so that Clear does not release it a second time. playerDieList still points
  // to the released fighter, and its info must stay readable until ShowResult copies it.
  std::erase(allocPlayerList, diePlayer);
  if (diePlayer != me) play->ReleaseEnemy(diePlayer->gameObject());

  // Valid once the fallen fighter is on the list: of ten, the first out gets 10 - 1 + 1 = 10 and
  // the ninth gets 2.
  auto rankOfLast = [this] { return totalPlayerNum - static_cast<int>(playerDieList.size()) + 1; };

  if (gameEnd) {
    // With the result already up, ranks go straight to the display one by one. Before that, the
    // fallen are just listed and ShowResult picks them up.
    if (showGameResult) {
      if (auto* hud = Hud()) hud->SetSurvivalModeRank(rankOfLast(), diePlayer->GetPlayerInfo());
      if (playerDic.size() == 1) {
        if (auto* hud = Hud()) hud->SetSurvivalModeRank(1, playerDic.begin()->second->GetPlayerInfo());
        playerDic.clear();  // the ranking is final: the last one standing is not ranked again
        StopStage();
      }
    } else if (playerDic.size() == 1) {
      playerDieList.push_back(playerDic.begin()->second);
      playerDic.clear();
      StopStage();
    }
    return;
  }

  // Looked up after the fallen fighter left playerDic, so nobody is credited with its own fall.
  fighters::Player* attacker = Alive(attackPlayerIndex);
  if (attacker) attacker->SetAttackSuccess();
  if (play->InParty()) {
    PartyDeath(diePlayer, attacker);
    return;
  }
  if (diePlayer == me) {
    if (attacker)
      if (auto* hud = Hud()) hud->SetKilled(attacker->GetPlayerInfo());
    myRank = rankOfLast();
    // The human came second: the winner is listed now. With more fighters left, they fight on
    // after EndTheGame.
    if (playerDic.size() == 1) {
      fighters::Player* winner = playerDic.begin()->second;
      playerDieList.push_back(winner);
      winner->SetWin(play->crown.get());
      playerDic.clear();
    }
    EndTheGame();
    return;
  }
  if (attackPlayerIndex == 1) {
    ++myKillCount;
    if (auto* hud = Hud()) hud->SetKillCount(myKillCount);
    ++myKillComboCount;
    myKillTime = 10;
    if (auto* hud = Hud()) hud->SetKillMessage(myKillComboCount, diePlayer->GetPlayerInfo());
  }
  if (playerDic.size() > 1) return;
  if (auto* hud = Hud()) hud->SetWin();
  if (me) me->SetWin(play->crown.get());
  // The ranking is final: a winner falling in before the result is not counted out again.
  playerDic.clear();
  myRank = 1;
  StopStage();
  EndTheGame();
}

// Computer fighters have number 0 and leave the ranks alone. Player 1's rank also becomes myRank,
// which decides the payout.
void PlayModeDefault::NoteHumanRank(const fighters::Player* p, int rank) {
  const auto n = static_cast<size_t>(p->humanNumber);
  if (n >= 1 && n < partyRanks.size()) partyRanks[n] = rank;
  if (p->humanNumber == 1) myRank = rank;
}

void PlayModeDefault::PartyDeath(fighters::Player* diePlayer, fighters::Player* attacker) {
  auto* play = GamePlayManager::instance();
  // DiePlayer has already listed the fallen fighter, so this matches its rankOfLast.
  NoteHumanRank(diePlayer, totalPlayerNum - static_cast<int>(playerDieList.size()) + 1);
  if (diePlayer == play->GetPlayerMy() && attacker)
    if (auto* hud = Hud()) hud->SetKilled(attacker->GetPlayerInfo());
  if (attacker && attacker->humanNumber == 1 && diePlayer->humanNumber == 0) {
    // Player 1's knock-outs count as the single player's do.
    ++myKillCount;
    if (auto* hud = Hud()) hud->SetKillCount(myKillCount);
    ++myKillComboCount;
    myKillTime = 10;
    if (auto* hud = Hud()) hud->SetKillMessage(myKillComboCount, diePlayer->GetPlayerInfo());
  }
  const bool humanLeft =
      std::any_of(playerDic.begin(), playerDic.end(), [](const auto& e) { return e.second->humanNumber > 0; });
  // The match goes on while at least two fighters stand and one of them is human.
  if (playerDic.size() > 1 && humanLeft) return;
  if (playerDic.size() == 1) {
    // The last one standing wins, human or not.
    fighters::Player* winner = playerDic.begin()->second;
    if (winner->humanNumber > 0) NoteHumanRank(winner, 1);
    playerDieList.push_back(winner);
    winner->SetWin(play->crown.get());
    if (winner->humanNumber == 1)
      if (auto* hud = Hud()) hud->SetWin();
    playerDic.clear();
    StopStage();
  }
  // Otherwise the humans are all out: the computer fighters left fight on for the lower ranks.
  EndTheGame();
}

void PlayModeDefault::EndTheGame() {
  // From here DiePlayer does no more than settle ranks: no kill counts, no second ending.
  gameEnd = true;
  GamePlayManager::instance()->GameEnd();
  services::SocialSdkInit::instance()->LogEvent(InTournament() ? "EndTounamentMode" : "EndSurvivalMode",
                                                   {{"Rank", std::to_string(myRank)}});
  StopRoutine(resultCo_);
  resultCo_ = StartRoutine(core::ShowWait(3.0f, [this] {
    if (auto* me = GamePlayManager::instance()->GetPlayerMy()) me->Stop();
    ShowResult();
  }));
}

void PlayModeDefault::ShowResult() {
  showGameResult = true;
  auto* play = GamePlayManager::instance();
  auto* user = data::UserDataManager::instance();
  gameResult.totalPlayerNum = totalPlayerNum;
  gameResult.myRank = myRank;
  gameResult.resultList.clear();
  // Copied in order of falling, including those who fell during the 3 second wait.
  for (auto* p : playerDieList) gameResult.resultList.push_back(p->GetPlayerInfo());
  // In a party the winner is on the list already, whoever it was.
  if (myRank == 1 && play->GetPlayerMy() && !play->InParty())
    gameResult.resultList.push_back(play->GetPlayerMy()->GetPlayerInfo());
  gameResult.partyRanks.clear();
  for (size_t n = 1; play->InParty() && n < partyRanks.size(); ++n)
    gameResult.partyRanks.emplace_back(static_cast<int>(n), partyRanks[n]);
  // Pays before the record goes to the display, which needs the experience and grade from before
  // the payment.
  const RankPayout paid = PayRank(myRank);
  gameResult.addExp = paid.addExp;
  gameResult.prevExp = paid.prevExp;
  gameResult.prevGrade = paid.prevGrade;
  if (auto* hud = Hud()) hud->SetGameResultSurvival(gameResult);
  if (InTournament()) {
    if (myRank == 1) {
      // InitPlay left the profile's round at 0, so a win has to write it back: winning round 2
      // stores 3.
      user->SetCurrentTournamentRound(tournamentRound + 1);
    } else {
      user->SetCurrentTournamentRound(0);
      if (auto* flow = Flow()) flow->FinishTournament();
    }
  }
  user->SetGameCount();
}

void PlayModeDefault::Clear() {
  StopRoutine(resultCo_);  // a match left before its result shows leaves no result behind
  auto* play = GamePlayManager::instance();
  // Holds just the fighters still standing or not yet released, as DiePlayer removes the others
  // when they fall.
  for (auto* p : allocPlayerList) {
    p->Stop();
    p->ResetPlayer();
    play->ReleaseEnemy(p->gameObject());
  }
  allocPlayerList.clear();
}

}  // namespace match
