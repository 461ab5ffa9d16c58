// A small arena on the real physics: the fighters' managers (tuning, roster, effects) from
// Scenes/Pieces/Fighters, flat test floors and fighters from the shipped templates. The beginner
// adjustment is off (ten games played) unless a test asks for it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/game_scene.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "support/bare_scene.h"

namespace fighter_test {

class FighterScene : public testing_support::BareScene {
 protected:
  plat::GameObject* parts = nullptr;

  FighterScene() : BareScene(7) {
    parts = scene.Instantiate("Scenes/Pieces/Fighters");
    data::UserDataManager::instance()->userEtcInfo.gameCount = 10;
  }

  plat::GameObject* Floor(const glm::vec3& at = glm::vec3(0)) {
    plat::GameObject* f = scene.Instantiate("Prefabs/Test/FlatFloor");
    f->SetPosition(at);
    return f;
  }

  // A fighter in play: initialised at `pos`, wearing a roster model, ready.
  fighters::Player* Fighter(int index, int team, const glm::vec3& pos, int attackLv = 1, int defenceLv = 1) {
    plat::GameObject* o = scene.Instantiate(index == 1 ? "Prefabs/Player" : "Prefabs/Enemy");
    auto* p = o->GetComponent<fighters::Player>();
    fighters::PlayerInfo info;
    info.grade = 1;
    info.userName = "F" + std::to_string(index);
    info.attackLv = attackLv;
    info.defenceLv = defenceLv;
    p->Init(index, info, pos);
    p->Ready(true);
    p->team = team;
    return p;
  }

};

}  // namespace fighter_test
