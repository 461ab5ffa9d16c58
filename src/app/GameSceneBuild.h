// The game scene and its managers, built in one place and one written order.
#pragma once
#include <string>

#include "platform/scene/scene.h"

namespace app {

// Builds the game scene: each manager in its written order (GameSceneBuild.cpp), with its designer
// values and its links to the objects it works with taken from Scenes/Game.json. The whole scene is
// built and its links resolved first, every manager is recorded as the one its `instance()` finds,
// then the scene wakes in that order. nullptr when the data is missing, malformed, lacks a manager
// or places something the game does not build: the fault goes to `why`, or without it to the log.
plat::GameObject* BuildGameScene(plat::Scene& scene, std::string* why = nullptr);

}  // namespace app
