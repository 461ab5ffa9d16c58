#include "match/WavePlayMode.h"

#include <algorithm>

#include "arena/StageManager.h"
#include "core/TimeManager.h"
#include "data/UserDataManager.h"
#include "fighters/CharacterList.h"
#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "match/GameResultInfoTeamTower.h"
#include "match/MatchDisplay.h"
#include "presentation/SoundManager.h"

namespace match {

// A countdown still running is stopped first, so two of them can't each load a wave.
void WavePlayMode::StartWaveReady() {
  StopWaveReady();
  waveReadyCo = StartRoutine(WaveReady());
}

void WavePlayMode::StopWaveReady() {
  StopRoutine(waveReadyCo);
  // A stopped routine never reaches its own line that clears this flag, and WaveCleared would stay
  // false.
  countdown_ = false;
}

plat::Routine WavePlayMode::WaveReady() {
  countdown_ = true;
  MatchDisplay* hud = Hud();
  if (hud) {
    hud->ShowWaveInfo();
    hud->SetWaveNo(currentWaveNo);
  }
  for (const char* count : {"3", "2", "1"}) {
    if (hud) hud->SetWaveTimeCount(count);
    presentation::SoundManager::Play(presentation::EffectSoundType::countdown);
    co_await plat::WaitForSeconds{1.0f};
  }
  if (hud) hud->SetWaveTimeCount("Fight!!");
  presentation::SoundManager::Play(presentation::EffectSoundType::fight);
  co_await plat::WaitForSeconds{0.5f};
  if (hud) hud->SetWaveTimeCount("");
  countdown_ = false;
  LoadWave();
  waveStart = true;
  waveNextWait = false;
  waveStartTime = 0;
}

void WavePlayMode::TickWaveTimer(float waveTime, bool lastWaveOpenEnded) {
  if (!waveStart || waveNextWait) return;
  waveStartTime += time().deltaTime;
  if (waveStartTime <= waveTime) return;
  // On a middle wave WaveReady sets this again; on the open-ended last wave it stays false, so the
  // timer never fires again.
  if (lastWaveOpenEnded) waveStart = false;
  waveNextWait = true;
  if (HasWave(currentWaveNo + 1)) {
    ++currentWaveNo;
    StartWaveReady();
  } else if (lastWaveOpenEnded) {
    // With the flag left set, WaveCleared could not become true for the open-ended last wave.
    waveNextWait = false;
  }
}

void WavePlayMode::StockWaveEnemies(int mates) {
  const arena::Stage* stage = arena::StageManager::instance()->GetCurrentStage();
  const int places = stage ? static_cast<int>(stage->GetStartPosition().size()) - 1 : 0;  // the first is the human's
  int taken = 0;
  for (int wave = 1; HasWave(wave); ++wave) taken += std::clamp(WaveEnemyAmount(wave), 0, std::max(places, 0));
  // Each wave takes its own: fallen enemies may stay out of the pool until the match is left.
  GamePlayManager* play = GamePlayManager::instance();
  play->StockEnemies(taken);
  // Every enemy of every wave and the mates may be under computer control at once, the human too.
  if (fighters::Player* me = play->GetPlayerMy()) me->StockAIRoutines(taken + mates + 1);
  allocPlayerList.reserve(static_cast<size_t>(taken));
  play->playerActiveList.reserve(static_cast<size_t>(taken + mates + 1));  // the targets, all of them at most
  // Entries for the most enemies one wave counts, and room for the stage's start places.
  const size_t entries = static_cast<size_t>(std::max(places, 0));
  startPlaces_.reserve(entries + 1);
  spareEntries_.reserve(std::max(entries, spareEntries_.size() + playerDic.size()));
  while (spareEntries_.size() + playerDic.size() < entries) {
    std::map<int, fighters::Player*> made{{0, nullptr}};
    spareEntries_.push_back(made.extract(made.begin()));
  }
  // A fallen enemy keeps its model too, so all of them and the mates can wear drawn looks at once.
  fighters::CharacterList::instance()->StockModels(taken + mates);
  // A fallen fighter gives its label back, but the enemies of every wave may still stand; their
  // labels show grade 1 (LoadWaveRow).
  if (MatchDisplay* hud = Hud()) hud->StockNameLabels(taken + mates + 1, 1);
}

void WavePlayMode::LoadWaveEnemies(const fighters::PlayerInfo& info, int amount, float hitPoints) {
  ForgetWave();
  startPlaces_.clear();
  if (const arena::Stage* stage = arena::StageManager::instance()->GetCurrentStage())
    for (const auto& place : stage->startPositionList)
      if (place) startPlaces_.push_back(place->position());
  const std::vector<glm::vec3>& positions = startPlaces_;
  auto* play = GamePlayManager::instance();
  fighters::PlayerInfo named = info;
  for (int i = 0; i < amount && i + 1 < static_cast<int>(positions.size()); ++i) {
    plat::GameObject* obj = play->AllocEnemy();
    obj->SetActive(true);
    auto* enemy = obj->GetComponent<fighters::Player>();
    allocPlayerList.push_back(enemy);
    named.userName = play->UnusedNickName();
    enemy->Init(NextEnemyIndex(), named, positions[static_cast<size_t>(i) + 1]);
    enemy->ResetPlayer();
    enemy->Ready(true);
    enemy->SetAI();
    enemy->team = 1;
    if (hitPoints > 0) enemy->SetHP(hitPoints);
    CountIn(enemy);
    ++createPlayerIndex;
    play->AddPlayer(enemy);
  }
}

bool WavePlayMode::RemoveWaveEnemy(fighters::Player* p) {
  auto it = playerDic.find(p->playerIndex);
  if (it == playerDic.end() || it->second != p) return false;  // an enemy of an earlier wave
  spareEntries_.push_back(playerDic.extract(it));
  return true;
}

void WavePlayMode::ForgetWave() {
  while (!playerDic.empty()) spareEntries_.push_back(playerDic.extract(playerDic.begin()));
}

void WavePlayMode::CountIn(fighters::Player* enemy) {
  if (spareEntries_.empty()) {
    playerDic[enemy->playerIndex] = enemy;
    return;
  }
  auto entry = std::move(spareEntries_.back());
  spareEntries_.pop_back();
  entry.key() = enemy->playerIndex;
  entry.mapped() = enemy;
  auto placed = playerDic.insert(std::move(entry));
  if (!placed.inserted) {
    placed.position->second = enemy;
    spareEntries_.push_back(std::move(placed.node));
  }
}

bool WavePlayMode::NextWave() {
  // Otherwise the old wave's timer could run out during the countdown and raise the wave number a
  // second time.
  waveStart = false;
  if (!HasWave(currentWaveNo + 1)) return false;
  ++currentWaveNo;
  StartWaveReady();
  return true;
}

bool WavePlayMode::Decide() {
  if (gameEnd) return false;
  gameEnd = true;
  StopWaveReady();
  waveStart = false;
  return true;
}

void WavePlayMode::ShowResultAfter(float delay) {
  StopRoutine(resultCo_);
  resultCo_ = StartRoutine(core::ShowWait(delay, [this] {
    if (auto* me = GamePlayManager::instance()->GetPlayerMy()) me->Stop();
    ShowResult();
  }));
}

void WavePlayMode::ClearWaves() {
  auto* play = GamePlayManager::instance();
  for (auto* p : allocPlayerList) {
    // Stopped and reset so that their labels and health bars go back to the display and a
    // fighter drawn from the pool later no longer counts hit points.
    p->Stop();
    p->ResetPlayer();
    p->useHPMode = false;
    std::erase(play->playerActiveList, p);  // no target for the computer fighters any more
    play->ReleaseEnemy(p->gameObject());
  }
  allocPlayerList.clear();
  ForgetWave();
  StopWaveReady();
  StopRoutine(resultCo_);
  waveStart = false;
}

void WavePlayMode::PayTeamTowerResult(GameResultInfoTeamTower& result, int wave, int exp, int gold) {
  auto* user = data::UserDataManager::instance();
  // Grade and experience are read before the payment changes them, so the record keeps the values
  // from before it.
  result.prevGrade = user->GetGrade();
  result.prevExp = user->GetExp();
  user->AddExp(exp);
  user->UpgradeGrade();
  user->AddGold(gold);
  result.currentWave = wave;
  result.bestWave = 0;
  result.getGold = gold;
  result.addExp = exp;
}

}  // namespace match
