#include "platform/scene/scene.h"

#include <climits>

#include "platform/services/services.h"

#include <algorithm>
#include <iterator>

#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/resources.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/template.h"

namespace plat {

Object* ResolveObject(const Scene* scene, uint32_t slot, uint32_t generation) {
  return scene->Resolve(slot, generation);
}

// Keeps the presentation stream apart from the match's own for the same seed.
constexpr uint64_t kPresentationSeedMix = 0x9e3779b97f4a7c15ull;

// The scheduler keeps a reference to time_, so time_ must stay declared before routines_ in the
// class: it is then built first and destroyed last. The seed mix is not zero, so the two
// generators never get the same seed.
Scene::Scene(uint64_t seed)
    : random_(seed),
      presentationRandom_(seed ^ kPresentationSeedMix),
      routines_(std::make_unique<RoutineScheduler>(time_)) {
  layerNames_ = {"Default"};
  slots_.emplace_back();  // slot 0 is never used, so a zero handle is always empty
}

Scene::~Scene() {
  // Routines first: their frames may hold handles into objects.
  routines_.reset();
  // Set before the callbacks, so an OnDestroy that asks quitting() sees that the scene is going
  // down. Memory is released only after the loop, because one component's OnDestroy may still read
  // another object.
  quitting_ = true;
  for (auto* c : componentList_)
    if (c && !c->destroyed_) {
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  owned_.clear();
  graveyard_.clear();
}

// A handle is good only while its generation matches the slot's. An object in slot 5 with
// generation 1 is destroyed, the slot moves to generation 2 and is reused: the old handle (5, 1)
// gives nullptr, not the new object.
Object* Scene::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot == 0 || slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.generation == generation ? s.obj : nullptr;
}

void Scene::Register(Object* o) {
  uint32_t idx;
  if (!freeSlots_.empty()) {
    idx = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    idx = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    if (slots_.capacity() > freeSlots_.capacity()) KeepDestructionRoom();
  }
  slots_[idx].obj = o;
  o->scene_ = this;
  o->slotTable_ = &slots_;
  o->slot_ = idx;
  o->generation_ = slots_[idx].generation;
  o->instanceId_ = nextInstanceId_++;
}

void Scene::KeepDestructionRoom() {
  // No list of destruction holds more than every object and component there is: grown with
  // the slots, so destroying things in a frame allocates nothing.
  const size_t n = slots_.capacity();
  freeSlots_.reserve(n);
  graveyard_.reserve(n);
  pendingDestroy_.reserve(n);
  pendingComponentDestroy_.reserve(n);
  flushing_.reserve(n);
}

void Scene::Unregister(Object* o) {
  Slot& s = slots_[o->slot_];
  // A second call for the same object must do nothing, or the generation would rise again and the
  // slot would enter the free list twice.
  if (s.obj != o) return;
  s.obj = nullptr;
  ++s.generation;
  freeSlots_.push_back(o->slot_);
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  owned_.push_back(std::unique_ptr<GameObject>(new GameObject()));
  GameObject* o = owned_.back().get();
  Register(o);
  o->name = std::move(name);
  objectList_.push_back(o);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    parent->MarkTreeChanged();
    o->RefreshActiveInHierarchy();
  }
  return o;
}

// The component joins the type index and the pass lists before Awake runs, so an Awake that
// searches by type or changes the enabled flag works on complete lists. On an inactive object
// Awake is left for later.
void Scene::ComponentAdded(Component* c) {
  Register(c);
  componentList_.push_back(c);
  c->typeIndex_ = ComponentTypeIndex(c->TypeName());
  if (byType_.size() <= static_cast<size_t>(c->typeIndex_)) byType_.resize(c->typeIndex_ + 1);
  byType_[c->typeIndex_].push_back(c);
  RefreshPasses(c);
  if (c->owner_->activeInHierarchy()) Awaken(c);
}

const std::vector<Component*>& Scene::ComponentsOfType(int typeIndex) const {
  static const std::vector<Component*> none;
  return typeIndex >= 0 && static_cast<size_t>(typeIndex) < byType_.size() ? byType_[typeIndex] : none;
}

namespace {
// Gives the position of c if it is listed, otherwise the place where it belongs, so RefreshPasses
// can use it both to erase and to insert.
auto ByCreation(std::vector<Component*>& v, const Component* c) {
  return std::lower_bound(v.begin(), v.end(), c->InstanceID(),
                          [](const Component* a, int32_t id) { return a->InstanceID() < id; });
}
}  // namespace

// Must be called after any change to a flag that isActiveAndEnabled, wantsPasses_ or started_
// feeds. The pass bits are 1, 2 and 4: an active, unstarted component that wants just the late
// pass has inPasses_ 6, and 4 once it has started and been refreshed.
void Scene::RefreshPasses(Component* c) {
  const bool active = c->isActiveAndEnabled();
  for (int p = 0; p < kPassCount; ++p) {
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    // One not yet started stays in the per-frame pass, where its Start comes.
    const bool want = active && ((c->wantsPasses_ & bit) || (p == kUpdatePass && !c->started_));
    if (want == static_cast<bool>(c->inPasses_ & bit)) continue;
    PassList& list = passes_[p];
    auto at = ByCreation(list.items, c);
    if (want) list.items.insert(at, c);
    else list.items.erase(at);
    c->inPasses_ ^= bit;
    // Tells a RunPass in progress that its index may now point at the wrong item.
    ++list.changes;
  }
}

void Scene::DropFromPass(Component* c, Pass pass) {
  c->wantsPasses_ &= static_cast<uint8_t>(~(1u << pass));
  RefreshPasses(c);
}

template <class F>
void Scene::RunPass(Pass pass, F&& call) {
  PassList& list = passes_[pass];
  // Ids are handed out in order, so the highest one so far marks the end of this pass.
  const int32_t newest = nextInstanceId_ - 1;  // what is created during the pass waits
  uint64_t seen = list.changes;
  size_t i = 0;
  int32_t last = 0;
  for (;;) {
    if (list.changes != seen) {  // a callback enabled, disabled or destroyed something
      seen = list.changes;
      // Finds the first item with an id above the last one called. With last 7 and items 3, 7, 9
      // it goes on at 9, and does so too if 7 has just been removed. A component enabled with a
      // lower id than last misses this pass.
      i = std::upper_bound(list.items.begin(), list.items.end(), last,
                           [](int32_t id, const Component* a) { return id < a->InstanceID(); }) -
          list.items.begin();
    }
    if (i >= list.items.size()) break;
    Component* c = list.items[i++];
    // The list is sorted by id, so everything after this one is newer still.
    if (c->InstanceID() > newest) break;
    last = c->InstanceID();
    call(c);
  }
}

// Reached when a class does not override the callback: the first call takes the component out of
// the pass, which spares later frames an empty call. An override must not call this base version,
// or it removes itself too. Update and LateUpdate work the same way.
void Component::FixedUpdate() {
  if (Scene* s = scene()) s->DropFromPass(this, Scene::kFixedPass);
}

void Component::Update() {
  if (Scene* s = scene()) s->DropFromPass(this, Scene::kUpdatePass);
}

void Component::LateUpdate() {
  if (Scene* s = scene()) s->DropFromPass(this, Scene::kLatePass);
}

void Scene::Awaken(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  // Set before Awake, so that activity changes made inside Awake cannot run it again. Awake may
  // also destroy or deactivate the component, hence the second check before Enable.
  c->awoken_ = true;
  c->Awake();
  if (!c->destroyed_ && c->owner_->activeInHierarchy()) Enable(c);
}

void Scene::Enable(Component* c) {
  // enabledCalled_ pairs the callbacks: OnEnable is not repeated without an OnDisable between, and
  // OnDisable does not come without an OnEnable before it.
  if (c->enabledCalled_ || !c->enabled_ || c->destroyed_ || !c->awoken_) return;
  c->enabledCalled_ = true;
  c->OnEnable();
}

void Scene::Disable(Component* c) {
  routines_->StopAll(c);  // routines of an inactive object end
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (Scene* s = scene()) s->RefreshPasses(this);
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (on) scene()->Enable(this);
  else if (enabledCalled_) {
    // Does not go through Disable, because that would also stop the component's routines;
    // switching off the component alone does not stop them.
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy_;
}

const Time& Component::time() const { return scene()->time(); }

Services& Component::services() const {
  static Services none;
  Services* s = scene() ? scene()->services() : nullptr;
  return s ? *s : none;
}

void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  obj->MarkTreeChanged();  // finding by path passes over it from now on
  pendingDestroy_.push_back(obj);
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  pendingComponentDestroy_.push_back(c);
}

void Scene::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  obj->pendingDestroy_ = true;
  DestroyNow(obj);
}

void Scene::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  std::erase(pendingComponentDestroy_, c);
  if (c->owner_->activeInHierarchy()) Disable(c);
  else routines_->StopAll(c);
  c->destroyed_ = true;
  RefreshPasses(c);
  // Each list holds a component once, and what is destroyed during play (a thrown ball, a
  // fallen floor part) was mostly made late: the lists are searched from their newest end.
  std::vector<Component*>& same = byType_[c->typeIndex_];
  same.erase(std::prev(std::find(same.rbegin(), same.rend(), c).base()));
  if (c->awoken_) c->OnDestroy();
  Unregister(c);
  if (auto it = std::find(componentList_.rbegin(), componentList_.rend(), c); it != componentList_.rend())
    *it = nullptr;
  componentListDirty_ = true;
}

void Scene::DestroyNow(GameObject* obj) {
  if (Resolve(obj->slot(), obj->generation()) != obj) return;  // already gone
  // Children first, then this object's components, then the object.
  while (!obj->children_.empty()) {
    GameObject* ch = obj->children_.back();
    ch->pendingDestroy_ = true;
    DestroyNow(ch);
  }
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    DestroyComponentNow(obj->components_[i].get());
  }
  obj->MarkTreeChanged();
  if (obj->parent_) std::erase(obj->parent_->children_, obj);
  obj->parent_ = nullptr;
  obj->MarkWorldDirty();
  obj->RefreshActiveInHierarchy();
  Unregister(obj);
  std::erase(pendingDestroy_, obj);
  if (auto it = std::find(objectList_.rbegin(), objectList_.rend(), obj); it != objectList_.rend())
    objectList_.erase(std::prev(it.base()));
  // The memory lives to the end of the frame: a callback further up the stack may still be
  // running on this object (a duplicate manager destroying itself in its creation hook).
  auto it = std::find_if(owned_.rbegin(), owned_.rend(), [&](auto& p) { return p.get() == obj; });
  if (it != owned_.rend()) {
    graveyard_.push_back(std::move(*it));
    owned_.erase(std::prev(it.base()));
  }
}

void Scene::FlushDestroyed() {
  // Destruction callbacks may destroy more; loop until nothing is pending.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    flushing_.swap(pendingComponentDestroy_);  // both keep their room
    pendingComponentDestroy_.clear();
    for (auto* c : flushing_) {
      if (c->destroyed_) continue;
      GameObject* o = c->owner_;
      DestroyComponentNow(c);
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [&](auto& p) { return p.get() == c; });
      if (it != o->components_.end()) o->components_.erase(it);
    }
    if (!pendingDestroy_.empty()) DestroyNow(pendingDestroy_.front());
  }
  graveyard_.clear();
}

void Scene::CompactComponents() {
  if (!componentListDirty_) return;
  std::erase(componentList_, nullptr);
  componentListDirty_ = false;
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto* o : objectList_)
    if (!o->pendingDestroy_ && o->name == name && o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto* o : objectList_)
    if (!o->pendingDestroy_ && o->tag == tag && o->activeInHierarchy()) return o;
  return nullptr;
}

int Scene::LayerIndex(std::string_view name) {
  for (size_t i = 0; i < layerNames_.size(); ++i)
    if (layerNames_[i] == name) return static_cast<int>(i);
  // Layers are bit indices, so 32 is the limit: Default plus 31 further names fit, and the next
  // new name gets 0.
  if (layerNames_.size() >= 32) {
    Error("too many layers; {} falls back to Default", name);
    return 0;
  }
  layerNames_.emplace_back(name);
  return static_cast<int>(layerNames_.size() - 1);
}

// The view points into layerNames_, so copy it before a LayerIndex call that may add a name.
std::string_view Scene::LayerName(int index) const {
  return index >= 0 && index < static_cast<int>(layerNames_.size()) ? std::string_view(layerNames_[index])
                                                                     : std::string_view("Default");
}

void Scene::Frame(float unscaledDt) {
  time_.unscaledDeltaTime = unscaledDt;
  time_.deltaTime = unscaledDt * time_.timeScale;
  time_.realtimeSinceStartup += unscaledDt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  if (inputPump_) inputPump_();
  if (services_) services_->Pump(time_.realtimeSinceStartup);

  // Fixed steps: as many as the scaled time asks for (a small tolerance absorbs float drift).
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  const float savedDelta = time_.deltaTime;
  while (fixedAccumulator_ + 1e-7 >= step) {
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. At 0.01999995
    // the tolerance still lets a step run, leaving a tiny negative rest that the next frame evens
    // out.
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.deltaTime = time_.fixedDeltaTime;  // FixedUpdate reads the step length
    RunPass(kFixedPass, [](Component* c) {
      if (c->started_) c->FixedUpdate();
    });
    time_.deltaTime = savedDelta;
    if (physics_) physics_->Step(time_.fixedDeltaTime);
  }

  // Per-frame pass.
  RunPass(kUpdatePass, [this](Component* c) {
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      if (!(c->wantsPasses_ & (1u << kUpdatePass))) RefreshPasses(c);
      // Start may have disabled or destroyed its own component, and then Update must not follow.
      if (!c->isActiveAndEnabled()) return;
    }
    c->Update();
  });

  routines_->ResumeDue();

  // A component created during this frame's update pass is listed here but has not started, so its
  // LateUpdate waits until after its Start in the next frame.
  RunPass(kLatePass, [](Component* c) {
    if (c->started_) c->LateUpdate();
  });

  FlushDestroyed();
  // Follows the flush so that the nulls it leaves are removed in the same frame.
  CompactComponents();

  if (drawer_) drawer_->Draw(*this);
}

void Scene::SendApplicationPause(bool paused) {
  const size_t n = componentList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = componentList_[i];
    if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

// Reaches inactive and disabled components as well, provided they have been awake, unlike the
// pause event.
void Scene::SendApplicationQuit() {
  quitting_ = true;
  const size_t n = componentList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = componentList_[i];
    if (c && !c->destroyed_ && c->awoken_) c->OnApplicationQuit();
  }
}

GameObject* Scene::Instantiate(const TemplateNode& t, GameObject* parent) {
  return BuildFromTemplate(*this, t, parent);
}

GameObject* Scene::Instantiate(std::string_view resourcePath, GameObject* parent) {
  if (Stock* s = StockOf(resourcePath)) {
    while (!s->ready.empty()) {
      const Prebuilt p = s->ready.back();
      s->ready.pop_back();
      GameObject* root = p.root.get();
      if (!root) continue;  // destroyed while it waited
      Renumber(root);
      if (parent) root->SetParent(parent, false);
      root->SetActive(p.active);
      return root;
    }
  }
  if (!resources_) {
    Error("Instantiate {}: no resources", resourcePath);
    return nullptr;
  }
  const TemplateNode* t = resources_->Template(resourcePath);
  if (!t) return nullptr;
  return Instantiate(*t, parent);
}

Scene::Stock* Scene::StockOf(std::string_view path) {
  for (Stock& s : stock_)
    if (s.path == path) return &s;
  return nullptr;
}

int Scene::PrebuiltCount(std::string_view resourcePath) const {
  for (const Stock& s : stock_)
    if (s.path == resourcePath)
      return static_cast<int>(std::count_if(s.ready.begin(), s.ready.end(), [](const Prebuilt& p) { return p.root; }));
  return 0;
}

void Scene::ForEachPrebuilt(std::string_view resourcePath, const std::function<void(GameObject*)>& f) {
  if (Stock* s = StockOf(resourcePath))
    for (const Prebuilt& p : s->ready)
      if (GameObject* root = p.root.get()) f(root);
}

int Scene::Prebuild(std::string_view resourcePath, int count) {
  const TemplateNode* t = resources_ ? resources_->Template(resourcePath) : nullptr;
  if (!t) {
    Error("Prebuild {}: no such template", resourcePath);
    return 0;
  }
  Stock* s = StockOf(resourcePath);
  if (!s) s = &stock_.emplace_back(Stock{std::string(resourcePath), {}});
  std::erase_if(s->ready, [](const Prebuilt& p) { return !p.root; });
  while (static_cast<int>(s->ready.size()) < count) {
    Prebuilt p;
    GameObject* root = BuildFromTemplate(*this, *t, nullptr, &p.active);
    if (!root) break;  // logged by the build
    p.root.Reset(root);
    s->ready.push_back(p);
  }
  return static_cast<int>(s->ready.size());
}

namespace {
// Moves the elements `in` picks to the end of v, both parts keeping their order, without a
// scratch buffer (the picked ones stand in a few unbroken runs).
template <class V, class P>
void MoveToEnd(V& v, P in) {
  size_t moved = 0;
  auto it = v.begin();
  for (;;) {
    const auto rest = v.end() - static_cast<std::ptrdiff_t>(moved);
    it = std::find_if(it, rest, in);
    if (it == rest) return;
    const auto stop = std::find_if_not(it, rest, in);
    moved += static_cast<size_t>(stop - it);
    std::rotate(it, stop, v.end());
  }
}

template <class F>
void ForEachInTree(GameObject* o, F&& f) {
  f(static_cast<Object*>(o));
  for (auto& c : o->components()) f(static_cast<Object*>(c.get()));
  for (GameObject* ch : o->children()) ForEachInTree(ch, f);
}

template <class F>
void ForEachObjectInTree(GameObject* o, F&& f) {
  f(o);
  for (GameObject* ch : o->children()) ForEachObjectInTree(ch, f);
}
}  // namespace

namespace {

// The tree's run of a list kept in id order (nulls, of destroyed entries, anywhere): the
// positions of the entries whose ids lie in [lo, hi], found by halving without reading every
// entry. Answers false when the run holds other than the tree's `count` entries.
template <class V, class Id>
bool FindRun(const V& v, int32_t lo, int32_t hi, size_t count, Id idOf, size_t& begin, size_t& end) {
  auto firstAtLeast = [&](int32_t id) {
    size_t a = 0, b = v.size();
    while (a < b) {
      const size_t mid = a + (b - a) / 2;
      size_t m = mid;
      while (m < b && !v[m]) ++m;
      if (m != b && idOf(v[m]) < id) a = m + 1;
      else b = mid;
    }
    return a;
  };
  begin = firstAtLeast(lo);
  end = firstAtLeast(hi + 1);
  size_t found = 0;
  for (size_t i = begin; i < end; ++i) {
    if (!v[i]) continue;
    if (idOf(v[i]) < lo || idOf(v[i]) > hi) return false;  // not in id order after all
    ++found;
  }
  return found == count;
}

}  // namespace

void Scene::Renumber(GameObject* root) {
  // Built in one go, the tree holds one unbroken run of ids; it takes the next run instead.
  int32_t lo = INT32_MAX, hi = INT32_MIN;
  size_t objects = 0, components = 0;
  ForEachInTree(root, [&](Object* o) {
    lo = std::min(lo, o->instanceId_);
    hi = std::max(hi, o->instanceId_);
  });
  ForEachObjectInTree(root, [&](GameObject* o) {
    ++objects;
    components += o->components().size();
  });
  const int32_t first = nextInstanceId_;
  // The lists are in id order: the tree's runs are found before its ids change.
  auto idOf = [](const Object* o) { return o->instanceId_; };
  size_t ob = 0, oe = 0, wb = 0, we = 0, cb = 0, ce = 0;
  const bool objectRun = FindRun(objectList_, lo, hi, objects, idOf, ob, oe);
  const bool ownedRun = FindRun(
      owned_, lo, hi, objects, [](const std::unique_ptr<GameObject>& o) { return o->instanceId_; }, wb, we);
  const bool componentRun = FindRun(componentList_, lo, hi, components, idOf, cb, ce);
  // Only the lists of the tree's own component types (each once: a moved run is at the end).
  std::vector<Component*>* types[16];
  size_t typeBegin[16], typeEnd[16];
  int typeCount = 0;
  bool typesFound = true;
  ForEachObjectInTree(root, [&](GameObject* o) {
    for (auto& c : o->components()) {
      std::vector<Component*>* same = &byType_[c->typeIndex_];
      if (std::find(types, types + typeCount, same) != types + typeCount) continue;
      if (typeCount == 16) {
        typesFound = false;
        continue;
      }
      size_t n = 0;
      ForEachObjectInTree(root, [&](GameObject* g) {
        for (auto& k : g->components()) n += k->typeIndex_ == c->typeIndex_;
      });
      types[typeCount] = same;
      if (!FindRun(*same, lo, hi, n, idOf, typeBegin[typeCount], typeEnd[typeCount])) typesFound = false;
      ++typeCount;
    }
  });
  ForEachInTree(root, [&](Object* o) { o->instanceId_ += first - lo; });
  nextInstanceId_ += hi - lo + 1;
  // Nothing else holds an id from `first` on.
  auto renumbered = [first](const Object* o) { return o && o->instanceId_ >= first; };
  auto toEnd = [](auto& v, size_t b, size_t e) {
    std::rotate(v.begin() + static_cast<std::ptrdiff_t>(b), v.begin() + static_cast<std::ptrdiff_t>(e), v.end());
  };
  if (objectRun) toEnd(objectList_, ob, oe);
  else MoveToEnd(objectList_, renumbered);
  if (ownedRun) toEnd(owned_, wb, we);
  else MoveToEnd(owned_, [&](const std::unique_ptr<GameObject>& o) { return renumbered(o.get()); });
  if (componentRun) toEnd(componentList_, cb, ce);
  else MoveToEnd(componentList_, renumbered);
  if (typesFound) {
    for (int i = 0; i < typeCount; ++i) toEnd(*types[i], typeBegin[i], typeEnd[i]);
    return;
  }
  auto moveTypes = [&](auto& self, GameObject* o) -> void {
    for (auto& c : o->components()) {
      std::vector<Component*>& same = byType_[c->typeIndex_];
      if (same.back() != c.get()) MoveToEnd(same, renumbered);
    }
    for (GameObject* ch : o->children()) self(self, ch);
  };
  moveTypes(moveTypes, root);
}

// Copies only what CaptureTemplate writes, so state that a component leaves out of Serialize
// starts at its default. Without a parent the copy becomes a root, even if the original has one.
GameObject* Scene::Clone(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  TemplateNode t = CaptureTemplate(*original);
  return Instantiate(t, parent);
}

}  // namespace plat
