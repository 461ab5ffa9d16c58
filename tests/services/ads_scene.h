// A bare scene holding the advert front end and the network client over the fake advertising
// SDK, stepped in frames of 1/60 s.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_scene.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "services/AdManager.h"
#include "services/AdNetworkClient.h"
#include "support/fake_services.h"

namespace services_test {

using plat::AdPlacement;

// Every answer a caller got, as "name code", in order.
struct Answers {
  std::vector<std::string> log;
  std::function<void(int)> Result(std::string name = "result") {
    return [this, name](int c) { log.push_back(name + " " + std::to_string(c)); };
  }
  std::function<void()> Ready() {
    return [this] { log.push_back("readyOK"); };
  }
};
using Log = std::vector<std::string>;

class AdsScene : public ::testing::Test {
 protected:
  AdsScene() : scope(&scene, core::Managers::onDemand) {
    scene.SetServices(fake.get());
    plat::GameObject* o = scene.CreateObject("AdManager");
    client = o->AddComponent<services::AdNetworkClient>();
    manager = o->AddComponent<services::AdManager>();
  }
  // Starts the adverts as the game does, with the SDK started and its first loads asked.
  void Init() {
    manager->InitAds();
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  double Now() const { return scene.time().realtimeSinceStartup; }

  static constexpr float kFrame = 1.0f / 60.0f;
  fakes::FakeServices fake;
  plat::Scene scene;
  core::GameSceneScope scope;
  services::AdNetworkClient* client = nullptr;
  services::AdManager* manager = nullptr;
};

}  // namespace services_test
