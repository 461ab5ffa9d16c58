// The cost of one buffer of the sound device's mix (1024 stereo frames at 44100 Hz, about 23 ms
// of sound) with the music and a crowd of overlapping one-shots at the clips' 22050 Hz. It runs
// on SDL's audio thread and must stay far below the buffer's length.
//
//   build/mixer_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

static plat::ClipPtr Tone(double seconds, double hz) {
  auto c = std::make_shared<plat::AudioClip>();
  c->sampleRate = 22050;
  c->samples.resize(static_cast<size_t>(seconds * c->sampleRate));
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = 0.2f * static_cast<float>(std::sin(6.283185 * hz * static_cast<double>(i) / c->sampleRate));
  return c;
}

static void BM_MixBuffer(benchmark::State& state) {
  const auto voices = static_cast<size_t>(state.range(0));
  plat::Mixer m;
  const auto music = m.CreateSource("music");
  const auto fx = m.CreateSource("effects");
  const plat::ClipPtr loop = Tone(15, 220), shot = Tone(600, 880);  // one-shots that outlast the run
  m.Play(music, loop, true);
  for (size_t i = 1; i < voices; ++i) m.PlayOneShot(fx, shot);
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    m.Mix(out.data(), 1024, 2, 44100);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = static_cast<double>(m.VoiceCount());
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
