/*
 * Runs a callback after a delay, skipping an empty one.
 */
#include "services/MediationAdClient.h"

namespace services {

plat::Routine MediationAdClient::ShowWait(float time, std::function<void()> callback) {
  co_await plat::WaitForSeconds{time};
  if (callback) callback();
}

}  // namespace services
