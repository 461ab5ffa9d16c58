#include "match/PlayModeTeamSurvival.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "arena/StageManager.h"
#include "core/GameConfig.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/CameraController.h"
#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "match/MatchDisplay.h"
#include "platform/scene/log.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace match {

namespace {

void CameraFollow(fighters::Player* p) {
  if (p) fighters::CameraController::instance()->ChangeTarget(p->playerIndex, p->gameObject());
}
}  // namespace

bool PlayModeTeamSurvival::HasWave(int wave) const {
  return data::TableManager::instance()->GetTeamSurvivalWaveInfo(wave) != nullptr;
}

int PlayModeTeamSurvival::WaveEnemyAmount(int wave) const {
  const auto* row = data::TableManager::instance()->GetTeamSurvivalWaveInfo(wave);
  return row ? row->EnemyAmount : 0;
}

bool PlayModeTeamSurvival::Standing(const fighters::Player* p) const {
  return std::find(myPlayerTeamList.begin(), myPlayerTeamList.end(), p) != myPlayerTeamList.end();
}

void PlayModeTeamSurvival::InitPlay() {
  // The side's members come first (the human, two mates, a fourth party player), then the waves.
  SetUpGame(core::GameMode::teamSurvival, std::max(4, GamePlayManager::instance()->HumanCount() + 1));
  StockWaveEnemies(kTeamMateCount);
  playerRespawnCo.reserve(kTeamMateCount + 1);  // a countdown for each member down at once
  currentWaveInfo.reset();
  teamMembers_ = myPlayerTeamList;
  SetUpTeamMates();
  StopWaveReady();
  StopRespawns();
  StartWaveReady();
}

void PlayModeTeamSurvival::SetUpTeamMates() {
  auto* play = GamePlayManager::instance();
  auto* user = data::UserDataManager::instance();
  auto* stage = arena::StageManager::instance()->GetCurrentStage();
  const std::vector<glm::vec3> positions = stage ? stage->GetStartPosition() : std::vector<glm::vec3>{};
  const glm::vec3 first = positions.empty() ? glm::vec3(0) : positions.front();
  fighters::PlayerInfo info;
  info.grade = user->GetGrade();
  info.attackLv = user->GetAttackLv();
  info.defenceLv = user->GetDefenceLv();
  // In a co-op party the humans take the team mates' places (a fourth joins from the pool); the
  // computer mates fill the rest.
  const int humans = play->InParty() ? play->HumanCount() : 1;
  for (int k = 0; k < std::max(kTeamMateCount, humans - 1); ++k) {
    const int index = k + 2;
    fighters::Player* mate = k < kTeamMateCount ? play->GetPlayerTeam(k) : nullptr;
    if (!mate) {
      // The scene data places no team mate here (broken data), or a fourth party player joins:
      // a fighter from the pool stands in, so the side is complete all the same.
      if (k < kTeamMateCount)
        plat::Warn("team survival: no team mate {} in the scene; one from the fighter pool stands in", k + 1);
      mate = play->AllocEnemy()->GetComponent<fighters::Player>();
      poolTeamList.push_back(mate);
    }
    const glm::vec3 pos = first + glm::vec3(2.0f * (k + 1), 0, 0);
    if (index <= humans) {
      play->SeatGuest(index, mate, index, pos, 0);
    } else {
      mate->gameObject()->SetActive(true);
      info.userName = play->UnusedNickName();
      mate->Init(index, info, pos);
      mate->ResetPlayer();
      mate->Ready(true);
      mate->SetAI();
      mate->team = 0;
      play->AddPlayer(mate);
    }
    myPlayerTeamList.push_back(mate);
    teamMembers_.push_back(mate);
  }
}

// A countdown stopped midway never reaches its own hiding of the panel, so the panel is hidden
// here.
void PlayModeTeamSurvival::StopRespawns() {
  for (auto& h : playerRespawnCo) StopRoutine(h);
  playerRespawnCo.clear();
  if (auto* hud = Hud()) hud->SetRespawnInfo(false);
}

void PlayModeTeamSurvival::LoadWave() {
  LoadWaveRow(data::TableManager::instance()->GetTeamSurvivalWaveInfo(currentWaveNo), currentWaveInfo);
}

void PlayModeTeamSurvival::DiePlayer(fighters::Player* diePlayer, int /*attackPlayerIndex*/) {
  if (!diePlayer || EnemyDown(diePlayer)) return;
  if (!Standing(diePlayer)) return;
  std::erase(myPlayerTeamList, diePlayer);
  // A member falling after the decision stays down: no respawn runs over the result.
  if (gameEnd) return;
  if (myPlayerTeamList.empty()) {
    GameEnd();
    return;
  }
  // The countdowns that have run out leave the list, which so keeps to its room.
  std::erase_if(playerRespawnCo, [this](plat::RoutineHandle h) { return !scene()->routines().IsRunning(h); });
  playerRespawnCo.push_back(StartRoutine(RespawnCountdown(diePlayer)));
  fighters::Player* me = GamePlayManager::instance()->GetPlayerMy();
  if (diePlayer == me || !Standing(me)) CameraFollow(myPlayerTeamList.front());
}

plat::Routine PlayModeTeamSurvival::RespawnCountdown(fighters::Player* member) {
  const bool human = member == GamePlayManager::instance()->GetPlayerMy();
  float left = core::GameConfig::instance()->TeamSurvivalModeRespawnTime;
  int shownSecond = -1;
  bool panelShown = false;
  double last = time().time;
  while (left > 0) {
    co_await plat::WaitForSeconds{kRespawnStep};
    left -= static_cast<float>(time().time - last);
    last = time().time;
    if (!human) continue;
    const int second = std::max(static_cast<int>(left), 0);
    if (second <= 3 && second != shownSecond) {
      shownSecond = second;
      auto* hud = Hud();
      if (hud && !panelShown) hud->SetRespawnInfo(true);
      panelShown = true;
      if (hud) hud->SetRespawnTime(std::to_string(second));
    }
  }
  // Only the human's countdown shows the panel, so only it hides it.
  if (human)
    if (auto* hud = Hud()) hud->SetRespawnInfo(false);
  if (gameEnd || myPlayerTeamList.empty()) co_return;
  fighters::Player* anchor = myPlayerTeamList.front();
  member->Respawn();
  myPlayerTeamList.push_back(member);
  const float angle = glm::radians(scene()->random().Range(0.0f, 360.0f));
  const glm::vec3 dir = glm::angleAxis(angle, glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
  glm::vec3 pos = anchor->gameObject()->position() + dir * kRespawnDistance;
  pos.y = 1;
  member->gameObject()->SetPosition(pos);
  member->prevPos = pos;
  if (human) {
    CameraFollow(member);
  } else {
    // Its computer control ended when it fell (the fighter was deactivated): start it again
    // (a party player steers their own again).
    GamePlayManager::instance()->GiveComputerControl(member);
  }
}

void PlayModeTeamSurvival::GameEnd() {
  if (gameEnd) return;
  StopRespawns();
  TeamTowerPlayMode::GameEnd();
}

void PlayModeTeamSurvival::Clear() {
  ClearWaves();
  auto* play = GamePlayManager::instance();
  // The team mates leave the floor with the match instead of hopping on in the lobby.
  for (auto* mate : teamMembers_) {
    // The loop walks teamMembers_ rather than myPlayerTeamList so that mates still waiting to
    // respawn are put away too.
    if (mate == play->GetPlayerMy()) continue;
    mate->Stop();
    mate->ResetPlayer();
    std::erase(play->playerActiveList, mate);
    // Needs poolTeamList intact until the loop is done: a borrowed fighter goes back to the pool,
    // while one placed by the scene is only switched off.
    if (std::find(poolTeamList.begin(), poolTeamList.end(), mate) != poolTeamList.end())
      play->ReleaseEnemy(mate->gameObject());
    else
      mate->gameObject()->SetActive(false);
  }
  poolTeamList.clear();
  teamMembers_.clear();
  myPlayerTeamList.clear();
  StopRespawns();
}

}  // namespace match
