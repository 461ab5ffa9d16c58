// The in-match display: pause button, knock-off distance panel, gauge and the match's banners.
// What it draws comes with the screens; here it keeps the state the match drives.
#pragma once
#include <string>

#include "platform/component.h"

namespace match { struct PlayerInfo; }

namespace ui {

class UIPlay : public plat::Component {
  BRAWLER_COMPONENT(UIPlay)
 public:
  bool pauseButtonShown = false;
  bool distanceShown = false;
  int distance = 0;  // whole display metres
  std::string distanceName;
  int initPlayCount = 0;

  void InitUI() {}
  void InitPlay();
  void SetHideGamePauseButton(bool show);
  void ShowDistanceInfo(int distance, const match::PlayerInfo& info);
  void SetDistanceInfo(int distance);
  void HideDistanceInfo();
};

}  // namespace ui
