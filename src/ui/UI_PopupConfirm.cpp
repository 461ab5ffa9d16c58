/*
 * Puts one question and gives its answer to one callback. Ask stores the callback; the buttons
 * reach it through Answer, any other closing through ClosePopup. Whichever comes first takes it
 * out of answer_, so it cannot run twice.
 */
#include "ui/UI_PopupConfirm.h"

#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "presentation/SoundManager.h"
#include "ui/UIManager.h"

namespace ui {

void UI_PopupConfirm::Serialize(plat::Fields& f) {
  f("titleText", titleText)("messageText", messageText)("yesText", yesText)("noText", noText)(
      "yesButton", yesButton)("noButton", noButton);
}

void UI_PopupConfirm::Awake() {
  if (auto* b = yesButton.get()) b->onClick.AddListener([this] { OnYes(); });
  if (auto* b = noButton.get()) b->onClick.AddListener([this] { OnNo(); });
}

void UI_PopupConfirm::Ask(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& no, std::function<void(bool)> answer) {
  if (auto* t = titleText.get()) t->text = title;
  if (auto* t = messageText.get()) t->text = message;
  if (auto* t = yesText.get()) t->text = yes;
  if (auto* t = noText.get()) t->text = no;
  answer_ = std::move(answer);
}

// Closing first, then answering: the answer may open another popup or quit.
void UI_PopupConfirm::Answer(bool yes) {
  presentation::SoundManager::PlayTap();
  // Emptied before closing, because the screen manager calls ClosePopup on the way and would
  // otherwise answer No to a Yes.
  auto answer = std::exchange(answer_, {});
  UIManager::instance()->ClosePopup(gameObject());
  if (answer) answer(yes);
}

// After a button press answer_ is already empty and nothing happens here.
void UI_PopupConfirm::ClosePopup() {
  if (auto answer = std::exchange(answer_, {})) answer(false);
}

}  // namespace ui
