// A knock-out banner of the in-match display: its title and the fighter it names (grade icon and
// name).
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "ui/UIPlayerInfo.h"

namespace ui {

class UIPlayerKillMessage : public plat::Component {
  BRAWLER_COMPONENT(UIPlayerKillMessage)
 public:
  plat::Ref<UIPlayerInfo> playerInfo;

  void Serialize(plat::Fields& f) override { f("playerInfo", playerInfo); }
  void SetInfo(const fighters::PlayerInfo& info) {
    if (auto* p = playerInfo.get()) p->SetInfo(info);
  }
};

}  // namespace ui
