// Decoding a stored profile. Whatever text sits under the profile entry, the decoder either
// reads a profile that survives another save and read unchanged, or refuses it; and Load then
// always ends with a usable profile, keeping an unreadable text aside untouched.
//
// Input: one mode byte, then the body. Mode bit 0: the body is JSON, encrypted with the store
// key before it is stored (so the JSON reader is reached); otherwise the body is stored as it
// is. Mode bit 1: the body is also stored as the settings record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/support/profile_keys.h"
#include "core/game_scene.h"
#include "data/UserDataManager.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/services/wall_clock.h"
#include "platform/store/cipher.h"
#include "platform/store/memory_settings_store.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::SetLogLevel("off");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = bytes[0];
  const std::string body(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  const char* key = testing_support::ShippedProfileKeys().store.c_str();
  std::string stored = body;
  if (mode & 1) {
    plat::CipherResult c = plat::EncryptToBase64(body, key);
    if (c.ok()) stored = *c.text;
  }

  std::optional<data::UserData> decoded = data::UserData::Decrypt(stored, key);
  if (decoded) {
    std::optional<std::string> again = decoded->Encrypt(key);
    Check(again.has_value());
    std::optional<data::UserData> back = data::UserData::Decrypt(*again, key);
    Check(back.has_value() && *back == *decoded);
  }

  plat::MemorySettingsStore store;
  plat::FixedWallClock clock;
  plat::Services services;
  services.settings = &store;
  services.clock = &clock;
  plat::Scene scene(5);
  scene.SetServices(&services);
  core::GameSceneScope scope(&scene, core::Managers::onDemand);
  store.SetString(data::UserDataManager::kProfileEntry, stored);
  if (mode & 2) store.SetString(data::UserDataManager::kEtcEntry, body);

  auto& m = testing_support::KeyedProfileManager();
  m.Load();
  Check(m.loadComplete);
  Check(!m.userData.goldList.empty() && !m.userData.gemList.empty());
  Check(m.userData.currentStageNo != 0);
  if (stored.empty()) {
    Check(!m.profileRecovered());
  } else if (!decoded) {
    Check(m.profileRecovered());
    Check(store.GetString(std::string(data::UserDataManager::kProfileEntry) + data::UserDataManager::kUnreadableSuffix +
                          "1") == stored);
  }
  // Whatever was loaded can be played with and saved.
  m.AddGold(1);
  m.UseGold(m.GetGold());
  Check(data::UserData::Decrypt(store.GetString(data::UserDataManager::kProfileEntry), key).has_value());
  m.CheckDayLogin();
  return 0;
}
