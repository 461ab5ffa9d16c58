// What every result screen shares: the reward step that moves the game's gold and experience
// into the global bar, the grade-up step, the new-character step, and the tap guard (a press
// that began before the screen came up, or in the moment it came up, does not work its buttons).
#pragma once
#include <functional>

#include "match/TripledReward.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIPopupShared.h"  // ShowNode, NodeShown, SetText

namespace ui {

class UIPlay;

class UI_GameResult : public plat::Component {
  BRAWLER_COMPONENT(UI_GameResult)
 public:
  static constexpr float kTapDelay = 0.4f;  // real seconds the buttons ignore after the screen shows

  // The reward the screen shows, as the play mode paid it.
  struct Reward {
    int getGold = 0;
    int addExp = 0;
    int prevExp = 0;
    int prevGrade = 0;
  };

  // Wires a button to `action` behind the tap guard and the tap sound.
  void Wire(plat::Button* button, std::function<void()> action);
  // Wires the first Button on `node`.
  void Wire(plat::GameObject* node, std::function<void()> action);
  bool TapAllowed() const;

  // Coins fly from `goldIcon` (getGold > 0) and the experience icon to the bar (addExp > 0 below
  // the highest grade); after `wait` seconds the grade-up popup when the grade rose, then the
  // new-character popup; `end` finishes the screen.
  void RewardSteps(const Reward& r, plat::GameObject* goldIcon, plat::GameObject* expIcon, float wait,
                   std::function<void()> end);
  // The grade-up popup when the grade rose, then CheckCharacterUpgrade.
  void GradeUpStep(const Reward& r, std::function<void()> end);
  // The popup with the progress toward the next character to unlock, when there is one; `end`
  // runs when it closes (at once when there is none).
  void CheckCharacterUpgrade(const Reward& r, std::function<void()> end);

  // The rewarded video that triples the reward `paid`: false (and the notice) without network.
  // `answered(watched, reward)` runs once the loading overlay is gone (not when the screen has
  // been destroyed meanwhile); a watched video has paid the rest of the tripled reward into the
  // profile and `reward` is the tripled one, otherwise `paid`.
  bool TripleThroughVideo(match::MatchReward paid,
                          std::function<void(bool watched, match::MatchReward reward)> answered);

  UIPlay* Hud() const;
  bool flowRunning() const { return static_cast<bool>(flowCo_); }

 protected:
  // Marks the screen shown now (the tap guard counts from here) and stops its pending timer.
  void MarkShown();
  // One pending timer per screen: a new one replaces it.
  void After(float seconds, std::function<void()> then);
  void StopTimer();

 private:
  double shownAt_ = -1;
  uint64_t shownFrame_ = 0;
  plat::RoutineHandle timer_, flowCo_;
};

// "1st", "2nd", "3rd", then "th" for every other rank (11th, 12th, 13th, 21th …): the own rank.
std::string RankWithSuffix(int rank);
// "1st", "2nd", "3rd", then the bare number: a ranking row.
std::string RankRowText(int rank);

}  // namespace ui
