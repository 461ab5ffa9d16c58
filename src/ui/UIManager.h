// The screen manager: prepares the screens, switches between the lobby and the match screens,
// and shows the loading overlay and short notices.
#pragma once
#include <functional>
#include <string>

#include "core/singleton.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIGlobal.h"
#include "ui/UIMain.h"
#include "ui/UIPlay.h"

namespace ui {

class UIManager : public core::SceneSingleton<UIManager> {
  BRAWLER_COMPONENT(UIManager)
 public:
  plat::Ref<UIMain> uiMain;
  plat::Ref<UIGlobal> uiGlobal;
  plat::Ref<UIPlay> uiPlay;
  plat::Ref<plat::GameObject> popupLoading;  // "Popup_Loading"
  plat::Ref<plat::GameObject> popupNotice;   // "Popup_Notice"
  plat::Ref<plat::GameObject> popupTournament;
  std::string textNotice;
  plat::Ref<plat::Text> textNoticeLabel;  // shows textNotice on the notice overlay
  bool lobbyShown = false;
  bool initLoadingFinished = false;

  void Serialize(plat::Fields& f) override;

  // Prepares the screens; 2 seconds later hides the loading popup, shows the lobby and tells
  // the flow that loading has finished.
  void InitUI();
  // Shows the match screens, hides the lobby, closes the popups.
  void StartPlay();
  // Updates the global bar, hides the match screens, shows the lobby.
  void EndPlay();
  void OnOpenPopupTournament();
  void RefreshTournamentPopup();
  // The loading overlay never stays up longer than 15 s.
  void ShowLoadingUI(bool enable);
  // Shows a notice for 2.5 s.
  void ShowNotice(const std::string& notice);
  bool loadingShown() const;
  // One step back (the back key, Escape on desktop): during a match the in-match display takes
  // it (pause or continue); in the lobby nothing happens. True when the step was taken.
  bool GoToBack();

  UIMain* Main() const { return uiMain.get(); }
  UIGlobal* Global() const { return uiGlobal.get(); }
  UIPlay* Play() const { return uiPlay.get(); }

 private:
  void SetShown(plat::Component* screen, bool on);
  plat::RoutineHandle loadingCo_;
};

}  // namespace ui
