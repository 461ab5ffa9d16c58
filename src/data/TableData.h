// The nickname asset that ships with the game ("Prefabs/TableData"): the names that computer
// fighters carry in last-one-standing games.
#pragma once
#include <vector>

#include "data/table_records.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace data {

class TableData : public plat::Component {
  BRAWLER_COMPONENT(TableData)
 public:
  std::vector<TableNickNameInfo> nickNameTable;

  void Serialize(plat::Fields& f) override { f("nickNameTable", nickNameTable); }
};

}  // namespace data
