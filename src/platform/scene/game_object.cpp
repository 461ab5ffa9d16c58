#include "platform/scene/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/float_bits.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace plat {

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // An unchanged flag can't alter the children's, so the walk ends here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (Scene* s = scene())
    for (auto& c : components_)
      if (!c->destroyed_) s->RefreshPasses(c.get());
  for (auto* ch : children_) ch->RefreshActiveInHierarchy();
}

void GameObject::SetActiveSelfSilently(bool on) {
  activeSelf_ = on;
  RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = on;
  RefreshActiveInHierarchy();
  // Under an inactive parent the object stays inactive in the hierarchy, so there is no change to
  // announce.
  if (parentActive) OnHierarchyActiveChanged(on);
}

void GameObject::OnHierarchyActiveChanged(bool nowActive) {
  Scene* s = scene();
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    // A callback that grows components_ may move the owning pointers but not the component itself,
    // so c stays usable.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      if (!c->awoken_) s->Awaken(c);
      else s->Enable(c);
    } else {
      s->Disable(c);
    }
    // A callback may have flipped the state again; stop walking if so.
    if (activeInHierarchy() != nowActive) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i];
    // A child that is itself switched off was inactive before and still is.
    if (ch->activeSelf_) ch->OnHierarchyActiveChanged(nowActive);
  }
}

void GameObject::SetAsFirstSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  siblings.insert(siblings.begin(), this);
  parent_->MarkTreeChanged();  // the first of two of a name is found now
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
  if (p == parent_) return;
  for (GameObject* a = p; a; a = a->parent_)
    if (a == this) {
      Error("SetParent: {} cannot be parented to its own child", name);
      return;
    }
  const bool wasActive = activeInHierarchy();
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_->MarkTreeChanged();
  }
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    p->MarkTreeChanged();
  }
  RefreshActiveInHierarchy();
  MarkWorldDirty();  // the new parent's world values, whatever the local values do
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = p ? p->lossyScale() : glm::vec3(1);
    SetLocalScale(ws / glm::max(ps, glm::vec3(1e-6f)));
  }
  MarkTransformChanged();
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && activeSelf_) OnHierarchyActiveChanged(nowActive);
}

// Walks one name per level and takes the first match without going back: with two children A, of
// which only the second holds B, "A/B" gives null. An empty path gives this object, and objects
// waiting for destruction are passed over.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* ch : cur->children_)
      // Lengths first: most siblings differ in length, and then no bytes are compared.
      if (!ch->pendingDestroy_ && ch->name.size() == head.size() && ch->name == head) {
        next = ch;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

namespace {
uint64_t g_worldRecomputations = 0;
}  // namespace

void GameObject::MarkWorldDirty() {
  placeDirty_ = true;
  if (matrixDirty_) return;  // everything below is marked already
  matrixDirty_ = true;
  for (GameObject* ch : children_) ch->MarkWorldDirty();
}

// A write of the very bits a value holds moves nothing and marks nothing.
void GameObject::SetLocalPosition(const glm::vec3& p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkWorldDirty();
}

void GameObject::SetLocalRotation(const glm::quat& q) {
  if (SameBits(q, localRotation_)) return;
  localRotation_ = q;
  MarkWorldDirty();
}

void GameObject::SetLocalScale(const glm::vec3& s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkWorldDirty();
}

uint64_t GameObject::WorldRecomputations() { return g_worldRecomputations; }

const GameObject::World& GameObject::RefreshWorld() const {
  // Worked out from the top marked object down, each once its parent is up to date; a loop over
  // the chain rather than a call per level (a label or a model part sits five or six levels deep).
  constexpr int kChain = 32;
  const GameObject* chain[kChain];
  int n = 0;
  const GameObject* o = this;
  for (; o && o->matrixDirty_ && n < kChain; o = o->parent_) chain[n++] = o;
  if (o && o->matrixDirty_) o->RefreshWorld();  // deeper still: the part above first
  while (n > 0) {
    const GameObject* g = chain[--n];
    World& w = g->world_;
    const World* up = g->parent_ ? &g->parent_->world_ : nullptr;
    const glm::mat4 m = glm::translate(glm::mat4(1), g->localPosition_) * glm::mat4_cast(g->localRotation_) *
                        glm::scale(glm::mat4(1), g->localScale_);
    w.matrix = up ? up->matrix * m : m;
    g->matrixDirty_ = false;
    if (g->placeDirty_) g->WorkOutPlace(up);
    ++g_worldRecomputations;
  }
  return world_;
}

const GameObject::World& GameObject::RefreshPlace() const {
  WorkOutPlace(parent_ ? &parent_->world() : nullptr);
  ++g_worldRecomputations;
  return world_;
}

void GameObject::WorkOutPlace(const World* up) const {
  World& w = world_;
  w.position = up ? glm::vec3(up->matrix * glm::vec4(localPosition_, 1)) : localPosition_;
  w.rotation = up ? up->rotation * localRotation_ : localRotation_;
  w.lossyScale = up ? up->lossyScale * localScale_ : localScale_;
  placeDirty_ = false;
}

void GameObject::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1)) : world);
  MarkTransformChanged();
}

void GameObject::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
  MarkTransformChanged();
}

void GameObject::LookAt(const glm::vec3& target, const glm::vec3& upDir) {
  const glm::vec3 d = target - position();
  if (glm::length(d) < 1e-5f) return;
  // Our forward is +z; quatLookAt looks down -z, so look away from the target.
  SetRotation(glm::quatLookAt(-glm::normalize(d), upDir));
}

namespace {
uint64_t g_transformStamp = 0;  // one counter for every object, so a newer stamp is a later change
}  // namespace

// Stamps this object alone: its children keep their stamps, and a direct write to a local field
// makes none.
void GameObject::MarkTransformChanged() { transformStamp_ = ++g_transformStamp; }

namespace {
uint64_t g_treeStamp = 0;
}  // namespace

void GameObject::MarkTreeChanged() {
  const uint64_t stamp = ++g_treeStamp;
  for (GameObject* o = this; o; o = o->parent_) o->treeStamp_ = stamp;
}

uint64_t GameObject::LatestTransformStamp() { return g_transformStamp; }

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // Owner and list are set first, so the scene receives a component that is already attached.
  scene()->ComponentAdded(raw);
  return raw;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
  auto c = ComponentRegistry::Create(typeName);
  if (!c) {
    Error("unknown component type {}", typeName);
    return nullptr;
  }
  return Attach(std::move(c));
}

}  // namespace plat
