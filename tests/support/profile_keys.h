// The profile cipher's key texts as the shipped game scene sets them, for tests and fuzz targets
// that write or read stored profiles the way the game does.
#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "data/UserDataManager.h"

namespace testing_support {

struct ProfileKeys {
  std::string store;
  std::string transfer;
};

// Read once from the UserDataManager of assets/Scenes/Game.json.
inline const ProfileKeys& ShippedProfileKeys() {
  static const ProfileKeys keys = [] {
    std::ifstream in(std::string(BRAWLER_ASSETS_DIR) + "/Scenes/Game.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json scene = nlohmann::json::parse(text.str());
    for (const auto& child : scene.at("children"))
      for (const auto& c : child.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "UserDataManager")
          return ProfileKeys{c.at("storeKey").get<std::string>(), c.at("transferKey").get<std::string>()};
    throw std::runtime_error("Scenes/Game.json sets no UserDataManager keys");
  }();
  return keys;
}

// The scene's profile manager with the shipped keys set, as the game scene's settings set them.
inline data::UserDataManager& KeyedProfileManager() {
  auto& m = *data::UserDataManager::instance();
  m.SetStoreKey(ShippedProfileKeys().store);
  m.SetTransferKey(ShippedProfileKeys().transfer);
  return m;
}

}  // namespace testing_support
