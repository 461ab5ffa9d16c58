/*
 * Attaches itself to a controller panel at start and logs the moves and button presses it is told
 * about.
 */
#include "fighters/TestController.h"

#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace fighters {

void TestController::Serialize(plat::Fields& f) { f("controller", controller); }

void TestController::Start() {
  // An assigned panel wins; the scene is searched only when none is set.
  PlayController* panel = controller.get();
  if (!panel) panel = scene()->FindObjectOfType<PlayController>();
  if (!panel) {
    plat::Warn("TestController: no controller panel to listen to");
    return;
  }
  // Stores the panel in use, so the field also holds one found by the search.
  controller.Reset(panel);
  panel->SetController(false, true, true, false);
  panel->SetControllerEvent(this);
}

void TestController::OnControllerMove(const glm::vec3& dir) {
  plat::Info("Move ({:.2f}, {:.2f}, {:.2f})", dir.x, dir.y, dir.z);
}

void TestController::OnControllerButton01() { plat::Info("Button01"); }
void TestController::OnControllerButton02() { plat::Info("Button02"); }
void TestController::OnControllerButton03(const glm::vec3&) { plat::Info("Button03"); }

}  // namespace fighters
