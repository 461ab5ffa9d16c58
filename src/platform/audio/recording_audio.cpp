/*
 * Logs each play, stop and pause change, then passes the call to an inner Mixer, so a test can
 * compare the log with the mixed sound. The log holds what was asked for: a clip the mixer turns
 * down, such as an empty one, is still recorded.
 */
#include "platform/audio/recording_audio.h"

namespace plat {

void RecordingAudioDevice::Record(AudioEvent::Kind kind, Source source, const ClipPtr& clip) {
  // Pause and Resume concern the whole output, so the source number passed with them is ignored.
  const bool output = kind == AudioEvent::Kind::Pause || kind == AudioEvent::Kind::Resume;
  events_.push_back({kind, clock_ ? clock_() : 0.0, output ? std::string() : mixer_.SourceName(source),
                     clip ? clip->name : std::string()});
}

void RecordingAudioDevice::Play(Source source, ClipPtr clip, bool loop) {
  // Logged before the clip is moved into the mixer, while its name can still be read.
  if (clip) Record(loop ? AudioEvent::Kind::Loop : AudioEvent::Kind::Play, source, clip);
  else Record(AudioEvent::Kind::Stop, source, nullptr);
  mixer_.Play(source, std::move(clip), loop);
}

void RecordingAudioDevice::PlayOneShot(Source source, ClipPtr clip) {
  if (clip) Record(AudioEvent::Kind::OneShot, source, clip);
  mixer_.PlayOneShot(source, std::move(clip));
}

void RecordingAudioDevice::Stop(Source source) {
  Record(AudioEvent::Kind::Stop, source, nullptr);
  mixer_.Stop(source);
}

void RecordingAudioDevice::SetPaused(bool paused) {
  // Compared before the mixer changes, so repeating the current state adds no event.
  if (paused != mixer_.paused()) Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, 0, nullptr);
  mixer_.SetPaused(paused);
}

std::vector<AudioEvent> RecordingAudioDevice::Starts(const std::string& clip) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_)
    if (e.clip == clip && e.kind != AudioEvent::Kind::Stop) out.push_back(e);
  return out;
}

}  // namespace plat
