/*
 * Hands the data module's four component types to the platform's component registry; another type
 * needs its own line here.
 */
#include "data/Components.h"

#include "data/CSVReader.h"
#include "data/TableData.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "platform/scene/registry.h"

namespace data {

void RegisterComponents() {
  plat::RegisterComponent<CSVReader>();
  plat::RegisterComponent<TableData>();
  plat::RegisterComponent<TableManager>();
  plat::RegisterComponent<UserDataManager>();
}

}  // namespace data
