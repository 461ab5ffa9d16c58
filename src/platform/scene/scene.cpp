#include "platform/scene/scene.h"

#include "platform/services/services.h"

#include <algorithm>

#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/template.h"

namespace plat {

Object* ResolveObject(const Scene* scene, uint32_t slot, uint32_t generation) {
  return scene->Resolve(slot, generation);
}

Scene::Scene(uint64_t seed) : random_(seed), routines_(std::make_unique<RoutineScheduler>(time_)) {
  layerNames_ = {"Default"};
  slots_.emplace_back();  // slot 0 is never used, so a zero handle is always empty
}

Scene::~Scene() {
  // Routines first: their frames may hold handles into objects.
  routines_.reset();
  quitting_ = true;
  for (auto* c : componentList_)
    if (c && !c->destroyed_) {
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  owned_.clear();
  graveyard_.clear();
}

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
  }
  slots_[idx].obj = o;
  o->scene_ = this;
  o->slot_ = idx;
  o->generation_ = slots_[idx].generation;
  o->instanceId_ = nextInstanceId_++;
}

void Scene::Unregister(Object* o) {
  Slot& s = slots_[o->slot_];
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
  }
  return o;
}

void Scene::ComponentAdded(Component* c) {
  Register(c);
  componentList_.push_back(c);
  if (c->owner_->activeInHierarchy()) Awaken(c);
}

void Scene::Awaken(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  c->awoken_ = true;
  c->Awake();
  if (!c->destroyed_ && c->owner_->activeInHierarchy()) Enable(c);
}

void Scene::Enable(Component* c) {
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
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (on) scene()->Enable(this);
  else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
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
  if (c->awoken_) c->OnDestroy();
  Unregister(c);
  std::replace(componentList_.begin(), componentList_.end(), c, static_cast<Component*>(nullptr));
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
  if (obj->parent_) std::erase(obj->parent_->children_, obj);
  obj->parent_ = nullptr;
  Unregister(obj);
  std::erase(pendingDestroy_, obj);
  std::erase(objectList_, obj);
  // The memory lives to the end of the frame: a callback further up the stack may still be
  // running on this object (a duplicate manager destroying itself in its creation hook).
  auto it = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == obj; });
  if (it != owned_.end()) {
    graveyard_.push_back(std::move(*it));
    owned_.erase(it);
  }
}

void Scene::FlushDestroyed() {
  // Destruction callbacks may destroy more; loop until nothing is pending.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto* c : comps) {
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
  if (layerNames_.size() >= 32) {
    Error("too many layers; {} falls back to Default", name);
    return 0;
  }
  layerNames_.emplace_back(name);
  return static_cast<int>(layerNames_.size() - 1);
}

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
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.deltaTime = time_.fixedDeltaTime;  // FixedUpdate reads the step length
    const size_t n = componentList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = componentList_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    time_.deltaTime = savedDelta;
    if (physics_) physics_->Step(time_.fixedDeltaTime);
  }

  // Per-frame pass.
  {
    const size_t n = componentList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = componentList_[i];
      if (!c || !c->isActiveAndEnabled()) continue;
      if (!c->started_) {
        c->started_ = true;
        c->Start();
        if (!c->isActiveAndEnabled()) continue;
      }
      c->Update();
    }
  }

  routines_->ResumeDue();

  {
    const size_t n = componentList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = componentList_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
  }

  FlushDestroyed();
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
  if (!resources_) {
    Error("Instantiate {}: no resources", resourcePath);
    return nullptr;
  }
  const TemplateNode* t = resources_->Template(resourcePath);
  if (!t) return nullptr;
  return Instantiate(*t, parent);
}

GameObject* Scene::Clone(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  TemplateNode t = CaptureTemplate(*original);
  return Instantiate(t, parent);
}

}  // namespace plat
