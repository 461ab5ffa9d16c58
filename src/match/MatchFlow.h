// What the match hands back to the game flow: a match left, a paid continue or tripled reward
// watched (the interstitial rule counts it), a stage cleared (the interstitial before the next
// one), a grade reached that may open a mode, a tournament lost. The flow answers it
// (core::Answerer<MatchFlow>); with no flow in the scene nobody is told.
#pragma once
#include <functional>

#include "core/Answerer.h"

namespace match {

class MatchFlow {
 public:
  virtual void EndGame() = 0;
  virtual void ShowInterstitialAds(std::function<void()> finish) = 0;
  virtual void SetShowRewardAds() = 0;
  virtual void CheckNewModeUnlock(int prevGrade) = 0;
  virtual void FinishTournament() = 0;

 protected:
  ~MatchFlow() = default;
};

// The flow when the scene has one.
inline MatchFlow* Flow() { return core::Answerer<MatchFlow>::Get(); }

}  // namespace match
