#include "arena/Stage.h"

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/template.h"

namespace arena {

REGISTER_COMPONENT(Stage)

void Stage::Serialize(plat::Fields& f) {
  f("startPositionList", startPositionList)("myPlayerstartPosition", myPlayerstartPosition);
}

glm::vec3 Stage::GetMyPlayerStartPosition() {
  if (myPlayerstartPosition.empty()) return startPositionList.empty() ? glm::vec3(0) : startPositionList.front();
  const int i = scene()->random().Range(0, static_cast<int>(myPlayerstartPosition.size()));
  return myPlayerstartPosition[i];
}

}  // namespace arena
