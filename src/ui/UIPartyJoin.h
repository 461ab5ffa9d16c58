// The party's join screen, opened from the lobby's PARTY button: each player joins by pressing
// the button of their own device (Space for W A S D, Enter for the arrows, south on a pad), the
// guests pick a character the profile owns with left and right, and the host starts one of the
// party's matches: last one standing with computer fighters, the humans alone, or co-op team
// survival. Player 1 is the first to join and plays on the profile, in its worn character; with
// no pointer, the host chooses the match with their up and down and starts it with their button.
#pragma once
#include <string>
#include <vector>

#include "core/Party.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UI_Popup.h"

namespace ui {

class UIPartyJoin : public UI_Popup {
  BRAWLER_COMPONENT(UIPartyJoin)
 public:
  static constexpr float kRowHeight = 58;
  // The seats joined so far, player 1 first.
  std::vector<core::PartySeat> seats;
  std::vector<plat::Ref<plat::Text>> rowTexts;
  std::vector<plat::Ref<plat::Image>> rowBacks;
  plat::Ref<plat::GameObject> startWithComputers, startHumansOnly, startCoop, backButton;
  plat::Ref<plat::Text> hint;
  int choice = 0;  // the match the host's up and down have chosen: 0 … 2, as the buttons stand

  void Awake() override;
  void Open() override;
  void Update() override;
  // A device's join press (a keyboard half or a pad's id): it takes the next seat; a device
  // already seated changes nothing.
  void Join(core::PartyDevice device, int pad = -1);
  // A seated guest steps through the owned characters (+1 right, -1 left).
  void PickNext(int player, int step);
  // The host's up (-1) and down (+1) move the choice among the three matches.
  void Choose(int step);
  // Seats the party in the match and starts it; with fewer than two players joined, or co-op
  // while team survival is still locked, nothing starts and the hint says why.
  void StartParty(core::PartyKind kind);
  // The owned characters in table order.
  static std::vector<int> OwnedCharacters();

 private:
  void Refresh();
  void HostInput(const plat::Keyboard& kb, const plat::Gamepads& pads);
  std::vector<std::string> startLabels_;
  bool built_ = false;
  void Build();
};

}  // namespace ui
