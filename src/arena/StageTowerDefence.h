// A tower-defence stage: the towers in the middle that the waves attack. Its start and stop run
// the towers only, so it has no item-box timetable and no stage animation.
#pragma once
#include <vector>

#include "arena/Stage.h"

namespace arena {

class StageObjectTower;

class StageTowerDefence : public Stage {
  BRAWLER_COMPONENT(StageTowerDefence)
 public:
  std::vector<plat::Ref<StageObjectTower>> tower;

  void Serialize(plat::Fields& f) override;
  void Ready() override;
  void Stop() override;
};

}  // namespace arena
