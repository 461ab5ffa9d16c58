// The new-character popup. After a game (open type 2) it fills a gauge from the experience held
// before the game toward the grade that unlocks the next character, and offers to get that
// character at once by watching a rewarded video (or to skip). For a character just given
// (open type 1, the tournament's character reward) it simply presents it with a select button.
// Closing it runs the `finish` it was opened with (the result screen goes on there).
#pragma once
#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UI_Popup.h"

namespace ui {

class UI_PopupGetSkin : public UI_Popup {
  BRAWLER_COMPONENT(UI_PopupGetSkin)
 public:
  static constexpr int kGiven = 1;      // a character given (the tournament reward)
  static constexpr int kAfterGame = 2;  // the progress toward the next character after a game
  static constexpr float kProgressTime = 2.0f;
  static constexpr float kReachedDelay = 0.5f;
  static constexpr float kStep = 0.016666f;
  static constexpr float kMaxStep = 0.1f;

  plat::Ref<plat::GameObject> characterPos;  // model anchor
  plat::Ref<plat::GameObject> buttonSelect, buttonGet, buttonSkip, buttonNext;
  plat::Ref<plat::GameObject> processing;  // the progress group
  plat::Ref<plat::Text> expText;           // "55%"
  plat::Ref<plat::Image> expGauge;         // fill 0 … 1
  plat::Ref<plat::GameObject> getCharacter;  // shown when the character is reached or given
  plat::Ref<plat::GameObject> getEffect;
  plat::Ref<plat::Text> characterName;
  plat::Ref<plat::GameObject> character;  // the model shown
  int characterNo = 0;
  int openType = 0;
  std::function<void()> finish;

  float gauge = 0;  // the fill shown

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnDisable() override;

  void Init() override;
  void Open(int openType, int characterNo, int prevExp, int addExp, int prevGrade, std::function<void()> finish);
  void OnSelect();
  void OnGet();
  void OnNext();
  void OnClose() override;
  // The screen manager closes it (its button or the back key): `finish` runs once.
  void ClosePopup() override;

 private:
  void SetGauge(float fill);
  plat::Routine Progress(float prevExp, float minExp, float needExp, float addExp);
  void Final(float prevExp, float minExp, float need, float addExp);
  plat::RoutineHandle progressCo_, laterCo_;
};

}  // namespace ui
