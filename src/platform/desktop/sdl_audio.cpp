/*
 * Plays a Mixer through an SDL audio device. SDL's audio thread pulls sound through Callback while
 * the game's calls change the same mixer, so those calls go through Locked. Open sets the output's
 * rate and channel count before playback starts, and OpenAudioOutput falls back to the null device
 * when there is no window or no sound.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include "platform/scene/log.h"

namespace plat {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("the sound system could not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms a buffer
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = d.get();
  SDL_AudioSpec got{};
  // Rate and channel count may differ from the request, and the mixer adapts to them; the sample
  // format may not, because Callback writes floats.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (d->device_ == 0) {
    if (error) *error = std::string("no sound device could be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  d->rate_ = got.freq;
  d->channels_ = got.channels;
  Info("sound device opened: driver {}, {} Hz, {} channels", SDL_GetCurrentAudioDriver(), got.freq,
       static_cast<int>(got.channels));
  // SDL opens a device paused, so the callback doesn't start until the rate and channels are
  // stored.
  SDL_PauseAudioDevice(d->device_, 0);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  Info("sound device closed after {} clips", started_);
  // Closing comes first: it ends the callbacks before the mixer they read is destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // The size is in bytes for all channels: 8192 bytes of stereo floats are 1024 frames.
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(d->channels_));
  // SDL already holds the device lock during the callback, so none is taken here.
  d->mixer_.Mix(reinterpret_cast<float*>(stream), frames, d->channels_, d->rate_);
}

template <class F>
auto SdlAudioDevice::Locked(F&& f) {
  SDL_LockAudioDevice(device_);
  // Unlocks in its destructor, after the result of f has been formed and also if f throws.
  struct Unlock {
    uint32_t id;
    ~Unlock() { SDL_UnlockAudioDevice(id); }
  } unlock{device_};
  return f(mixer_);
}

AudioDevice::Source SdlAudioDevice::CreateSource(const std::string& name) {
  return Locked([&](Mixer& m) { return m.CreateSource(name); });
}

void SdlAudioDevice::Started(Source source, const ClipPtr& clip) {
  if (!clip) return;
  ++started_;
  // The insert succeeds only for a new name, so a clip is logged once however often it plays.
  if (heard_.insert(clip->name).second) Info("sound: {} first played on {}", clip->name, mixer_.SourceName(source));
}

void SdlAudioDevice::Play(Source source, ClipPtr clip, bool loop) {
  // Must come before the clip is moved into the lambda's call, which leaves it empty.
  Started(source, clip);
  Locked([&](Mixer& m) { m.Play(source, std::move(clip), loop); });
}

void SdlAudioDevice::PlayOneShot(Source source, ClipPtr clip) {
  Started(source, clip);
  Locked([&](Mixer& m) { m.PlayOneShot(source, std::move(clip)); });
}

void SdlAudioDevice::Stop(Source source) {
  Locked([&](Mixer& m) { m.Stop(source); });
}

void SdlAudioDevice::SetVolume(Source source, float volume) {
  Locked([&](Mixer& m) { m.SetVolume(source, volume); });
}

void SdlAudioDevice::SetPaused(bool paused) {
  // A repeated request ends here, without another log line or device call.
  if (paused == paused_) return;
  paused_ = paused;
  Info("sound output {}", paused ? "paused" : "resumed");
  // The device itself stops calling back, so nothing advances while paused.
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

// The result is never null, so callers can play sound without checking for a device.
std::unique_ptr<AudioDevice> OpenAudioOutput(bool windowed) {
  if (windowed) {
    std::string error;
    if (auto d = SdlAudioDevice::Open(&error)) return d;
    Warn("{}: the game runs without sound", error);
  }
  return std::make_unique<NullAudioDevice>();
}

}  // namespace plat
