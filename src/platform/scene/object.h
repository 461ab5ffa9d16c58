// Base of everything the scene owns (objects and components) and the generation-checked handle
// that game code keeps to them: a handle reads as empty once its object is destroyed.
#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace plat {

class Scene;
class Object;

// One place of the scene's table of objects: a handle to a destroyed object finds a newer
// generation there (or another object).
struct ObjectSlot {
  Object* obj = nullptr;
  uint32_t generation = 1;
};
using ObjectSlotTable = std::vector<ObjectSlot>;

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  Scene* scene() const { return scene_; }
  // The engine's identifier of this object, unique for the run.
  int32_t InstanceID() const { return instanceId_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // The scene's table this object stands in, which a handle reads without a call into the scene.
  const ObjectSlotTable* slotTable() const { return slotTable_; }

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
  const ObjectSlotTable* slotTable_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  int32_t instanceId_ = 0;
};

// Resolves a handle; defined by the scene.
Object* ResolveObject(const Scene* scene, uint32_t slot, uint32_t generation);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) { Reset(other.get()); }

  void Reset(T* p = nullptr) {
    if (p && p->slotTable()) {
      table_ = p->slotTable();
      slot_ = p->slot();
      gen_ = p->generation();
      ptr_ = p;
    } else {
      table_ = nullptr;
      ptr_ = nullptr;
      slot_ = gen_ = 0;
    }
  }
  // The object, or nullptr once it has been destroyed.
  T* get() const {
    if (!table_ || slot_ >= table_->size()) return nullptr;
    const ObjectSlot& s = (*table_)[slot_];
    return s.generation == gen_ && s.obj ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  const ObjectSlotTable* table_ = nullptr;
  uint32_t slot_ = 0, gen_ = 0;
  T* ptr_ = nullptr;
};

}  // namespace plat
