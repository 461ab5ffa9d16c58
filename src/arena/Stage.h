// One arena, built from a stage template: the moving body of the stage (`stageObject`, whose
// animation is the stage's own motion), the floor parts on which item boxes may appear, the
// item-box timetable, the fighters' start places and the colours the sea takes while it is
// played. StageModeStage and StageTowerDefence extend it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/MatchSize.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace plat { class Animation; }

namespace arena {

// What the sea plane looks like while a stage is played: the colour seen at a grazing angle and
// the colour seen straight down.
struct WaterMaterial {
  glm::vec4 color{0.16f, 0.52f, 0.82f, 1};
  glm::vec4 deepColor{0.05f, 0.30f, 0.62f, 1};
  void Serialize(plat::Fields& f) { f("color", color)("deepColor", deepColor); }
};

class Stage : public plat::Component {
  BRAWLER_COMPONENT(Stage)
 public:
  // Scene data of the template.
  plat::Ref<plat::GameObject> stageObject;
  std::vector<plat::Ref<plat::GameObject>> stagePartList;  // where item boxes may appear
  std::vector<float> itemCreateTime;                       // seconds after the start, ascending
  std::vector<std::string> itemList;                       // item box templates by resource path
  std::vector<plat::Ref<plat::GameObject>> startPosition;
  std::vector<plat::Ref<plat::GameObject>> myPlayerstartPosition;
  WaterMaterial waterPlaneMat;

  // Runtime state.
  bool ready = false;
  float itemTime = 0;
  int itemCreateIndex = 0;
  std::vector<plat::Ref<plat::GameObject>> startPositionList;  // startPosition shuffled by Reset
  std::vector<int32_t> createItemPart;  // parts (by instance id) that got a box this game
  std::vector<plat::Ref<plat::GameObject>> createItemList;  // boxes this stage made, still there

  void Serialize(plat::Fields& f) override;
  void Update() override;

  // Back to the state before a match: stage animation rewound, timetable and item boxes cleared,
  // start places shuffled again.
  void Reset();
  // The match starts / is decided or left.
  virtual void Ready();
  virtual void Stop();
  // Builds the item boxes of a match ahead (when the stage is built), so that dropping one
  // during play builds nothing.
  void StockItemBoxes();
  // A match start: each floor part has room for the item box that lands on it (once a match).
  void ReserveForMatch(const core::MatchSize& size);
  // Drops one item box on a random floor part that is still up and has not had one this game.
  void CreateItem();
  // Forgets a box that a fighter picked up.
  void RemoveItemBox(plat::GameObject* itemBox);
  // Destroys every item box this stage made and takes it off the match controller's list.
  void ClearItemBoxes();

  // The shuffled start places (world positions, in the order of startPositionList).
  std::vector<glm::vec3> GetStartPosition() const;
  // One of the human fighter's start places, drawn anew on every call.
  glm::vec3 GetMyPlayerStartPosition();

  // The stage animation of stageObject, if any.
  plat::Animation* StageAnimation() const;

 protected:
  // Plays the stage animation from its start at `speed`, unless the stage manager says stages
  // never animate.
  void PlayStageAnimation(float speed);
 private:
  std::vector<plat::GameObject*> eligible_;  // CreateItem's scratch list, kept for its capacity
};

}  // namespace arena
