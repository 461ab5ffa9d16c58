// Makes every sound of the game from code: the music loop and the one-shots (hop, hits, bump,
// knock-out splash, item pickup and each item's use, countdown, "Fight!!", win, lose, coins,
// button tap, whistle). Each clip is a 22050 Hz mono WAV file named after its resource path.
//
//   synth_sounds OUT_DIR      (the shipped clips: synth_sounds assets/Sounds)
//
// The output is the same on every run: the noise comes from one fixed-seed generator per clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace {

// Each sound function sets up its own oscillators, filters and noise sources, then describes the
// clip as a function of time that captures them by reference. Render calls that function once per
// sample, and Normalise sets the final loudness. These building blocks carry state from one sample
// to the next, so they must be called in time order and not shared between voices. Music goes its
// own way and mixes its notes into a circular buffer. main walks the kClips table, makes each
// clip, encodes it and writes it, stopping at the first failure.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Samples = std::vector<float>;

// ---- building blocks ----

// A small deterministic noise source (xorshift), -1..1.
class Noise {
 public:
  // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1.
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  float operator()() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The low 24 bits fit a float exactly. Dividing by 2^23 gives 0 to just under 2, so the result
    // can be -1 but stays just below 1.
    return static_cast<float>(s_ & 0xffffff) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t s_;
};

// A one-pole low-pass filter; `cutoff` in Hz may change every sample.
class LowPass {
 public:
  float operator()(float x, double cutoff) {
    // The share of the gap to the input that is closed in one sample: a cutoff of 1800 Hz gives
    // about 0.40. The floor of 1 Hz keeps the share above zero; at zero the output would freeze,
    // and below zero it would run away from the input.
    const double a = 1.0 - std::exp(-2.0 * kPi * std::max(cutoff, 1.0) / kRate);
    y_ += static_cast<float>(a) * (x - y_);
    return y_;
  }

 private:
  float y_ = 0;
};

// An oscillator that keeps its phase while its pitch moves.
class Osc {
 public:
  enum Shape { Sine, Square, Saw, Triangle };
  explicit Osc(Shape shape) : shape_(shape) {}
  float operator()(double hz) {
    // Adding up small steps, instead of computing sin(2π·hz·t), is what lets the pitch change
    // without a jump in the wave. Calling it twice for one sample would double the pitch.
    phase_ += hz / kRate;
    // Wraps the phase into 0..1, which the shape formulas below rely on, even when a step is
    // longer than a whole cycle.
    phase_ -= std::floor(phase_);
    switch (shape_) {
      case Sine: return static_cast<float>(std::sin(2 * kPi * phase_));
      case Square: return phase_ < 0.5 ? 0.6f : -0.6f;
      case Saw: return static_cast<float>(2 * phase_ - 1) * 0.7f;
      // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back to -1.
      case Triangle: return static_cast<float>(phase_ < 0.5 ? 4 * phase_ - 1 : 3 - 4 * phase_);
    }
    return 0;
  }

 private:
  Shape shape_;
  double phase_ = 0;
};

// Rounds down to whole samples: 0.005 s is 110.25 samples and gives 110.
int Frames(double seconds) { return static_cast<int>(seconds * kRate); }
double At(int i) { return static_cast<double>(i) / kRate; }

// Attack then exponential decay: 0 at t=0, 1 at `attack`, falling by e every `decay` seconds.
float Env(double t, double attack, double decay) {
  // With an attack of 0 this branch is not taken for t >= 0, so nothing is divided by zero.
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// A pitch that glides exponentially from `from` to `to` Hz over `time` seconds, then holds.
double Glide(double t, double from, double to, double time) {
  // Only the upper end is clamped, so callers pass t from 0 up. Both pitches must be above zero
  // for the ratio to work. Halfway through the hop's glide from 260 to 620 Hz the pitch is about
  // 401 Hz, the geometric mean, which the ear hears as the middle.
  const double k = std::min(t / time, 1.0);
  return from * std::pow(to / from, k);
}

// MIDI numbering: 69 is the A at 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Renders `seconds` of `f(t)` and fades the last 5 ms out, so no clip ends on a click.
Samples Render(double seconds, const std::function<float(double)>& f) {
  Samples s(static_cast<size_t>(Frames(seconds)));
  // Strictly ascending, one call per sample: the oscillators and filters inside f advance with
  // each call.
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(At(static_cast<int>(i)));
  const size_t fade = std::min<size_t>(s.size(), static_cast<size_t>(Frames(0.005)));
  // Counts back from the end: the last sample is multiplied by 0, the one before by 1/110, and so
  // on. A clip too short for any fade skips the loop and so the division.
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return s;
}

// Scales the clip so its loudest sample is `peak`.
Samples Normalise(Samples s, float peak) {
  float m = 0;
  for (float x : s) m = std::max(m, std::fabs(x));
  // A silent or empty clip has no peak to scale by and is returned as it is.
  if (m > 0)
    for (float& x : s) x *= peak / m;
  return s;
}

// ---- the one-shots ----

Samples Hop() {
  Osc o(Osc::Sine);
  return Normalise(Render(0.14, [&](double t) { return o(Glide(t, 260, 620, 0.09)) * Env(t, 0.004, 0.04); }), 0.35f);
}

// Weight runs from 0 (light) to 1 (full) and makes the hit longer, deeper, noisier and louder: the
// length goes from 0.16 to 0.38 s and the peak from 0.7 to 0.95. The seed gives each use its own
// noise.
Samples Hit(double weight, uint32_t seed) {
  Osc body(Osc::Sine);
  Noise n(seed);
  LowPass lp;
  const double len = 0.16 + 0.22 * weight;
  return Normalise(Render(len, [&, weight](double t) {
                     const float thump = body(Glide(t, 170 - 40 * weight, 48, 0.12 + 0.1 * weight)) *
                                         Env(t, 0.002, 0.05 + 0.08 * weight);
                     // The cutoff slides from 5000 to 2000 Hz over the clip, so the crack gets
                     // duller as it dies.
                     const float crack = lp(n(), 5000 - 3000 * t / len) * Env(t, 0.001, 0.012 + 0.03 * weight);
                     const float x = thump + crack * static_cast<float>(0.8 + 0.6 * weight);
                     // tanh squashes the sum smoothly into -1..1. A heavier hit is driven harder,
                     // 3.5 against 1.5, and so sounds more distorted.
                     return static_cast<float>(std::tanh(x * (1.5 + 2 * weight)));
                   }),
                   static_cast<float>(0.7 + 0.25 * weight));
}

Samples Bump() {
  Osc o(Osc::Triangle);
  return Normalise(Render(0.12, [&](double t) { return o(Glide(t, 210, 120, 0.1)) * Env(t, 0.003, 0.035); }), 0.45f);
}

Samples Splash() {
  Noise n(7);
  Noise bubbles(11);
  LowPass lp, lp2;
  Osc blip(Osc::Sine);
  // A negative start means no bubble has sounded yet.
  double blipStart = -1, blipHz = 0;
  return Normalise(Render(0.9, [&](double t) {
                     const float wash = lp(n(), 3500 * std::exp(-t * 3) + 300) * Env(t, 0.01, 0.22);
                     const float hiss = (n() - lp2(n(), 1500)) * Env(t, 0.002, 0.05) * 0.6f;
                     // Bubbles: short rising chirps at random moments after the plunge.
                     if (t > 0.08 && bubbles() > 0.9985f) {
                       // A draw above 0.9985 has a chance of about 0.00075, which at 22050 samples
                       // a second makes some 16 bubbles a second. A new one replaces a bubble
                       // still sounding, since there is only one oscillator for them.
                       blipStart = t;
                       // The second draw plus 1 lies in 0..2, so a bubble starts between 500 and
                       // 1300 Hz.
                       blipHz = 500 + 400 * (bubbles() + 1);
                     }
                     float b = 0;
                     if (blipStart >= 0 && t - blipStart < 0.05)
                       b = blip(Glide(t - blipStart, blipHz, blipHz * 1.8, 0.05)) * Env(t - blipStart, 0.002, 0.015) * 0.4f;
                     return wash + hiss + b;
                   }),
                   0.8f);
}

// Notes played one after another: (midi note, start, length) with a bell-like tone.
struct Tone {
  int note;
  double start, length;
};
// Sums all the tones into one clip, so tones with the same start form a chord. `seconds` has to
// leave room for the last tone to ring out, because whatever lies beyond it is cut.
Samples Tones(const std::vector<Tone>& tones, double seconds, Osc::Shape shape, double decay, float peak) {
  // One oscillator per tone, plus one for its overtone, so that overlapping tones keep their own
  // phases.
  std::vector<Osc> oscs(tones.size(), Osc(shape));
  std::vector<Osc> octave(tones.size(), Osc(Osc::Sine));
  return Normalise(Render(seconds, [&](double t) {
                     float x = 0;
                     for (size_t i = 0; i < tones.size(); ++i) {
                       const Tone& tone = tones[i];
                       // A tone that has not begun leaves its oscillators untouched, so each
                       // starts from phase 0.
                       if (t < tone.start) continue;
                       const double u = t - tone.start;
                       // After its length a tone dies away over some 30 ms instead of stopping
                       // dead, which would click.
                       const float gate = u < tone.length ? 1.0f : static_cast<float>(std::exp(-(u - tone.length) / 0.03));
                       const double hz = Note(tone.note);
                       x += (oscs[i](hz) + 0.3f * octave[i](2 * hz)) * Env(u, 0.004, decay) * gate;
                     }
                     return x;
                   }),
                   peak);
}

Samples Pickup() { return Tones({{76, 0, 0.07}, {83, 0.06, 0.12}}, 0.26, Osc::Square, 0.08, 0.4f); }
Samples Countdown() { return Tones({{81, 0, 0.12}}, 0.22, Osc::Square, 0.1, 0.4f); }
Samples Fight() { return Tones({{88, 0, 0.45}, {84, 0, 0.45}, {79, 0, 0.45}}, 0.65, Osc::Saw, 0.3, 0.55f); }
Samples Win() {
  // Three rising notes 0.13 s apart, then a chord of three notes held from 0.39 s.
  return Tones({{72, 0, 0.12}, {76, 0.13, 0.12}, {79, 0.26, 0.12}, {84, 0.39, 0.7}, {76, 0.39, 0.7}, {79, 0.39, 0.7}},
               1.5, Osc::Square, 0.45, 0.5f);
}
Samples Coins() {
  std::vector<Tone> t;
  // Four pairs of a short low note and a longer higher one, 90 ms apart. The last high note starts
  // at 0.315 s and is held until 0.435 s, well inside the 0.75 s clip.
  for (int i = 0; i < 4; ++i) {
    t.push_back({83, 0.09 * i, 0.04});
    t.push_back({88, 0.09 * i + 0.045, 0.12});
  }
  return Tones(t, 0.75, Osc::Sine, 0.09, 0.45f);
}
Samples Tap() { return Tones({{96, 0, 0.015}}, 0.05, Osc::Sine, 0.012, 0.3f); }

Samples Lose() {
  // A falling, wobbling line: three steps down and a long slide.
  Osc o(Osc::Saw);
  LowPass lp;
  const int notes[] = {67, 66, 65};
  return Normalise(Render(1.6, [&](double t) {
                     // Steps 0 to 2 last 0.3 s each and index `notes`; the cap at 3 makes
                     // everything from 0.9 s on the slide.
                     const int step = std::min(static_cast<int>(t / 0.3), 3);
                     double hz = step < 3 ? Note(notes[step]) : Glide(t - 0.9, Note(64), Note(58), 0.6);
                     hz *= 1 + 0.012 * std::sin(2 * kPi * 5.5 * t);
                     // Time since the current step began, so that the envelope strikes anew on
                     // each note.
                     const double u = step < 3 ? t - 0.3 * step : t - 0.9;
                     const float env = step < 3 ? Env(u, 0.01, 0.5) : Env(u, 0.01, 0.35);
                     return lp(o(hz), 1800) * env;
                   }),
                   0.55f);
}

Samples Whistle() {
  Osc o(Osc::Sine);
  Noise n(5);
  return Normalise(Render(0.6, [&](double t) {
                     const double hz = 2300 * (1 + 0.03 * std::sin(2 * kPi * 28 * t));
                     // A decay of 10 s is nearly flat: the level is still about 95% after half a
                     // second. Then the whistle is cut off with a 30 ms tail.
                     const float env = t < 0.5 ? Env(t, 0.02, 10) : Env(t - 0.5, 0.0001, 0.03);
                     return (o(hz) + 0.08f * n()) * env;
                   }),
                   0.35f);
}

// ---- the items' use sounds ----

Samples Whoosh(double seconds, double fromHz, double toHz, uint32_t seed, float peak) {
  // Noise whose cutoff glides over the whole clip, under half a sine wave: silent at both ends and
  // loudest in the middle.
  Noise n(seed);
  LowPass lp;
  return Normalise(Render(seconds, [&](double t) {
                     const double k = t / seconds;
                     return lp(n(), Glide(t, fromHz, toHz, seconds)) * static_cast<float>(std::sin(kPi * k));
                   }),
                   peak);
}

// All parts start together, and a shorter one simply ends early. The result is normalised again,
// so the peaks given to the parts set only their balance, not the final loudness.
Samples Mix(std::vector<Samples> parts, float peak) {
  size_t n = 0;
  for (auto& p : parts) n = std::max(n, p.size());
  Samples out(n, 0.0f);
  for (auto& p : parts)
    for (size_t i = 0; i < p.size(); ++i) out[i] += p[i];
  return Normalise(out, peak);
}

Samples Bat() {
  // A swing, then the knock of wood.
  Samples knock = Tones({{57, 0, 0.02}}, 0.18, Osc::Triangle, 0.03, 0.6f);
  // Silence in front delays the knock by 0.12 s, just after the swing is loudest at 0.1 s. Mix has
  // no offsets of its own.
  knock.insert(knock.begin(), static_cast<size_t>(Frames(0.12)), 0.0f);
  return Mix({Whoosh(0.2, 600, 2400, 21, 0.5f), knock}, 0.75f);
}

Samples Wing() {
  Noise n(23);
  LowPass lp;
  return Normalise(Render(0.5, [&](double t) {
                     const float flap = static_cast<float>(0.5 + 0.5 * std::sin(2 * kPi * 14 * t));
                     // Squaring the 14 Hz swell narrows each beat, which separates the flaps.
                     return lp(n(), 1400) * flap * flap * Env(t, 0.03, 0.25);
                   }),
                   0.5f);
}

Samples Glove() { return Mix({Hit(0.6, 29), Whoosh(0.08, 800, 3000, 31, 0.3f)}, 0.8f); }

Samples Missile() {
  Osc rumble(Osc::Saw);
  LowPass lp;
  Samples burn = Normalise(Render(0.7, [&](double t) { return lp(rumble(Glide(t, 70, 140, 0.7)), 600) * Env(t, 0.02, 0.3); }), 0.5f);
  return Mix({Whoosh(0.7, 400, 4000, 37, 0.6f), burn}, 0.7f);
}

Samples Shield() {
  Osc a(Osc::Sine), b(Osc::Sine), c(Osc::Sine);
  return Normalise(Render(0.8, [&](double t) {
                     // Swings the level between 0.2 and 1 nine times a second.
                     const float shimmer = static_cast<float>(0.6 + 0.4 * std::sin(2 * kPi * 9 * t));
                     return (a(Note(79)) + b(Note(83)) * 0.8f + c(Note(86)) * 0.6f) * shimmer * Env(t, 0.05, 0.3);
                   }),
                   0.45f);
}

Samples Mine() { return Tones({{86, 0, 0.05}, {86, 0.12, 0.05}}, 0.25, Osc::Square, 0.04, 0.35f); }

Samples Palm() {
  Noise n(41);
  LowPass lp;
  return Normalise(Render(0.12, [&](double t) {
                     const float x = n();
                     // The signal minus its own low part leaves the high part. Both terms need the
                     // same draw, hence the variable x.
                     return (x - lp(x, 900)) * Env(t, 0.001, 0.02);
                   }),
                   0.7f);
}

Samples Fireball() {
  Noise n(43), crackle(47);
  LowPass lp;
  return Normalise(Render(0.6, [&](double t) {
                     const float roar = lp(n(), Glide(t, 2500, 500, 0.6)) * Env(t, 0.02, 0.22);
                     // About 1.5% of samples pass the threshold, and a second draw gives each pop
                     // a random size and sign.
                     const float pop = crackle() > 0.97f ? crackle() * Env(t, 0.01, 0.2) : 0.0f;
                     return roar + pop * 0.5f;
                   }),
                   0.7f);
}

Samples Rocket() {
  Osc engine(Osc::Saw);
  Noise n(53);
  LowPass lp, lp2;
  return Normalise(Render(0.9, [&](double t) {
                     const float tone = lp(engine(Glide(t, 55, 220, 0.9)), 900);
                     // A filter of its own: sharing one with the engine would blend the two
                     // signals in its memory.
                     const float jet = lp2(n(), Glide(t, 600, 3000, 0.9));
                     return (tone * 0.6f + jet) * Env(t, 0.05, 0.5);
                   }),
                   0.7f);
}

Samples Jump() {
  Osc o(Osc::Triangle);
  return Normalise(Render(0.35, [&](double t) {
                     // The wobble starts at 15% of the pitch and dies away, down to about 2% after
                     // 0.25 s.
                     const double wobble = 1 + 0.15 * std::sin(2 * kPi * 18 * t) * std::exp(-t * 8);
                     return o(Glide(t, 180, 900, 0.25) * wobble) * Env(t, 0.005, 0.12);
                   }),
                   0.5f);
}

Samples Boomerang() {
  Osc o(Osc::Sine);
  Noise n(59);
  LowPass lp;
  return Normalise(Render(0.6, [&](double t) {
                     const float whirl = static_cast<float>(0.5 + 0.5 * std::sin(2 * kPi * 12 * t));
                     return (o(Glide(t, 500, 350, 0.6)) * 0.5f + lp(n(), 2000)) * whirl * Env(t, 0.03, 0.3);
                   }),
                   0.5f);
}

// ---- the music ----

// A bouncy loop of eight bars at 128 beats a minute: kick, snare, hats, a bass line, chord stabs
// and a lead, a second half that answers the first and a snare fill that leads back to the start.
// Notes that ring past the end wrap round to the start, so the loop joins seamlessly.
Samples Music() {
  constexpr int kBars = 8;
  const double beat = 60.0 / 128;
  const double bar = 4 * beat;
  // Eight bars of 1.875 s are 15 s, or 330750 samples.
  const size_t length = static_cast<size_t>(Frames(kBars * bar));
  Samples out(length, 0.0f);
  // Mixes one note into the loop, with time counted from the note's own start. It runs f to the
  // end before returning, so callers can safely capture oscillators that live only for one pass of
  // a loop.
  auto add = [&](double start, double seconds, const std::function<float(double)>& f) {
    const int from = Frames(start);
    // The remainder does the wrapping. The last snare of the fill starts at about 14.88 s and
    // lasts 0.18 s, so its final 0.06 s or so lands at the start of the loop.
    for (int i = 0; i < Frames(seconds); ++i) out[static_cast<size_t>(from + i) % length] += f(At(i));
  };
  // Snares and hats all draw from this one source in call order, so adding or moving a drum
  // changes the noise of every later one.
  Noise n(61);
  auto snare = [&](double t, float level) {
    LowPass lp;
    add(t, 0.18, [&, level](double u) { const float x = n(); return (x - lp(x, 1200)) * Env(u, 0.001, 0.05) * level; });
  };
  // C Am F G | F G Em Am, then G for the turn-around in place of the last Am.
  const int chords[kBars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                {53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {55, 59, 62}};
  // One bass root per bar as a MIDI note, played an octave or two higher than written.
  const int roots[kBars] = {36, 33, 29, 31, 29, 31, 28, 31};
  // Eight half-beat slots per bar; -1 is a rest.
  const int lead[kBars * 8] = {76, -1, 79, 76, 74, -1, 72, -1, 72, -1, 76, 72, 69, -1, 67, -1,
                               69, -1, 72, 69, 65, -1, 69, 72, 71, -1, 74, 71, 67, -1, 74, -1,
                               72, -1, 69, 72, 77, -1, 76, 74, 74, -1, 71, 74, 79, -1, 77, 76,
                               76, -1, 71, 72, 74, -1, 76, -1, 74, 72, 71, -1, 74, -1, 79, -1};
  for (int b = 0; b < kBars; ++b) {
    const double t0 = b * bar;
    for (int k = 0; k < 4; ++k) {
      const double t = t0 + k * beat;
      // A fresh oscillator per kick starts at phase 0, so all kicks are alike.
      Osc kick(Osc::Sine);
      add(t, 0.25, [&](double u) { return kick(Glide(u, 140, 45, 0.08)) * Env(u, 0.001, 0.07) * 0.9f; });
      // Counting from 0, beats 1 and 3: the usual backbeat.
      if (k % 2 == 1) snare(t, 0.45f);
      for (int h = 0; h < 2; ++h) {
        LowPass lp;
        add(t + h * beat / 2, 0.05,
            [&](double u) { const float x = n(); return (x - lp(x, 6000)) * Env(u, 0.0005, 0.012) * 0.18f; });
      }
      // Bass: root on the beat, the octave on the off-beat.
      for (int h = 0; h < 2; ++h) {
        Osc bass(Osc::Triangle);
        // In the first bar, 36 becomes 48 on the beat and 60 on the off-beat.
        const double hz = Note(roots[b] + 12 * h + 12);
        add(t + h * beat / 2, beat / 2, [&, hz](double u) { return bass(hz) * Env(u, 0.005, 0.15) * 0.5f; });
      }
      // Chord stabs on the off-beats.
      for (int c = 0; c < 3; ++c) {
        Osc stab(Osc::Square);
        LowPass lp;
        const double hz = Note(chords[b][c]);
        add(t + beat / 2, beat / 2, [&, hz](double u) { return lp(stab(hz), 2200) * Env(u, 0.004, 0.08) * 0.12f; });
      }
    }
    for (int e = 0; e < 8; ++e) {
      const int note = lead[b * 8 + e];
      if (note < 0) continue;
      Osc tone(Osc::Triangle);
      Osc tone2(Osc::Sine);
      const double hz = Note(note + 12);
      // A note sounds for 0.9 beat but the slots are half a beat apart, so neighbouring notes
      // overlap and run together.
      add(t0 + e * beat / 2, beat * 0.9, [&, hz](double u) {
        const double vib = 1 + 0.004 * std::sin(2 * kPi * 6 * u);
        return (tone(hz * vib) * 0.7f + tone2(2 * hz * vib) * 0.15f) * Env(u, 0.01, 0.22) * 0.32f;
      });
    }
  }
  // The fill: sixteenth-note snares rising over the last beat.
  for (int i = 0; i < 4; ++i) snare((kBars - 1) * bar + 3 * beat + i * beat / 4, 0.2f + 0.08f * static_cast<float>(i));
  // Rounds off the peaks where many voices coincide, so that a few of them do not force Normalise
  // to turn down the whole loop. The fade of Render is missing on purpose: it would leave a dip at
  // the seam.
  for (float& x : out) x = static_cast<float>(std::tanh(x * 1.2));
  return Normalise(out, 0.8f);
}

struct Clip {
  const char* name;
  // Takes no arguments, so a sound with parameters needs a small wrapper, such as HitLight and
  // HitFull.
  Samples (*make)();
};

Samples HitLight() { return Hit(0, 13); }
Samples HitFull() { return Hit(1, 17); }

// The name becomes the file name, so changing one changes the resource path of the clip. A sound
// that is not listed here is not written.
const Clip kClips[] = {
    {"Music", Music},
    {"Hop", Hop},
    {"Hit", HitLight},
    {"HitFull", HitFull},
    {"Bump", Bump},
    {"Splash", Splash},
    {"Pickup", Pickup},
    {"Countdown", Countdown},
    {"Fight", Fight},
    {"Win", Win},
    {"Lose", Lose},
    {"Coins", Coins},
    {"Tap", Tap},
    {"Whistle", Whistle},
    {"Item_Bat", Bat},
    {"Item_Wing", Wing},
    {"Item_Glove", Glove},
    {"Item_Missile", Missile},
    {"Item_Shield", Shield},
    {"Item_Mine", Mine},
    {"Item_Palm", Palm},
    {"Item_Fireball", Fireball},
    {"Item_Rocket", Rocket},
    {"Item_Jump", Jump},
    {"Item_Boomerang", Boomerang},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A directory that already exists is no error, so the tool can run again over its earlier
  // output.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  // Clips are made and written one at a time. If one fails, the files written before it stay.
  for (const Clip& c : kClips) {
    const std::filesystem::path file = dir / (std::string(c.name) + ".wav");
    const Samples s = c.make();
    // Binary mode keeps platforms such as Windows from altering bytes that look like line ends.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Has to be the rate the samples were computed at, or the clip would play at the wrong speed
    // and pitch.
    const std::string bytes = plat::EncodeWav(s, kRate);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%-16s %6.2f s\n", c.name, static_cast<double>(s.size()) / kRate);
  }
  return 0;
}
