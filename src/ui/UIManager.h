// The one owner of everything on screen: the global bar, the lobby and the in-match display,
// the popups on their stack (only the top one shown; the lobby fighter hidden while any is open),
// the loading overlay (never up longer than 15 s), short notices, the start-up cover, and the
// back key, read from the input queue each frame: one step back, or the exit prompt.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "flow/FlowScreens.h"
#include "platform/scene/camera.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIGlobal.h"
#include "ui/UIMain.h"
#include "ui/UIPlay.h"

namespace ui {

class UI_Popup;
class UI_PopupConfirm;

class UIManager : public core::SceneSingleton<UIManager>, public flow::FlowScreens {
  BRAWLER_COMPONENT(UIManager)
 public:
  static constexpr float kInitCoverTime = 2.0f;
  static constexpr float kLoadingLimit = 15.0f;
  static constexpr float kNoticeTime = 2.5f;
  static constexpr const char* kNoNetwork = "INTERNET CONNECTION REQUIRED.";

  plat::Ref<plat::Camera> camera;  // draws the interface (none: straight in screen pixels)
  // The match camera: its view, like the interface, stops above the banner's room.
  plat::Ref<plat::Camera> matchCamera;
  // Room kept along the bottom of the screen for the house banner, in reference units (the
  // banner strip's height): the interface and the match view lay out above it, so the banner
  // covers nothing.
  float bannerRoom = 50;
  plat::Ref<UIGlobal> GlobalUI;
  plat::Ref<UIMain> MainUI;
  plat::Ref<UIPlay> PlayUI;
  plat::Ref<plat::GameObject> Popup_Skin, Popup_GetSkin, Popup_Tournament, Popup_Rate, Popup_Setting;
  plat::Ref<plat::GameObject> Popup_Exit;  // our own yes/no prompt (carries UI_PopupConfirm)
  plat::Ref<plat::GameObject> Popup_Message;  // a message with one button (carries UI_PopupConfirm)
  plat::Ref<plat::Text> TotalScore;
  plat::Ref<plat::GameObject> Tutorial, AdsVideoRT;
  plat::Ref<plat::GameObject> Popup_Loading, Popup_Notice, Popup_InitLoading;
  plat::Ref<plat::Text> textNotice;
  std::vector<plat::Ref<plat::GameObject>> popupList;  // the last is the top

  std::string lastNotice;  // the notice text shown last
  bool lobbyShown = false;
  bool initLoadingFinished = false;
  // Joins an online match; set by the app once a match server is known. The lobby's ONLINE
  // tile is shown only while it is set.
  std::function<void()> playOnline;
  // The settings popup changed the match server kept in the profile (set by the app).
  std::function<void()> onlineServerChanged;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Update() override;

  plat::Camera* GetUICamera() const { return camera.get(); }
  UIPlay* GetPlayUI() const { return PlayUI.get(); }
  UIGlobal* GetGlobalUI() const { return GlobalUI.get(); }
  UIMain* GetMainUI() const { return MainUI.get(); }
  UIMain* Main() const { return MainUI.get(); }
  UIGlobal* Global() const { return GlobalUI.get(); }
  UIPlay* Play() const { return PlayUI.get(); }

  // Prepares the screens; 2 s later the cover goes, the lobby shows and the flow is told.
  void InitUI() override;
  void StartPlay() override;
  void EndPlay() override;
  bool LobbyShown() const override { return lobbyShown; }

  // The popup stack.
  void OpenPopup(plat::GameObject* popup);
  bool ClosePopup();
  void ClosePopup(plat::GameObject* popup);
  plat::GameObject* TopPopup() const;
  bool IsPopupOpen(const plat::GameObject* popup) const;

  // Named popups: shown on the stack, then their Open. A popup missing from the scene is not
  // opened (logged).
  void OnOpenPopupSkin();
  void OnOpenPopupTournament() override;
  void RefreshTournamentPopup() override;
  void OpenRatePopup();
  void OnOpenPopupSetting();
  // The new-character popup (UI_PopupGetSkin): open type 2 after a game (the progress from
  // prevExp by addExp toward the character), 1 for a character just given. `finish` runs when it
  // closes, at once when the scene has no such popup.
  void OnOpenPopupGetSkin(int openType, int characterNo, int prevExp, int addExp, int prevGrade,
                          std::function<void()> finish);

  // One back step: the in-match display takes it during a match, else the top popup closes.
  // False when nothing took it (the caller then offers to leave the game).
  bool GoToBack();
  // The back key: GoToBack, else the exit prompt.
  void OnBackKey();
  // "Exit?": our prompt when the scene has one, else the platform's dialog; Yes quits.
  void OpenExitPrompt();
  // A message that stays until the player closes it (in the game's own prompt, with one button),
  // such as what start-up had to do with the save file. Logged as a notice too.
  void ShowMessage(const std::string& title, const std::string& message) override;
  UI_PopupConfirm* ExitPrompt() const;

  void ShowLoadingUI(bool enable) override;
  bool loadingShown() const;
  void ShowNotice(const std::string& notice) override;
  // The global bar takes its match look.
  void StartPlayBar() override;
  // The profile, the tournament tile and the modes on the lobby and the global bar.
  void ShowGrade(int grade, int exp) override;
  void ShowNickName(const std::string& nickName) override;
  void SetTournamentEnable(bool enable) override;
  void SetTournamentInfo() override;
  void SetNewModeUnlock(core::GameMode mode) override;
  void CheckRate() override;
  bool noticeShown() const;
  // Waits `time` seconds of game time, then calls `callback`.
  void ShowWait(float time, std::function<void()> callback);

 private:
  void OpenNamed(plat::GameObject* popup, const char* name);
  static UI_Popup* PopupOf(plat::GameObject* popup);
  void ShowTopOrLobbyCharacter();
  void KeepBannerRoom();
  plat::RoutineHandle loadingCo;
};

}  // namespace ui
