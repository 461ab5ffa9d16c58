// Two small generic containers of the core layer: a stack pool that grows in batches, and a
// dictionary of pooled objects by key.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stack>
#include <vector>

namespace core {

template <class T>
class ObjectPool {
 public:
  // A batch is at least one object, so that a pop always has something to hand out.
  ObjectPool(int16_t count, std::function<T()> fn)
      : count_(count < 1 ? int16_t{1} : count), create_fn(std::move(fn)) {
    Fill();
  }

  // Hands out the top object; an empty pool first creates another batch of `count`.
  T pop() {
    if (objects.empty()) Fill();
    T t = std::move(objects.top());
    objects.pop();
    return t;
  }
  // Takes an object back, with no test of where it came from.
  void push(T obj) { objects.push(std::move(obj)); }
  size_t size() const { return objects.size(); }

 private:
  void Fill() {
    for (int i = 0; i < count_; ++i) objects.push(create_fn());
  }
  int16_t count_;
  std::function<T()> create_fn;
  std::stack<T> objects;
};

// K is a pointer-like value: a default-constructed K is "none".
template <class T, class K>
class ObjectPoolDictionary {
 public:
  size_t Count() const { return dictObject.size(); }
  std::vector<K> Values() const {
    std::vector<K> v;
    for (auto& [k, o] : dictObject) v.push_back(o);
    return v;
  }
  void Add(const T& key, K object) { dictObject[key] = std::move(object); }
  void Remove(const T& key) { dictObject.erase(key); }
  K Find(const T& key) const {
    auto it = dictObject.find(key);
    return it == dictObject.end() ? K{} : it->second;
  }
  bool Contains(const T& key) const { return dictObject.count(key) != 0; }
  bool ContainsObject(const K& object) const {
    for (auto& [k, o] : dictObject)
      if (o == object) return true;
    return false;
  }
  // Removes every entry whose value is none: collects the keys first, then removes them.
  void RefineNull() {
    std::vector<T> keys;
    for (auto& [k, o] : dictObject)
      if (o == K{}) keys.push_back(k);
    for (auto& k : keys) dictObject.erase(k);
  }

 private:
  std::map<T, K> dictObject;
};

}  // namespace core
