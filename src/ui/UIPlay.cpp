#include "ui/UIPlay.h"

#include "match/PlayerInfo.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ui {

REGISTER_COMPONENT(UIPlay)

void UIPlay::InitPlay() {
  ++initPlayCount;
  distanceShown = false;
}

void UIPlay::SetHideGamePauseButton(bool show) { pauseButtonShown = show; }

void UIPlay::ShowDistanceInfo(int d, const match::PlayerInfo& info) {
  distanceShown = true;
  distance = d;
  distanceName = info.userName;
}

void UIPlay::SetDistanceInfo(int d) {
  distance = d;
  plat::Info("knock-off distance {}m", d);
}

void UIPlay::HideDistanceInfo() { distanceShown = false; }

}  // namespace ui
