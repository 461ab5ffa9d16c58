/*
 * Draws one full-screen advert at a time, plus a separate banner, and reports how the advert
 * ended. Show stores the callback and resets the clock, Update advances the clock, and Refresh
 * derives the texts and buttons from it. A button click ends in Close, which sends 1 or 0. The
 * stored callback doubles as the sign that an advert is up, so Show needs a non-empty one.
 */
#include "services/HouseAdvertOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "data/TableManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace services {

void HouseAdvertOverlay::Serialize(plat::Fields& f) {
  f("banner", banner)("interstitial", interstitial)("interstitialClose", interstitialClose)(
      "interstitialCountdown", interstitialCountdown)("rewardVideo", rewardVideo)("rewardProgress", rewardProgress)(
      "rewardCountdown", rewardCountdown)("rewardSkip", rewardSkip)("rewardClose", rewardClose)(
      "interstitialCloseDelay", interstitialCloseDelay)("rewardVideoLength", rewardVideoLength)(
      "bannerText", bannerText)("interstitialBody", interstitialBody)("bannerFormat", bannerFormat)(
      "interstitialFormat", interstitialFormat);
}

std::string HouseAdvertOverlay::Promotion(const std::string& format, int rounds) {
  static constexpr const char* kWords[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                           "seven", "eight", "nine", "ten",   "eleven", "twelve"};
  // The word list covers 0 to 12; anything outside is written in digits. "{rounds} rounds" becomes
  // "six rounds" for 6 and "13 rounds" for 13.
  const std::string count = rounds >= 0 && rounds <= 12 ? kWords[rounds] : std::to_string(rounds);
  static constexpr std::string_view kKey = "{rounds}";
  std::string out = format;
  // The search resumes after the inserted text, so every placeholder is replaced and the
  // replacement itself is never scanned.
  for (size_t at = out.find(kKey); at != std::string::npos; at = out.find(kKey, at + count.size()))
    out.replace(at, kKey.size(), count);
  return out;
}

// The tables have loaded by the time the banner or an advert first shows.
void HouseAdvertOverlay::FillTexts() {
  const auto* tables = data::TableManager::instance();
  // Without the tables the count is 0, which Promotion writes as "no".
  const int rounds = tables ? tables->GetMaxTournamentRound() : 0;
  if (auto* t = bannerText.get()) t->text = Promotion(bannerFormat, rounds);
  if (auto* t = interstitialBody.get()) t->text = Promotion(interstitialFormat, rounds);
}

void HouseAdvertOverlay::Awake() {
  // The button decides the code: closing the interstitial or a finished video answers 1, skipping
  // the video answers 0.
  if (auto* b = interstitialClose.get()) b->onClick.AddListener([this] { Close(1); });
  if (auto* b = rewardSkip.get()) b->onClick.AddListener([this] { Close(0); });
  if (auto* b = rewardClose.get()) b->onClick.AddListener([this] { Close(1); });
  for (auto* o : {banner.get(), interstitial.get(), rewardVideo.get()})
    if (o) o->SetActive(false);
}

void HouseAdvertOverlay::SetBanner(bool show) {
  if (show) FillTexts();
  if (auto* b = banner.get()) b->SetActive(show);
}

void HouseAdvertOverlay::Show(plat::AdvertKind kind, std::function<void(int)> closed) {
  // This must come before the new callback is stored, or the old advert's 0 would go to the new
  // caller.
  if (closed_) Close(0);  // one advert at a time: the one up gives way
  kind_ = kind;
  closed_ = std::move(closed);
  shownFor_ = 0;
  FillTexts();
  if (auto* o = interstitial.get()) o->SetActive(kind == plat::AdvertKind::Interstitial);
  if (auto* o = rewardVideo.get()) o->SetActive(kind == plat::AdvertKind::RewardVideo);
  // Refreshing right away sets the buttons and countdown for time 0, so nothing left from the
  // previous advert shows until the next Update.
  Refresh();
}

void HouseAdvertOverlay::Close(int code) {
  if (!closed_) return;
  // The callback is taken out and the panels are hidden before it is called. It may show another
  // advert at once, which hiding the panels afterwards would take down again; a second click finds
  // nothing to close.
  auto closed = std::move(closed_);
  closed_ = nullptr;
  for (auto* o : {interstitial.get(), rewardVideo.get()})
    if (o) o->SetActive(false);
  closed(code);
}

void HouseAdvertOverlay::Update() {
  if (!closed_) return;
  // Real time: a paused match (time scale 0) must not freeze the advert.
  shownFor_ += time().unscaledDeltaTime;
  Refresh();
}

void HouseAdvertOverlay::Refresh() {
  // Rounds up and never goes below 0, so the countdown does not reach 0 early: with a delay of 3
  // and 0.4 seconds shown, 2.6 remain and the text says 3.
  auto seconds = [](float left) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))); };
  if (kind_ == plat::AdvertKind::Interstitial) {
    const bool canClose = shownFor_ >= interstitialCloseDelay;
    if (auto* b = interstitialClose.get()) b->gameObject()->SetActive(canClose);
    if (auto* t = interstitialCountdown.get())
      t->text = canClose ? "" : "You can close this in " + seconds(interstitialCloseDelay - shownFor_);
    return;
  }
  const bool done = shownFor_ >= rewardVideoLength;
  // After 2 of 5 seconds the bar is at 0.4. A length of 0 counts as full, which avoids dividing by
  // zero.
  if (auto* i = rewardProgress.get()) i->SetFillAmount(rewardVideoLength > 0 ? shownFor_ / rewardVideoLength : 1);
  if (auto* t = rewardCountdown.get())
    t->text = done ? "Reward earned!" : "Reward in " + seconds(rewardVideoLength - shownFor_);
  // Skip and close are never offered together, so the reward can be taken only after the full
  // length has played.
  if (auto* b = rewardSkip.get()) b->gameObject()->SetActive(!done);
  if (auto* b = rewardClose.get()) b->gameObject()->SetActive(done);
}

}  // namespace services
