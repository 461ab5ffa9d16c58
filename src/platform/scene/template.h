// Templates: JSON descriptions of object trees with their components and fields.
// Instantiating a template and copying a live object are the same operation: each component
// reads and writes its own fields through one Serialize(Fields&) function.
//
// A template node:
//   { "name": "Enemy", "tag": "Player", "layer": "Player", "active": true,
//     "position": [0,0,0], "rotation": [0,90,0] (degrees) or "rotationQ": [w,x,y,z], "scale": [1,1,1],
//     "components": [ { "type": "Player", "speed": 3.5, "shadow": "Shadow" } ],
//     "children": [ { ... }, { "template": "Prefabs/Hat", "name": "Hat" } ] }
// A reference field names an object by its path below the template's root ("" is the root
// itself); a field that a template names but no component reads is an error.
#pragma once
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.h"

namespace plat {

using Json = nlohmann::json;

// The deepest a built tree may nest, counting the nodes of included templates: deeper templates
// are refused, so building and checking one never runs out of stack.
constexpr int kMaxTemplateDepth = 64;

struct TemplateNode {
  Json json;
  std::string source;  // where it came from, for error lines
  int depth = 0;       // levels of the built tree, included templates counted (set by validation)
};

class Scene;

// Reads or writes the fields of one component.
class Fields {
 public:
  struct PendingRef {
    GameObject* root;  // the template root the path is relative to
    std::string path;
    std::function<void(GameObject*)> assign;
  };
  struct Context {
    Scene* scene = nullptr;
    const GameObject* captureRoot = nullptr;  // writing: refs inside it become relative paths
    std::vector<PendingRef> pending;          // reading: resolved once the whole tree exists
    bool resolveRefs = true;                  // reading: false when a check only reads the types
    GameObject* currentRoot = nullptr;        // reading: root of the template being built
    std::vector<std::string> errors;
    std::string where;  // where the fields being read stand, for error lines (see Where())
    // While a tree is built its place is kept in parts, spelled out only for an error line:
    // "source:object path[component]".
    const std::string* whereSource = nullptr;
    const GameObject* whereObject = nullptr;
    std::string_view whereComponent;
    // Reading: when set, only the components it picks read their fields (see BuildOutline).
    const std::function<bool(const Component&)>* readFields = nullptr;
    std::string Where() const;
  };

  struct Writing {};
  // Writing: the fields go into `j`.
  Fields(Writing, Json& j, Context& ctx) : reading_(false), read_(&j), write_(&j), ctx_(ctx) {}
  // Reading: the fields come from `j`, which is read in place and left as it is. A key equal to
  // `hidden` (a component's "type") is not a field.
  Fields(const Json& j, Context& ctx, const char* hidden = nullptr)
      : reading_(true), read_(&j), hidden_(hidden), ctx_(ctx) {}
  bool reading() const { return reading_; }
  const Json& json() const { return *read_; }
  Context& context() { return ctx_; }
  void Fail(const std::string& msg) { ctx_.errors.push_back(ctx_.Where() + ": " + msg); }

  template <class V>
  Fields& operator()(const char* key, V& value);

  // Reading: one "unknown field" error for each key of the object that no field read.
  void FailUnknownKeys();

 private:
  bool reading_;
  const Json* read_;
  Json* write_ = nullptr;
  const char* hidden_ = nullptr;
  Context& ctx_;
  // The members a field has read, held in place for the few dozen a component reads (a
  // Fields is made for every component and record read): a member not among them is unknown.
  class ReadMembers {
   public:
    void Add(const Json* member) {
      if (n_ < first_.size()) first_[n_++] = member;
      else more_.push_back(member);
    }
    bool Has(const Json* member) const {
      const auto end = first_.begin() + static_cast<std::ptrdiff_t>(n_);
      return std::find(first_.begin(), end, member) != end ||
             std::find(more_.begin(), more_.end(), member) != more_.end();
    }

   private:
    std::array<const Json*, 32> first_;
    size_t n_ = 0;
    std::vector<const Json*> more_;
  };
  ReadMembers readMembers_;
};

// How one field type is read and written. Specialise for new types.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
template <class T, class = void> struct HasSerialize : std::false_type {};
template <class T>
struct HasSerialize<T, std::void_t<decltype(std::declval<T&>().Serialize(std::declval<Fields&>()))>>
    : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> { static constexpr bool value = true; using type = T; };
void ResolveRefWrite(Fields& f, Json& j, Object* target);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, Fields& f) {
    if (!j.is_number()) return false;
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return false;
      const auto x = j.get<int64_t>();
      if (x < static_cast<int64_t>(std::numeric_limits<T>::lowest()) ||
          x > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return false;
      v = static_cast<T>(x);
    } else {
      v = j.get<T>();
    }
    return true;
  }
  static void Write(Json& j, const T& v, Fields&) { j = v; }
};

template <> struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& v, Fields&) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
  }
  static void Write(Json& j, const bool& v, Fields&) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const Json& j, T& v, Fields&) {
    if (!j.is_number_integer()) return false;
    v = static_cast<T>(j.get<int>());
    return true;
  }
  static void Write(Json& j, const T& v, Fields&) { j = static_cast<int>(v); }
};

template <> struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& v, Fields&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static void Write(Json& j, const std::string& v, Fields&) { j = v; }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(const Json& j, V& v, Fields&) {
    if (!j.is_array() || j.size() != N) return false;
    for (glm::length_t i = 0; i < N; ++i) {
      if (!j[i].is_number()) return false;
      v[i] = j[i].get<float>();
    }
    return true;
  }
  static void Write(Json& j, const V& v, Fields&) {
    j = Json(Json::value_t::array);
    for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
  }
};

template <> struct FieldCodec<glm::quat> {
  static bool Read(const Json& j, glm::quat& q, Fields&);
  static void Write(Json& j, const glm::quat& q, Fields&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, Fields& f) {
    if (!j.is_array()) return false;
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<T>::Read(j[i], v[i], f)) return false;
    return true;
  }
  static void Write(Json& j, const std::vector<T>& v, Fields& f) {
    j = Json(Json::value_t::array);
    for (auto& x : v) {
      Json e;
      FieldCodec<T>::Write(e, x, f);
      j.push_back(std::move(e));
    }
  }
};

// Plain records with their own Serialize(Fields&).
template <class T>
struct FieldCodec<T, std::enable_if_t<detail::HasSerialize<T>::value && !std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& j, T& v, Fields& f) {
    if (!j.is_object()) return false;
    Fields sub(j, f.context());
    v.Serialize(sub);
    sub.FailUnknownKeys();
    return true;
  }
  static void Write(Json& j, const T& v, Fields& f) {
    j = Json(Json::value_t::object);
    Fields sub(Fields::Writing{}, j, f.context());
    const_cast<T&>(v).Serialize(sub);
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& r, Fields& f) {
    if (j.is_null()) {
      r.Reset();
      return true;
    }
    if (!j.is_string()) return false;
    if (!f.context().resolveRefs) return true;
    Ref<T>* target = &r;
    f.context().pending.push_back({f.context().currentRoot, j.get<std::string>(), [target](GameObject* o) {
                                     if constexpr (std::is_same_v<T, GameObject>) target->Reset(o);
                                     else target->Reset(o ? o->GetComponent<T>() : nullptr);
                                   }});
    return true;
  }
  static void Write(Json& j, const Ref<T>& r, Fields& f) { detail::ResolveRefWrite(f, j, r.get()); }
};

template <class V>
Fields& Fields::operator()(const char* key, V& value) {
  if (reading_) {
    const std::string_view name(key);
    if (!read_->is_object() || (hidden_ && name == hidden_)) return *this;
    auto it = read_->find(name);  // by view: no length counted per comparison
    if (it == read_->end()) return *this;  // absent: the default stays
    readMembers_.Add(&*it);
    if (!FieldCodec<V>::Read(*it, value, *this)) Fail(std::string("field ") + key + " has the wrong type");
  } else {
    FieldCodec<V>::Write((*write_)[key], value, *this);
  }
  return *this;
}

// Builds the tree described by a template (used by Scene::Instantiate). With `asleep` given, the
// root is left inactive and nothing in the tree wakes; *asleep gets the active flag the root
// is to be set to when the copy is put to use.
GameObject* BuildFromTemplate(Scene& scene, const TemplateNode& t, GameObject* parent, bool* asleep = nullptr);
// Builds the tree's objects and components, asleep, with the fields of only the components
// `readFields` picks (the others keep their defaults) and their references resolved: enough to
// see what a template holds and where its references lead, without the cost of a full build.
GameObject* BuildOutline(Scene& scene, const TemplateNode& t, const std::function<bool(const Component&)>& readFields);
// Writes a live tree as a template (used by Scene::Clone).
TemplateNode CaptureTemplate(const GameObject& root);
// The check of a template in two steps: what its own file shows (CheckTemplateFile, which needs
// nothing else and may run on any thread once the component types are registered), then the
// templates it includes looked up in the order they stand (FinishTemplateCheck), their lines put
// where a check in one go would have them.
struct TemplateCheck {
  struct Include {
    size_t at;          // how many of the file's own error lines come before this one's
    int level;          // the including node's level in the built tree
    std::string where;  // the including node, for error lines
    std::string name;   // the included template's path
    std::string shown;  // a "template" value that is no text, as its error line shows it
  };
  std::vector<std::string> errors;  // the file's own error lines
  std::vector<Include> includes;
  int deepest = 0;  // levels of the file's own tree
};
TemplateCheck CheckTemplateFile(const Json& json, const std::string& source);
std::vector<std::string> FinishTemplateCheck(TemplateCheck check,
                                             const std::function<const TemplateNode*(std::string_view)>& lookup,
                                             int* depth = nullptr);
// Checks a template without building it: component types exist, fields are known and typed, the
// included templates are found and the tree is no deeper than kMaxTemplateDepth. Returns the
// error lines (empty when the template is sound); *depth gets the levels of the built tree.
std::vector<std::string> ValidateTemplate(const TemplateNode& t,
                                          const std::function<const TemplateNode*(std::string_view)>& lookup,
                                          int* depth = nullptr);

}  // namespace plat
