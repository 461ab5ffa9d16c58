// The in-match display: pause button, knock-off distance panel, the human fighter's power gauge
// and the pools of floating name labels and health bars that fighters and towers borrow.
// What it draws comes with the screens; here it keeps the state the match drives.
#pragma once
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/template.h"

namespace match {
struct PlayerInfo;
struct GameResultInfoSurvival;
}

namespace ui {

class UIPlayerInfo;
class UI_HPInfo;

class UIPlay : public plat::Component {
  BRAWLER_COMPONENT(UIPlay)
 public:
  static constexpr int kNameLabelCount = 10;
  static constexpr int kHPBarCount = 20;
  static constexpr const char* kGaugeIdleClip = "UI_PowerGauge_Idle_01";
  static constexpr const char* kGaugeMaxClip = "UI_PowerGauge_Max_01";

  bool pauseButtonShown = false;
  bool distanceShown = false;
  int distance = 0;  // whole display metres
  std::string distanceName;
  int initPlayCount = 0;

  // Name labels and health bars: templates and their parents (made by code when the scene
  // gives none).
  plat::Ref<UIPlayerInfo> playerName;
  plat::Ref<plat::GameObject> CharacterNameBase;
  plat::Ref<plat::GameObject> HP_UIBase;
  plat::Ref<plat::GameObject> HP_UI;
  std::vector<UIPlayerInfo*> playerNameList;  // idle labels
  std::vector<UI_HPInfo*> HPUIList;           // idle bars

  // The interface camera that turns viewport points into label places (none: labels keep the
  // viewport point).
  plat::Ref<plat::Camera> uiCamera;

  // The power gauge group and its fill.
  plat::Ref<plat::GameObject> powerGaugeBase;
  float powerGauge = 0;
  std::string powerGaugeClip;  // the clip the gauge group plays

  void Serialize(plat::Fields& f) override;

  void InitUI();
  void InitPlay();
  void SetHideGamePauseButton(bool show);
  void ShowDistanceInfo(int distance, const match::PlayerInfo& info);
  void SetDistanceInfo(int distance);
  void HideDistanceInfo();

  // The match's banners and the result. What they show is logged until the screens draw it.
  void SetKillCount(int count);
  void SetKillMessage(int count, const match::PlayerInfo& info);
  void SetKilled(const match::PlayerInfo& info);
  void SetWin();
  void SetSurvivalModeRank(int rank, const match::PlayerInfo& info);
  void SetGameResultSurvival(const match::GameResultInfoSurvival& result);
  int killCount = 0;
  int killMessageCount = 0;  // the combo banner shown (0: none)
  bool killedShown = false;
  bool winShown = false;
  bool resultShown = false;
  const match::GameResultInfoSurvival* survivalResult = nullptr;

  void SetPowerGauge(float gauge);
  void ResetPowerGauge();

  UIPlayerInfo* AllocPlayerInfoUI();
  void ReleasePlayerInfoUI(UIPlayerInfo* ui);
  UI_HPInfo* AllocHPUI();
  void ReleaseHPUI(UI_HPInfo* hpUI);

 private:
  bool initialised_ = false;
  UIPlayerInfo* CreateNameLabel();
  UI_HPInfo* CreateHPBar();
  void PlayGaugeClip(const char* clip);
};

}  // namespace ui
