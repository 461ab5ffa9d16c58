// The desktop's sound output: an SDL2 audio device fed by the software mixer from SDL's audio
// thread. Any SDL audio driver serves (SDL_AUDIODRIVER=dummy or disk runs without a sound card).
#pragma once
#include <memory>
#include <set>
#include <string>

#include "platform/audio/mixer.h"

namespace plat {

class SdlAudioDevice final : public AudioDevice {
 public:
  // nullptr, with the reason in `error`, when no audio device can be opened.
  static std::unique_ptr<SdlAudioDevice> Open(std::string* error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  Source CreateSource(const std::string& name) override;
  void Play(Source source, ClipPtr clip, bool loop) override;
  void PlayOneShot(Source source, ClipPtr clip) override;
  void Stop(Source source) override;
  void SetVolume(Source source, float volume) override;
  void SetPaused(bool paused) override;
  bool paused() const override { return paused_; }

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);
  // Runs `f` on the mixer with the audio thread held off.
  template <class F> auto Locked(F&& f);
  // Counts a clip start and logs the first start of each clip.
  void Started(Source source, const ClipPtr& clip);

  uint32_t device_ = 0;  // SDL_AudioDeviceID
  int rate_ = 0;
  int channels_ = 0;
  bool paused_ = false;
  Mixer mixer_;
  int started_ = 0;
  std::set<std::string> heard_;
};

// The sound output of a run: the SDL device for a windowed run, the null device for a headless
// one or when no device can be opened (logged).
std::unique_ptr<AudioDevice> OpenAudioOutput(bool windowed);

}  // namespace plat
