/*
 * Turns WAV bytes into float clips and float samples back into WAV bytes. LoadWav reads a file
 * whole and hands it to DecodeWav, which walks the chunks, checks the format and only then
 * allocates and converts the samples. Refusals go through Fail, so a null clip comes with a reason
 * when the caller passed a string for it. EncodeWav builds its fixed header and samples with the
 * Put helpers, in the byte order U16 and U32 read.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace plat {

namespace {

// Starts at the highest byte and shifts down to the lowest: 44 AC 00 00 gives 0xAC44, or 44100.
// The caller must have checked that four bytes exist at `at`.
uint32_t U32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

ClipPtr Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

ClipPtr DecodeWav(std::string_view b, std::string name, std::string* error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return Fail(error, "not a WAV file");
  int channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  std::string_view data;
  bool haveData = false;
  // Chunks: an id, a little-endian size, the body, padded to an even length.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    // The loop condition keeps `body` within the file, so this subtraction cannot wrap, and no sum
    // with an untrusted `size` is needed before the check.
    if (size > b.size() - body) return Fail(error, "a chunk runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return Fail(error, "the format chunk is too short");
      if (U16(b, body) != 1) return Fail(error, "only PCM samples are read");
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      data = b.substr(body, size);
      haveData = true;
    }
    // An odd body is followed by a pad byte: a chunk of 5 bytes advances `at` by 8 + 5 + 1 = 14.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) return Fail(error, "the file has no format or no data chunk");
  if (channels < 1 || channels > 2) return Fail(error, "only mono or stereo files are read");
  if (bits != 8 && bits != 16) return Fail(error, "only 8- or 16-bit samples are read");
  // A header rate too big for int has turned negative by now, so the lower bound refuses it too.
  if (rate < 1000 || rate > 192000) return Fail(error, "the sample rate is out of range");

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  const size_t bytesPerFrame = static_cast<size_t>(channels) * (bits / 8);
  // Whole frames only: 7 bytes of 16-bit stereo make one frame of 4, and the last 3 are dropped.
  const size_t frames = data.size() / bytesPerFrame;
  clip->samples.resize(frames);
  float* out = clip->samples.data();
  const auto* in = reinterpret_cast<const uint8_t*>(data.data());
  // One loop per format: the shipped clips are all 16-bit mono, decoded at start-up.
  auto s16 = [in](size_t at) { return static_cast<float>(static_cast<int16_t>(in[at] | in[at + 1] << 8)) / 32768.0f; };
  // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992.
  auto s8 = [in](size_t at) { return static_cast<float>(in[at] - 128) / 128.0f; };
  if (bits == 16 && channels == 1)
    for (size_t f = 0; f < frames; ++f) out[f] = s16(2 * f);
  else if (bits == 16)
    for (size_t f = 0; f < frames; ++f) out[f] = (s16(4 * f) + s16(4 * f + 2)) / 2.0f;
  else if (channels == 1)
    for (size_t f = 0; f < frames; ++f) out[f] = s8(f);
  else
    for (size_t f = 0; f < frames; ++f) out[f] = (s8(2 * f) + s8(2 * f + 1)) / 2.0f;
  return clip;
}

ClipPtr LoadWav(const std::filesystem::path& file, std::string name, std::string* error) {
  // One read of the whole file into a string of its size (a stream copy goes a page at a time).
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // The stream opens at its end, so its position is the size; -1 marks a failed open. An empty
  // file passes as 0 and is refused by DecodeWav.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size < 0 || !in.seekg(0) || !in.read(bytes.data(), size)) return Fail(error, "cannot read " + file.string());
  std::string why;
  ClipPtr clip = DecodeWav(bytes, std::move(name), &why);
  if (!clip) return Fail(error, file.string() + ": " + why);
  return clip;
}

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes plus the
  // samples.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    // 0.5 scales to 16383.5, rounds to 16384 and decodes as 0.5 again; full scale comes back as
    // 32767 / 32768, just under 1.
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  return out;
}

}  // namespace plat
