/*
 * Owns the stage being played and replaces it in one of two ways. Select destroys the old stage
 * first and then builds the new one, while StageChange, a routine started by NextStage, builds the
 * next stage beside the current one and slides both. Both rely on Build, which hands back a stage
 * already reset and stocked, and on DestroyStage, which takes the item boxes away first. During a
 * change currentStage stays on the old stage until the slide is over, so GetCurrentStage answers
 * with the old one until then.
 */
#include "arena/StageManager.h"

#include <algorithm>
#include "arena/MatchFloor.h"

#include "arena/StageModeStage.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/water.h"

namespace arena {

namespace {
// The axis of the stage change: the next stage waits on the +z side and both slide towards -z.
const glm::vec3 kForward{0, 0, 1};
}

void StageManager::Serialize(plat::Fields& f) {
  f("normalStageList", normalStageList)("stageModeStageList", stageModeStageList)(
      "towerDefenceStageList", towerDefenceStageList)("teamSurvivalStageList", teamSurvivalStageList)(
      "stageModeStageDistance", stageModeStageDistance)("stopStageAni", stopStageAni)("waterPlane", waterPlane)(
      "showBridgeTime", showBridgeTime)("stageMoveTime", stageMoveTime);
}

const std::vector<std::string>& StageManager::StageList(core::GameMode mode) const {
  switch (mode) {
    case core::GameMode::stage: return stageModeStageList;
    case core::GameMode::towerDefence: return towerDefenceStageList;
    case core::GameMode::teamSurvival: return teamSurvivalStageList;
    default: return normalStageList;  // normal and tournament
  }
}

// A Water component takes both colours, a plain mesh renderer only the first. Without a sea plane
// or either component nothing happens.
void StageManager::ApplyWater(const Stage& stage) {
  plat::GameObject* sea = waterPlane.get();
  if (!sea) return;
  if (auto* w = sea->GetComponent<plat::Water>()) {
    w->color = stage.waterPlaneMat.color;
    w->deepColor = stage.waterPlaneMat.deepColor;
  } else if (auto* r = sea->GetComponent<plat::MeshRenderer>()) {
    r->color = stage.waterPlaneMat.color;
  }
}

void StageManager::DestroyStage(plat::GameObject* stage) {
  if (!stage) return;
  // Its item boxes go with it, and leave the match controller's list too.
  if (auto* s = stage->GetComponent<Stage>()) s->ClearItemBoxes();
  stage->SetActive(false);
  scene()->Destroy(stage);
}

// Leaves currentStage alone, so the caller must either store the stage there or destroy it.
// StageChange needs this, as two stages exist at once during the slide.
Stage* StageManager::Build(const std::string& path) {
  plat::GameObject* o = scene()->Instantiate(path, gameObject());
  if (!o) {
    plat::Error("StageManager: the stage template {} could not be created", path);
    return nullptr;
  }
  auto* stage = o->GetComponent<Stage>();
  if (!stage) {
    plat::Error("StageManager: the template {} has no Stage", path);
    scene()->Destroy(o);
    return nullptr;
  }
  o->SetLocalPosition(glm::vec3(0));
  o->MarkTransformChanged();
  stage->Reset();
  stage->StockItemBoxes();
  return stage;
}

void StageManager::Select(const std::string& path) {
  // The old stage goes before the new one is built, so if Build fails there is no current stage.
  DestroyStage(currentStage.get());
  currentStage.Reset();
  if (Stage* s = Build(path)) {
    currentStage = s->gameObject();
    ApplyWater(*s);
  }
}

void StageManager::SelectStage(core::GameMode mode) {
  const auto& list = StageList(mode);
  if (list.empty()) {
    plat::Error("StageManager: no stage for mode {}", core::GameModeName(mode));
    DestroyStage(currentStage.get());
    currentStage.Reset();
    return;
  }
  Select(list[static_cast<size_t>(scene()->random().Range(0, static_cast<int>(list.size())))]);
}

void StageManager::SelectStageModeStage(int index) {
  // A bad index keeps the current stage, unlike SelectStage, which removes it when its list is
  // empty.
  if (index < 0 || index >= static_cast<int>(stageModeStageList.size()) || stageModeStageList[index].empty()) {
    plat::Error("StageManager: no stage-mode stage {}", index);
    return;
  }
  Select(stageModeStageList[static_cast<size_t>(index)]);
}

Stage* StageManager::GetCurrentStage() const {
  return currentStage ? currentStage->GetComponent<Stage>() : nullptr;
}

void StageManager::StartGame() {
  // The match's physics starts from the places alone, whatever ran before it (the lobby, the
  // last match): a seed then plays the same match however long the lobby was shown.
  if (auto* world = plat::PhysicsWorld::Of(*scene())) world->ResetBroadphase();
  if (auto* s = GetCurrentStage()) s->Ready();
}

void StageManager::Stop() {
  if (auto* s = GetCurrentStage()) s->Stop();
}

void StageManager::NextStage(std::function<void()> finish) {
  // A change still under way is stopped first, so that two routines never move the stages at once.
  StopRoutine(stageChangeCo_);
  stageChangeCo_ = StartRoutine(StageChange(std::move(finish)));
}

std::string StageManager::NextStageModeTemplate() const {
  auto* tables = data::TableManager::instance();
  auto* user = data::UserDataManager::instance();
  if (!tables || !user) return {};
  // Past the end of the table the last stage repeats: a profile on stage 12 with a table of 10
  // gets stage 10. The layout is taken from that stage's wave 1.
  const int n = std::min(user->GetStageNo(), tables->MaxStageNo());
  const auto* wave = tables->GetStageModeWaveInfo(n, 1);
  if (!wave) {
    plat::Error("StageManager: stage {} has no wave 1 in the stage table; the stage is played again", n);
    return {};
  }
  const int index = wave->PrefabIndex;
  if (index < 0 || index >= static_cast<int>(stageModeStageList.size()) || stageModeStageList[index].empty()) {
    plat::Error("StageManager: stage {} asks for stage layout {}, which the stage list lacks; the stage is played again",
                n, index);
    return {};
  }
  return stageModeStageList[static_cast<size_t>(index)];
}

plat::Routine StageManager::StageChange(std::function<void()> finish) {
  MatchFloor* gpm = MatchOnFloor();
  // The fighter and the stages are held as references, not bare pointers, because they may be gone
  // after any wait below; hence the repeated checks.
  plat::Ref<fighters::Player> me(gpm ? gpm->GetPlayerMy() : nullptr);
  plat::Ref<StageModeStage> current(dynamic_cast<StageModeStage*>(GetCurrentStage()));

  if (current) {
    // 1. The fighter walks to the foot of the bridge.
    if (plat::GameObject* enter = current->bridgeEnterPos.get())
      if (me) me->MoveTargetPosition(enter->position(), 2);
    co_await plat::WaitForSeconds{2};
    // 2. The bridge appears.
    if (current) current->ShowBridge();
    co_await plat::WaitForSeconds{showBridgeTime};
  } else {
    plat::Error("StageManager: the current stage is no stage-mode stage; there is no bridge to cross");
  }

  // 3. The next stage, built beyond the bridge (the sea keeps its colours during the slide).
  Stage* built = nullptr;
  if (current) {
    const std::string path = NextStageModeTemplate();
    if (!path.empty()) built = Build(path);
  }
  plat::Ref<StageModeStage> next(dynamic_cast<StageModeStage*>(built));
  if (built && !next) {
    plat::Error("StageManager: the next stage {} is no stage-mode stage", built->gameObject()->name);
    DestroyStage(built->gameObject());
  }

  // Covers a failed build, a stage of the wrong kind and a missing stageObject alike. The finish
  // callback still runs, so the caller is not left waiting.
  if (!current || !next || !current->stageObject || !next->stageObject) {
    // No next stage: play this one again where it is, and let the game go on.
    if (next) DestroyStage(next->gameObject());
    if (Stage* s = GetCurrentStage()) {
      if (auto* sms = dynamic_cast<StageModeStage*>(s))
        if (plat::GameObject* b = sms->bridge.get()) b->SetActive(false);
      s->Reset();
    }
    if (me) {
      me->MoveTargetPosition(glm::vec3(0), 1);
      me->gameObject()->SetRotation(glm::quat(1, 0, 0, 0));
    }
    if (finish) finish();
    co_return;
  }

  // Must precede next->Move, which starts from wherever stageObject is at that moment. With a
  // distance of 25 and the current stage at the origin, the next one starts at z = 25 and slides
  // to 0 while the current one slides to -25.
  next->SetPosition(current->stageObject->localPosition() + kForward * stageModeStageDistance);

  // 4. Both stages slide back by one distance; the fighter walks to the middle.
  current->Move(current->stageObject->position() - kForward * stageModeStageDistance, stageMoveTime);
  next->Move(glm::vec3(0), stageMoveTime);
  if (me) {
    me->MoveTargetPosition(glm::vec3(0), 1);
    me->gameObject()->SetRotation(glm::quat(1, 0, 0, 0));
  }
  co_await plat::WaitForSeconds{stageMoveTime};

  // 5. The next stage takes over.
  DestroyStage(current ? current->gameObject() : nullptr);
  currentStage = next ? next->gameObject() : nullptr;
  // Called after currentStage has changed, so the callback already finds the new stage through
  // GetCurrentStage.
  if (finish) finish();
}

}  // namespace arena
