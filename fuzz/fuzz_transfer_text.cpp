// A profile transfer text typed or pasted by the player. A text that does not read changes
// nothing; one that reads becomes the profile, is saved, and comes back out as a transfer
// text that reads to the same profile.
//
// Input: one mode byte, then the body. Mode bit 0: the body is JSON, encrypted with the
// transfer key first (so the JSON reader is reached); otherwise the body is the text itself.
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
  std::string text = body;
  if (mode & 1) {
    plat::CipherResult c = plat::EncryptToBase64(body, testing_support::ShippedProfileKeys().transfer.c_str());
    if (c.ok()) text = *c.text;
  }

  plat::MemorySettingsStore store;
  plat::FixedWallClock clock;
  plat::Services services;
  services.settings = &store;
  services.clock = &clock;
  plat::Scene scene(9);
  scene.SetServices(&services);
  core::GameSceneScope scope(&scene, core::Managers::onDemand);
  auto& m = testing_support::KeyedProfileManager();
  m.Load();
  m.AddGold(25);
  const data::UserData before = m.userData;
  const std::string storedBefore = store.GetString(data::UserDataManager::kProfileEntry);

  if (!m.SetUserInfoSaveData(text)) {
    Check(m.userData == before);
    Check(store.GetString(data::UserDataManager::kProfileEntry) == storedBefore);
    return 0;
  }
  Check(!m.userData.goldList.empty() && !m.userData.gemList.empty());
  const data::UserData imported = m.userData;
  std::optional<data::UserData> stored = data::UserData::Decrypt(store.GetString(data::UserDataManager::kProfileEntry),
                                                                 testing_support::ShippedProfileKeys().store.c_str());
  Check(stored.has_value() && *stored == imported);
  const std::string out = m.GetUserInfoSaveData();
  Check(!out.empty());
  Check(m.SetUserInfoSaveData(out));
  Check(m.userData == imported);
  m.AddGold(1);
  m.GetFullUserKey();
  return 0;
}
