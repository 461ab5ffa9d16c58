// The audio output the game plays through: named sources (the music source, the one-shot
// source), each playing one clip of its own (looping or not) plus any number of overlapping
// one-shots, a volume per source, and a pause of the whole output. The back ends: the software
// mixer (mixer.h) behind the desktop's SDL device, the null device of headless runs, and the
// recording device that tests inspect. Game code reaches the one in use through the scene's
// services and never asks which it is.
#pragma once
#include <string>

#include "platform/audio/audio_clip.h"

namespace plat {

class AudioDevice {
 public:
  using Source = int;
  virtual ~AudioDevice() = default;

  // A new source with a name for logs and tests ("music", "effects"), at volume 1.
  virtual Source CreateSource(const std::string& name) = 0;
  // Plays `clip` from its start as the source's own clip, replacing the one it played (the
  // one-shots on it go on); `loop` repeats it until stopped or replaced. A null clip only stops.
  virtual void Play(Source source, ClipPtr clip, bool loop) = 0;
  // Plays `clip` once on the source, over whatever it plays already. A null clip does nothing.
  virtual void PlayOneShot(Source source, ClipPtr clip) = 0;
  // Stops everything the source plays.
  virtual void Stop(Source source) = 0;
  // 0 (silent) … 1 (as recorded); values outside are clamped.
  virtual void SetVolume(Source source, float volume) = 0;
  // Pauses or resumes the whole output: while paused nothing is heard and nothing advances.
  virtual void SetPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  // False for a device that plays nothing, whose clips need not be decoded to be played.
  virtual bool audible() const { return true; }
};

// The device of a run that has no sound output: takes every call and plays nothing.
class NullAudioDevice final : public AudioDevice {
 public:
  Source CreateSource(const std::string&) override { return nextSource_++; }
  void Play(Source, ClipPtr, bool) override {}
  void PlayOneShot(Source, ClipPtr) override {}
  void Stop(Source) override {}
  void SetVolume(Source, float) override {}
  void SetPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  bool audible() const override { return false; }

 private:
  Source nextSource_ = 0;
  bool paused_ = false;
};

}  // namespace plat
