// The roster of character models that computer fighters draw a random look from, and the models
// of each look kept for them: a model taken off a fighter waits, hidden and posed as a fresh
// copy, for the next fighter that draws its look, so a wave's fighters get ready without
// building.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"

namespace plat {
class GameObject;
}

namespace fighters {

class CharacterList : public core::SceneSingleton<CharacterList> {
  BRAWLER_COMPONENT(CharacterList)
 public:
  std::vector<std::string> characterList;  // model template paths ("Prefabs/Character/…")

  void Serialize(plat::Fields& f) override { f("characterList", characterList); }
  // One look of the roster, drawn uniformly from all but the model `besides` (the human's own
  // skin, so that no one else wears it): its place in the list; -1 when the roster is empty.
  int DrawLook(const std::string& besides = {});
  // A model of the look: a kept one when one waits (it wakes in the place a copy built now would
  // take), otherwise one built now. Inactive, at the root; nullptr for a look not in the roster.
  plat::GameObject* TakeModel(int look);
  // A model of the look taken off its fighter: hidden and put back in the pose, clip state and
  // part visibility of a fresh copy, it waits for the next fighter of that look.
  void ReturnModel(int look, plat::GameObject* model);
  // At a match start, for that many fighters wearing drawn looks at once: every look gets
  // models, worn or waiting, for its share of them and the usual spread of the draws.
  void StockModels(int wearers);

 private:
  // How many models of each look StockModels takes: the share of a look drawn uniformly plus
  // three standard deviations of it, at least one. A look then runs short in about one match in
  // a thousand that plays every wave, some look in one or two in a hundred: that fighter's model
  // is built on the spot.
  static int CopiesPerLook(int wearers, int looks);
  // How a fresh copy of a look stands: each object of the tree, in depth-first order.
  struct PartPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    bool active = true;
  };
  struct LookModels {
    std::vector<PartPose> pose;                     // taken from the first copy built
    std::vector<plat::Ref<plat::GameObject>> kept;  // waiting, inactive
    int made = 0;                                   // built so far, worn or waiting
  };
  std::vector<LookModels> looks_;  // by place in the roster
  LookModels* Look(int look);
  plat::GameObject* Build(int look, LookModels& models);
};

}  // namespace fighters
