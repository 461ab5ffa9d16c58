/*
 * Runs a number label from its present value to a new one, with target_ holding the end value so
 * that a run cut short can still finish correctly.
 */
#include "ui/UINumericChange.h"

#include <charconv>
#include <string>

#include "platform/scene/game_object.h"

namespace ui {

int LabelNumber(const plat::Text& t) {
  int v = 0;
  const char* b = t.text.data();
  // The value stays 0 when the text does not begin with a number; "120 G" gives 120.
  std::from_chars(b, b + t.text.size(), v);
  return v;
}

void UINumericChange::Awake() { FindLabel(); }

void UINumericChange::FindLabel() {
  textField.Reset(gameObject()->GetComponent<plat::Text>());
  if (auto* t = textField.get()) t->text = "0";
  target_ = 0;
}

// Hidden while running (its routine ends with the object): it shows where it was going.
void UINumericChange::OnDisable() {
  if (!ShowTotalScore) return;
  ShowTotalScore = {};
  if (plat::Text* t = textField.get()) t->text = std::to_string(target_);
}

void UINumericChange::SetNumber(int number) {
  if (!textField) FindLabel();
  plat::Text* t = textField.get();
  if (!t) return;
  const int current = LabelNumber(*t);
  target_ = number;
  if (current == number) return;
  // Ends an earlier run, which would otherwise write its own final number over this one.
  StopRoutine(ShowTotalScore);
  if (gameObject()->activeInHierarchy()) ShowTotalScore = StartRoutine(Change(current, number));
  else t->text = std::to_string(number);
}

plat::Routine UINumericChange::Change(int current, int number) {
  float time = 0;
  for (;;) {
    // From 100 to 200 this shows 150 for six waits; the seventh step passes 0.1 s and 200 follows.
    if (plat::Text* t = textField.get()) t->text = std::to_string(static_cast<int>(current + (number - current) * 0.5));
    time += kStep;
    if (time > kDuration) break;
    co_await plat::WaitForSeconds{kStep};
  }
  if (plat::Text* t = textField.get()) t->text = std::to_string(number);
  // An empty handle tells changing() and OnDisable that nothing is running.
  ShowTotalScore = {};
}

}  // namespace ui
