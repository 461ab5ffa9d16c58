// One stage: its floor, the shuffled start positions, the human's own start places.
// The full stage (item-box timetable, towers, animation) comes with the stages.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace arena {

class Stage : public plat::Component {
  BRAWLER_COMPONENT(Stage)
 public:
  std::vector<glm::vec3> startPositionList;
  std::vector<glm::vec3> myPlayerstartPosition;
  bool ready = false;

  void Serialize(plat::Fields& f) override;
  void Reset() { ready = false; }
  void Ready() { ready = true; }
  void Stop() { ready = false; }
  const std::vector<glm::vec3>& GetStartPosition() const { return startPositionList; }
  glm::vec3 GetMyPlayerStartPosition();
};

}  // namespace arena
