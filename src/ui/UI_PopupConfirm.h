// A modal yes/no prompt drawn by the game itself (the exit prompt of the back key): a title, a
// message and two buttons over a backdrop that keeps pointers off everything below. The answer
// is given once: Yes, No, or No when the prompt is closed another way (the back key). Without a
// second button it is a message the player reads and closes.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/ui_widgets.h"
#include "ui/UI_Popup.h"

namespace ui {

class UI_PopupConfirm : public UI_Popup {
  BRAWLER_COMPONENT(UI_PopupConfirm)
 public:
  plat::Ref<plat::Text> titleText, messageText, yesText, noText;
  plat::Ref<plat::Button> yesButton, noButton;

  void Serialize(plat::Fields& f) override;
  void Awake() override;

  // Fills the texts and remembers who hears the answer (the screen manager shows the popup).
  void Ask(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
           std::function<void(bool)> answer);
  void OnYes() { Answer(true); }
  void OnNo() { Answer(false); }
  void ClosePopup() override;
  bool waiting() const { return static_cast<bool>(answer_); }

 private:
  void Answer(bool yes);
  std::function<void(bool)> answer_;
};

}  // namespace ui
