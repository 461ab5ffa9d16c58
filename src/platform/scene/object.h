// Base of everything the scene owns (objects and components) and the generation-checked handle
// that game code keeps to them: a handle reads as empty once its object is destroyed.
#pragma once
#include <cstdint>
#include <type_traits>

namespace plat {

class Scene;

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

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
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
    if (p && p->scene()) {
      scene_ = p->scene();
      slot_ = p->slot();
      gen_ = p->generation();
      ptr_ = p;
    } else {
      scene_ = nullptr;
      ptr_ = nullptr;
      slot_ = gen_ = 0;
    }
  }
  // The object, or nullptr once it has been destroyed.
  T* get() const {
    if (!scene_) return nullptr;
    return ResolveObject(scene_, slot_, gen_) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  Scene* scene_ = nullptr;
  uint32_t slot_ = 0, gen_ = 0;
  T* ptr_ = nullptr;
};

}  // namespace plat
