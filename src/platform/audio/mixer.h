// The software mixer: keeps what every source plays and mixes it into an output buffer at the
// output's rate and channel count (clips are resampled linearly). It is not thread-safe: the
// SDL device locks its audio thread around every call.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace plat {

class Mixer final : public AudioDevice {
 public:
  // Voices playing at once; a one-shot beyond it replaces the oldest one-shot.
  static constexpr size_t kMaxVoices = 24;
  // The loudest the output goes (-1 dBFS is 0.891): a louder mix is turned down by the limiter
  // at once, and turned up again smoothly over kLimiterRelease seconds, so loud overlaps never
  // clip and quiet sounds keep their level.
  static constexpr float kCeiling = 0.88f;
  static constexpr float kLimiterRelease = 0.15f;

  Mixer() { voices_.reserve(kMaxVoices); }  // a sound started in play allocates nothing

  Source CreateSource(const std::string& name) override;
  void Play(Source source, ClipPtr clip, bool loop) override;
  void PlayOneShot(Source source, ClipPtr clip) override;
  void Stop(Source source) override;
  void SetVolume(Source source, float volume) override;
  void SetPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }

  // Fills `frames` frames of `channels` interleaved samples at `outputRate` and advances every
  // voice by that much; finished voices end. Paused: silence, and nothing advances.
  void Mix(float* out, size_t frames, int channels, int outputRate);

  // Voices the source has now (its own clip and its one-shots).
  size_t VoiceCount(Source source) const;
  size_t VoiceCount() const { return voices_.size(); }
  const std::string& SourceName(Source source) const;
  // The limiter's gain now (1 when the mix is under the ceiling).
  float limiterGain() const { return limiterGain_; }

 private:
  struct SourceState {
    std::string name;
    float volume = 1;
  };
  struct Voice {
    Source source = 0;
    ClipPtr clip;
    double position = 0;  // in clip samples
    bool loop = false;
    bool oneShot = false;
  };
  bool Known(Source source) const { return source >= 0 && static_cast<size_t>(source) < sources_.size(); }
  void Add(Voice v);
  void Limit(float* out, size_t frames, int channels, int outputRate);

  std::vector<SourceState> sources_;
  std::vector<Voice> voices_;  // oldest first
  bool paused_ = false;
  float limiterGain_ = 1;
};

}  // namespace plat
