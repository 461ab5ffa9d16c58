/*
 * Turns JSON node trees into live objects, writes live objects back as JSON, and checks such JSON
 * without touching a scene. Building recurses through BuildNode, which creates inactive objects
 * and leaves references and active flags in lists; Build then settles the references, logs the
 * errors and wakes the tree, in that order. Capturing walks a live tree and writes keys that
 * BuildNode reads. Checking reads fields into detached components and notes the included
 * templates, which FinishTemplateCheck looks up afterwards. One Fields::Context goes through each
 * operation and carries the error lines, the pending references and the place being read.
 */
#include "platform/scene/template.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

namespace plat {

// Takes three numbers as Euler angles in degrees, or four as a quaternion with w first. [0,90,0]
// becomes (0, 1.571, 0) radians, a quarter turn about y: w and y both near 0.707.
bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& q, Fields& f) {
  glm::vec4 v;
  if (j.is_array() && j.size() == 3) {
    glm::vec3 e;
    if (!FieldCodec<glm::vec3>::Read(j, e, f)) return false;
    q = glm::quat(glm::radians(e));
    return true;
  }
  if (!FieldCodec<glm::vec4>::Read(j, v, f)) return false;
  // The vector only carries the four numbers, so v.x holds w and v.w holds z. Normalizing keeps
  // hand-rounded values such as [0.7,0,0.7,0] a pure rotation.
  q = glm::normalize(glm::quat(v.x, v.y, v.z, v.w));  // stored as [w, x, y, z]
  return true;
}

void FieldCodec<glm::quat>::Write(Json& j, const glm::quat& q, Fields&) { j = Json::array({q.w, q.x, q.y, q.z}); }

std::string Fields::Context::Where() const {
  // A check has no live object and keeps its whole place in `where`; a build sets whereObject, and
  // the text is put together only here.
  if (!whereObject) return where;
  std::string w = *whereSource + ":" + whereObject->Path();
  if (!whereComponent.empty()) w.append("[").append(whereComponent).append("]");
  return w;
}

void Fields::FailUnknownKeys() {
  if (!read_->is_object()) return;
  // Members are matched by address, not by key: Fields reads the JSON in place, so the value seen
  // here is the same element that operator() recorded. Reading from a copy would make each field
  // look unknown.
  for (const auto& [key, value] : read_->get_ref<const Json::object_t&>())
    if ((!hidden_ || key != hidden_) && !readMembers_.Has(&value)) Fail("unknown field " + key);
}

namespace detail {
// Writes a reference as text that ResolvePath can read back. A component is reduced to the object
// that owns it, since the reading side finds the component again by its type.
void ResolveRefWrite(Fields& f, Json& j, Object* target) {
  GameObject* obj = dynamic_cast<GameObject*>(target);
  if (!obj)
    if (auto* c = dynamic_cast<Component*>(target)) obj = c->gameObject();
  if (!obj) {
    j = nullptr;
    return;
  }
  const GameObject* root = f.context().captureRoot;
  std::string path;
  // Climbs from the target and puts each name in front. A Hat under Body gives "Hat", then
  // "Body/Hat", and stops at the captured root before adding its name; the root itself therefore
  // gives "".
  for (const GameObject* o = obj; o; o = o->parent()) {
    if (o == root) {
      j = path;
      return;
    }
    path = path.empty() ? o->name : o->name + "/" + path;
  }
  // Outside the copied tree: keep pointing at the same live object.
  j = "@" + std::to_string(obj->slot()) + ":" + std::to_string(obj->generation());
}
}  // namespace detail

namespace {

// A text member of a template node, or `fallback` when it is missing or not a text.
std::string_view TextMember(const Json& j, std::string_view key, std::string_view fallback) {
  // The returned view points into the JSON's own string, so `j` has to outlive it.
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : fallback;
}

// Reads the three forms a reference takes: "" is the root, "@12:3" is the live object in slot 12
// with generation 3, and other text is a path searched from `root`. The result is null when the
// "@" form has no colon or its handle is not a GameObject.
GameObject* ResolvePath(Scene& scene, GameObject* root, const std::string& path) {
  if (path.empty()) return root;
  if (path[0] == '@') {
    uint32_t slot = 0, gen = 0;
    const char* p = path.data() + 1;
    const char* end = path.data() + path.size();
    auto r1 = std::from_chars(p, end, slot);
    if (r1.ec != std::errc() || r1.ptr == end || *r1.ptr != ':') return nullptr;
    std::from_chars(r1.ptr + 1, end, gen);
    return dynamic_cast<GameObject*>(scene.Resolve(slot, gen));
  }
  return root->Find(path);
}

void ReadComponentFields(Component& c, const Json& cj, Fields::Context& ctx) {
  Fields f(cj, ctx, "type");  // the component's "type" names it and is no field of it
  // Serialize has to run first: it records which keys were read, and FailUnknownKeys reports the
  // rest.
  c.Serialize(f);
  f.FailUnknownKeys();
}

template <class V>
void ReadTransformValue(const Json* value, const char* key, V& out, Fields::Context& ctx) {
  // A missing member leaves `out` as the caller set it, which lets a node that includes a template
  // keep the included root's transform.
  if (!value) return;
  Fields f(*value, ctx);
  if (!FieldCodec<V>::Read(*value, out, f)) ctx.errors.push_back(ctx.Where() + ": " + key + " has the wrong type");
}

// The members of a template node, found in one pass over its keys (a node is read member by
// member in a fixed order, whatever order its file gives them).
struct NodeMembers {
  // Each pointer stays null when the node lacks that key; otherwise it points into the node's
  // JSON, which must outlive this struct.
  const Json* name = nullptr;
  const Json* tag = nullptr;
  const Json* layer = nullptr;
  const Json* active = nullptr;
  const Json* position = nullptr;
  const Json* rotation = nullptr;
  // Fills the same value as `rotation` and is read after it, so it wins when a node has both.
  const Json* rotationQ = nullptr;
  const Json* scale = nullptr;
  const Json* components = nullptr;
  const Json* children = nullptr;
  const Json* templ = nullptr;
};

// Ties each key to the field that receives it. A new node key needs an entry here as well as a
// field above, or a check reports it as unknown.
constexpr std::pair<std::string_view, const Json* NodeMembers::*> kNodeKeys[] = {
    {"name", &NodeMembers::name},           {"tag", &NodeMembers::tag},
    {"layer", &NodeMembers::layer},         {"active", &NodeMembers::active},
    {"position", &NodeMembers::position},   {"rotation", &NodeMembers::rotation},
    {"rotationQ", &NodeMembers::rotationQ}, {"scale", &NodeMembers::scale},
    {"components", &NodeMembers::components}, {"children", &NodeMembers::children},
    {"template", &NodeMembers::templ}};

// With `ctx`, a key that is none of the above is an error line.
NodeMembers Members(const Json& j, Fields::Context* ctx = nullptr) {
  NodeMembers m;
  if (!j.is_object()) return m;
  for (const auto& member : j.get_ref<const Json::object_t&>()) {
    const std::string& key = member.first;
    auto known = std::find_if(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const auto& k) { return k.first == key; });
    if (known != std::end(kNodeKeys)) m.*(known->second) = &member.second;
    else if (ctx) ctx->errors.push_back(ctx->where + ": unknown key " + key);
  }
  return m;
}

// Builds one node (and its subtree) with components attached but not yet awake.
// `activations` collects each object's wanted active flag, applied once everything is read.
std::string TooDeep(const std::string& where) {
  // Used by the build, the check and the finishing of a check. The limit itself is allowed: level
  // 64 passes and level 65 is refused.
  return where + ": the tree nests deeper than " + std::to_string(kMaxTemplateDepth) + " levels";
}

// A value that is not a template's name, as a message quotes it: its kind, or a short number.
static std::string Shown(const Json& j) {
  if (j.is_array()) return "(a list of " + std::to_string(j.size()) + " values)";
  if (j.is_object()) return "(an object of " + std::to_string(j.size()) + " members)";
  return j.dump();  // a number, true, false or null: a few characters
}

// `level` is the node's depth in the built tree (the root is 1).
GameObject* BuildNode(Scene& scene, const Json& j, GameObject* parent, Fields::Context& ctx,
                      std::vector<std::pair<GameObject*, bool>>& activations, const std::string& source,
                      bool isRoot, int level) {
  // Drops only this branch: the loop over children ignores the null, so the siblings are still
  // built.
  if (level > kMaxTemplateDepth) {
    ctx.errors.push_back(TooDeep(source));
    return nullptr;
  }
  const NodeMembers m = Members(j);
  // The place and the reference root are put back before returning, so the caller's error lines
  // and references keep their own. The early returns below come before this call has changed any
  // of the three.
  const std::string* const savedSource = ctx.whereSource;
  const GameObject* const savedObject = ctx.whereObject;
  GameObject* const savedRoot = ctx.currentRoot;
  GameObject* obj = nullptr;
  size_t activationIndex = 0;
  if (m.templ && m.templ->is_string()) {
    // A nested template: build it with its own root for references, then apply our overrides.
    const std::string& name = m.templ->get_ref<const std::string&>();
    const TemplateNode* sub = scene.resources() ? scene.resources()->Template(name) : nullptr;
    if (!sub) {
      ctx.errors.push_back(source + ": template " + name + " not found");
      return nullptr;
    }
    // Taken before the recursion because the included root adds its entry first. With five entries
    // so far, entry 5 will be that root's, and an "active" on this node can overwrite it.
    activationIndex = activations.size();
    // The included root takes this node's place, so the level does not rise. Its error lines name
    // its own source, and its references start at its own root.
    obj = BuildNode(scene, sub->json, parent, ctx, activations, sub->source, true, level);
    if (!obj) return nullptr;
  } else {
    obj = scene.CreateObject("GameObject", parent);
    obj->SetActiveSelfSilently(false);  // nothing wakes until the whole tree is read
    activationIndex = activations.size();
    // An object is wanted active unless its node says otherwise. Entries are added parent before
    // child, so entry 0 belongs to the root of the whole tree.
    activations.emplace_back(obj, true);
    // Only a template's root changes this; nodes below inherit it. After an include returns, the
    // outer root is back, so components listed on the including node resolve against the outer
    // template.
    if (isRoot) ctx.currentRoot = obj;
  }
  if (m.name && m.name->is_string()) obj->name = m.name->get_ref<const std::string&>();
  ctx.whereSource = &source;
  ctx.whereObject = obj;
  if (m.tag && m.tag->is_string()) obj->tag = m.tag->get_ref<const std::string&>();
  if (m.layer) {
    if (m.layer->is_string()) obj->layer = scene.LayerIndex(m.layer->get_ref<const std::string&>());
    else if (m.layer->is_number_integer()) obj->layer = m.layer->get<int>();
  }
  // Starting from the object's current values makes an absent member mean "unchanged", both for a
  // new object and for an included root.
  glm::vec3 position = obj->localPosition(), scale = obj->localScale();
  glm::quat rotation = obj->localRotation();
  ReadTransformValue(m.position, "position", position, ctx);
  ReadTransformValue(m.rotation, "rotation", rotation, ctx);
  ReadTransformValue(m.rotationQ, "rotationQ", rotation, ctx);
  ReadTransformValue(m.scale, "scale", scale, ctx);
  obj->SetLocalPosition(position);
  obj->SetLocalRotation(rotation);
  obj->SetLocalScale(scale);
  // Only noted here. Applying it now could wake components before their fields and references are
  // filled.
  if (m.active && m.active->is_boolean()) activations[activationIndex].second = m.active->get<bool>();

  if (m.components && m.components->is_array()) {
    for (const Json& cj : *m.components) {
      const std::string_view type = TextMember(cj, "type", "");
      Component* c = obj->AddComponentByName(type);
      if (!c) {
        // An unknown type costs only that component; the remaining ones are still added.
        ctx.errors.push_back(ctx.Where() + ": unknown component type " + std::string(type));
        continue;
      }
      ctx.whereComponent = type;
      // The filter sees the component already attached but with default fields. Without a filter,
      // each component is read.
      if (!ctx.readFields || (*ctx.readFields)(*c)) ReadComponentFields(*c, cj, ctx);
      ctx.whereComponent = {};
    }
  }
  if (m.children && m.children->is_array())
    for (const Json& ch : *m.children) BuildNode(scene, ch, obj, ctx, activations, source, false, level + 1);
  ctx.whereSource = savedSource;
  ctx.whereObject = savedObject;
  ctx.currentRoot = savedRoot;
  return obj;
}

void CaptureNode(const GameObject& o, Json& j, Fields::Context& ctx, Scene& scene) {
  j["name"] = o.name;
  j["tag"] = o.tag;
  // Stored by name, which BuildNode turns back into an index through LayerIndex.
  j["layer"] = std::string(scene.LayerName(o.layer));
  j["active"] = o.activeSelf();
  // The codecs take a Fields argument, but the vector and quaternion writers leave it unused, so
  // an empty one will do.
  Json dummy;
  Fields f(Fields::Writing{}, dummy, ctx);
  FieldCodec<glm::vec3>::Write(j["position"], o.localPosition(), f);
  FieldCodec<glm::quat>::Write(j["rotationQ"], o.localRotation(), f);
  FieldCodec<glm::vec3>::Write(j["scale"], o.localScale(), f);
  Json comps = Json(Json::value_t::array);
  for (auto& c : o.components()) {
    Json cj = Json(Json::value_t::object);
    cj["type"] = c->TypeName();
    Fields cf(Fields::Writing{}, cj, ctx);
    c->Serialize(cf);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  Json kids = Json(Json::value_t::array);
  for (auto* ch : o.children()) {
    Json cj = Json(Json::value_t::object);
    CaptureNode(*ch, cj, ctx, scene);
    kids.push_back(std::move(cj));
  }
  j["children"] = std::move(kids);
}

// `level` is the node's depth in the built tree (the root is 1). The included templates are not
// looked up here: each is noted in `check` where its error lines belong.
void CheckNode(const Json& j, Fields::Context& ctx, std::string& where, int level, TemplateCheck& check) {
  // Children overwrite this with their own path, so a node's transform and components have to be
  // checked before its children.
  ctx.where = where;
  if (level > kMaxTemplateDepth) {
    ctx.errors.push_back(TooDeep(where));
    return;
  }
  check.deepest = std::max(check.deepest, level);
  if (!j.is_object()) {
    ctx.errors.push_back(where + ": a node must be an object");
    return;
  }
  const NodeMembers m = Members(j, &ctx);
  // The current number of error lines marks where this include's line belongs: with two lines so
  // far, it goes in as the third.
  if (const Json* t = m.templ)
    check.includes.push_back({ctx.errors.size(), level, where, t->is_string() ? t->get<std::string>() : std::string(),
                              t->is_string() ? std::string() : Shown(*t)});
  glm::vec3 v3;
  glm::quat q;
  ReadTransformValue(m.position, "position", v3, ctx);
  ReadTransformValue(m.rotation, "rotation", q, ctx);
  ReadTransformValue(m.rotationQ, "rotationQ", q, ctx);
  ReadTransformValue(m.scale, "scale", v3, ctx);
  if (const Json* comps = m.components) {
    if (!comps->is_array()) ctx.errors.push_back(where + ": components must be a list");
    else
      for (const Json& cj : *comps) {
        const std::string_view type = TextMember(cj, "type", "");
        // The component belongs to no object and is gone at the end of this pass. References are
        // not queued during a check, as their callbacks would point into it.
        auto c = ComponentRegistry::Create(type);
        if (!c) {
          ctx.errors.push_back(where + ": unknown component type '" + std::string(type) + "'");
          continue;
        }
        ctx.where.append("[").append(type).append("]");
        ReadComponentFields(*c, cj, ctx);
        // `where` still holds the node's path without the "[type]" suffix, so its length cuts the
        // suffix off again.
        ctx.where.resize(where.size());
      }
  }
  if (const Json* kids = m.children) {
    if (!kids->is_array()) ctx.errors.push_back(where + ": children must be a list");
    else
      // One path grown and cut back for each child: no text made per node.
      for (const Json& ch : *kids) {
        const size_t mark = where.size();
        where.append("/").append(TextMember(ch, "name", "?"));
        CheckNode(ch, ctx, where, level + 1, check);
        where.resize(mark);
      }
  }
}

}  // namespace

namespace {

GameObject* Build(Scene& scene, const TemplateNode& t, GameObject* parent, bool* asleep, Fields::Context& ctx) {
  ctx.scene = &scene;
  std::vector<std::pair<GameObject*, bool>> activations;
  GameObject* root = BuildNode(scene, t.json, parent, ctx, activations, t.source, true, 1);
  // Null only when the root is itself an include that was not found, in which case no object has
  // been created.
  if (!root) {
    for (auto& e : ctx.errors) Error("{}", e);
    return nullptr;
  }
  // Runs once the whole tree exists, so a reference may name an object built later, and before
  // anything wakes, so Awake already sees its references. The callbacks hold addresses of fields
  // inside the components. A path that leads nowhere assigns null.
  for (auto& p : ctx.pending) p.assign(ResolvePath(scene, p.root ? p.root : root, p.path));
  for (auto& e : ctx.errors) Error("{}", e);
  // Wake the tree: every object below the root gets its flag, then the root turns on and cascades.
  for (size_t i = activations.size(); i-- > 1;) activations[i].first->SetActiveSelfSilently(activations[i].second);
  // The root has been inactive since BuildNode made it, so for a sleeping copy it is enough to
  // hand its wanted flag back.
  if (asleep) *asleep = activations[0].second;
  else root->SetActive(activations[0].second);
  return root;
}

}  // namespace

GameObject* BuildFromTemplate(Scene& scene, const TemplateNode& t, GameObject* parent, bool* asleep) {
  Fields::Context ctx;
  return Build(scene, t, parent, asleep, ctx);
}

GameObject* BuildOutline(Scene& scene, const TemplateNode& t, const std::function<bool(const Component&)>& readFields) {
  Fields::Context ctx;
  ctx.readFields = &readFields;
  // The value is not used; passing its address is what makes Build leave the tree asleep.
  bool active = false;
  return Build(scene, t, nullptr, &active, ctx);
}

TemplateNode CaptureTemplate(const GameObject& root) {
  Fields::Context ctx;
  ctx.scene = root.scene();
  // References to objects under this root become relative paths, so in a copy they lead to the
  // copy's own objects; those leading outside keep the live handle. The root must belong to a
  // scene.
  ctx.captureRoot = &root;
  TemplateNode t;
  t.source = "copy of " + root.Path();
  t.json = Json(Json::value_t::object);
  CaptureNode(root, t.json, ctx, *root.scene());
  return t;
}

TemplateCheck CheckTemplateFile(const Json& json, const std::string& source) {
  Fields::Context ctx;
  ctx.resolveRefs = false;  // detached components: references are not resolved here
  TemplateCheck check;
  std::string where = source;
  CheckNode(json, ctx, where, 1, check);
  check.errors = std::move(ctx.errors);
  return check;
}

std::vector<std::string> FinishTemplateCheck(TemplateCheck check,
                                             const std::function<const TemplateNode*(std::string_view)>& lookup,
                                             int* depth) {
  std::vector<std::string> errors;
  size_t taken = 0;  // the file's own error lines moved to `errors` so far
  for (const TemplateCheck::Include& inc : check.includes) {
    // The includes were noted in walking order, so `at` never falls and one pass merges both
    // lists. Own lines a, b, c with a missing include at 2 come out as a, b, the missing line, c.
    for (; taken < inc.at; ++taken) errors.push_back(std::move(check.errors[taken]));
    // A value that was not text has no name to look up and is reported by its shown form.
    const TemplateNode* sub = inc.shown.empty() ? lookup(inc.name) : nullptr;
    if (!sub) {
      errors.push_back(inc.where + ": template " + (inc.shown.empty() ? Json(inc.name).dump() : inc.shown) +
                       " is missing or unsound");
      continue;
    }
    // The included template's root takes this node's place.
    const int reach = inc.level - 1 + sub->depth;
    // An include at level 3 whose template has depth 4 reaches 3 - 1 + 4 = 6. This relies on
    // sub->depth having been set by its own validation, since it starts at 0.
    if (reach > kMaxTemplateDepth) errors.push_back(TooDeep(inc.where + " with " + sub->source));
    check.deepest = std::max(check.deepest, reach);
  }
  for (; taken < check.errors.size(); ++taken) errors.push_back(std::move(check.errors[taken]));
  if (depth) *depth = check.deepest;
  return errors;
}

std::vector<std::string> ValidateTemplate(const TemplateNode& t,
                                          const std::function<const TemplateNode*(std::string_view)>& lookup,
                                          int* depth) {
  // The template is left unchanged, so storing the depth in it is up to the caller.
  return FinishTemplateCheck(CheckTemplateFile(t.json, t.source), lookup, depth);
}

}  // namespace plat
