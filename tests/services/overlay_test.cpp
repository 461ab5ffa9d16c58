// The house advert overlay from its shipped piece over the house advertising SDK: the player's
// close, skip and watch decide the answer a rewarded site gets, in real time even while paused.
#include <gtest/gtest.h>

#include <string>

#include "core/game_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/services/local_services.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "services/AdManager.h"
#include "services/AdNetworkClient.h"
#include "services/HouseAdvertOverlay.h"
#include "support/fake_services.h"

namespace {

// Sets the advert overlay up in a bare scene with a local advert service, then plays the part of
// the player. A test asks AdManager for an advert, moves time on with Frames or Seconds, invokes a
// button's onClick and reads the number left by the callback: 1 for a closed interstitial or a
// watched video, 0 for a skipped one. Time passes only in those two helpers, so nothing waits on a
// wall clock. SetUp has to run the presenter hand-over, InitAds and one second of frames first,
// since the tests expect adverts to be loaded.
class OverlayScene : public ::testing::Test {
 protected:
  // The scope holds a pointer to the scene, so the scene must be declared before it; destruction
  // in reverse order then ends the scope first and the services last.
  OverlayScene() : resources(BRAWLER_ASSETS_DIR), scope(&scene, core::Managers::onDemand) {
    fake.services.adverts = &house;
    scene.SetServices(fake.get());
    scene.SetResources(&resources);
  }
  void SetUp() override {
    ASSERT_NE(scene.Instantiate("Scenes/Pieces/Adverts"), nullptr) << resources.lastError();
    overlay = scene.FindObjectOfType<services::HouseAdvertOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    house.SetPresenter(overlay);
    manager = services::AdManager::instance();
    manager->InitAds();
    Seconds(1);  // started; banner, interstitial and native advert loaded
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
  }
  // Rounds to the nearest whole frame: 0.4 s becomes 24 frames. Without the added 0.5 a product
  // that lands just under a whole number would lose a frame.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // A button whose reference is unset counts as not shown, and so does one that is active itself
  // under an inactive parent.
  static bool Shown(const plat::Ref<plat::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

  plat::LocalAdverts house;
  fakes::FakeServices fake;
  plat::Resources resources;
  plat::Scene scene;
  core::GameSceneScope scope;
  services::HouseAdvertOverlay* overlay = nullptr;
  services::AdManager* manager = nullptr;
};

TEST_F(OverlayScene, InterstitialCanBeClosedOnlyAfterItsDelay) {
  // -1 is neither of the answers the tests expect, so it marks a callback that has not run yet.
  int answer = -1;
  manager->ShowInterstitial([&](int c) { answer = c; });
  Frames(1);
  ASSERT_TRUE(overlay->interstitial->activeInHierarchy());
  EXPECT_FALSE(Shown(overlay->interstitialClose));
  EXPECT_EQ(overlay->interstitialCountdown->text, "You can close this in 3");
  // The extra 0.1 s is six frames, which keeps the check off the exact frame on which the button
  // appears.
  Seconds(overlay->interstitialCloseDelay + 0.1);
  ASSERT_TRUE(Shown(overlay->interstitialClose));
  EXPECT_EQ(answer, -1) << "up until the player closes it";
  overlay->interstitialClose->onClick.Invoke();
  EXPECT_FALSE(overlay->interstitial->activeInHierarchy());
  // The panel must be gone at once, but the answer is given 24 frames to arrive.
  Seconds(0.4);
  EXPECT_EQ(answer, 1);
}

TEST_F(OverlayScene, RewardedVideoSkippedGivesNothingAndWatchedToItsEndGivesTheReward) {
  scene.time().timeScale = 0;  // as while a lost match waits for its continue
  // The skipped round comes first, so the watched round also shows that a second video loads and
  // starts afresh after a skip.
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    int answer = -1;
    manager->ShowRewardVideo([&](int c) { answer = c; });
    Seconds(1);  // loaded and shown
    ASSERT_TRUE(overlay->rewardVideo->activeInHierarchy());
    EXPECT_TRUE(Shown(overlay->rewardSkip));
    EXPECT_FALSE(Shown(overlay->rewardClose));
    const float filled = overlay->rewardProgress->fillAmount;
    EXPECT_GT(filled, 0.0f);
    Seconds(1);
    EXPECT_GT(overlay->rewardProgress->fillAmount, filled) << "the video plays in real time";
    if (watch) {
      // Part of the two seconds so far went into loading, so the whole length is added to get past
      // the end however long that took.
      Seconds(overlay->rewardVideoLength);
      EXPECT_FALSE(Shown(overlay->rewardSkip));
      ASSERT_TRUE(Shown(overlay->rewardClose));
      EXPECT_EQ(overlay->rewardCountdown->text, "Reward earned!");
      overlay->rewardClose->onClick.Invoke();
    } else {
      overlay->rewardSkip->onClick.Invoke();
    }
    Seconds(0.4);
    EXPECT_EQ(answer, watch ? 1 : 0);
    EXPECT_FALSE(overlay->showing());
  }
}

// On a tall, a short and a wide window the banner and the buttons the player needs (close, skip)
// lie inside the screen.
TEST_F(OverlayScene, TheBannerAndTheAdvertButtonsFitEveryWindow) {
  const glm::vec2 sizes[] = {{405, 720}, {1280, 300}, {2560, 1080}, {1280, 720}};
  // Allows half a pixel of rounding on each side: in the 405 wide window the rect may reach from
  // -0.5 to 405.5.
  auto inside = [](plat::GameObject* o, glm::vec2 size, const std::string& where) {
    const plat::Rect r = o->GetComponent<plat::RectTransform>()->WorldRect();
    EXPECT_GE(r.x, -0.5f) << where << " " << o->Path();
    EXPECT_GE(r.y, -0.5f) << where << " " << o->Path();
    EXPECT_LE(r.x + r.width, size.x + 0.5f) << where << " " << o->Path();
    EXPECT_LE(r.y + r.height, size.y + 0.5f) << where << " " << o->Path();
  };
  services::AdNetworkClient::instance()->SetUseBanner(true);
  for (glm::vec2 size : sizes) {
    const std::string where = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
    // The new size needs a frame before any rect is read, or the layout of the window before would
    // be measured.
    plat::EventSystem::Get(scene)->queue().screenSize = size;
    Frames(1);
    ASSERT_TRUE(overlay->banner->activeInHierarchy()) << where;
    inside(overlay->banner.get(), size, where);

    int answer = -1;
    manager->ShowInterstitial([&](int c) { answer = c; });
    Seconds(overlay->interstitialCloseDelay + 0.1);
    ASSERT_TRUE(Shown(overlay->interstitialClose)) << where;
    inside(overlay->interstitialClose->gameObject(), size, where);
    overlay->interstitialClose->onClick.Invoke();
    Seconds(0.4);
    EXPECT_EQ(answer, 1) << where;

    // The variable still holds 1 from the interstitial, so the 0 expected below can only come from
    // this callback.
    manager->ShowRewardVideo([&](int c) { answer = c; });
    Seconds(1);
    ASSERT_TRUE(Shown(overlay->rewardSkip)) << where;
    inside(overlay->rewardSkip->gameObject(), size, where);
    overlay->rewardSkip->onClick.Invoke();
    Seconds(0.4);
    EXPECT_EQ(answer, 0) << where;
    Seconds(2);  // the next interstitial loads
  }
}

}  // namespace
