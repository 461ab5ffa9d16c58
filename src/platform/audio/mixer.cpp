/*
 * Keeps one list of playing voices for all sources and sums them into the output buffer. Play and
 * PlayOneShot add voices through Add, which enforces the limit; Mix advances their positions,
 * drops the finished ones and passes the sum to Limit. Positions and the limiter's gain carry over
 * from one Mix to the next, so sound continues across buffers.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace plat {

// The id is the index in `sources_`, which only grows, so an id stays valid for the mixer's life.
AudioDevice::Source Mixer::CreateSource(const std::string& name) {
  sources_.push_back({name, 1});
  return static_cast<Source>(sources_.size() - 1);
}

void Mixer::Play(Source source, ClipPtr clip, bool loop) {
  if (!Known(source)) return;
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.oneShot; });
  // Empty clips are kept out because Mix reads a sample from each voice, and a loop of no samples
  // would have none to return to.
  if (clip && !clip->samples.empty()) Add({source, std::move(clip), 0, loop, false});
}

void Mixer::PlayOneShot(Source source, ClipPtr clip) {
  if (!Known(source) || !clip || clip->samples.empty()) return;
  Add({source, std::move(clip), 0, false, true});
}

// Voices are appended in order, so the first one-shot found is the oldest. If there is none to
// replace, the new voice is dropped.
void Mixer::Add(Voice v) {
  if (voices_.size() >= kMaxVoices) {
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return x.oneShot; });
    if (oldest == voices_.end()) return;  // every voice is a source's own clip: keep them
    voices_.erase(oldest);
  }
  voices_.push_back(std::move(v));
}

void Mixer::Stop(Source source) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void Mixer::SetVolume(Source source, float volume) {
  if (Known(source)) sources_[static_cast<size_t>(source)].volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::Mix(float* out, size_t frames, int channels, int outputRate) {
  const size_t n = frames * static_cast<size_t>(std::max(channels, 1));
  std::fill(out, out + n, 0.0f);
  if (paused_ || outputRate <= 0 || channels <= 0) return;
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples;
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5, so every
    // second frame falls halfway between two samples.
    const double step = static_cast<double>(v.clip->sampleRate) / outputRate;
    const float gain = sources_[static_cast<size_t>(v.source)].volume * v.clip->gain;
    const double end = static_cast<double>(s.size());
    for (size_t f = 0; f < frames; ++f) {
      if (v.position >= end) {
        if (!v.loop) break;
        v.position -= end;
      }
      const size_t i = static_cast<size_t>(v.position);
      const float t = static_cast<float>(v.position - static_cast<double>(i));
      // The sample after the last is the first again for a loop, silence otherwise.
      const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      const float x = (s[i] + (next - s[i]) * t) * gain;
      for (int c = 0; c < channels; ++c) out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] += x;
      v.position += step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
  });
  Limit(out, frames, channels, outputRate);
}

// A peak limiter: each frame's gain is at most what keeps its loudest channel at the ceiling
// (taken at once), and otherwise climbs back towards 1 with the release's time constant.
void Mixer::Limit(float* out, size_t frames, int channels, int outputRate) {
  // The share of the gap to 1 closed in each frame: at 48000 Hz the constant spans 7200 frames,
  // which gives about 0.00014.
  const float release = 1 - std::exp(-1.0f / (kLimiterRelease * static_cast<float>(outputRate)));
  const size_t width = static_cast<size_t>(channels);
  float g = limiterGain_;
  for (size_t f = 0; f < frames; ++f) {
    float* frame = out + f * width;
    float peak = 0;
    for (size_t c = 0; c < width; ++c) peak = std::max(peak, std::fabs(frame[c]));
    const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
    // A peak of 1.76 allows 0.5, taken in that same frame. The next quiet frame climbs only to
    // about 0.50007, and never above what its own peak allows.
    g = allowed < g ? allowed : std::min(allowed, g + (1 - g) * release);
    if (g < 1)
      for (size_t c = 0; c < width; ++c) frame[c] *= g;
  }
  limiterGain_ = g;
}

size_t Mixer::VoiceCount(Source source) const {
  return static_cast<size_t>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; }));
}

// The reference points into `sources_`, so a later CreateSource may invalidate it; an unknown
// source gets a static empty string.
const std::string& Mixer::SourceName(Source source) const {
  static const std::string none;
  return Known(source) ? sources_[static_cast<size_t>(source)].name : none;
}

}  // namespace plat
