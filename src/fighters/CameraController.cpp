#include "fighters/CameraController.h"

#include "platform/registry.h"
#include "platform/template.h"

namespace fighters {

REGISTER_COMPONENT(CameraController)

void CameraController::Serialize(plat::Fields& f) { f("camera", camera); }

void CameraController::ChangeCameraPosition(core::CameraPage p) {
  page = p;
  if (p == core::CameraPage::lobby) followDefault = false;
}

}  // namespace fighters
