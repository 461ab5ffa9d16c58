/*
 * Evaluates keyframe curves and moves them to and from JSON. Evaluate folds a time outside the
 * keys back in by the wrap mode, finds the segment by binary search and blends its two keys with
 * Hermite. Both that search and AddKey's insertion need the keys in time order. The constant_ flag
 * lets Evaluate skip the search, so NoteConstant must run again after a change to keys or slopes.
 */
#include "platform/scene/animation_curve.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/scene/float_bits.h"

namespace plat {

namespace {

// Maps t into [start, start + len] for the looping modes.
float WrapTime(float t, float start, float len, WrapMode mode) {
  // With all keys at one time there is no period, and fmod by zero would give NaN.
  if (len <= 0) return start;
  const float rel = t - start;
  if (mode == WrapMode::Loop) {
    float r = std::fmod(rel, len);
    // fmod keeps the sign of its first argument: with start 0 and length 1, a time of -0.25 leaves
    // -0.25, which becomes 0.75.
    if (r < 0) r += len;
    return start + r;
  }
  // Ping-pong: period of twice the length, going back on the second half.
  float r = std::fmod(rel, 2 * len);
  if (r < 0) r += 2 * len;
  // With start 0 and length 2, a time of 3 is on the way back and gives 4 - 3 = 1.
  return start + (r <= len ? r : 2 * len - r);
}

// Slopes this steep (or infinite) hold the value; files store infinity as this number.
constexpr float kStepSlope = 1e30f;

bool Loops(WrapMode m) { return m == WrapMode::Loop || m == WrapMode::PingPong; }

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // An infinite slope on either side makes a step: the earlier value holds.
  if (!(std::abs(a.outTangent) < kStepSlope) || !(std::abs(b.inTangent) < kStepSlope)) return a.value;
  // A flat hold (equal keys, level tangents) keeps the value exactly: the weights below sum to
  // one only up to rounding, and a held place off by a rounding would count as a move.
  if (a.value == b.value && a.outTangent == 0 && b.inTangent == 0) return a.value;
  // Slopes are per unit of time while s runs 0 to 1, hence the dt factors below. From value 0 with
  // slope 4 to value 10 with slope 0 over dt 2, halfway gives 0.5 * 10 + 0.125 * 2 * 4 = 6.
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::Through(const std::vector<float>& times, const std::vector<float>& values, bool smooth) {
  AnimationCurve c;
  // Surplus entries of the longer list are dropped.
  const size_t n = std::min(times.size(), values.size());
  for (size_t i = 0; i < n; ++i) c.keys_.push_back({times[i], values[i], 0, 0});
  // The slopes below come from neighbours by index, so the order must be final first.
  c.Sort();
  auto slope = [&](size_t a, size_t b) {
    const float dt = c.keys_[b].time - c.keys_[a].time;
    return dt > 0 ? (c.keys_[b].value - c.keys_[a].value) / dt : 0.0f;
  };
  for (size_t i = 0; i < c.keys_.size(); ++i) {
    const bool hasPrev = i > 0, hasNext = i + 1 < c.keys_.size();
    const float in = hasPrev ? slope(i - 1, i) : 0;
    const float out = hasNext ? slope(i, i + 1) : 0;
    if (smooth) {
      // An inner key takes the mean of its two sides, an end key its only side. For (0,0), (1,2),
      // (2,2) the middle slope is (2 + 0) / 2 = 1.
      const float m = hasPrev && hasNext ? (in + out) * 0.5f : (hasPrev ? in : out);
      c.keys_[i].inTangent = c.keys_[i].outTangent = m;
    } else {
      c.keys_[i].inTangent = hasPrev ? in : out;
      c.keys_[i].outTangent = hasNext ? out : in;
    }
  }
  c.NoteConstant();  // the slopes are set after the sort
  return c;
}

void AnimationCurve::Sort() {
  // Stable, so keys at the same time stay in the order given; the last of them starts the segment
  // that follows.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  NoteConstant();
}

void AnimationCurve::NoteConstant() {
  // Each segment gives one of its two keys' values whatever the time (the cases Hermite returns
  // a key's value for), and every key holds the same bits.
  constant_ = !keys_.empty();
  // A single key skips the loop and stays constant; otherwise the first segment that fails ends
  // it.
  for (size_t i = 1; constant_ && i < keys_.size(); ++i) {
    const Keyframe& a = keys_[i - 1];
    const Keyframe& b = keys_[i];
    // The negated comparison makes a NaN slope count as a step too, matching Hermite.
    const bool step = !(std::abs(a.outTangent) < kStepSlope) || !(std::abs(b.inTangent) < kStepSlope);
    const bool held = b.time - a.time <= 0 || step || (a.outTangent == 0 && b.inTangent == 0);
    // Both comparisons are needed: == turns down NaN, and the bits tell 0 from -0.
    constant_ = held && a.value == b.value && FloatBits(a.value) == FloatBits(b.value);
  }
}

int AnimationCurve::AddKey(const Keyframe& k) {
  // A key at a time already taken goes after the existing ones, as in Sort, and replaces none of
  // them.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& x) { return t < x.time; });
  it = keys_.insert(it, k);
  NoteConstant();
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (constant_) return keys_.front().value;
  // A NaN or infinite time gives the first value, even plus infinity on a clamped curve; fmod
  // would turn it into NaN.
  if (keys_.size() == 1 || !std::isfinite(t)) return keys_.front().value;
  // Times exactly at an end are not wrapped: a loop over 0 to 1 gives the last key at 1, but
  // starts again from the first at 2.
  const float start = keys_.front().time, end = keys_.back().time;
  if (t < start) {
    if (!Loops(preWrapMode)) return keys_.front().value;
    t = WrapTime(t, start, end - start, preWrapMode);
  } else if (t > end) {
    if (!Loops(postWrapMode)) return keys_.back().value;
    t = WrapTime(t, start, end - start, postWrapMode);
  }
  // The segment holding t: the last key at or before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  if (it == keys_.begin()) return keys_.front().value;
  // Reached at the last key's own time, where no later key closes a segment.
  if (it == keys_.end()) return keys_.back().value;
  return Hermite(*(it - 1), *it, t);
}

void AnimationCurve::Serialize(Fields& f) {
  f("keys", keys_)("preWrapMode", preWrapMode)("postWrapMode", postWrapMode);
  // Keys read from data may be out of order, and constant_ is not stored, so both are settled
  // here.
  if (f.reading()) Sort();
}

// Names match in any letter case, and a failed read leaves v as it was.
bool FieldCodec<WrapMode>::Read(const Json& j, WrapMode& v, Fields&) {
  if (j.is_number_integer()) {
    switch (j.get<int64_t>()) {
      case 0: v = WrapMode::Default; return true;
      case 1: v = WrapMode::Once; return true;
      case 2: v = WrapMode::Loop; return true;
      case 4: v = WrapMode::PingPong; return true;
      case 8: v = WrapMode::ClampForever; return true;
      default: return false;
    }
  }
  if (!j.is_string()) return false;
  const std::string s = Lower(j.get<std::string>());
  if (s == "default") v = WrapMode::Default;
  else if (s == "once" || s == "clamp") v = WrapMode::Once;
  else if (s == "loop") v = WrapMode::Loop;
  else if (s == "pingpong") v = WrapMode::PingPong;
  else if (s == "clampforever") v = WrapMode::ClampForever;
  else return false;
  return true;
}

void FieldCodec<WrapMode>::Write(Json& j, const WrapMode& v, Fields&) {
  // Once and Clamp share one number, so a curve read with "clamp" is written as "Once".
  switch (v) {
    case WrapMode::Default: j = "Default"; break;
    case WrapMode::Once: j = "Once"; break;
    case WrapMode::Loop: j = "Loop"; break;
    case WrapMode::PingPong: j = "PingPong"; break;
    case WrapMode::ClampForever: j = "ClampForever"; break;
  }
}

bool FieldCodec<Keyframe>::Read(const Json& j, Keyframe& k, Fields& f) {
  auto num = [](const Json& x, float& out) {
    if (!x.is_number()) return false;
    const double d = x.get<double>();
    // The limit is inclusive so that a slope written as kStepSlope reads back as a step. It holds
    // for times and values too.
    if (!std::isfinite(d) || std::abs(d) > kStepSlope) return false;
    out = static_cast<float>(d);
    return true;
  };
  // Fields absent from the data stay 0. A failed read can leave the key partly filled.
  k = Keyframe{};
  if (j.is_array()) {
    // Slopes come as a pair or not at all, so three numbers are refused.
    if (j.size() != 2 && j.size() != 4) return false;
    if (!num(j[0], k.time) || !num(j[1], k.value)) return false;
    if (j.size() == 4 && (!num(j[2], k.inTangent) || !num(j[3], k.outTangent))) return false;
    return true;
  }
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    float* dst = key == "time" ? &k.time : key == "value" ? &k.value : key == "inTangent" ? &k.inTangent
                 : key == "outTangent" ? &k.outTangent : nullptr;
    if (!dst) {
      // An unknown name is reported and passed over, while a bad number in a known field fails the
      // whole key.
      f.Fail("unknown key field " + key);
      continue;
    }
    if (!num(*it, *dst)) return false;
  }
  return true;
}

void FieldCodec<Keyframe>::Write(Json& j, const Keyframe& k, Fields&) {
  // JSON has no infinity, so the step number stands in with its sign kept. NaN fails s > 0 and
  // becomes the negative one, still a step.
  auto slope = [](float s) { return std::isfinite(s) ? s : (s > 0 ? kStepSlope : -kStepSlope); };
  j = Json::array({k.time, k.value, slope(k.inTangent), slope(k.outTangent)});
}

}  // namespace plat
