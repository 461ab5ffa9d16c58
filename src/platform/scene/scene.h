// The scene: owns every object and component, runs the frame loop and the routines.
//
// One frame (Scene::Frame), in this order:
//   1. input events (the input pump), then the outside services deliver what waits for the
//      frame loop (advert and dialog answers),
//   2. as many fixed physics steps of fixedDeltaTime as the scaled time asks for; before each
//      step the FixedUpdate pass, after each step the physics back end delivers contacts and
//      trigger entries,
//   3. the per-frame pass: Start for components not yet started, then Update,
//   4. the resumed routines,
//   5. the after-update pass (LateUpdate),
//   6. deferred destruction,
//   7. drawing (windowed back ends only; a headless run draws nothing).
//
// The life of a component:
//   Awake when it is added to an object active in the hierarchy (otherwise when the object first
//   becomes active), then OnEnable; Start before its first Update; OnDisable when it or a parent
//   is deactivated (its routines end then); OnEnable again on reactivation; OnDestroy when it or
//   its object is destroyed (after OnDisable). Inactive objects and disabled components get no
//   FixedUpdate, Update or LateUpdate. Destroy is deferred to the end of the frame, so a handle
//   taken this frame stays valid until then; DestroyImmediate acts at once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/random.h"
#include "platform/scene/routine.h"
#include "platform/scene/time.h"

namespace plat {

class Services;
class Resources;
struct TemplateNode;

// The physics back end the scene steps; the Bullet world implements it.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  // Advances the world by one fixed step and delivers contacts and trigger entries.
  virtual void Step(float dt) = 0;
};

// What a windowed run draws after each frame.
class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  virtual void Draw(Scene& scene) = 0;
};

class RoutineScheduler;

class Scene {
 public:
  explicit Scene(uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* obj);           // at the end of the frame
  void Destroy(Component* c);              // at the end of the frame
  void DestroyImmediate(GameObject* obj);  // at once
  GameObject* Find(std::string_view name) const;  // first active root or object with that name
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<GameObject*>& objects() const { return objectList_; }

  // Templates: an object tree with its components and their fields (template.h).
  GameObject* Instantiate(const TemplateNode& t, GameObject* parent = nullptr);
  // Loads "Prefabs/Name" through the resources; nullptr (logged) when it is missing.
  GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);
  // Copies of a template built ahead (at a match start), so that instantiating it during play
  // costs no building and no heap: Instantiate(resourcePath) takes one while any wait. A copy
  // waits inactive with nothing awake, and when taken gets new instance ids and moves to the end
  // of the creation order, so it wakes and runs exactly as a copy built at that moment would.
  // Builds copies until `count` wait; answers how many wait.
  int Prebuild(std::string_view resourcePath, int count);
  int PrebuiltCount(std::string_view resourcePath) const;
  // Each copy of the template waiting to be taken (to give it room ahead; it stays unwoken).
  void ForEachPrebuilt(std::string_view resourcePath, const std::function<void(GameObject*)>& f);

  // A tree kept back by the game (inactive, at the root, nothing added to it since it was built)
  // goes into play again: it gets new instance ids and the end of the creation order, so from
  // here it runs in the place a copy built now would take. Allocates nothing.
  void Reissue(GameObject* root) { Renumber(root); }

  // Copies a live object tree: the same operation as instantiating its template.
  GameObject* Clone(const GameObject* original, GameObject* parent = nullptr);

  // Named layers ("Floor", "Player", …) as bit indices 0..31, assigned on first mention.
  int LayerIndex(std::string_view name);
  std::string_view LayerName(int index) const;

  // Frame loop.
  void Frame(float unscaledDt);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void SetInputPump(std::function<void()> pump) { inputPump_ = std::move(pump); }
  void SetPhysics(PhysicsBackend* physics) { physics_ = physics; }
  PhysicsBackend* physics() const { return physics_; }
  void SetDrawer(FrameDrawer* d) { drawer_ = d; }
  // Someone sees what the frames show: a window draws them, or a reader of what a window would
  // show (a test, a script, the state dump) watches from the start. Work done only for the eye
  // (placing and sorting the labels over fighters) is skipped in frames nobody sees.
  bool seen() const { return drawer_ != nullptr || watched_; }
  void SetWatched(bool on) { watched_ = on; }

  // Application events, delivered to every component of active objects.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  bool quitting() const { return quitting_; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Engine services reached through the scene, so tests can swap them.
  // The match's seeded generator: every draw that decides play (stages, items, opponents, the
  // computer's choices) comes from it, so a seed replays a match.
  Random& random() { return random_; }
  // A second generator, seeded from the same seed, for draws that only change what is shown
  // around play (the lobby camera's pauses, coins flying to the counter). How long a player
  // stays in the lobby or how many coins fly then never moves the match's draws.
  Random& presentationRandom() { return presentationRandom_; }
  Services* services() const { return services_; }
  void SetServices(Services* s) { services_ = s; }
  Resources* resources() const { return resources_; }
  void SetResources(Resources* r) { resources_ = r; }

  RoutineScheduler& routines() { return *routines_; }

  // Handle resolution.
  Object* Resolve(uint32_t slot, uint32_t generation) const;

  // The live components of one type (ComponentTypeIndex), in creation order, active or not.
  const std::vector<Component*>& ComponentsOfType(int typeIndex) const;

 private:
  friend class GameObject;
  friend class Component;
  using Slot = ObjectSlot;
  void Register(Object* o);
  void Unregister(Object* o);
  void KeepDestructionRoom();
  void ComponentAdded(Component* c);
  void Awaken(Component* c);
  void Enable(Component* c);
  void Disable(Component* c);
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void FlushDestroyed();
  void CompactComponents();
  // Gives a prebuilt or kept tree new instance ids after every existing one and moves its objects
  // and components to the end of the creation-ordered lists.
  void Renumber(GameObject* root);
  struct Prebuilt {
    Ref<GameObject> root;
    bool active = true;  // the template root's flag
  };
  struct Stock {
    std::string path;
    std::vector<Prebuilt> ready;
  };
  Stock* StockOf(std::string_view path);

  // The three passes of a frame keep a list each of the components that are active and enabled
  // and whose callback for that pass is not the empty one, in creation order (instance ids
  // rise with creation), kept up to date as components enable, disable and go.
  enum Pass { kFixedPass, kUpdatePass, kLatePass, kPassCount };
  struct PassList {
    std::vector<Component*> items;
    uint64_t changes = 0;  // counts edits, so a pass in progress finds its place again
  };
  void RefreshPasses(Component* c);
  void DropFromPass(Component* c, Pass pass);
  // Calls `call` on each component of the list, in order, the way a walk over all components in
  // creation order would: one taking part when the walk reaches it, none created since it began.
  template <class F> void RunPass(Pass pass, F&& call);

  Time time_;
  double fixedAccumulator_ = 0;
  Random random_;
  Random presentationRandom_;
  ObjectSlotTable slots_;
  std::vector<uint32_t> freeSlots_;
  int32_t nextInstanceId_ = 1;
  std::vector<std::unique_ptr<GameObject>> owned_;  // creation order
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at the end of the frame
  std::vector<GameObject*> objectList_;             // creation order, same content as owned_
  std::vector<Component*> componentList_;           // creation order; nulls compacted each frame
  bool componentListDirty_ = false;
  PassList passes_[kPassCount];
  std::vector<std::vector<Component*>> byType_;  // by ComponentTypeIndex
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> flushing_;  // the components being destroyed by FlushDestroyed
  std::vector<std::string> layerNames_;
  std::vector<Stock> stock_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::function<void()> inputPump_;
  PhysicsBackend* physics_ = nullptr;
  FrameDrawer* drawer_ = nullptr;
  bool watched_ = false;
  Services* services_ = nullptr;
  Resources* resources_ = nullptr;
  bool quitting_ = false;
  bool quitRequested_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  if constexpr (IndexedComponent<T>) {
    for (Component* c : ComponentsOfType(TypeIndexOf<T>()))
      if (includeInactive || c->gameObject()->activeInHierarchy()) return static_cast<T*>(c);
    return nullptr;
  }
  for (auto* c : componentList_) {
    if (!c || c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c))
      if (includeInactive || c->gameObject()->activeInHierarchy()) return t;
  }
  return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  if constexpr (IndexedComponent<T>) {
    for (Component* c : ComponentsOfType(TypeIndexOf<T>()))
      if (includeInactive || c->gameObject()->activeInHierarchy()) out.push_back(static_cast<T*>(c));
    return;
  }
  for (auto* c : componentList_) {
    if (!c || c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c))
      if (includeInactive || c->gameObject()->activeInHierarchy()) out.push_back(t);
  }
}

}  // namespace plat
