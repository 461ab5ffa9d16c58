// Sound clips in memory and the WAV files they are shipped in. A clip is mono, samples in -1..1
// at its own rate; the mixer resamples to whatever the output runs at.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct AudioClip {
  std::string name;  // the resource path it was loaded from ("Sounds/Hit"), for logs and tests
  int sampleRate = 22050;
  std::vector<float> samples;
  // How loud the clip plays in the mix (its voice's gain, from the game's sound data).
  float gain = 1;

  double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Reads a RIFF WAVE file of 8- or 16-bit PCM, mono or stereo (stereo is mixed down to mono).
// nullptr, with the reason in `error`, for anything else or a damaged file.
ClipPtr DecodeWav(std::string_view bytes, std::string name, std::string* error);
ClipPtr LoadWav(const std::filesystem::path& file, std::string name, std::string* error);

// A 16-bit mono PCM WAV file of the samples (clamped to -1..1).
std::string EncodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace plat
