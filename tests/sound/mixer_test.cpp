// The audio layer below the game: WAV files in and out, and the software mixer (overlapping
// one-shots, a source's own clip replaced, loops, the end of a clip, volume, the global pause,
// resampling and the voice limit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/audio/recording_audio.h"

namespace {

using plat::ClipPtr;
using plat::Mixer;

ClipPtr Constant(float value, size_t frames, int rate = 100, std::string name = "c") {
  auto c = std::make_shared<plat::AudioClip>();
  c->name = std::move(name);
  c->sampleRate = rate;
  c->samples.assign(frames, value);
  return c;
}

// `frames` mono frames of output at the clips' own rate of 100 Hz.
std::vector<float> Mix(Mixer& m, size_t frames, int rate = 100) {
  std::vector<float> out(frames);
  m.Mix(out.data(), frames, 1, rate);
  return out;
}

TEST(Wav, EncodedSamplesDecodeBackAtTheirRate) {
  std::vector<float> s;
  for (int i = 0; i < 300; ++i) s.push_back(std::sin(i * 0.1f) * 0.9f);
  s.push_back(3.0f);  // beyond full scale: clamped
  std::string error;
  ClipPtr c = plat::DecodeWav(plat::EncodeWav(s, 22050), "Sounds/Test", &error);
  ASSERT_NE(c, nullptr) << error;
  EXPECT_EQ(c->name, "Sounds/Test");
  EXPECT_EQ(c->sampleRate, 22050);
  ASSERT_EQ(c->samples.size(), s.size());
  for (size_t i = 0; i + 1 < s.size(); ++i) EXPECT_NEAR(c->samples[i], s[i], 1.0 / 16000) << i;
  EXPECT_NEAR(c->samples.back(), 1.0f, 1.0 / 16000);
}

TEST(Wav, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
  const std::string good = plat::EncodeWav(std::vector<float>(10, 0.5f), 8000);
  std::string notPcm = good;
  notPcm[20] = 3;  // format code 3: floating point
  std::string bits24 = good;
  bits24[34] = 24;
  std::string cut = good.substr(0, good.size() - 4);  // the data chunk runs past the end
  std::string noData = good.substr(0, 36);
  for (const std::string& bad : {std::string("hello"), notPcm, bits24, cut, noData}) {
    std::string error;
    EXPECT_EQ(plat::DecodeWav(bad, "x", &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(Wav, StereoIsMixedDownToMono) {
  // A hand-made 16-bit stereo file: left full positive, right silent.
  std::string w = plat::EncodeWav(std::vector<float>(4, 0.0f), 8000);
  w[22] = 2;  // channels
  for (size_t i = 44; i < w.size(); i += 4) {
    w[i] = static_cast<char>(0xff);
    w[i + 1] = 0x7f;
  }
  std::string error;
  ClipPtr c = plat::DecodeWav(w, "s", &error);
  ASSERT_NE(c, nullptr) << error;
  ASSERT_EQ(c->samples.size(), 2u);
  EXPECT_NEAR(c->samples[0], 0.5f, 0.001f);
}

TEST(Mixer, OneShotsOverlapAndEndWhileASourcesOwnClipIsReplaced) {
  Mixer m;
  const auto music = m.CreateSource("music");
  const auto fx = m.CreateSource("effects");
  m.Play(music, Constant(0.1f, 1000), false);
  m.PlayOneShot(fx, Constant(0.2f, 4));
  m.PlayOneShot(fx, Constant(0.3f, 2));
  std::vector<float> out = Mix(m, 6);
  EXPECT_NEAR(out[0], 0.6f, 1e-5);
  EXPECT_NEAR(out[2], 0.3f, 1e-5) << "the short one-shot ended";
  EXPECT_NEAR(out[5], 0.1f, 1e-5) << "both one-shots ended";
  EXPECT_EQ(m.VoiceCount(fx), 0u);
  // Playing another clip as the source's own replaces the first; one-shots on it go on.
  m.PlayOneShot(music, Constant(0.2f, 100));
  m.Play(music, Constant(-0.05f, 1000), false);
  out = Mix(m, 1);
  EXPECT_NEAR(out[0], 0.15f, 1e-5);
  EXPECT_EQ(m.VoiceCount(music), 2u);
  m.Stop(music);
  EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(Mixer, ALoopGoesOnPastItsEndAndJoinsSeamlessly) {
  Mixer m;
  const auto s = m.CreateSource("music");
  auto ramp = std::make_shared<plat::AudioClip>();
  ramp->sampleRate = 100;
  ramp->samples = {0.0f, 0.1f, 0.2f, 0.3f};
  m.Play(s, ramp, true);
  const std::vector<float> out = Mix(m, 10);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], ramp->samples[i % 4], 1e-5) << i;
  EXPECT_EQ(m.VoiceCount(s), 1u);
  // At twice the output rate a loop is read at half speed, between its samples.
  Mixer slow;
  const auto t = slow.CreateSource("music");
  slow.Play(t, ramp, true);
  const std::vector<float> half = Mix(slow, 9, 200);
  EXPECT_NEAR(half[1], 0.05f, 1e-5);
  EXPECT_NEAR(half[7], 0.15f, 1e-5) << "the step from the last sample back to the first";
  EXPECT_NEAR(half[8], 0.0f, 1e-5);
}

TEST(Mixer, PauseSilencesAndHoldsAndVolumeScales) {
  Mixer m;
  const auto s = m.CreateSource("effects");
  auto ramp = std::make_shared<plat::AudioClip>();
  ramp->sampleRate = 100;
  ramp->samples = {0.1f, 0.2f, 0.3f, 0.4f};
  m.PlayOneShot(s, ramp);
  EXPECT_NEAR(Mix(m, 1)[0], 0.1f, 1e-5);
  m.SetPaused(true);
  EXPECT_EQ(Mix(m, 3), std::vector<float>(3, 0.0f));
  m.SetPaused(false);
  EXPECT_NEAR(Mix(m, 1)[0], 0.2f, 1e-5) << "a paused output does not advance";
  m.SetVolume(s, 0.5f);
  EXPECT_NEAR(Mix(m, 1)[0], 0.15f, 1e-5);
  m.SetVolume(s, 1);
}

// Overlaps louder than the ceiling are turned down to it at once, never cut flat at full scale;
// once they end the gain climbs back smoothly, so a quiet sound after them is not thrown up or
// down in one step.
TEST(Mixer, TheLimiterHoldsLoudMixesAtTheCeilingAndReleasesSmoothly) {
  Mixer m;
  const auto s = m.CreateSource("effects");
  for (int i = 0; i < 4; ++i) m.PlayOneShot(s, Constant(0.6f, 50));
  m.PlayOneShot(s, Constant(0.2f, 2000));
  const std::vector<float> out = Mix(m, 1500, 1000);  // the clips at 100 Hz, read at 1000 Hz
  float peak = 0;
  for (size_t i = 0; i < 500 && i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
  EXPECT_LE(peak, Mixer::kCeiling + 1e-6f);
  EXPECT_NEAR(out[10], Mixer::kCeiling, 1e-4) << "2.6 held at the ceiling";
  // After the loud part (500 ms at 1000 Hz) the quiet clip rises back towards 0.2 without a jump.
  float biggestStep = 0;
  for (size_t i = 501; i < out.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(out[i] - out[i - 1]));
  EXPECT_LT(out[500], 0.2f) << "still turned down just after";
  EXPECT_LT(biggestStep, 0.01f);
  EXPECT_GT(m.limiterGain(), 0.9f) << "back near 1 within a few release times";
  // Voices carry their clip's gain.
  Mixer q;
  const auto t = q.CreateSource("effects");
  auto soft = std::make_shared<plat::AudioClip>(*Constant(0.4f, 10));
  soft->gain = 0.5f;
  q.PlayOneShot(t, soft);
  EXPECT_NEAR(Mix(q, 1)[0], 0.2f, 1e-5);
}

TEST(Mixer, OneShotsBeyondTheLimitReplaceTheOldestButNeverTheMusic) {
  Mixer m;
  const auto music = m.CreateSource("music");
  const auto fx = m.CreateSource("effects");
  m.Play(music, Constant(0.0f, 1000), true);
  for (size_t i = 0; i < Mixer::kMaxVoices + 5; ++i) m.PlayOneShot(fx, Constant(0.01f, 1000));
  EXPECT_EQ(m.VoiceCount(), Mixer::kMaxVoices);
  EXPECT_EQ(m.VoiceCount(music), 1u);
  // Null clips and unknown sources are ignored.
  m.PlayOneShot(fx, nullptr);
  m.PlayOneShot(42, Constant(0.5f, 10));
  EXPECT_EQ(m.VoiceCount(), Mixer::kMaxVoices);
}

TEST(RecordingAudio, LogsStartsStopsAndPausesWithTheirTimeAndSource) {
  plat::RecordingAudioDevice d;
  double now = 1.5;
  d.SetClock([&] { return now; });
  const auto music = d.CreateSource("music");
  const auto fx = d.CreateSource("effects");
  d.Play(music, Constant(0.1f, 10, 100, "Sounds/Music"), true);
  now = 2;
  d.PlayOneShot(fx, Constant(0.1f, 10, 100, "Sounds/Hit"));
  d.SetPaused(true);
  d.SetPaused(true);  // no change: not logged again
  d.SetPaused(false);
  d.Stop(music);
  using K = plat::AudioEvent::Kind;
  const std::vector<plat::AudioEvent>& e = d.events();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].kind, K::Loop);
  EXPECT_EQ(e[0].source, "music");
  EXPECT_EQ(e[0].time, 1.5);
  EXPECT_EQ(e[1].kind, K::OneShot);
  EXPECT_EQ(e[1].source, "effects");
  EXPECT_EQ(e[1].clip, "Sounds/Hit");
  EXPECT_EQ(e[2].kind, K::Pause);
  EXPECT_EQ(e[3].kind, K::Resume);
  EXPECT_EQ(e[4].kind, K::Stop);
  EXPECT_EQ(d.Starts("Sounds/Hit").size(), 1u);
  EXPECT_EQ(d.mixer().VoiceCount(fx), 1u) << "it mixes like the real device";
}

}  // namespace
