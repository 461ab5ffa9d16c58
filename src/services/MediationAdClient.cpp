/*
 * Passes the delay and the moved callback straight to the core::ShowWait routine.
 */
#include "services/MediationAdClient.h"

#include "core/TimeManager.h"

namespace services {

plat::Routine MediationAdClient::ShowWait(float time, std::function<void()> callback) {
  return core::ShowWait(time, std::move(callback));
}

}  // namespace services
