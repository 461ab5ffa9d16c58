// The audio device tests inspect: it mixes like the desktop device (into buffers the test asks
// for) and keeps a log of every clip started, every stop and every pause and resume of the
// output, with the time it happened and the source it happened on.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace plat {

struct AudioEvent {
  enum class Kind { Play, Loop, OneShot, Stop, Pause, Resume };
  Kind kind = Kind::Play;
  double time = 0;
  std::string source;  // empty for Pause and Resume
  std::string clip;    // the clip's name; empty for Stop, Pause and Resume
};

class RecordingAudioDevice final : public AudioDevice {
 public:
  // The clock the events are stamped with (a test passes its scene's real time); 0 without one.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

  Source CreateSource(const std::string& name) override { return mixer_.CreateSource(name); }
  void Play(Source source, ClipPtr clip, bool loop) override;
  void PlayOneShot(Source source, ClipPtr clip) override;
  void Stop(Source source) override;
  void SetVolume(Source source, float volume) override { mixer_.SetVolume(source, volume); }
  void SetPaused(bool paused) override;
  bool paused() const override { return mixer_.paused(); }

  const std::vector<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Clip starts (Play, Loop or OneShot) of the clip with that name.
  std::vector<AudioEvent> Starts(const std::string& clip) const;
  Mixer& mixer() { return mixer_; }

 private:
  void Record(AudioEvent::Kind kind, Source source, const ClipPtr& clip);

  Mixer mixer_;
  std::function<double()> clock_;
  std::vector<AudioEvent> events_;
};

}  // namespace plat
