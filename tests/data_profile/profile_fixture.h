// A small game scene for the profile tests: a settings store that counts writes and can be made
// to refuse them, a fixed wall clock, and character and grade tables filled in code.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_scene.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/services/wall_clock.h"
#include "platform/store/cipher.h"
#include "platform/store/memory_settings_store.h"
#include "support/profile_keys.h"

namespace profile_test {

// Forwards to another store, counting string writes; refuses writes to chosen keys.
class RecordingStore final : public plat::SettingsStore {
 public:
  explicit RecordingStore(plat::SettingsStore& inner) : inner_(inner) {}
  int GetInt(const std::string& k, int d = 0) const override { return inner_.GetInt(k, d); }
  std::string GetString(const std::string& k, const std::string& d = "") const override { return inner_.GetString(k, d); }
  bool HasKey(const std::string& k) const override { return inner_.HasKey(k); }
  Found ReadEntry(const std::string& k, std::string* text) const override {
    if (failReads) return Found::Unreadable;
    return inner_.ReadEntry(k, text);
  }
  bool SetInt(const std::string& k, int v) override { return inner_.SetInt(k, v); }
  bool SetString(const std::string& k, const std::string& v) override {
    if (refuseAll || (!refusePrefix.empty() && k.rfind(refusePrefix, 0) == 0)) return false;
    ++writes[k];
    return inner_.SetString(k, v);
  }
  bool IsText(const std::string& k) const override { return inner_.IsText(k); }
  bool DeleteKey(const std::string& k) override { return inner_.DeleteKey(k); }
  bool RenameKey(const std::string& from, const std::string& to) override {
    if (refuseAll || (!refusePrefix.empty() && to.rfind(refusePrefix, 0) == 0)) return false;
    return inner_.RenameKey(from, to);
  }
  bool Flush() override { return inner_.Flush(); }

  std::map<std::string, int> writes;
  bool refuseAll = false;
  bool failReads = false;    // every careful read answers "could not be read"
  std::string refusePrefix;  // writes to keys starting with this fail

 private:
  plat::SettingsStore& inner_;
};

// The fighter roster used here: 1 and 2 free, 3 for adverts, 4 free, 5 from tournaments.
inline void FillTables(data::TableManager& t, std::vector<std::pair<int, int>> grades = {{1, 0}, {2, 100}, {3, 250}}) {
  const int acquire[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 2}};
  for (auto [no, type] : acquire) {
    data::TableCharacterInfo c;
    c.CharacterNo = no;
    c.AcquireType = type;
    c.Name = "Fighter" + std::to_string(no);
    t.characterList.Add(no, c);
  }
  t.LvExpList.clear();
  for (auto [lv, exp] : grades) t.LvExpList.Add(lv, exp);
}

struct ProfileFixture : ::testing::Test {
  plat::MemorySettingsStore memory;
  RecordingStore store{memory};
  plat::FixedWallClock clock;
  plat::Services services;
  plat::Scene scene{7};
  core::GameSceneScope scope{&scene, core::Managers::onDemand};

  ProfileFixture() {
    services.settings = &store;
    services.clock = &clock;
    scene.SetServices(&services);
    FillTables(*data::TableManager::instance());
  }
  data::UserDataManager& Manager() { return testing_support::KeyedProfileManager(); }

  // The stored profile, decrypted with the default store key.
  std::optional<data::UserData> StoredProfile() const {
    return data::UserData::Decrypt(memory.GetString(data::UserDataManager::kProfileEntry),
                                   testing_support::ShippedProfileKeys().store.c_str());
  }
  void StoreProfileJson(const std::string& json) {
    auto c = plat::EncryptToBase64(json, testing_support::ShippedProfileKeys().store.c_str());
    ASSERT_TRUE(c.ok());
    memory.SetString(data::UserDataManager::kProfileEntry, *c.text);
  }
};

}  // namespace profile_test
