/*
 * Plays the advert, analytics, app event and dialog services under a test's control. Calls from
 * the game are recorded and their callbacks kept until the test delivers an answer, or until Pump
 * does so when an automatic answer is set. Adverts go through a slot per placement, from loading
 * to loaded to showing, and each delivery changes the slot before it emits the event, so a
 * listener sees the new state. Callbacks are taken off their list before they run, which lets them
 * call the service again. FakeServices gathers the fakes into the one table that a scene is given.
 */
#include "support/fake_services.h"

#include "platform/services/local_services.h"

namespace fakes {

FakeAdverts::FakeAdverts() : native(plat::HouseAdvertConfig::DefaultNative()) {}

void FakeAdverts::Init(std::function<void()> onComplete) {
  ++initCalls;
  initWaiting_.push_back(std::move(onComplete));
}

bool FakeAdverts::CompleteInit() {
  if (initWaiting_.empty()) return false;
  // Moved out first, so a callback that calls Init again adds to the fresh list and not to the one
  // being walked. It then waits for the next completion.
  auto waiting = std::move(initWaiting_);
  initWaiting_.clear();
  for (auto& cb : waiting)
    if (cb) cb();
  return true;
}

// A new load drops an advert that was already loaded: the slot is ready again only after
// DeliverLoad.
void FakeAdverts::Load(P p, const plat::AdRequest& request) {
  loads.emplace_back(p, request);
  Slot& s = at(p);
  s.loading = true;
  s.loaded = false;
}

int FakeAdverts::LoadCount(P p) const {
  int n = 0;
  for (const auto& l : loads) n += l.first == p;
  return n;
}

void FakeAdverts::Show(P p) {
  Slot& s = at(p);
  // Counts attempts, so a Show with nothing loaded is counted too.
  ++s.shows;
  if (p == P::Banner) {
    if (s.loaded) banner = true;
    return;
  }
  // A full-screen advert is used up by showing it and must be loaded again before the next Show.
  if (!s.loaded || p == P::Native) return;
  s.loaded = false;
  s.showing = true;
  s.opened = false;
}

void FakeAdverts::Hide(P p) {
  if (p == P::Banner) banner = false;
}

// Resets the slot but carries over its count of shows, so a test can still read it after the
// advert is gone.
void FakeAdverts::Destroy(P p) { at(p) = Slot{false, false, false, false, at(p).shows}; }

void FakeAdverts::Emit(const plat::AdEvent& e) {
  if (listener_) listener_(e);
}

// Answers a pending load and returns false when there is none, so a load cannot be answered twice.
bool FakeAdverts::DeliverLoad(P p, bool ok) {
  Slot& s = at(p);
  if (!s.loading) return false;
  s.loading = false;
  s.loaded = ok;
  plat::AdEvent e;
  e.placement = p;
  e.kind = ok ? plat::AdEventKind::Loaded : plat::AdEventKind::FailedToLoad;
  if (!ok) e.message = "no fill";
  if (ok && p == P::Native) e.native = native;
  Emit(e);
  return true;
}

bool FakeAdverts::DeliverOpen(P p) {
  Slot& s = at(p);
  if (!s.showing || s.opened) return false;
  s.opened = true;
  Emit({p, plat::AdEventKind::Opening});
  if (p == P::RewardVideo) Emit({p, plat::AdEventKind::Started});
  return true;
}

// Ends a shown advert. For a reward video, code 1 emits Rewarded before Closed, and any other code
// emits Closed alone. For other placements the code has no effect.
bool FakeAdverts::DeliverClose(P p, int code) {
  Slot& s = at(p);
  if (!s.showing) return false;
  // An advert closed without having been opened still reports Opening first. If it was opened
  // before, this call does nothing.
  DeliverOpen(p);
  s.showing = false;
  if (p == P::RewardVideo && code == 1) {
    plat::AdEvent e{p, plat::AdEventKind::Rewarded};
    e.rewardType = "coins";
    e.rewardAmount = 1;
    Emit(e);
  }
  Emit({p, plat::AdEventKind::Closed});
  return true;
}

void FakeAdverts::Pump(double realTime) {
  ++pumpCount;
  lastPumpTime = realTime;
  if (autoInit) CompleteInit();
  // Shown adverts first, so a video shown from its load answer waits for the next Pump.
  if (autoInterstitial && IsShowing(P::Interstitial)) DeliverClose(P::Interstitial, 1);
  // One setting scripts the whole video: 1 loads and rewards, 0 loads but closes without a reward,
  // and a negative value makes the load fail.
  if (autoReward && IsShowing(P::RewardVideo)) DeliverClose(P::RewardVideo, *autoReward);
  if (autoInterstitial && IsLoading(P::Interstitial)) DeliverLoad(P::Interstitial, *autoInterstitial == 1);
  if (autoReward && IsLoading(P::RewardVideo)) DeliverLoad(P::RewardVideo, *autoReward >= 0);
  if (autoLoadBanner) {
    if (IsLoading(P::Banner)) DeliverLoad(P::Banner, true);
    if (IsLoading(P::Native)) DeliverLoad(P::Native, true);
  }
}

void FakeAnalytics::CheckDependencies(std::function<void(const std::string&)> answer) {
  // With a status set the answer comes inside this call. Without one the callback waits for
  // AnswerDependencies and runs on the thread that calls it.
  if (dependencyStatus) {
    if (answer) answer(*dependencyStatus);
  } else {
    waiting_.push_back(std::move(answer));
  }
}

bool FakeAnalytics::AnswerDependencies(const std::string& status) {
  if (waiting_.empty()) return false;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& a : waiting)
    if (a) a(status);
  return true;
}

int FakeAnalytics::Count(const std::string& name) const {
  int n = 0;
  for (const auto& e : customEvents) n += e.name == name;
  for (const auto& e : typedEvents) n += e.name == name;
  return n;
}

// An absent key and an empty value both give an empty string.
std::string FakeAppEvents::Event::Param(const std::string& key) const {
  for (const auto& [k, v] : params)
    if (k == key) return v;
  return {};
}

void FakeAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibility) {
  ++initCalls;
  waiting_.push_back(std::move(onInitComplete));
  if (autoInit) CompleteInit(true);
}

void FakeAppEvents::CompleteInit(bool ok) {
  // Set before the callbacks run, because they are told nothing about the outcome and can only
  // read it from this flag.
  initialized = ok;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& cb : waiting)
    if (cb) cb();
}

int FakeAppEvents::Count(const std::string& name) const {
  int n = 0;
  for (const auto& e : events) n += e.name == name;
  return n;
}

// Searches from the newest event back. The pointer leads into the list itself, so use it before
// more events are logged.
const FakeAppEvents::Event* FakeAppEvents::Last(const std::string& name) const {
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void FakeDialog::Ask(const std::string& title, const std::string& message, const std::string& yes,
                     const std::string& no, std::function<void(bool)> answer) {
  asked.push_back({title, message, yes, no});
  pending_.push_back(std::move(answer));
}

void FakeDialog::Pump(double realTime) {
  if (!autoAnswer) return;
  // The count is taken once at the start, so a question asked from within an answer waits for the
  // next Pump and cannot keep this loop running.
  for (size_t n = pending_.size(); n > 0; --n) Answer(*autoAnswer);
}

bool FakeDialog::Answer(bool yes) {
  if (pending_.empty()) return false;
  // Taken off the queue before it is called, so the callback may ask again. Questions are answered
  // in the order they were asked.
  auto a = std::move(pending_.front());
  pending_.pop_front();
  if (a) a(yes);
  return true;
}

// The table points at this object's own members, so it is valid only while this object lives and
// stays where it is.
FakeServices::FakeServices() {
  services.settings = &settings;
  services.clock = &clock;
  services.reachability = &reachability;
  services.adverts = &adverts;
  services.analytics = &analytics;
  services.appEvents = &appEvents;
  services.notifications = &notifications;
  services.haptics = &haptics;
  services.dialog = &dialog;
  services.externalPage = &externalPage;
  services.audio = &audio;
}

}  // namespace fakes
