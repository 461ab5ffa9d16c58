// What game is being played and whether it is paused, as the game flow knows it: the match and
// the fighters ask, the flow answers (core::Answerer<GameFlowState>). Outside a game scene (a
// bare test scene with no flow) the game is a normal one, not paused.
#pragma once
#include "core/Answerer.h"
#include "core/GameTypes.h"

namespace core {

class GameFlowState {
 public:
  virtual GameMode GetCurrentGameMode() const = 0;
  virtual bool IsGamePaused() const = 0;

 protected:
  ~GameFlowState() = default;
};

inline GameMode CurrentGameMode() {
  const GameFlowState* flow = Answerer<GameFlowState>::Get();
  return flow ? flow->GetCurrentGameMode() : GameMode::normal;
}

inline bool GamePaused() {
  const GameFlowState* flow = Answerer<GameFlowState>::Get();
  return flow && flow->IsGamePaused();
}

}  // namespace core
