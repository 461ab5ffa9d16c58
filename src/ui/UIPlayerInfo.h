// The floating name label over a fighter (grade icon and name); also used inside the kill and
// knock-off banners.
#pragma once
#include <string>

#include "platform/component.h"
#include "platform/template.h"

namespace match { struct PlayerInfo; }

namespace ui {

class UIPlayerInfo : public plat::Component {
  BRAWLER_COMPONENT(UIPlayerInfo)
 public:
  plat::Ref<plat::GameObject> gradeImage;  // anchor of the grade icon
  int grade = 0;                           // the grade whose icon is shown
  std::string userName;                    // the name label's text

  void Serialize(plat::Fields& f) override { f("gradeImage", gradeImage); }
  void SetInfo(const match::PlayerInfo& info);
};

}  // namespace ui
