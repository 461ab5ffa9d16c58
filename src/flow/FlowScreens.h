// What the game flow tells the screens: prepare them at start-up, switch between the lobby and
// the match, show the profile's grade and name, open the tournament's popup and the rating
// prompt, and keep the lobby's tournament tile and newly opened modes up to date. The screen
// manager answers it (core::Answerer<FlowScreens>); with no screens in the scene nothing shows.
#pragma once
#include <string>

#include "core/GameTypes.h"
#include "match/MatchDisplay.h"

namespace flow {

class FlowScreens : public match::MatchScreens {
 public:
  virtual void InitUI() = 0;
  virtual bool LobbyShown() const = 0;
  virtual void ShowMessage(const std::string& title, const std::string& message) = 0;
  virtual void StartPlay() = 0;
  virtual void EndPlay() = 0;
  virtual void OnOpenPopupTournament() = 0;
  virtual void RefreshTournamentPopup() = 0;
  virtual void ShowGrade(int grade, int exp) = 0;
  virtual void ShowNickName(const std::string& nickName) = 0;
  virtual void SetTournamentEnable(bool enable) = 0;
  virtual void SetTournamentInfo() = 0;
  virtual void SetNewModeUnlock(core::GameMode mode) = 0;
  // After a stage game: the rating prompt, when its stage has come.
  virtual void CheckRate() = 0;

 protected:
  ~FlowScreens() = default;
};

inline FlowScreens* Screens() { return core::Answerer<FlowScreens>::Get(); }

}  // namespace flow
