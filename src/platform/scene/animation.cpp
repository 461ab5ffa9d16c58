/*
 * Reads keyframed clips from JSON, keeps a playing state for each clip and writes the sampled
 * values into game objects. On loading, a track turns its short key list into curves, one per
 * number. Each frame Update passes the frame time to Advance, which moves the playing states on,
 * fits their time to the clip's length and hands it to the clip, whose tracks evaluate their
 * curves and set the target's transform or colour. The clip list is public and may change at any
 * moment, so states and found targets are caches matched to it by name and by count. SyncStates
 * rebuilds both after a change.
 */
#include "platform/scene/animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/scene/float_bits.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/time.h"

namespace plat {

namespace {

// Indexed by the enum's value when reading, writing and reporting errors, so the order here must
// follow AnimationTrack::Property exactly.
constexpr std::array<const char*, 5> kPropertyNames = {"position", "rotation", "scale", "color", "alpha"};

int ComponentCount(AnimationTrack::Property p) {
  switch (p) {
    case AnimationTrack::Property::Color: return 4;
    case AnimationTrack::Property::Alpha: return 1;
    default: return 3;
  }
}

// One key of the "keys" shorthand: a time and one to four numbers.
struct TrackKey {
  float time = 0;
  std::vector<float> value;
};

float WrappedTime(float t, float len, WrapMode mode) {
  if (len <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: {
      float r = std::fmod(t, len);
      // fmod keeps the sign of t, so a clip played backwards gives a negative remainder: -0.1 in a
      // clip of 0.5 becomes 0.4.
      return r < 0 ? r + len : r;
    }
    case WrapMode::PingPong: {
      float r = std::fmod(t, 2 * len);
      if (r < 0) r += 2 * len;
      return r <= len ? r : 2 * len - r;
    }
    default: return std::clamp(t, 0.0f, len);
  }
}

}  // namespace

template <> struct FieldCodec<TrackKey> {
  static bool Read(const Json& j, TrackKey& k, Fields& f) {
    if (!j.is_object()) return false;
    auto t = j.find("time");
    auto v = j.find("value");
    if (t == j.end() || !t->is_number() || v == j.end()) return false;
    // A misspelt field is reported, but the key is still read from the two fields that are known.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "time" && it.key() != "value") f.Fail("unknown key field " + it.key());
    k.time = t->get<float>();
    k.value.clear();
    if (v->is_number()) {
      k.value.push_back(v->get<float>());
      // Numbers beyond the range of a float, such as 1e60, are refused here instead of reaching
      // the curves.
      return std::isfinite(k.time) && std::isfinite(k.value[0]);
    }
    if (!v->is_array() || v->empty() || v->size() > 4) return false;
    for (const Json& x : *v) {
      if (!x.is_number()) return false;
      k.value.push_back(x.get<float>());
      if (!std::isfinite(k.value.back())) return false;
    }
    return std::isfinite(k.time);
  }
  static void Write(Json& j, const TrackKey& k, Fields&) { j = Json{{"time", k.time}, {"value", k.value}}; }
};

bool FieldCodec<AnimationTrack::Property>::Read(const Json& j, AnimationTrack::Property& v, Fields&) {
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  for (size_t i = 0; i < kPropertyNames.size(); ++i)
    if (s == kPropertyNames[i]) {
      v = static_cast<AnimationTrack::Property>(i);
      return true;
    }
  return false;
}

void FieldCodec<AnimationTrack::Property>::Write(Json& j, const AnimationTrack::Property& v, Fields&) {
  j = kPropertyNames[static_cast<size_t>(v)];
}

// ---------------------------------------------------------------------------------------------

void AnimationTrack::Serialize(Fields& f) {
  // Curves are read before the shorthand, so keys replace them when both are given. Writing ends
  // after this line: a track loaded from keys is saved as curves.
  f("path", path)("property", property)("curves", curves);
  if (!f.reading()) return;
  std::vector<TrackKey> keys;
  std::string interpolation = "linear";
  f("keys", keys)("interpolation", interpolation);
  if (keys.empty()) return;
  if (interpolation != "linear" && interpolation != "smooth" && interpolation != "step") {
    f.Fail("interpolation must be linear, smooth or step, not " + interpolation);
    interpolation = "linear";
  }
  // The first key sets the count of numbers for the whole track. Fewer than the property has is
  // allowed: a colour track with three numbers per key makes three curves and leaves alpha alone.
  const size_t n = keys.front().value.size();
  if (static_cast<int>(n) > ComponentCount(property)) {
    f.Fail("a " + std::string(kPropertyNames[static_cast<size_t>(property)]) + " track has at most " +
           std::to_string(ComponentCount(property)) + " numbers per key");
    return;
  }
  for (const TrackKey& k : keys)
    if (k.value.size() != n) {
      f.Fail("every key of a track needs the same number of values");
      return;
    }
  curves.clear();
  std::vector<float> times;
  for (const TrackKey& k : keys) times.push_back(k.time);
  // Turns the keys on their side: number c of every key becomes curve c. Keys [0, 0, 0] and [0, 1,
  // 0] give three curves, of which only the second rises.
  for (size_t c = 0; c < n; ++c) {
    std::vector<float> values;
    for (const TrackKey& k : keys) values.push_back(k.value[c]);
    AnimationCurve curve = AnimationCurve::Through(times, values, interpolation == "smooth");
    if (interpolation == "step") {
      AnimationCurve stepped;
      for (const Keyframe& k : curve.keys())
        stepped.AddKey({k.time, k.value, INFINITY, INFINITY});
      curve = stepped;
    }
    curves.push_back(std::move(curve));
  }
}

void AnimationTrack::Apply(GameObject* root, float time) const {
  ApplyTo(path.empty() ? root : root->Find(path), time);
}

void AnimationTrack::ApplyTo(GameObject* target, float time) const {
  if (!target || curves.empty()) return;
  // Surplus curves are ignored, which also keeps the indexing below inside the vector or colour.
  const size_t n = std::min<size_t>(curves.size(), ComponentCount(property));
  switch (property) {
    // A value the curves leave as it is is not written: the object does not count as moved.
    case Property::Position:
    case Property::Scale: {
      const bool position = property == Property::Position;
      const glm::vec3& field = position ? target->localPosition() : target->localScale();
      // Starts from the present value, so components without a curve keep it.
      glm::vec3 v = field;
      for (size_t i = 0; i < n; ++i) v[i] = curves[i].Evaluate(time);
      if (SameBits(v, field)) break;
      if (position) target->SetLocalPosition(v);
      else target->SetLocalScale(v);
      target->MarkTransformChanged();
      break;
    }
    case Property::Rotation: {
      // With fewer than three curves the missing angles come from the target's present rotation.
      // With three, all are overwritten, so the costly conversion is skipped.
      glm::vec3 e = n < 3 ? glm::degrees(glm::eulerAngles(target->localRotation())) : glm::vec3(0);
      for (size_t i = 0; i < n; ++i) e[i] = curves[i].Evaluate(time);
      // The cache depends on the angles alone, not on the target, so it holds even when one track
      // poses several objects. Its NaN start makes the first pose build the turn.
      if (!SameBits(e, lastAngles_)) {
        lastAngles_ = e;
        lastTurn_ = glm::quat(glm::radians(e));
      }
      const glm::quat& q = lastTurn_;
      if (SameBits(q, target->localRotation())) break;
      target->SetLocalRotation(q);
      target->MarkTransformChanged();
      break;
    }
    case Property::Color:
    case Property::Alpha:
      for (auto& c : target->components()) {
        auto* ac = dynamic_cast<AnimatedColor*>(c.get());
        if (!ac) continue;
        glm::vec4 col = ac->animatedColor();
        if (property == Property::Alpha) col.a = curves[0].Evaluate(time);
        else
          for (size_t i = 0; i < n; ++i) col[i] = curves[i].Evaluate(time);
        ac->SetAnimatedColor(col);
        // Only the first component with an animated colour is written; later ones on the same
        // object keep theirs.
        break;
      }
      break;
  }
}

// A set length wins even over later keys. Otherwise the latest key of any curve counts: tracks
// ending at 0.3 and 0.5 give 0.5.
float AnimationClip::Length() const {
  if (length > 0) return length;
  float end = 0;
  for (const auto& t : tracks)
    for (const auto& c : t.curves) end = std::max(end, c.lastKeyTime());
  return end;
}

// Tracks are applied in list order, so of two that write the same property of one target the later
// wins.
void AnimationClip::Sample(GameObject* root, float time) const {
  for (const auto& t : tracks) t.Apply(root, time);
}

void AnimationClip::Sample(const std::vector<GameObject*>& targets, float time) const {
  for (size_t i = 0; i < tracks.size() && i < targets.size(); ++i) tracks[i].ApplyTo(targets[i], time);
}

void AnimationClip::Serialize(Fields& f) {
  f("name", name)("length", length)("wrapMode", wrapMode)("tracks", tracks);
  // Written as a negation so that NaN, which fails every comparison, is caught as well.
  if (f.reading() && !(length >= 0)) {
    f.Fail("clip " + name + ": length must not be negative");
    length = 0;
  }
}

// ---------------------------------------------------------------------------------------------

void Animation::Serialize(Fields& f) {
  f("clips", clips)("clip", clip)("playAutomatically", playAutomatically);
  if (f.reading()) SyncStates();
}

int Animation::ClipIndex(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animation::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// A clip that keeps its name keeps its time, speed and playing flag. The state list is replaced,
// so pointers got from State() before this call must not be used after it.
void Animation::SyncStates() {
  // States follow the clip list: new clips get a state, removed ones lose theirs.
  std::vector<AnimationState> next;
  for (const AnimationClip& c : clips) {
    const int s = StateIndex(c.name);
    AnimationState st = s >= 0 ? states_[s] : AnimationState{};
    st.name = c.name;
    st.length = c.Length();
    next.push_back(std::move(st));
  }
  states_ = std::move(next);
  // The clips may have changed: their targets are found again at the next pose, into room
  // made here with the clip list (posing allocates nothing).
  bound_ = false;
  targets_.resize(clips.size());
  for (size_t i = 0; i < clips.size(); ++i) targets_[i].resize(clips[i].tracks.size());
}

AnimationState* Animation::State(std::string_view name) {
  // Catches clips added, removed or renamed directly in the list. The second test is needed
  // because a rename leaves the counts equal.
  if (states_.size() != clips.size() || (StateIndex(name) < 0 && ClipIndex(name) >= 0)) SyncStates();
  const int i = StateIndex(name);
  if (i < 0 || ClipIndex(name) < 0) return nullptr;
  states_[i].length = clips[ClipIndex(name)].Length();
  return &states_[i];
}

bool Animation::Play() {
  if (clip.empty()) return false;
  return Play(clip);
}

bool Animation::Play(std::string_view name) {
  AnimationState* s = State(name);
  if (!s) {
    Warn("{}: no animation clip {}", gameObject() ? gameObject()->name : "?", name);
    return false;
  }
  // The others are stopped and rewound, while this state's own time is kept, so a time set
  // beforehand is where it starts.
  for (auto& other : states_)
    if (&other != s && other.playing) {
      other.playing = false;
      other.time = 0;
    }
  if (!s->playing) {
    s->playing = true;
    Advance(0);  // pose the first frame at once
  }
  return true;
}

// Only the states are reset; the object stays in the pose it was last given.
void Animation::Stop() {
  for (auto& s : states_) {
    s.playing = false;
    s.time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = State(name)) {
    s->playing = false;
    s->time = 0;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  const int i = StateIndex(name);
  return i >= 0 && states_[i].playing && ClipIndex(name) >= 0;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

void Animation::AddClip(const AnimationClip& c, std::string_view name) {
  // Copied before the list is touched, because `c` may be an element of that list, as GetClip
  // returns, and adding to it could move the elements.
  AnimationClip copy = c;
  copy.name = std::string(name);
  const int i = ClipIndex(name);
  if (i >= 0) clips[i] = std::move(copy);
  else clips.push_back(std::move(copy));
  SyncStates();
}

void Animation::RemoveClip(std::string_view name) {
  const int i = ClipIndex(name);
  if (i < 0) return;
  clips.erase(clips.begin() + i);
  SyncStates();
}

void Animation::RemoveAllClips() {
  clips.clear();
  clip.clear();
  SyncStates();
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  const int i = ClipIndex(name);
  return i >= 0 ? &clips[i] : nullptr;
}

const std::vector<GameObject*>& Animation::Targets(size_t clipIndex) {
  GameObject* root = gameObject();
  // Compares counts and the tree's version, not the paths themselves. After a path is edited in
  // place, SyncStates has to run for it to be looked up again.
  bool fresh = bound_ && boundTree_ == root->treeVersion() && targets_.size() == clips.size();
  for (size_t i = 0; fresh && i < clips.size(); ++i) fresh = targets_[i].size() == clips[i].tracks.size();
  if (!fresh) {
    targets_.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
      const auto& tracks = clips[i].tracks;
      targets_[i].resize(tracks.size());
      for (size_t k = 0; k < tracks.size(); ++k)
        targets_[i][k] = tracks[k].path.empty() ? root : root->Find(tracks[k].path);
    }
    boundTree_ = root->treeVersion();
    bound_ = true;
  }
  return targets_[clipIndex];
}

void Animation::Advance(float dt) {
  // Equal sizes are what make clips[i] below a valid index for each state.
  if (states_.size() != clips.size()) SyncStates();
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.playing) continue;
    // States stand in the clip list's order, so a state's clip is nearly always the one at its
    // own place; the list is searched only when the clips were changed behind its back.
    // (Of two clips of one name only the first's state is ever played.)
    const int ci = clips[i].name == s.name ? static_cast<int>(i) : ClipIndex(s.name);
    if (ci < 0) {
      s.playing = false;
      continue;
    }
    const AnimationClip& c = clips[ci];
    WrapMode mode = s.wrapMode == WrapMode::Default ? c.wrapMode : s.wrapMode;
    if (mode == WrapMode::Default) mode = WrapMode::Once;
    s.length = c.Length();
    // The state's time is not wrapped for Loop and PingPong, only the value sampled is, so
    // normalizedTime() passes 1 in the second round.
    s.time += dt * s.speed;
    if (mode == WrapMode::Once) {
      // The dt test lets Play's Advance(0) show a frame without ending the clip. Going forward at
      // 0.48 of 0.5, a step of 0.04 gives 0.52 and ends it. Backwards it ends at 0, so such a clip
      // needs a time above 0 before Play.
      const bool ended = s.speed >= 0 ? s.time >= s.length && dt > 0 : s.time <= 0;
      if (ended || s.length <= 0) {
        // The last frame is shown, then the clip stops and rewinds.
        c.Sample(Targets(ci), s.speed >= 0 ? s.length : 0);
        s.playing = false;
        s.time = 0;
        continue;
      }
    }
    c.Sample(Targets(ci), WrappedTime(s.time, s.length, mode));
  }
}

void Animation::Start() {
  // A clip already started by other code before this call is not replaced by the default one.
  if (playAutomatically && !clip.empty() && !isPlaying()) Play();
}

void Animation::Update() { Advance(time().deltaTime); }

}  // namespace plat
