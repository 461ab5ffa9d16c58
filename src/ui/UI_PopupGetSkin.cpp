/*
 * Presents one character in a popup, either with a gauge of progress toward unlocking it or as
 * already given. Open sets the buttons for the case and, after a game, starts Progress, which
 * moves the gauge and hands over to Final for the end state. Progress and delayed reveals run as
 * routines held in two handles, which Open and ClosePopup stop so that no old step touches a later
 * showing. Leaving goes through OnClose to the screen manager, and ClosePopup then runs the stored
 * callback.
 */
#include "ui/UI_PopupGetSkin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "presentation/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupShared.h"
#include "ui/UI_GameResult.h"

namespace ui {

void UI_PopupGetSkin::Serialize(plat::Fields& f) {
  f("characterPos", characterPos)("buttonSelect", buttonSelect)("buttonGet", buttonGet)("buttonSkip", buttonSkip)(
      "buttonNext", buttonNext)("processing", processing)("expText", expText)("expGauge", expGauge)(
      "getCharacter", getCharacter)("getEffect", getEffect)("characterName", characterName);
}

void UI_PopupGetSkin::Awake() {
  OnTap(buttonSelect.get(), [this] { OnSelect(); });
  OnTap(buttonGet.get(), [this] { OnGet(); });
  OnTap(buttonSkip.get(), [this] { OnNext(); });
  OnTap(buttonNext.get(), [this] { OnNext(); });
}

void UI_PopupGetSkin::Init() { ShowNode(getEffect.get(), false); }

// The model is built anew by each Open, so a hidden popup keeps none in the scene.
void UI_PopupGetSkin::OnDisable() {
  if (plat::GameObject* model = character.get()) scene()->Destroy(model);
  character.Reset();
}

void UI_PopupGetSkin::SetGauge(float fill) {
  gauge = fill;
  if (plat::Image* g = expGauge.get()) g->SetFillAmount(fill);
  // Rounded down, so 100% appears only when the gauge is full: a fill of 0.999 reads 99%.
  SetText(expText.get(), std::to_string(static_cast<int>(std::floor(fill * 100))) + "%");
}

void UI_PopupGetSkin::Open(int type, int no, int prevExp, int addExp, int prevGrade, std::function<void()> then) {
  StopRoutine(progressCo_);
  StopRoutine(laterCo_);
  ShowNode(getEffect.get(), false);
  openType = type;
  characterNo = no;
  finish = std::move(then);
  auto* tables = data::TableManager::instance();
  const auto* row = tables->GetCharacterInfo(no);
  if (plat::GameObject* old = character.get()) scene()->Destroy(old);
  character.Reset(row ? MakeUIModel(*scene(), row->Prefab, characterPos.get()) : nullptr);
  SetText(characterName.get(), row ? row->Name : std::string());
  if (type == kAfterGame) {
    ShowNode(buttonSelect.get(), false);
    ShowNode(buttonGet.get(), true);
    ShowNode(buttonSkip.get(), true);
    ShowNode(processing.get(), true);
    ShowNode(getCharacter.get(), false);
    ShowNode(buttonNext.get(), false);
    if (row) {
      // The gauge spans from the experience of the unlock grade below the player's earlier grade
      // to that of this character's grade, so it measures this stretch alone and not the total.
      const int below = tables->GetPrevUnlockCharacterGrade(prevGrade);
      const int minExp = std::max(tables->GetGradeExp(below), 0);
      const int needExp = tables->GetGradeExp(row->UnlockGrade);
      progressCo_ = StartRoutine(Progress(static_cast<float>(prevExp), static_cast<float>(minExp),
                                          static_cast<float>(needExp), static_cast<float>(addExp)));
    }
  } else {
    ShowNode(buttonSelect.get(), true);
    ShowNode(getCharacter.get(), true);
    ShowNode(buttonGet.get(), false);
    ShowNode(buttonSkip.get(), false);
    ShowNode(processing.get(), false);
    // NEXT closes it too: a player given a character need not wear it at once.
    ShowNode(buttonNext.get(), true);
  }
}

// Over 2 s of real time the gauge runs from the experience before the game toward the
// experience after it, stopping at the unlock threshold.
plat::Routine UI_PopupGetSkin::Progress(float prevExp, float minExp, float needExp, float addExp) {
  const float need = needExp - minExp;
  // A threshold at or below the start leaves no span to divide by; Final treats it as reached.
  if (need <= 0) {
    Final(prevExp, minExp, need, addExp);
    co_return;
  }
  const float speed = addExp / kProgressTime;
  float shown = prevExp, elapsed = 0;
  // With minExp 100, needExp 300, prevExp 150 and addExp 50, the gauge starts at 50 / 200 = 0.25
  // and gains 25 experience a second until it shows 0.5.
  SetGauge((prevExp - minExp) / need);
  auto* clock = core::TimeManager::instance();
  float last = clock->GetGameTime();
  while (true) {
    co_await plat::WaitForSeconds{kStep};
    const float now = clock->GetGameTime();
    // A long frame counts as 0.1 s at most, so a stall does not make the gauge jump.
    const float dt = std::min(now - last, kMaxStep);
    last = now;
    elapsed += dt;
    shown += dt * speed;
    if (shown > prevExp + addExp) break;
    if (shown >= needExp) {
      SetGauge(1);
      break;
    }
    SetGauge((shown - minExp) / need);
    // Ends the run when addExp is 0: the speed is then 0 and the shown value never passes the sum.
    if (elapsed >= kProgressTime) break;
  }
  Final(prevExp, minExp, need, addExp);
}

void UI_PopupGetSkin::Final(float prevExp, float minExp, float need, float addExp) {
  // Worked out from the full sum and not from the last value drawn, so the outcome does not depend
  // on frame timing. A start of 250 plus 120 on a span of 100 to 300 gives 1.35, capped at 1.
  const float f = need > 0 ? std::min((prevExp + addExp - minExp) / need, 1.0f) : 1.0f;
  SetGauge(f);
  // Short of the threshold the player can only move on; otherwise the character is revealed after
  // a short delay.
  if (f < 1) {
    ShowNode(buttonNext.get(), true);
    return;
  }
  laterCo_ = StartRoutine(core::ShowWait(kReachedDelay, [this] {
    ShowNode(getCharacter.get(), true);
    ShowNode(processing.get(), false);
  }));
}

void UI_PopupGetSkin::OnGet() {
  const int no = characterNo;
  plat::Ref<plat::GameObject> self(gameObject());
  ShowRewardedAdvert(*this, "GetCharacter", [this, self, no] {
    // The unlock comes before the test of self, so a watched video counts even if the popup is
    // gone by then; the nodes below are touched only while it exists.
    data::UserDataManager::instance()->UnlockCharacter(no);
    if (!self) return;
    ShowNode(buttonSelect.get(), true);
    ShowNode(buttonGet.get(), false);
    ShowNode(buttonSkip.get(), false);
    StopRoutine(laterCo_);
    laterCo_ = StartRoutine(core::ShowWait(kReachedDelay, [this] { ShowNode(getEffect.get(), true); }));
  });
}

void UI_PopupGetSkin::OnSelect() {
  data::UserDataManager::instance()->SelectCharacter(characterNo);
  match::GamePlayManager::instance()->SetMyCharacter(characterNo);
  if (auto* lobby = UIManager::instance()->Main()) lobby->SetMyCharacter(true);
  OnClose();
}

void UI_PopupGetSkin::OnNext() { OnClose(); }

void UI_PopupGetSkin::OnClose() {
  if (auto* lobby = UIManager::instance()->Main()) lobby->ShowNewSkinIfAny();
  UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupGetSkin::ClosePopup() {
  StopRoutine(progressCo_);
  StopRoutine(laterCo_);
  // Moved out and cleared before the call, so it runs once, and a callback that opens this popup
  // again can store a new one without losing it.
  if (auto then = std::move(finish)) {
    finish = nullptr;
    then();
  }
}

}  // namespace ui
