#include "platform/scene/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace plat {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = on;
  if (parentActive) OnHierarchyActiveChanged(on);
}

void GameObject::OnHierarchyActiveChanged(bool nowActive) {
  Scene* s = scene();
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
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
    if (ch->activeSelf_) ch->OnHierarchyActiveChanged(nowActive);
  }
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
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = p ? p->lossyScale() : glm::vec3(1);
    localScale = ws / glm::max(ps, glm::vec3(1e-6f));
  }
  MarkTransformChanged();
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && activeSelf_) OnHierarchyActiveChanged(nowActive);
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* ch : cur->children_)
      if (!ch->pendingDestroy_ && ch->name == head) {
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

glm::mat4 GameObject::localToWorld() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                glm::scale(glm::mat4(1), localScale);
  return parent_ ? parent_->localToWorld() * m : m;
}

glm::vec3 GameObject::position() const {
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition, 1)) : localPosition;
}

glm::quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

glm::vec3 GameObject::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void GameObject::SetPosition(const glm::vec3& world) {
  localPosition = parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1)) : world;
  MarkTransformChanged();
}

void GameObject::SetRotation(const glm::quat& world) {
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
  MarkTransformChanged();
}

void GameObject::LookAt(const glm::vec3& target, const glm::vec3& upDir) {
  const glm::vec3 d = target - position();
  if (glm::length(d) < 1e-5f) return;
  // Our forward is +z; quatLookAt looks down -z, so look away from the target.
  SetRotation(glm::quatLookAt(-glm::normalize(d), upDir));
}

void GameObject::MarkTransformChanged() {
  ++transformVersion_;
  for (auto* ch : children_) ch->MarkTransformChanged();
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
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
