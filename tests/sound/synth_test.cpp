// The shipped clips are the synthesiser's output: running it again gives the same sounds (within
// a rounding step), one file per clip, and nothing else lies in the sounds folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/audio/audio_clip.h"

namespace {

namespace fs = std::filesystem;

// A set, because a directory is listed in no fixed order. Subfolders are not searched.
std::set<std::string> WavNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".wav") names.insert(e.path().filename().string());
  return names;
}

TEST(SynthSounds, TheShippedClipsAreWhatTheSynthesiserMakes) {
  const fs::path out = fs::path(BRAWLER_TEST_BIN_DIR) / "synth_out";
  // Clears the output of an earlier run, or a clip the synthesiser no longer makes would still be
  // counted as made.
  fs::remove_all(out);
  // The quotes keep paths with spaces in one piece. Only the normal output is discarded, so error
  // messages still appear in the test log.
  const std::string cmd = "'" + (fs::path(BRAWLER_TEST_BIN_DIR) / "synth_sounds").string() + "' '" + out.string() +
                          "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const fs::path shipped = fs::path(BRAWLER_ASSETS_DIR) / "Sounds";
  const std::set<std::string> made = WavNames(out);
  // Equal sets catch both a clip that was not shipped and a shipped one that nothing makes.
  EXPECT_EQ(made, WavNames(shipped)) << "run synth_sounds assets/Sounds after changing it";
  EXPECT_GE(made.size(), 20u);
  for (const std::string& name : made) {
    std::string error;
    plat::ClipPtr a = plat::LoadWav(out / name, name, &error);
    ASSERT_NE(a, nullptr) << error;
    plat::ClipPtr b = plat::LoadWav(shipped / name, name, &error);
    ASSERT_NE(b, nullptr) << error;
    // Must hold before the loop below, which reads both clips by one index.
    ASSERT_EQ(a->samples.size(), b->samples.size()) << name;
    EXPECT_GT(a->length(), 0.03) << name;
    float worst = 0, peak = 0;
    for (size_t i = 0; i < a->samples.size(); ++i) {
      worst = std::max(worst, std::abs(a->samples[i] - b->samples[i]));
      peak = std::max(peak, std::abs(a->samples[i]));
    }
    // Two steps of a 16-bit sample, about 0.00006, to allow for rounding.
    EXPECT_LE(worst, 2.0f / 32768) << name << " differs from the synthesiser's output";
    EXPECT_GT(peak, 0.2f) << name << " is nearly silent";
  }
}

}  // namespace
