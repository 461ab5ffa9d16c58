// The advert front end and the network client: provider fall-through, the request balance,
// interstitial and rewarded timing on the fake clock, the banner, the native panel, and the
// guarantee that every request gets exactly one answer.
#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "services/UI_NativeBanner.h"
#include "services/ads_scene.h"

namespace services_test {
namespace {

// ---------------------------------------------------------------------------------------------
// Provider chains, with scripted providers

struct ChainCase {
  const char* name;
  std::vector<int> answers;  // each provider's code: interstitial result, or rewarded ready
  Log expected;
  int asked;                 // providers asked
};

// Pairs the advert scene with one ChainCase. GoogleTest builds a new fixture for each case, so
// providers pushed in one case never leak into the next.
class InterstitialChain : public AdsScene, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(InterstitialChain, FallsThroughOnZero) {
  const ChainCase& c = GetParam();
  // Init is not called here, so the priority list holds only the scripted providers. Each lambda
  // copies its code because the loop variable is gone by the time it runs, but shares the counter
  // by reference.
  int asked = 0;
  for (int code : c.answers)
    manager->showInterstitialAdsTypePriority.push_back([&asked, code](std::function<void(int)> result) {
      ++asked;
      result(code);
    });
  Answers a;
  manager->ShowInterstitial(a.Result());
  // In SecondShows the codes are 0 then 1: the first provider's 0 makes the manager ask the
  // second, whose 1 becomes the only answer logged, with two providers asked. The 0 in between
  // must not reach the caller.
  EXPECT_EQ(a.log, c.expected);
  EXPECT_EQ(asked, c.asked);
}

// FirstShows lists two providers but expects one to be asked, which proves that the chain stops at
// the first success. OtherCodePasses shows that only 0 moves on: a 2 ends the chain and reaches
// the caller unchanged. The case names become part of the test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialChain,
                         ::testing::Values(ChainCase{"NoProvider", {}, {"result 0"}, 0},
                                           ChainCase{"FirstShows", {1, 1}, {"result 1"}, 1},
                                           ChainCase{"SecondShows", {0, 1}, {"result 1"}, 2},
                                           ChainCase{"NoneShows", {0, 0}, {"result 0"}, 2},
                                           ChainCase{"OtherCodePasses", {2}, {"result 2"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class RewardChain : public AdsScene, public ::testing::WithParamInterface<ChainCase> {};

// Rewarded providers report twice: first whether a video is ready, then how watching it ended. The
// chain decides on the ready code alone.
TEST_P(RewardChain, ReadyZeroMovesOnAndTheShowingProviderAnswers) {
  const ChainCase& c = GetParam();
  int asked = 0;
  for (int code : c.answers)
    manager->showRewardAdsTypePriority.push_back(
        [&asked, code](std::function<void(int)> ready, std::function<void(int)> result) {
          ++asked;
          ready(code);
          // A provider that is not ready stays silent on the result callback, so the "result 0"
          // expected by NoneLoads has to come from the manager once the list runs out.
          if (code != 0) result(1);
        });
  Answers a;
  manager->ShowRewardVideo(a.Result(), a.Ready());
  // SecondLoads expects "readyOK" once: the first provider's ready code of 0 is swallowed, and
  // only the provider that goes on to show reaches the caller's ready callback.
  EXPECT_EQ(a.log, c.expected);
  EXPECT_EQ(asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardChain,
                         ::testing::Values(ChainCase{"NoProvider", {}, {"result 0"}, 0},
                                           ChainCase{"FirstLoads", {1, 1}, {"readyOK", "result 1"}, 1},
                                           ChainCase{"SecondLoads", {0, 1}, {"readyOK", "result 1"}, 2},
                                           ChainCase{"NoneLoads", {0, 0}, {"result 0"}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsScene, InitRegistersTheNetworkProvidersUnlessMediationAndMediationStillAnswers) {
  Init();
  EXPECT_EQ(manager->showRewardAdsTypePriority.size(), 1u);
  EXPECT_EQ(manager->showInterstitialAdsTypePriority.size(), 1u);
  EXPECT_EQ(fake.adverts.initCalls, 1);
  // The SDK has started: banner, interstitial and native advert are asked for; videos load on demand.
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::Banner), 1);
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::Interstitial), 1);
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::Native), 1);
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::RewardVideo), 0);

  // The lists are emptied by hand because the first InitAds already filled them; otherwise the
  // check after the second InitAds could not tell old entries from new ones.
  manager->showRewardAdsTypePriority.clear();
  manager->showInterstitialAdsTypePriority.clear();
  manager->useMediation = true;
  manager->InitAds();
  EXPECT_TRUE(manager->showRewardAdsTypePriority.empty());
  Answers a;
  manager->ShowRewardVideo(a.Result("video"));
  manager->ShowInterstitial(a.Result("interstitial"));
  // No frame is stepped between the requests and this check, so both zeros must arrive inside the
  // calls themselves.
  EXPECT_EQ(a.log, (Log{"video 0", "interstitial 0"})) << "with mediation the caller still goes on";
}

TEST_F(AdsScene, RequestBalanceRisesOnFailuresNeverFallsBelowZeroAndIsStored) {
  Init();
  fake.adverts.autoReward = -1;  // every video fails to load
  Answers a;
  for (int i = 0; i < 3; ++i) {
    manager->ShowRewardVideo(a.Result());
    // Lets the failed load be reported before the next request, so that the three requests do not
    // overlap and each adds one to the balance.
    Frames(2);
  }
  EXPECT_EQ(a.log, (Log{"result 0", "result 0", "result 0"}));
  EXPECT_EQ(manager->vendraAdsRequestCount, 3);
  EXPECT_EQ(fake.settings.GetInt("vendraAdsRequestCount"), 3);
  fake.adverts.autoReward = 1;
  // Five watched videos against a balance of 3: at one off for each, an unbounded count would end
  // at -2, so the 0 checked below proves the floor.
  for (int i = 0; i < 5; ++i) {
    manager->ShowRewardVideo(a.Result());
    // Longer than the 0.3 s between a video's closing and its answer, so each request is finished
    // before the next one starts.
    Seconds(0.5);
  }
  EXPECT_EQ(manager->vendraAdsRequestCount, 0);
  EXPECT_EQ(fake.settings.GetInt("vendraAdsRequestCount"), 0);
  // Three failures plus five watched videos: every request got one answer.
  EXPECT_EQ(a.log.size(), 8u);
  EXPECT_EQ(a.log.back(), "result 1");
}

// ---------------------------------------------------------------------------------------------
// Rewarded video through the network client

TEST_F(AdsScene, WatchedVideoAnswersOneExactlyThreeTenthsOfASecondAfterClosingEvenWhilePaused) {
  Init();
  Answers a;
  manager->ShowRewardVideo(a.Result(), a.Ready());
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::RewardVideo), 1);
  EXPECT_EQ(fake.adverts.loads.back().second.testDevice, client->testDevice) << "rewarded requests mark the test device";
  ASSERT_TRUE(fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true));
  EXPECT_EQ(a.log, (Log{"readyOK"}));
  EXPECT_TRUE(fake.adverts.IsShowing(AdPlacement::RewardVideo)) << "shown right after readyOK";
  scene.time().timeScale = 0;  // a paused match must not hold the answer back
  ASSERT_TRUE(fake.adverts.DeliverClose(AdPlacement::RewardVideo, 1));
  // Now() reads the real-time clock, which keeps running at time scale 0. The loop below gives up
  // after 2 s, so a missing answer fails the test instead of hanging it.
  const double closedAt = Now();
  while (a.log.size() < 2 && Now() < closedAt + 2) Frames(1);
  ASSERT_EQ(a.log, (Log{"readyOK", "result 1"}));
  // The answer can only be noticed on a frame boundary. At 1/60 s, 0.3 s is 18 frames, and the
  // margin of 1.5 frames (0.025 s) accepts 17 to 19.
  EXPECT_NEAR(Now() - closedAt, 0.3, 1.5 * kFrame);
}

TEST_F(AdsScene, VideoClosedBeforeItsRewardAnswersZeroAtOnce) {
  Init();
  Answers a;
  manager->ShowRewardVideo(a.Result(), a.Ready());
  fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true);
  fake.adverts.DeliverClose(AdPlacement::RewardVideo, 0);
  // Checked before any frame runs: without a reward there is no 0.3 s wait.
  EXPECT_EQ(a.log, (Log{"readyOK", "result 0"}));
  Seconds(1);
  EXPECT_EQ(a.log.size(), 2u) << "exactly one answer";
}

TEST_F(AdsScene, ASecondRequestWhileLoadingSharesTheLoadAndTheFirstHearsZero) {
  Init();
  Answers first, second;
  manager->ShowRewardVideo(first.Result(), first.Ready());
  manager->ShowRewardVideo(second.Result(), second.Ready());
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::RewardVideo), 1) << "one load for both";
  EXPECT_TRUE(first.log.empty()) << "not answered inside the newer call";
  // The displaced request is answered on the next frame, so its callback does not run in the
  // middle of the newer ShowRewardVideo call.
  Frames(1);
  EXPECT_EQ(first.log, (Log{"result 0"}));
  fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true);
  fake.adverts.DeliverClose(AdPlacement::RewardVideo, 1);
  Seconds(0.4);
  EXPECT_EQ(first.log, (Log{"result 0"}));
  // The shared load now belongs to the second caller alone: it gets both the ready call and the
  // result, while the first keeps its single 0.
  EXPECT_EQ(second.log, (Log{"readyOK", "result 1"}));
}

TEST_F(AdsScene, CancelWhileLoadingAnswersZeroAndTheLoadedVideoIsNotShown) {
  Init();
  Answers a;
  manager->ShowRewardVideo(a.Result(), a.Ready());
  manager->CancelShowRewardBasedVideo();
  Frames(1);
  EXPECT_EQ(a.log, (Log{"result 0"}));
  // The cancelled request's load is still under way in the SDK, so its late success has to be
  // dropped: no ready call, no show and no second answer.
  fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true);
  EXPECT_EQ(fake.adverts.ShowCount(AdPlacement::RewardVideo), 0);
  Seconds(1);
  EXPECT_EQ(a.log, (Log{"result 0"}));
  // The next request loads afresh and plays.
  manager->ShowRewardVideo(a.Result(), a.Ready());
  ASSERT_TRUE(fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true));
  fake.adverts.DeliverClose(AdPlacement::RewardVideo, 1);
  Seconds(0.4);
  EXPECT_EQ(a.log, (Log{"result 0", "readyOK", "result 1"}));
}

struct SilentCase {
  const char* name;
  bool load;        // the video loads
  bool open;        // the shown video opens
  double waitFor;   // seconds until the time-out answers
};

class SilentSdk : public AdsScene, public ::testing::WithParamInterface<SilentCase> {};

// Each case stops the SDK at a different stage, and each stage has its own limit: 20 s to load, 5
// s to open and 600 s to close.
TEST_P(SilentSdk, ARequestThatHearsNothingAnswersZeroAfterItsTimeOut) {
  const SilentCase& c = GetParam();
  Init();
  Answers a;
  manager->ShowRewardVideo(a.Result(), a.Ready());
  if (c.load) fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true);
  if (c.open) fake.adverts.DeliverOpen(AdPlacement::RewardVideo);
  // Already 1 when the video loaded, because "readyOK" was logged, and 0 in NeverLoads. Counting
  // from here lets one set of checks serve all the cases.
  const size_t before = a.log.size();
  // The two waits bracket the limit. For NeverLoads nothing may arrive by 19.5 s, and the answer
  // must be there by 20.5 s.
  Seconds(c.waitFor - 0.5);
  EXPECT_EQ(a.log.size(), before) << "answered before the time-out";
  Seconds(1);
  ASSERT_EQ(a.log.size(), before + 1);
  EXPECT_EQ(a.log.back(), "result 0");
  EXPECT_EQ(client->rewardStage(), services::AdNetworkClient::Stage::None);
  // A late event from the SDK changes nothing, and the next request works.
  fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true);
  fake.adverts.DeliverClose(AdPlacement::RewardVideo, 1);
  Seconds(0.5);
  EXPECT_EQ(a.log.size(), before + 1);
  // This caller passes an empty ready callback, so only the result is logged, under a new name
  // that tells it apart from the timed-out request.
  manager->ShowRewardVideo(a.Result("again"), {});
  fake.adverts.DeliverLoad(AdPlacement::RewardVideo, true);
  fake.adverts.DeliverClose(AdPlacement::RewardVideo, 1);
  Seconds(0.4);
  EXPECT_EQ(a.log.back(), "again 1");
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentSdk,
                         ::testing::Values(SilentCase{"NeverLoads", false, false, 20},
                                           SilentCase{"NeverOpens", true, false, 5},
                                           SilentCase{"NeverCloses", true, true, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Interstitial

std::vector<std::string>* g_lines = nullptr;
// The log hook is a free function, so it reaches the running test's vector through g_lines and
// ignores lines while that is null. It stores a copy of the text, since the view need not outlive
// the call.
void Capture(plat::LogLevel, std::string_view text, void*) {
  if (g_lines) g_lines->emplace_back(text);
}

TEST_F(AdsScene, InterstitialShownClosedAndReloadedWithItsLogLines) {
  Init();
  Answers a;
  // None loaded: a new load each time and 0 each time, at once.
  manager->ShowInterstitial(a.Result());
  manager->ShowInterstitial(a.Result());
  EXPECT_EQ(a.log, (Log{"result 0", "result 0"}));
  // One load from Init and one for each of the two refused shows.
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::Interstitial), 3);
  EXPECT_EQ(manager->vendraAdsRequestCount, 2);

  std::vector<std::string> lines;
  // Capturing starts only now, so lines logged by Init and the refused shows stay out of the exact
  // comparison at the end.
  g_lines = &lines;
  plat::SetLogHook(&Capture, nullptr);
  fake.adverts.DeliverLoad(AdPlacement::Interstitial, true);
  manager->ShowInterstitial(a.Result());
  EXPECT_EQ(fake.adverts.ShowCount(AdPlacement::Interstitial), 1);
  fake.adverts.DeliverClose(AdPlacement::Interstitial, 1);
  EXPECT_EQ(a.log.size(), 2u) << "1 comes 0.3 s after closing";
  Seconds(0.4);
  // The hook must go before the local vector does, or a later log line would write into a
  // destroyed object. The checks since it was set are EXPECTs, which do not leave the test early,
  // so this cleanup is reached.
  plat::SetLogHook(nullptr, nullptr);
  g_lines = nullptr;
  EXPECT_EQ(a.log.back(), "result 1");
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::Interstitial), 4) << "the next one is asked for at once";
  EXPECT_EQ(manager->vendraAdsRequestCount, 1);
  const Log expected = {"////////////////1", "////////////////3", "////////////////4", "RequestInterstitial house-interstitial"};
  // Compares the whole list in order, so adding, removing or rewording a log line on the load,
  // show and close path breaks this test.
  EXPECT_EQ(lines, expected);
}

TEST_F(AdsScene, InterstitialThatNeverOpensLetsTheGameGoOn) {
  Init();
  fake.adverts.DeliverLoad(AdPlacement::Interstitial, true);
  Answers a;
  manager->ShowInterstitial(a.Result());
  manager->ShowInterstitial(a.Result("second"));  // while the first is up
  Frames(1);
  // The refused second request is answered while the first is still waiting, and refusing it must
  // not end the first.
  EXPECT_EQ(a.log, (Log{"second 0"}));
  Seconds(client->openTimeout + 0.5);
  EXPECT_EQ(a.log, (Log{"second 0", "result 0"}));
  EXPECT_TRUE(fake.adverts.IsLoading(AdPlacement::Interstitial)) << "a fresh one is asked for";
}

// ---------------------------------------------------------------------------------------------
// Banner and native advert

TEST_F(AdsScene, BannerWaitsForItsFirstLoadAndFollowsTheGamesWish) {
  // Has to be set before Init, whose frame already asks for the banner.
  fake.adverts.autoLoadBanner = false;
  Init();
  client->SetUseBanner(true);
  EXPECT_FALSE(fake.adverts.banner) << "nothing before the first banner has loaded";
  EXPECT_EQ(fake.adverts.loads.front().second.testDevice, client->testDevice) << "the first request marks the test device";
  fake.adverts.DeliverLoad(AdPlacement::Banner, true);
  EXPECT_TRUE(client->bannerInit);
  // The game's wish was recorded before the load, so the banner appears without another ShowBanner
  // call.
  EXPECT_TRUE(fake.adverts.banner);
  client->ShowBanner(false);
  EXPECT_FALSE(fake.adverts.banner);
  client->SetUseBanner(false);
  client->ShowBanner(true);
  EXPECT_FALSE(fake.adverts.banner) << "shown only when the game wants it";
  client->RequestBanner();
  EXPECT_EQ(fake.adverts.loads.back().second.testDevice, "") << "later requests are plain";
}

TEST(NativeBanner, FitsTheMainPictureKeepingItsAspectRatio) {
  struct Case {
    glm::vec2 box, texture, expected;
  } cases[] = {
      {{600, 400}, {1200, 628}, {600, 314}},
      {{600, 400}, {300, 600}, {200, 400}},
      {{600, 400}, {600, 400}, {600, 400}},
      {{600, 400}, {60, 40}, {600, 400}},
  };
  for (const auto& c : cases) {
    // The smaller of the two ratios sets the scale. For 1200 x 628 in 600 x 400 they are 0.5 and
    // about 0.64, so 0.5 gives 600 x 314. A 60 x 40 picture is enlarged tenfold to fill the box.
    const glm::vec2 got = services::UI_NativeBanner::FitSize(c.box, c.texture);
    EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.texture.x << "x" << c.texture.y;
    EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.texture.x << "x" << c.texture.y;
  }
  EXPECT_EQ(services::UI_NativeBanner::StarText(4.56), "4.6");
  EXPECT_EQ(services::UI_NativeBanner::StarText(0), "");
}

TEST_F(AdsScene, LoadedNativeAdvertFillsThePanelOnceAndItsTimerWraps) {
  // A panel: name, advertiser and star texts, a 600 × 400 picture area and an icon.
  plat::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<plat::Canvas>();
  canvas->AddComponent<plat::RectTransform>();
  plat::GameObject* panelObject = scene.CreateObject("NativeBanner", canvas);
  panelObject->AddComponent<plat::RectTransform>()->sizeDelta = {800, 600};
  auto* panel = panelObject->AddComponent<services::UI_NativeBanner>();
  auto text = [&](const char* name) {
    plat::GameObject* o = scene.CreateObject(name, panelObject);
    o->AddComponent<plat::RectTransform>();
    return o->AddComponent<plat::Text>();
  };
  auto image = [&](const char* name, glm::vec2 size) {
    plat::GameObject* o = scene.CreateObject(name, panelObject);
    o->AddComponent<plat::RectTransform>()->sizeDelta = size;
    return o->AddComponent<plat::Image>();
  };
  panel->appName = text("Name");
  panel->advertiserText = text("Advertiser");
  panel->starScore = text("Stars");
  panel->mainAdImage = image("MainImage", {600, 400});
  panel->iconAdImage = image("Icon", {80, 80});
  // The panel must be attached before Init, because the advert is loaded and placed within Init's
  // single frame.
  client->NativeAdsObject = panel;

  EXPECT_FALSE(client->IsLoadCompleteNativeAd());
  Init();  // the SDK starts, the load answers, then the per-frame check places it
  ASSERT_TRUE(client->IsLoadCompleteNativeAd());
  EXPECT_EQ(panel->appName->text, fake.adverts.native.headline);
  EXPECT_EQ(panel->advertiserText->text, fake.adverts.native.body);
  EXPECT_EQ(panel->starScore->text, "4.6");
  EXPECT_EQ(panel->mainAdImage->sprite, fake.adverts.native.images[0].sprite);
  const auto* rt = panel->mainAdImage->gameObject()->GetComponent<plat::RectTransform>();
  EXPECT_NEAR(rt->sizeDelta.x, 600, 0.01);
  EXPECT_NEAR(rt->sizeDelta.y, 314, 0.01);
  EXPECT_EQ(panel->iconAdImage->sprite, fake.adverts.native.icon.sprite);
  // Only the main picture is registered as clickable; the icon is not.
  EXPECT_EQ(fake.adverts.clickAreas, (std::vector<std::string>{"MainImage"}));

  // Shortened after Init so that the wrap can be seen: about 0.9 s on the timer after the first
  // wait, then 1.1 s in all, which passes 1 and leaves about 0.1.
  client->nativeAdRefreshTime = 1;
  Seconds(0.9);
  EXPECT_GT(client->refreshNativeAdTime, 0.8f);
  Seconds(0.2);
  EXPECT_LT(client->refreshNativeAdTime, 0.2f) << "wraps past the refresh time";
  // The timer's wrap does not send a new request; the count still holds only the one from Init.
  EXPECT_EQ(fake.adverts.LoadCount(AdPlacement::Native), 1) << "requested once per run";
}

}  // namespace
}  // namespace services_test
