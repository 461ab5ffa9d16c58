// The game scene and its managers, built in one place and one written order.
#pragma once
#include "platform/scene/scene.h"

namespace app {

// Builds the game scene: each manager in its written order (GameSceneBuild.cpp), with its designer
// values and its links to the objects it works with taken from Scenes/Game.json. The whole scene is
// built and its links resolved first, every manager is recorded as the one its `instance()` finds,
// then the scene wakes in that order. nullptr, with an error line naming the fault, when the data
// is missing, malformed, lacks a manager or places something the game does not build.
plat::GameObject* BuildGameScene(plat::Scene& scene);

}  // namespace app
