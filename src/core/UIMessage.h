// The screens' broadcast bus: small integer messages with up to four integer parameters.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "core/singleton.h"

namespace core {

enum class UIMessageDefine : int {
  ChangeCharacter = 0,       // param1 character, param2 selectable, param3 acquire type, param4 unlock grade
  UpdateTournamentTime = 1,  // param1 remaining seconds
  SelectMode = 2,            // param1 GameMode, param2 1
};

struct UIMessage {
  UIMessageDefine messageID = UIMessageDefine::ChangeCharacter;
  int32_t param1 = 0, param2 = 0, param3 = 0, param4 = 0;
};

using OnMessage = std::function<void(const UIMessage&)>;

// Names one registration, so the same callback can be removed again.
struct ListenerToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class UIMessageProcess : public Immortal<UIMessageProcess> {
  BRAWLER_COMPONENT(UIMessageProcess)
 public:
  // A plain callback: removed again by its token.
  ListenerToken AddListener(OnMessage func);
  void RemoveListener(ListenerToken token);

  // An object and method pair: RemoveListener(obj, method) removes the first equal pair.
  template <class C>
  ListenerToken AddListener(C* obj, void (C::*method)(const UIMessage&)) {
    return Add([obj, method](const UIMessage& m) { (obj->*method)(m); }, obj, Key(method));
  }
  template <class C>
  void RemoveListener(C* obj, void (C::*method)(const UIMessage&)) {
    RemoveKeyed(obj, Key(method));
  }

  // Calls every listener in the order of registration with the same message; a listener added
  // during the delivery is called in it too.
  void ProcessMessage(const UIMessage& message);
  size_t listenerCount() const {
    return static_cast<size_t>(std::count_if(listenerList.begin(), listenerList.end(), [](const Listener& l) { return bool(l.func); }));
  }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Listener {
    uint64_t token;
    const void* object;
    MethodKey method;
    OnMessage func;
  };
  template <class M>
  static MethodKey Key(M m) {
    static_assert(sizeof(M) <= sizeof(MethodKey));
    MethodKey k{};
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
  }
  ListenerToken Add(OnMessage f, const void* obj, MethodKey key);
  void RemoveKeyed(const void* obj, const MethodKey& key);
  template <class Match>
  void Remove(Match match);

  std::vector<Listener> listenerList;
  uint64_t nextToken_ = 1;
  int delivering_ = 0;  // nesting depth of ProcessMessage
};

}  // namespace core
