// The two bases every manager uses: SceneSingleton (a component of the game scene) and Immortal
// (a component that outlives scene changes).
//
// The app builds the managers (app::BuildGameScene, src/app/GameSceneBuild.cpp): it builds the
// game scene asleep, records each manager it built (Adopt), then wakes the scene, so every
// manager can be asked for from the first Awake on.
// instance: the manager that was built. In the game's scene it never searches for or creates
// one: a manager that was not built is an error line naming it, and the caller gets nullptr. Only
// a scope that builds part of a scene on purpose (Managers::onDemand: tests, fuzz targets, tools)
// has a placed one found, or a missing one made on first use, until the application quits. A
// second component of the same type destroys its whole object as soon as it initialises.
// Find: a quiet lookup that also finds a placed component, for code that runs in scenes that may
// lack the manager (tests building a bare scene, a fighter outside a match).
#pragma once
#include <string>
#include <typeinfo>

#include "core/game_scene.h"
#include "platform/scene/log.h"

namespace core {

// Readable type name for objects and error lines ("GameManager").
std::string ShortTypeName(const std::type_info& t);

namespace detail {
// The lookup both component bases share: the recorded instance; else a component of the type
// placed in the scene (an active one only, unless `includeInactive`), which is then initialised
// (`init`).
template <class T, class Init>
T* FindPlaced(T*& recorded, Init init, bool includeInactive = true) {
  if (recorded) return recorded;
  if (plat::Scene* scene = GameScene())
    if (T* found = scene->FindObjectOfType<T>(includeInactive)) init(found);
  return recorded;
}

// The error line of a manager that was not built.
void ReportMissing(const char* baseName, const std::type_info& t);

template <class T, class Init>
T* FindBuilt(T*& recorded, Init init, const char* baseName) {
  if (recorded) return recorded;
  plat::Scene* scene = GameScene();
  if (scene && ManagerBuilding() == Managers::onDemand && !FindPlaced(recorded, init, false) && !scene->quitting()) {
    plat::GameObject* o = scene->CreateObject(ShortTypeName(typeid(T)));
    o->AddComponent<T>();  // its creation hook records it
  }
  if (!recorded) ReportMissing(baseName, typeid(T));
  return recorded;
}
}  // namespace detail

template <class T>
class SceneSingleton : public plat::Component {
 public:
  static T* instance() {
    RegisterResetOnce();
    return detail::FindBuilt<T>(
        m_Instance, [](T* t) { t->Init(); }, "SceneSingleton");
  }
  static T* Find() {
    RegisterResetOnce();
    return detail::FindPlaced<T>(m_Instance, [](T* t) { t->Init(); });
  }
  static bool IsInstance() { return m_Instance != nullptr; }
  // The builder's record of the manager it built, before the scene wakes; its own creation work
  // still runs when it wakes.
  static void Adopt(T* built) { built->SceneSingleton::Init(); }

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
  plat::GameObject* cachedObject_ = nullptr;

 private:
  int32_t InstanceID_() const { return Object::InstanceID(); }
  static void ResetStatics() { m_Instance = nullptr; }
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
    return detail::FindBuilt<T>(
        m_Instance, [](T* t) { t->Init(); }, "Immortal");
  }
  static bool CheckInstance() { return m_Instance != nullptr; }
  // The builder's record of the manager it built, before the scene wakes.
  static void Adopt(T* built) { built->Immortal::Init(); }

  int32_t InstanceID = 0;

  void Awake() override { Init(); }

 protected:
  // Called once, when the component is adopted as the instance.
  virtual void OnInit() {}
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
  static void ResetStatics() { m_Instance = nullptr; }
  static void RegisterResetOnce() {
    static const bool registered = (RegisterSingletonReset(&ResetStatics), true);
    (void)registered;
  }
  static inline T* m_Instance = nullptr;
};

}  // namespace core
