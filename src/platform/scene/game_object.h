// An object of the scene: name, tag, layer, active flag, parent and children, a transform,
// and the components that give it behaviour.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/registry.h"

namespace plat {

// A component type the scene finds by its type number instead of a cast: a final type (nothing
// derives from it, so "is a T" is "is exactly T") with a registered name.
template <class T>
concept IndexedComponent = std::is_final_v<T> && requires { T::kTypeName; };

class GameObject : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Active flags: an object is active in the hierarchy when it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  // Kept up to date whenever this object or a parent changes, not recomputed on each question.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  // Sets the flag without any callback; only for building a tree that is not yet awake.
  void SetActiveSelfSilently(bool on);

  // Survives scene loads (there is one scene; the flag is kept for the game's record).
  bool dontDestroyOnLoad = false;

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Room for `more` children beyond those it has, so parenting them later allocates nothing.
  void ReserveChildren(size_t more) { children_.reserve(children_.size() + more); }
  // Re-parents; keeps the world placement when worldPositionStays is true.
  void SetParent(GameObject* p, bool worldPositionStays = true);
  // Moves this object to the front of its parent's children, so it is drawn beneath its siblings.
  void SetAsFirstSibling();
  GameObject* Find(std::string_view path) const;  // "Child/Grandchild"
  // Changes whenever an object joins, leaves, is reordered or is destroyed anywhere in this
  // object's subtree, so a part found by path below it stays the part until this changes (a
  // name is given as an object is made; renaming a part later does not count as a change).
  uint64_t treeVersion() const { return treeStamp_; }
  GameObject* root();
  // Path from the root of the tree ("Root/Child").
  std::string Path() const;

  // Transform. Local values are relative to the parent; they change only through the setters,
  // which mark this object's world values, and those of everything below it, to be worked out
  // again at the next question. A question with nothing changed up the parents costs one flag.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  // How many times any object's world values were worked out (for tests and benches).
  static uint64_t WorldRecomputations();

 private:
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  GameObject* parent_ = nullptr;
  // Set when a local value here or up the parents changed since the world place (position,
  // rotation, scale) / the world matrix was worked out. A set matrix flag is set on every object
  // below as well, with both flags, so marking stops there; a place is worked out from the
  // parent's matrix, which a child's place question works out only up the parents, and an
  // object asked only for its place (a shadow, a label's anchor) builds no matrix of its own.
  mutable bool placeDirty_ = true;
  mutable bool matrixDirty_ = true;

 public:
  // The world values, kept from one question to the next.
  struct World {
    glm::mat4 matrix{1};
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 lossyScale{1};
  };
  // All of them, the matrix included, in one question.
  const World& worldTransform() const { return world(); }
  glm::vec3 position() const { return place().position; }
  glm::quat rotation() const { return place().rotation; }
  glm::vec3 lossyScale() const { return place().lossyScale; }
  const glm::mat4& localToWorld() const { return world().matrix; }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
  // Changes with every change of the transform of this object or of a parent (physics reads it
  // to move bodies): each change takes a stamp newer than all before, and an object's version is
  // the newest stamp on its way up to the root, so marking a moved object costs nothing for its
  // subtree (a fighter's model) and the version never goes back.
  uint64_t transformVersion() const {
    uint64_t v = transformStamp_;
    for (const GameObject* p = parent_; p; p = p->parent_) v = p->transformStamp_ > v ? p->transformStamp_ : v;
    return v;
  }
  void MarkTransformChanged();
  // The newest stamp handed out: while it stays the same, no transform anywhere changed.
  static uint64_t LatestTransformStamp();

  // Components.
  template <class T, class... A> T* AddComponent(A&&... a);
  Component* AddComponentByName(std::string_view typeName);
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool CompareTag(std::string_view t) const { return tag == t; }

 private:
  friend class Scene;
  friend class Component;
  Component* Attach(std::unique_ptr<Component> c);
  void OnHierarchyActiveChanged(bool nowActive);
  void MarkTreeChanged();  // this object and every parent up to the root
  // Brings activeInHierarchy_ (and the scene's pass lists) in line after a flag or parent change.
  void RefreshActiveInHierarchy();
  const World& world() const { return matrixDirty_ ? RefreshWorld() : world_; }
  // The world values but the matrix, which may be out of date.
  const World& place() const { return placeDirty_ ? RefreshPlace() : world_; }
  const World& RefreshWorld() const;  // this object's values and any marked up the parents
  const World& RefreshPlace() const;
  void WorkOutPlace(const World* parentWorld) const;
  void MarkWorldDirty();

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  mutable World world_;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t transformStamp_ = 0;  // the stamp of this object's own last change
  uint64_t treeStamp_ = 0;
};

template <class T, class... A>
T* GameObject::AddComponent(A&&... a) {
  return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(a)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (IndexedComponent<T>) {
    const int type = TypeIndexOf<T>();
    for (auto& c : components_)
      if (!c->destroyed_ && c->typeIndex_ == type) return static_cast<T*>(c.get());
    return nullptr;
  }
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* ch : children_)
    if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (!c->destroyed_) {
      if constexpr (IndexedComponent<T>) {
        if (c->typeIndex_ == TypeIndexOf<T>()) out.push_back(static_cast<T*>(c.get()));
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        out.push_back(t);
      }
    }
  for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace plat
