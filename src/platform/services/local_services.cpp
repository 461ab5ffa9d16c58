#include "platform/services/local_services.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include "platform/scene/log.h"
#include "platform/store/settings_store.h"
#include "platform/services/wall_clock.h"

namespace plat {
namespace {

using nlohmann::json;

// Writes JSON without ever throwing on text that is not valid UTF-8.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json ToJson(const EventParams& params) {
  json o = json::object();
  for (const auto& [k, v] : params) o[k] = v;
  return o;
}

json ToJson(const TypedEventParams& params) {
  json o = json::object();
  for (const auto& [k, v] : params) std::visit([&o, &k = k](const auto& x) { o[k] = x; }, v);
  return o;
}

const char* KindName(AdvertKind kind) { return kind == AdvertKind::Interstitial ? "interstitial" : "reward video"; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// House advert

HouseAdvertConfig HouseAdvertConfig::FromSettings(const SettingsStore& settings) {
  HouseAdvertConfig c;
  c.interstitialResult = settings.GetInt("HouseAdvertInterstitialResult", c.interstitialResult);
  c.rewardResult = settings.GetInt("HouseAdvertRewardResult", c.rewardResult);
  return c;
}

void LocalAdverts::SetPresenter(HouseAdvertPresenter* presenter) {
  presenter_ = presenter;
  if (presenter_) presenter_->SetBanner(banner_);
}

void LocalAdverts::Init() {
  // The house advert needs nothing loaded from outside: it is ready as soon as it is asked for.
  initialised_ = true;
  Info("house adverts ready");
}

void LocalAdverts::SetBanner(bool show) {
  if (show != banner_) Info("house banner {}", show ? "shown" : "hidden");
  banner_ = show;
  if (presenter_) presenter_->SetBanner(show);
}

void LocalAdverts::ShowInterstitial(std::function<void(int)> done) {
  Request r;
  r.id = nextId_++;
  r.kind = AdvertKind::Interstitial;
  r.done = std::move(done);
  queue_.push_back(std::move(r));
}

void LocalAdverts::ShowRewardVideo(std::function<void(int)> done, std::function<void(int)> ready) {
  // A request made while another video is still loading takes over that load.
  for (auto& r : queue_) {
    if (r.kind == AdvertKind::RewardVideo && r.stage == Stage::Loading) {
      r.done = std::move(done);
      r.ready = std::move(ready);
      return;
    }
  }
  Request r;
  r.id = nextId_++;
  r.kind = AdvertKind::RewardVideo;
  r.done = std::move(done);
  r.ready = std::move(ready);
  queue_.push_back(std::move(r));
}

void LocalAdverts::CancelRewardVideo() {
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->kind != AdvertKind::RewardVideo) {
      ++it;
      continue;
    }
    if (it->stage == Stage::Showing && presenter_) {
      // The overlay is already up; it closes as usual but nobody hears of it.
      it->done = nullptr;
      it->ready = nullptr;
      ++it;
    } else {
      it = queue_.erase(it);
    }
  }
}

bool LocalAdverts::IsRewardVideoReady() const { return presenter_ != nullptr || config_.rewardResult >= 0; }

LocalAdverts::Request* LocalAdverts::Find(uint64_t id) {
  for (auto& r : queue_)
    if (r.id == id) return &r;
  return nullptr;
}

void LocalAdverts::OnPresenterClosed(uint64_t id, int code) {
  Request* r = Find(id);
  if (!r || r->stage != Stage::Showing) return;
  r->result = code == 1 ? 1 : 0;
  r->stage = Stage::Closed;  // delivered by the next step of Pump
}

void LocalAdverts::Pump(double realTime) {
  while (!queue_.empty() && Step(realTime)) {
  }
}

bool LocalAdverts::Step(double t) {
  Request& r = queue_.front();
  const uint64_t id = r.id;

  if (r.stage == Stage::Closed) {
    auto done = std::move(r.done);
    const int result = r.result;
    const AdvertKind kind = r.kind;
    queue_.pop_front();
    Info("house {} closed with {}", KindName(kind), result);
    if (done) done(result);
    return true;
  }
  if (r.stage == Stage::Showing && presenter_ && r.due < 0) return false;  // the overlay answers
  if (r.due < 0) r.due = t + config_.delaySeconds;
  if (t < r.due) return false;

  if (r.stage == Stage::Showing) {
    // A headless video has played to its end.
    r.result = config_.rewardResult == 1 ? 1 : 0;
    r.stage = Stage::Closed;
    return true;
  }

  // Loading has finished.
  if (r.kind == AdvertKind::Interstitial) {
    if (presenter_) {
      r.stage = Stage::Showing;
      r.due = -1;
      presenter_->Show(AdvertKind::Interstitial, [this, id](int code) { OnPresenterClosed(id, code); });
    } else {
      r.result = config_.interstitialResult == 1 ? 1 : 0;
      r.stage = Stage::Closed;
    }
    return true;
  }

  if (!presenter_ && config_.rewardResult < 0) {
    // The video failed to load: the caller with a ready hook moves on; one without hears 0.
    auto ready = std::move(r.ready);
    auto done = std::move(r.done);
    queue_.pop_front();
    Info("house reward video failed to load");
    if (ready)
      ready(0);
    else if (done)
      done(0);
    return true;
  }

  // Loaded: tell the caller, then show it.
  auto ready = std::move(r.ready);
  r.ready = nullptr;
  r.stage = Stage::Showing;
  r.due = presenter_ ? -1 : t + config_.delaySeconds;
  if (ready) ready(1);
  Request* q = Find(id);  // the hook may have cancelled the request
  if (!q) return true;
  if (presenter_) {
    q->due = -1;
    presenter_->Show(AdvertKind::RewardVideo, [this, id](int code) { OnPresenterClosed(id, code); });
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Events log

JsonLinesLog::JsonLinesLog(std::filesystem::path file, const WallClock& clock) : file_(std::move(file)), clock_(clock) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_.is_open()) {
    Warn("cannot open the events log {}; events are not recorded", file_.string());
    warned_ = true;
  }
}

bool JsonLinesLog::Append(const std::string& kind, const std::string& name, const json& params) {
  if (!out_.is_open() || !out_.good()) {
    if (!warned_) Warn("the events log {} cannot be written; events are not recorded", file_.string());
    warned_ = true;
    return false;
  }
  const json line = {{"time", clock_.UtcNow()},
                     {"kind", kind},
                     {"name", name},
                     {"params", params.is_null() ? json::object() : params}};
  out_ << Dump(line) << '\n';
  out_.flush();
  return out_.good();
}

void JsonLinesAnalytics::CustomEvent(const std::string& name, const EventParams& params) {
  log_.Append("analytics", name, ToJson(params));
}

void JsonLinesAnalytics::CheckDependencies(std::function<void(const std::string&)> answer) {
  if (answer) answer("available");
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const TypedEventParams& params) {
  log_.Append("analyticsEvent", name, ToJson(params));
}

void JsonLinesAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  log_.Append("userProperty", name, json{{"value", value}});
}

void JsonLinesAppEvents::Init(std::function<void()> onInitComplete) {
  initialised_ = true;
  if (onInitComplete) onInitComplete();
}

void JsonLinesAppEvents::ActivateApp() { log_.Append("appActivated", "", json::object()); }

void JsonLinesAppEvents::LogAppEvent(const std::string& name, const EventParams& params) {
  log_.Append("appEvent", name, ToJson(params));
}

// ---------------------------------------------------------------------------------------------
// Notifications

std::vector<Notification> StoredNotifications::Load(bool* unreadable) const {
  std::vector<Notification> out;
  if (unreadable) *unreadable = false;
  if (!settings_.HasKey(key_)) return out;
  const std::string text = settings_.GetString(key_, "");
  const json list = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) {
    Error("stored notifications under \"{}\" cannot be read; treating them as none", key_);
    if (unreadable) *unreadable = true;
    return out;
  }
  auto number = [](const json& o, const char* field, double fallback) {
    auto it = o.find(field);
    return it != o.end() && it->is_number() ? it->get<double>() : fallback;
  };
  auto text_of = [](const json& o, const char* field) {
    auto it = o.find(field);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  for (const json& o : list) {
    if (!o.is_object()) {
      Warn("skipping a stored notification that is not a record");
      continue;
    }
    Notification n;
    n.title = text_of(o, "title");
    n.message = text_of(o, "message");
    n.dueInSeconds = number(o, "dueInSeconds", 0);
    n.dueUtc = number(o, "dueUtc", 0);
    n.red = static_cast<float>(number(o, "red", 0));
    n.green = static_cast<float>(number(o, "green", 0));
    n.blue = static_cast<float>(number(o, "blue", 0));
    out.push_back(std::move(n));
  }
  return out;
}

std::vector<Notification> StoredNotifications::Pending() const { return Load(nullptr); }

void StoredNotifications::Schedule(const Notification& n) {
  bool unreadable = false;
  std::vector<Notification> list = Load(&unreadable);
  if (unreadable) {
    // Keep what could not be read rather than writing over it.
    const std::string backup = key_ + ".unreadable";
    if (settings_.SetString(backup, settings_.GetString(key_, "")))
      Warn("kept the unreadable notifications under \"{}\"", backup);
  }
  Notification added = n;
  added.dueUtc = clock_.UtcNow() + n.dueInSeconds;
  list.push_back(added);

  json arr = json::array();
  for (const auto& x : list) {
    arr.push_back({{"title", x.title},
                   {"message", x.message},
                   {"dueInSeconds", x.dueInSeconds},
                   {"dueUtc", x.dueUtc},
                   {"red", x.red},
                   {"green", x.green},
                   {"blue", x.blue}});
  }
  if (!settings_.SetString(key_, Dump(arr)))
    Error("a notification due in {} s could not be stored", n.dueInSeconds);
  else
    Info("notification scheduled in {} s", n.dueInSeconds);
}

void StoredNotifications::CancelAll() {
  if (settings_.HasKey(key_) && !settings_.DeleteKey(key_)) Error("pending notifications could not be cancelled");
}

// ---------------------------------------------------------------------------------------------
// Haptics, dialog, external page

void LoggingHaptics::LightTap() {
  ++taps_;
  Info("haptic tap");
}

void ScriptedDialog::Ask(const std::string& title, const std::string& message, const std::string& yes,
                         const std::string& no, std::function<void(bool)> answer) {
  lastTitle_ = title;
  Info("dialog \"{}\": \"{}\" [{}] [{}] -> {}", title, message, yes, no, answer_ ? yes : no);
  pending_.push_back(std::move(answer));
}

void ScriptedDialog::Pump(double realTime) {
  if (pending_.empty()) return;
  auto answers = std::move(pending_);
  pending_.clear();
  for (auto& a : answers)
    if (a) a(answer_);
}

void LoggingExternalPage::Open(const std::string& url) {
  lastUrl_ = url;
  ++openCount_;
  Info("open external page {}", url);
}

// ---------------------------------------------------------------------------------------------

LocalServices::LocalServices(SettingsStore& settings, WallClock& clock, const std::filesystem::path& dataDir,
                             const LocalServicesOptions& options)
    : reachability(options.reachable),
      adverts(options.adverts),
      eventsLog(dataDir / kEventsLogName, clock),
      analytics(eventsLog),
      appEvents(eventsLog),
      notifications(settings, clock),
      dialog(options.dialogAnswer) {
  services_.settings = &settings;
  services_.clock = &clock;
  services_.reachability = &reachability;
  services_.adverts = &adverts;
  services_.analytics = &analytics;
  services_.appEvents = &appEvents;
  services_.notifications = &notifications;
  services_.haptics = &haptics;
  services_.dialog = &dialog;
  services_.externalPage = &externalPage;
}

}  // namespace plat
