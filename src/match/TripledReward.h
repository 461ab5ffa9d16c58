// The rewarded video that triples a wave mode's reward: the match has already paid the reward
// once, so a watched video pays it twice more into the profile, and the result then shows three
// times what it showed.
#pragma once

namespace match {

struct MatchReward {
  int gold = 0;
  int exp = 0;
};

// Pays twice `paid` more into the profile (experience first, with the grade that it reaches) and
// returns the tripled reward for the result to show.
MatchReward PayTripledReward(const MatchReward& paid);

}  // namespace match
