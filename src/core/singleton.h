// The three singleton bases every manager uses: SceneSingleton (a component of the game scene),
// Immortal (a component that outlives scene changes) and Singleton (a plain object).
//
// instance: the recorded instance; else the placed component found in the scene (which then runs
// Init); else, while creation is allowed, a new object named after the type carrying one. A second
// component of the same type destroys its whole object as soon as it initialises. Quitting stops
// creation, so late calls during shutdown log an error and get nullptr.
// Find: the recorded instance or a placed one (initialised), never a new one: for code that runs
// in scenes that may lack the manager (tests building a bare scene, a fighter outside a match).
#pragma once
#include <mutex>
#include <string>
#include <typeinfo>

#include "core/game_scene.h"
#include "platform/scene/log.h"

namespace core {

// Readable type name for objects and error lines ("GameManager").
std::string ShortTypeName(const std::type_info& t);

namespace detail {
// The lookup both component bases share: the recorded instance; else a component of the type
// placed in the scene, which is then initialised (`init`); else, while creation is allowed and
// the application is not quitting, a new object named after the type carrying one.
template <class T, class Init>
T* FindPlaced(T*& recorded, Init init) {
  if (recorded) return recorded;
  if (plat::Scene* scene = GameScene())
    if (T* found = scene->FindObjectOfType<T>(true)) init(found);
  return recorded;
}

template <class T, class Init>
T* FindOrCreate(T*& recorded, bool canCreate, Init init, const char* baseName) {
  if (recorded) return recorded;
  plat::Scene* scene = GameScene();
  if (scene) {
    if (T* found = scene->FindObjectOfType<T>()) {
      init(found);
      if (recorded) return recorded;
    }
    if (canCreate && !scene->quitting()) {
      plat::GameObject* o = scene->CreateObject(ShortTypeName(typeid(T)));
      o->AddComponent<T>();  // its creation hook records it
    }
  }
  if (!recorded) plat::Error("{} Instance Init ERROR - {}", baseName, ShortTypeName(typeid(T)));
  return recorded;
}
}  // namespace detail

template <class T>
class SceneSingleton : public plat::Component {
 public:
  static T* instance() {
    RegisterResetOnce();
    return detail::FindOrCreate<T>(m_Instance, canCreate, [](T* t) { t->Init(); }, "SceneSingleton");
  }
  static T* Find() {
    RegisterResetOnce();
    return detail::FindPlaced<T>(m_Instance, [](T* t) { t->Init(); });
  }
  static bool IsInstance() { return m_Instance != nullptr; }

  static inline bool canCreate = true;
  int32_t InstanceID = 0;

  // The creation hook: derived managers that add their own creation work call it first.
  void Awake() override { Init(); }

 protected:
  virtual void Init() {
    RegisterResetOnce();
    if (!m_Instance) {
      cachedObject_ = gameObject();
      InstanceID = this->InstanceID_();
      m_Instance = static_cast<T*>(this);
    } else if (m_Instance != this) {
      scene()->DestroyImmediate(gameObject());  // a duplicate never lives to the next frame
    }
  }
  void OnDestroy() override {
    if (m_Instance == this) m_Instance = nullptr;
  }
  void OnApplicationQuit() override {
    canCreate = false;
    m_Instance = nullptr;
  }
  plat::GameObject* cachedObject_ = nullptr;

 private:
  int32_t InstanceID_() const { return Object::InstanceID(); }
  static void ResetStatics() {
    m_Instance = nullptr;
    canCreate = true;
  }
  static void RegisterResetOnce() {
    static const bool registered = (RegisterSingletonReset(&ResetStatics), true);
    (void)registered;
  }
  static inline T* m_Instance = nullptr;
};

template <class T>
class Immortal : public plat::Component {
 public:
  static T* instance() {
    RegisterResetOnce();
    return detail::FindOrCreate<T>(m_Instance, canCreate, [](T* t) { t->Init(); }, "Immortal");
  }
  static bool CheckInstance() { return m_Instance != nullptr; }

  static inline bool canCreate = true;
  int32_t InstanceID = 0;

  void Awake() override { Init(); }

 protected:
  // Called once, when the component is adopted as the instance.
  virtual void OnInit() {}
  void OnApplicationQuit() override { canCreate = false; }
  plat::GameObject* cachedObject_ = nullptr;

 private:
  void Init() {
    RegisterResetOnce();
    if (!m_Instance) {
      cachedObject_ = gameObject();
      InstanceID = Object::InstanceID();
      m_Instance = static_cast<T*>(this);
      if (!gameObject()->parent()) gameObject()->dontDestroyOnLoad = true;
      OnInit();
    } else if (m_Instance != this) {
      scene()->DestroyImmediate(gameObject());
    }
  }
  static void ResetStatics() {
    m_Instance = nullptr;
    canCreate = true;
  }
  static void RegisterResetOnce() {
    static const bool registered = (RegisterSingletonReset(&ResetStatics), true);
    (void)registered;
  }
  static inline T* m_Instance = nullptr;
};

// A plain object with one lazily created instance; creation takes a lock.
template <class T>
class Singleton {
 public:
  static T* instance() {
    if (!m_instance) {
      std::lock_guard<std::mutex> lock(_syncobj);
      if (!m_instance) m_instance = new T();
    }
    return m_instance;
  }

 private:
  static inline std::mutex _syncobj;
  static inline T* m_instance = nullptr;
};

}  // namespace core
