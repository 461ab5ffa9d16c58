#include "core/UIMessage.h"


namespace core {

ListenerToken UIMessageProcess::AddListener(OnMessage func) { return Add(std::move(func), nullptr, {}); }

ListenerToken UIMessageProcess::Add(OnMessage f, const void* obj, MethodKey key) {
  const uint64_t t = nextToken_++;
  listenerList.push_back({t, obj, key, std::move(f)});
  return {t};
}

void UIMessageProcess::RemoveListener(ListenerToken token) {
  for (auto it = listenerList.begin(); it != listenerList.end(); ++it)
    if (it->token == token.id) {
      listenerList.erase(it);
      return;
    }
}

void UIMessageProcess::RemoveKeyed(const void* obj, const MethodKey& key) {
  for (auto it = listenerList.begin(); it != listenerList.end(); ++it)
    if (it->object == obj && it->method == key) {
      listenerList.erase(it);
      return;
    }
}

void UIMessageProcess::ProcessMessage(const UIMessage& message) {
  // By index, with a copy of the callable: a listener may add or remove listeners.
  for (size_t i = 0; i < listenerList.size(); ++i) {
    OnMessage f = listenerList[i].func;
    if (f) f(message);
  }
}

}  // namespace core
