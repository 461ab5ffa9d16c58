#include "data/TableData.h"


namespace data {

}  // namespace data
