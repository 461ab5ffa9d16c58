/*
 * Gives RegisterComponent, in a single call, the UI, scene and physics component types that the
 * included platform headers supply. It keeps no state and returns nothing; whatever a registration
 * stores lies behind the registry.
 */
#include "platform/components.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/animation.h"
#include "platform/scene/blob_shadow.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/water.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_model_view.h"
#include "platform/ui/ui_widgets.h"
#include "platform/scene/registry.h"

namespace plat {

// The type is a template argument, settled at compile time, so a list or loop over names cannot
// stand in for these lines. A new component needs its header included above and a line of its own
// here.
void RegisterComponents() {
  plat::RegisterComponent<EventSystem>();
  plat::RegisterComponent<RectTransform>();
  plat::RegisterComponent<Canvas>();
  plat::RegisterComponent<RectMask>();
  plat::RegisterComponent<FitDesignSize>();
  plat::RegisterComponent<Image>();
  plat::RegisterComponent<Text>();
  plat::RegisterComponent<Button>();
  plat::RegisterComponent<Slider>();
  plat::RegisterComponent<InputField>();
  plat::RegisterComponent<ScrollView>();
  plat::RegisterComponent<ModelView>();
  plat::RegisterComponent<Animation>();
  plat::RegisterComponent<BlobShadow>();
  plat::RegisterComponent<Camera>();
  plat::RegisterComponent<MeshRenderer>();
  plat::RegisterComponent<ParticleEmitter>();
  plat::RegisterComponent<Water>();
  plat::RegisterComponent<SphereCollider>();
  plat::RegisterComponent<BoxCollider>();
  plat::RegisterComponent<CapsuleCollider>();
  plat::RegisterComponent<RigidBody>();
}

}  // namespace plat
