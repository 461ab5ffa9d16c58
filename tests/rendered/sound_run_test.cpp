// The game program with its real sound device, under SDL's disk audio driver (no sound card):
// the device opens, the music and the match's clips play, and what reached the device is sound,
// not silence, from the moment the lobby shows.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/window.h"
#include "rendered/pixels.h"

namespace {

namespace fs = std::filesystem;

TEST(SoundRun, AWindowedMatchOpensTheDeviceAndPlaysItsClips) {
  if (!plat::HasDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
  const fs::path dir = rendered::FreshOutputDir("SoundRun");
  const fs::path raw = dir / "device.raw", log = dir / "run.log";
  const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "' '" + BRAWLER_EXE +
                          "' --data-dir '" + (dir / "data").string() +
                          "' --mode normal --autoplay --seconds 6 --seed 3 > '" + log.string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << log;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string out = text.str();
  EXPECT_NE(out.find("sound device opened: driver disk"), std::string::npos) << out;
  EXPECT_NE(out.find("sound: Sounds/Music first played on music"), std::string::npos) << out;
  EXPECT_NE(out.find("sound: Sounds/Hop first played on effects"), std::string::npos) << out;
  EXPECT_NE(out.find("sound device closed after"), std::string::npos) << out;

  // The device was fed 32-bit float frames; the lobby (and its music) comes after 2 s.
  std::ifstream dev(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(dev)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GT(samples.size(), 44100u * 2 * 3) << "less than 3 s of sound reached the device";
  double energy = 0;
  float peak = 0;
  for (size_t i = 44100 * 2 * 2; i < samples.size(); ++i) {
    energy += static_cast<double>(samples[i]) * samples[i];
    peak = std::max(peak, std::fabs(samples[i]));
  }
  const double rms = std::sqrt(energy / static_cast<double>(samples.size() - 44100 * 2 * 2));
  EXPECT_GT(rms, 0.02) << "the device got silence";
  EXPECT_LE(peak, 1.0f);
}

}  // namespace
