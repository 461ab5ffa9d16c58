#include "core/UIMessage.h"


namespace core {

ListenerToken UIMessageProcess::AddListener(OnMessage func) { return Add(std::move(func), nullptr, {}); }

ListenerToken UIMessageProcess::Add(OnMessage f, const void* obj, MethodKey key) {
  const uint64_t t = nextToken_++;
  listenerList.push_back({t, obj, key, std::move(f)});
  return {t};
}

void UIMessageProcess::RemoveListener(ListenerToken token) {
  Remove([&](const Listener& l) { return l.token == token.id; });
}

void UIMessageProcess::RemoveKeyed(const void* obj, const MethodKey& key) {
  Remove([&](const Listener& l) { return l.object == obj && l.method == key; });
}

template <class Match>
void UIMessageProcess::Remove(Match match) {
  for (auto it = listenerList.begin(); it != listenerList.end(); ++it) {
    if (!it->func || !match(*it)) continue;
    // During a delivery the entry only goes quiet, so the ones after it keep their places and
    // still hear the message; it is taken out when the delivery is over.
    if (delivering_ > 0) {
      it->func = nullptr;
      it->token = 0;
    } else {
      listenerList.erase(it);
    }
    return;
  }
}

void UIMessageProcess::ProcessMessage(const UIMessage& message) {
  // By index, with a copy of the callable: a listener may add or remove listeners.
  ++delivering_;
  for (size_t i = 0; i < listenerList.size(); ++i) {
    OnMessage f = listenerList[i].func;
    if (f) f(message);
  }
  if (--delivering_ == 0) std::erase_if(listenerList, [](const Listener& l) { return !l.func; });
}

}  // namespace core
