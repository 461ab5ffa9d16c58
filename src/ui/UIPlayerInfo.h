// The floating name label over a fighter (grade and name); also used inside the kill and
// knock-off banners.
#pragma once
#include <string>

#include "fighters/FighterDisplay.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UIPlayerInfo : public fighters::NameLabel {
  BRAWLER_COMPONENT(UIPlayerInfo)
 public:
  plat::Ref<plat::GameObject> gradeImage;  // anchor of the grade icon
  plat::Ref<plat::Text> gradeText;         // the grade number beside the name, when the node has one
  plat::Ref<plat::Text> userNameText;      // the text that shows the name
  int grade = 0;                           // the grade whose icon is shown
  std::string userName;                    // the name label's text
  // The icon rides just left of the centred name (the floating labels), rather than where the
  // template put it.
  bool gradeBesideName = false;

  void Serialize(plat::Fields& f) override {
    f("gradeImage", gradeImage)("gradeText", gradeText)("userNameText", userNameText)("gradeBesideName",
                                                                                       gradeBesideName);
  }
  void SetInfo(const fighters::PlayerInfo& info) override;
  const plat::Text* NameText() const override { return userNameText.get(); }
  const plat::GameObject* GradeIcon() const override { return gradeImage.get(); }
  // Room under the grade anchor for the icon SetInfo puts there, so a banner's first grade
  // adds no room to its children.
  void MakeRoomForIcon();
  // The human's own label stands out (gold, a size larger); any other keeps the template's look.
  // Labels are pooled, so every taker sets it.
  void SetMine(bool mine) override;
  // The charge bar under a party human's floating label (made the first time one is shown);
  // SetCharge fills it, 0 … 1.
  void ShowCharge(bool on) override;
  void SetCharge(float gauge) override;
  int partyPlayer = 0;  // whose number and colour the label shows (PlayerInfo::partyPlayer)
  plat::Ref<plat::Image> chargeBar;
  // The text the name is seen in (its shade, if any, is drawn with it).
  plat::Text* NameFace();

 private:
  void PlaceGrade();
  void TakeLook();
  void Colour();
  bool lookTaken_ = false;
  glm::vec4 baseColor_{1};
  int baseSize_ = 0;
};

}  // namespace ui
