#include "support/fake_services.h"

namespace fakes {

void FakeAdverts::SetBanner(bool show) {
  ++bannerCalls;
  banner = show;
}

void FakeAdverts::ShowInterstitial(std::function<void(int)> done) {
  ++interstitialRequests;
  interstitials_.push_back(std::move(done));
}

void FakeAdverts::ShowRewardVideo(std::function<void(int)> done, std::function<void(int)> ready) {
  ++rewardRequests;
  // Like the real service: a request while one is loading takes over its callbacks.
  if (reward_ && !reward_->readySent) {
    reward_->done = std::move(done);
    reward_->ready = std::move(ready);
    return;
  }
  reward_ = RewardRequest{std::move(done), std::move(ready), false};
}

void FakeAdverts::CancelRewardVideo() {
  ++rewardCancels;
  reward_.reset();
}

void FakeAdverts::Pump(double realTime) {
  ++pumpCount;
  lastPumpTime = realTime;
  if (autoInterstitial) {
    // Only the requests waiting now; ones asked from a callback wait for the next Pump.
    for (size_t n = interstitials_.size(); n > 0; --n) DeliverInterstitial(*autoInterstitial);
  }
  if (autoReward && reward_) {
    if (*autoReward < 0)
      DeliverRewardReady(0);
    else
      DeliverReward(*autoReward);
  }
}

bool FakeAdverts::DeliverInterstitial(int code) {
  if (interstitials_.empty()) return false;
  auto done = std::move(interstitials_.front());
  interstitials_.pop_front();
  if (done) done(code);
  return true;
}

bool FakeAdverts::DeliverRewardReady(int code) {
  if (!reward_ || reward_->readySent) return false;
  if (code != 0) {
    reward_->readySent = true;
    auto ready = reward_->ready;  // the hook may cancel or replace the request
    if (ready) ready(code);
    return true;
  }
  RewardRequest r = std::move(*reward_);
  reward_.reset();
  if (r.ready)
    r.ready(0);
  else if (r.done)
    r.done(0);
  return true;
}

bool FakeAdverts::DeliverReward(int code) {
  if (!reward_) return false;
  if (!reward_->readySent) {
    DeliverRewardReady(1);
    if (!reward_) return true;  // cancelled from the ready hook
  }
  RewardRequest r = std::move(*reward_);
  reward_.reset();
  if (r.done) r.done(code);
  return true;
}

void FakeAnalytics::CheckDependencies(std::function<void(const std::string&)> answer) {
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

std::string FakeAppEvents::Event::Param(const std::string& key) const {
  for (const auto& [k, v] : params)
    if (k == key) return v;
  return {};
}

void FakeAppEvents::Init(std::function<void()> onInitComplete) {
  ++initCalls;
  waiting_.push_back(std::move(onInitComplete));
  if (autoInit) CompleteInit(true);
}

void FakeAppEvents::CompleteInit(bool ok) {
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
  for (size_t n = pending_.size(); n > 0; --n) Answer(*autoAnswer);
}

bool FakeDialog::Answer(bool yes) {
  if (pending_.empty()) return false;
  auto a = std::move(pending_.front());
  pending_.pop_front();
  if (a) a(yes);
  return true;
}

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
