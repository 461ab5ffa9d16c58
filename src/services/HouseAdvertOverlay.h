// The house adverts drawn in the window with the interface toolkit: the banner strip at the
// bottom, the full-screen interstitial whose close button appears after a few seconds, and the
// rewarded video panel that counts down to its reward (skip gives it up; close after the end
// takes it). The program hands it to the house advertising SDK when there is a window; without
// one the SDK answers from its settings and this overlay is never shown.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"
#include "platform/services/local_services.h"
#include "platform/ui/ui_widgets.h"

namespace services {

class HouseAdvertOverlay : public plat::Component, public plat::HouseAdvertPresenter {
  BRAWLER_COMPONENT(HouseAdvertOverlay)
 public:
  plat::Ref<plat::GameObject> banner;
  plat::Ref<plat::GameObject> interstitial;
  plat::Ref<plat::Button> interstitialClose;
  plat::Ref<plat::Text> interstitialCountdown;
  plat::Ref<plat::GameObject> rewardVideo;
  plat::Ref<plat::Image> rewardProgress;
  plat::Ref<plat::Text> rewardCountdown;
  plat::Ref<plat::Button> rewardSkip;
  plat::Ref<plat::Button> rewardClose;
  // Real seconds before the interstitial can be closed, and that a video plays to its reward.
  float interstitialCloseDelay = 3;
  float rewardVideoLength = 5;
  // The promotion's texts: "{rounds}" is the tournament's round count from the game's tables,
  // so an advert never promises another tournament than the one the game runs.
  plat::Ref<plat::Text> bannerText;
  plat::Ref<plat::Text> interstitialBody;
  std::string bannerFormat;
  std::string interstitialFormat;

  // A format with "{rounds}" replaced by the count in words ("six"; digits past twelve).
  static std::string Promotion(const std::string& format, int rounds);

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Update() override;

  void Show(plat::AdvertKind kind, std::function<void(int)> closed) override;
  void SetBanner(bool show) override;

  bool showing() const { return static_cast<bool>(closed_); }
  // Seconds the shown advert has been up (real time).
  float shownFor() const { return shownFor_; }

 private:
  // Takes the advert down and answers the SDK once.
  void Close(int code);
  void Refresh();
  void FillTexts();

  plat::AdvertKind kind_ = plat::AdvertKind::Interstitial;
  std::function<void(int)> closed_;
  float shownFor_ = 0;
};

}  // namespace services
