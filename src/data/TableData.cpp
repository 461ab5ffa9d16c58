#include "data/TableData.h"

#include "platform/registry.h"

namespace data {

REGISTER_COMPONENT(TableData)

}  // namespace data
