// Named animation clips on an object: keyframed local position, rotation (Euler degrees) and
// scale of the object or of a child by path, and colour or alpha of a renderer there. The
// Animation component plays one clip at a time with a per-clip state (time, speed, wrap mode)
// advanced in the per-frame pass by the scaled frame time, so a paused match stops them too.
//
// In a template:
//   { "type": "Animation", "clip": "jumpup", "playAutomatically": false,
//     "clips": [ { "name": "jumpup", "length": 0.5, "wrapMode": "Loop",
//                  "tracks": [ { "path": "Model", "property": "position",
//                                "keys": [ { "time": 0, "value": [0, 0, 0] },
//                                          { "time": 0.5, "value": [0, 1, 0] } ],
//                                "interpolation": "smooth" } ] } ] }
// A track's "keys" are a shorthand ("interpolation": "linear" (default), "smooth" or "step");
// "curves" (one curve per number: 3 for vectors, 4 for a colour, 1 for alpha) give full control.
// A clip without "length" lasts until its last key.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace plat {

class GameObject;

struct AnimationTrack {
  enum class Property { Position, Rotation, Scale, Color, Alpha };
  std::string path;  // below the animated object; "" is the object itself
  Property property = Property::Position;
  std::vector<AnimationCurve> curves;  // missing components are left alone

  void Serialize(Fields& f);
  // Writes the values at `time` into the target of the track under `root`.
  void Apply(GameObject* root, float time) const;
  // The same into a target found before (nothing when it is nullptr).
  void ApplyTo(GameObject* target, float time) const;

 private:
  // A rotation track's last angles (degrees) and the turn made of them: a pose that holds its
  // angles from one frame to the next (most do) costs no sines.
  mutable glm::vec3 lastAngles_{std::numeric_limits<float>::quiet_NaN()};
  mutable glm::quat lastTurn_{1, 0, 0, 0};
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;                      // 0: until the last key
  WrapMode wrapMode = WrapMode::Default; // Default plays once
  std::vector<AnimationTrack> tracks;

  float Length() const;
  // Poses the tree under `root` at `time` (seconds from the start, not wrapped).
  void Sample(GameObject* root, float time) const;
  // The same with each track's target found before (one per track, in order).
  void Sample(const std::vector<GameObject*>& targets, float time) const;
  void Serialize(Fields& f);
};

// The playing state of one clip on one Animation.
struct AnimationState {
  std::string name;
  float time = 0;   // seconds into the clip; set it before Play to start elsewhere
  float speed = 1;  // negative plays backwards
  WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own mode
  bool playing = false;
  float length = 0;
  float normalizedTime() const { return length > 0 ? time / length : 0; }
  void SetNormalizedTime(float t) { time = t * length; }
};

class Animation final : public Component {
  BRAWLER_COMPONENT(Animation)
 public:
  std::vector<AnimationClip> clips;
  std::string clip;               // the default clip, played by Play() and on start
  bool playAutomatically = true;

  void Serialize(Fields& f) override;

  // Plays the default clip / the named clip and stops the others. A clip already playing goes
  // on from where it is; a stopped one starts at its state's time (0 after a stop).
  bool Play();
  bool Play(std::string_view name);
  void Stop();                       // every clip, rewound
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // The state of a clip, or nullptr when there is no clip of that name.
  AnimationState* State(std::string_view name);
  AnimationState* operator[](std::string_view name) { return State(name); }

  void AddClip(const AnimationClip& c, std::string_view name);  // replaces one of the same name
  void RemoveClip(std::string_view name);
  void RemoveAllClips();  // also clears the default clip
  const AnimationClip* GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(clips.size()); }

  // Advances the playing states by dt seconds and poses the object (the per-frame pass does it
  // with the scaled frame time).
  void Advance(float dt);

  void Start() override;
  void Update() override;

 private:
  std::vector<AnimationState> states_;  // one per clip, by name
  // Each clip's track targets, found by path once and again only when the clip list or the
  // tree under this object changed (not at every pose).
  std::vector<std::vector<GameObject*>> targets_;
  uint64_t boundTree_ = 0;
  bool bound_ = false;
  const std::vector<GameObject*>& Targets(size_t clipIndex);
  void SyncStates();
  int ClipIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;
};

template <> struct FieldCodec<AnimationTrack::Property> {
  static bool Read(const Json& j, AnimationTrack::Property& v, Fields& f);
  static void Write(Json& j, const AnimationTrack::Property& v, Fields& f);
};

}  // namespace plat
