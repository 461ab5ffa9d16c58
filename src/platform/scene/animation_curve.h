// A curve of keyframes (time, value, in-tangent, out-tangent) evaluated by cubic Hermite
// interpolation, with what happens before the first and after the last key (wrap modes).
// Clips use one curve per animated number; tweens read their blend factor from one.
//
// In a template a curve is an object:
//   { "keys": [[0, 0, 0, 1], [1, 1, 1, 0]], "preWrapMode": "ClampForever", "postWrapMode": "Loop" }
// A key is [time, value], [time, value, inTangent, outTangent] or
// { "time": t, "value": v, "inTangent": a, "outTangent": b }; a wrap mode is its name or number.
#pragma once
#include <initializer_list>
#include <vector>

#include "platform/scene/template.h"

namespace plat {

// What a curve or a clip does outside its keys. The numbers are those game data uses.
enum class WrapMode {
  Default = 0,       // a clip's own mode; for a curve the same as Clamp
  Once = 1,          // clamp at the ends; a clip stops (and rewinds) when it passes its end
  Clamp = 1,
  Loop = 2,          // start over
  PingPong = 4,      // back and forth
  ClampForever = 8,  // clamp at the ends; a clip keeps playing its last frame
};

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key (an infinite slope holds the previous value)
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // A curve through the points with slopes chosen by `smooth` (the average of the neighbouring
  // slopes) or straight segments.
  static AnimationCurve Through(const std::vector<float>& times, const std::vector<float>& values, bool smooth);

  float Evaluate(float t) const;

  // Keeps the keys sorted by time; returns the index of the new key.
  int AddKey(const Keyframe& k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  float firstKeyTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float lastKeyTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

  void Serialize(Fields& f);

 private:
  std::vector<Keyframe> keys_;
  // Every time gives the first key's value, bit for bit (a held number of a pose: most tracks
  // move one or two of their three numbers), so it is given without a search.
  bool constant_ = false;
  void Sort();
  void NoteConstant();
};

template <> struct FieldCodec<WrapMode> {
  static bool Read(const Json& j, WrapMode& v, Fields& f);
  static void Write(Json& j, const WrapMode& v, Fields& f);
};

template <> struct FieldCodec<Keyframe> {
  static bool Read(const Json& j, Keyframe& v, Fields& f);
  static void Write(Json& j, const Keyframe& v, Fields& f);
};

}  // namespace plat
