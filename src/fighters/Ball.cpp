#include "fighters/Ball.h"


namespace fighters {

}  // namespace fighters
