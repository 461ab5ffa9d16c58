#include "platform/services/local_services.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <system_error>

#include "platform/scene/log.h"
#include "platform/store/settings_store.h"
#include "platform/services/wall_clock.h"

namespace plat {
namespace {

using nlohmann::json;

// Writes JSON without ever throwing on text that is not valid UTF-8.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Writes the values as JSON strings. When a name occurs twice in the list, the later value
// replaces the earlier one.
json ToJson(const EventParams& params) {
  json o = json::object();
  for (const auto& [k, v] : params) o[k] = v;
  return o;
}

json ToJson(const TypedEventParams& params) {
  json o = json::object();
  // The visit stores the value as the JSON type of whichever alternative it holds, so a number
  // stays a number in the log. The k = k capture gives the lambda its own name for the structured
  // binding, which C++17 does not let a lambda capture directly.
  for (const auto& [k, v] : params) std::visit([&o, &k = k](const auto& x) { o[k] = x; }, v);
  return o;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// House advert

HouseAdvertConfig HouseAdvertConfig::FromSettings(const SettingsStore& settings) {
  // Starts from the struct's defaults and passes them as fallbacks, so a missing key keeps 1. The
  // delay and the native advert are not read from the settings.
  HouseAdvertConfig c;
  c.interstitialResult = settings.GetInt("HouseAdvertInterstitialResult", c.interstitialResult);
  c.rewardResult = settings.GetInt("HouseAdvertRewardResult", c.rewardResult);
  return c;
}

// At least one image has to stay in here: FinishLoad takes an empty image list as having no native
// advert and fails the load.
NativeAdvert HouseAdvertConfig::DefaultNative() {
  NativeAdvert n;
  n.images.push_back({"Adverts/NativeTournament", 1200, 628});
  n.icon = {"Adverts/NativeIcon", 128, 128};
  n.headline = "The Tournament";
  n.body = "Push them all off the stage, round after round, and take the crown.";
  n.advertiser = "Brawler House";
  n.callToAction = "PLAY NOW";
  n.price = "FREE";
  n.starRating = 4.6;
  n.store = "House";
  return n;
}

static const char* KindName(AdPlacement p) {
  switch (p) {
    case AdPlacement::Banner: return "banner";
    case AdPlacement::Interstitial: return "interstitial";
    case AdPlacement::RewardVideo: return "reward video";
    case AdPlacement::Native: return "native advert";
  }
  return "advert";
}

LocalAdverts::LocalAdverts(HouseAdvertConfig config) : config_(std::move(config)) {
  constexpr size_t kSteps = 16;  // each placement's load and play, and the events they bring
  timed_.reserve(kSteps);
  due_.reserve(kSteps);
}

// A presenter that arrives late is given the current banner state at once, so a banner shown
// before the window existed appears in it.
void LocalAdverts::SetPresenter(HouseAdvertPresenter* presenter) {
  presenter_ = presenter;
  if (presenter_) presenter_->SetBanner(bannerShown_);
}

// The delay counts from the first Pump that sees the step, not from this call, because no clock is
// at hand here. With a delay of 0.5 and a next Pump at 10.0 the step is due at 10.5, and a Pump at
// 10.6 runs it.
void LocalAdverts::After(double delay, std::function<void()> action) {
  timed_.push_back({delay, -1, std::move(action)});
}

void LocalAdverts::Deliver(const AdEvent& e) {
  if (listener_) listener_(e);
}

// Queues the event with no delay, so the listener hears it on the next Pump and never inside the
// call that caused it. The lambda holds its own copy of the event, since the caller's is gone by
// then.
void LocalAdverts::Emit(AdEvent e) {
  After(0, [this, e = std::move(e)] { Deliver(e); });
}

void LocalAdverts::Emit(AdPlacement p, AdEventKind kind, std::string message) {
  AdEvent e;
  e.placement = p;
  e.kind = kind;
  e.message = std::move(message);
  Emit(std::move(e));
}

void LocalAdverts::Init(std::function<void()> onComplete) {
  // The house advert needs nothing from outside: it has started by the next frame.
  After(0, [onComplete = std::move(onComplete)] {
    Info("house adverts ready");
    if (onComplete) onComplete();
  });
}

void LocalAdverts::Load(AdPlacement p, const AdRequest& request) {
  Slot& s = slot(p);
  // The advert held until now is given up as soon as a new load starts, so IsLoaded is false until
  // FinishLoad sets it again.
  s.loaded = false;
  s.request = request;
  // The step remembers the number of its own load. Two loads inside the delay get, say, 1 and 2:
  // the first step finds 2 in the slot and does nothing, so only the second load answers.
  const uint64_t generation = ++s.generation;
  After(config_.delaySeconds, [this, p, generation] {
    if (slot(p).generation == generation) FinishLoad(p);
  });
}

// Decides a load by the config as it stands when the delay is over, not when Load was called. A
// reward result of 0 still loads here, since it only means the video will be closed early; -1
// fails.
void LocalAdverts::FinishLoad(AdPlacement p) {
  bool ok = true;
  const char* why = "";
  switch (p) {
    case AdPlacement::Banner: break;
    case AdPlacement::Interstitial:
      ok = config_.interstitialResult == 1;
      why = "no house interstitial to show";
      break;
    case AdPlacement::RewardVideo:
      // No event is sent and the slot stays unloaded, as Load left it.
      if (config_.rewardResult == -2) return;  // a load that never answers
      ok = config_.rewardResult >= 0;
      why = "no house video to show";
      break;
    case AdPlacement::Native:
      ok = !config_.native.images.empty();
      why = "no house native advert";
      break;
  }
  // Set before the event goes out, so a listener that calls Show while hearing Loaded finds the
  // advert ready.
  slot(p).loaded = ok;
  AdEvent e;
  e.placement = p;
  e.kind = ok ? AdEventKind::Loaded : AdEventKind::FailedToLoad;
  if (!ok) e.message = why;
  if (ok && p == AdPlacement::Native) e.native = config_.native;
  Deliver(e);
}

// The banner only switches a flag and the presenter's strip. A full-screen advert uses up its
// load, queues its opening events and then ends through EndFullScreen, either when the presenter
// reports the close or after the configured delay.
void LocalAdverts::Show(AdPlacement p) {
  Slot& s = slot(p);
  if (p == AdPlacement::Banner) {
    // Showing does not use up a banner's load, so after Hide it can be shown again without another
    // Load.
    if (!s.loaded) return;
    if (!bannerShown_) Info("house banner shown");
    bannerShown_ = true;
    if (presenter_) presenter_->SetBanner(true);
    return;
  }
  if (p == AdPlacement::Native) return;  // the game draws it in its own panel
  if (!s.loaded) {
    Warn("house {}: nothing loaded to show", KindName(p));
    return;
  }
  s.loaded = false;  // an advert is shown once
  // A new number for this showing. The end step below carries it and is dropped if a Load or
  // Destroy of the same placement has changed it since.
  const uint64_t generation = ++s.generation;
  if (!presenter_ && p == AdPlacement::Interstitial && config_.interstitialResult != 1) {
    // Told since it loaded that there is none: it fails to show, and nothing more is heard.
    Warn("house interstitial failed to show");
    return;
  }
  // Queued ahead of the end step. Pump keeps the order of the queue, so Opening and Started are
  // heard before Rewarded and Closed even with a delay of 0.
  Emit(p, AdEventKind::Opening);
  if (p == AdPlacement::RewardVideo) Emit(p, AdEventKind::Started);
  auto end = [this, p, generation](int code) {
    if (slot(p).generation == generation) EndFullScreen(p, code);
  };
  if (presenter_) {
    // The player's close is heard on the next frame.
    presenter_->Show(p == AdPlacement::Interstitial ? AdvertKind::Interstitial : AdvertKind::RewardVideo,
                     [this, end](int code) { After(0, [end, code] { end(code); }); });
  } else {
    // Without a presenter the video's result is fixed now: 1 earns the reward, another value
    // closes it early. An interstitial that gets this far ends with 1.
    const int code = p == AdPlacement::RewardVideo ? config_.rewardResult : 1;
    After(config_.delaySeconds, [end, code] { end(code); });
  }
}

void LocalAdverts::EndFullScreen(AdPlacement p, int code) {
  Info("house {} closed{}", KindName(p), code == 1 ? " at its end" : " early");
  // The reward is told before the close, so a listener that carries on at Closed already knows
  // whether it was earned. An early close sends Closed alone.
  if (p == AdPlacement::RewardVideo && code == 1) {
    AdEvent e;
    e.placement = p;
    e.kind = AdEventKind::Rewarded;
    e.rewardType = "coins";
    e.rewardAmount = 1;
    Deliver(e);
  }
  Deliver({p, AdEventKind::Closed});
}

// Affects the banner only; full-screen adverts end by their own close. The banner stays loaded.
void LocalAdverts::Hide(AdPlacement p) {
  if (p != AdPlacement::Banner) return;
  if (bannerShown_) Info("house banner hidden");
  bannerShown_ = false;
  if (presenter_) presenter_->SetBanner(false);
}

void LocalAdverts::Destroy(AdPlacement p) {
  Slot& s = slot(p);
  s.loaded = false;
  // Makes steps already queued for this placement stale, so a load still under way ends without an
  // event.
  ++s.generation;
}

void LocalAdverts::RegisterNativeClickArea(const std::string& objectName) {
  Info("house native advert: clickable area {}", objectName);
}

// Works in three passes: give new steps their due time, move the due actions out of timed_, then
// run them. Running comes last because an action may call After, and growing timed_ during the
// walk would invalidate its references.
void LocalAdverts::Pump(double t) {
  // Only the steps waiting now: ones added while delivering wait for the next frame.
  const size_t n = timed_.size();
  // Most frames nothing is due: those touch neither the queue nor the heap.
  bool anyDue = false;
  for (size_t i = 0; i < n; ++i) {
    Timed& step = timed_[i];
    // A negative due marks a step not seen before, which relies on the time passed in not being
    // negative. A delay of 0 gives due equal to t, so the step runs in this same Pump.
    if (step.due < 0) step.due = t + step.delay;
    anyDue = anyDue || step.due <= t;
  }
  if (!anyDue) return;
  // The due steps leave the list in order, the others close up behind them (those added while
  // delivering included, which wait for the next frame).
  due_.clear();
  size_t kept = 0;
  // Of steps A, B, C, D with A and C due, A and C go to due_ while B moves to place 0 and D to
  // place 1; kept ends at 2 and the resize drops the rest. Unmoved steps are skipped to avoid
  // moving one onto itself.
  for (size_t i = 0; i < timed_.size(); ++i) {
    if (i < n && timed_[i].due <= t) due_.push_back(std::move(timed_[i].action));
    else if (kept != i) timed_[kept++] = std::move(timed_[i]);
    else ++kept;
  }
  timed_.resize(kept);
  // An action may add steps (to timed_) but not pump again, so due_ stays as it is meanwhile.
  for (size_t i = 0; i < due_.size(); ++i) due_[i]();
  due_.clear();
}

// ---------------------------------------------------------------------------------------------
// Events log

JsonLinesLog::JsonLinesLog(std::filesystem::path file, const WallClock& clock, uintmax_t maxBytes)
    : file_(std::move(file)), clock_(clock), maxBytes_(maxBytes) {
  // Errors go into a code instead of being thrown: if the folder cannot be made, the open below
  // fails and is reported there.
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_.is_open()) {
    Warn("cannot open the events log {}; events are not recorded", file_.string());
    warned_ = true;
    return;
  }
  // The file is opened for appending, so what earlier runs left in it counts towards the limit.
  const uintmax_t size = std::filesystem::file_size(file_, ec);
  size_ = ec ? 0 : size;
}

std::filesystem::path JsonLinesLog::olderFile() const {
  std::filesystem::path older = file_;
  older += ".1";
  return older;
}

// The stream is closed before the rename, since some platforms refuse to move an open file.
// Afterwards size_ is read again: it is 0 for a fresh file, or the old length when the rename
// failed and the same file was reopened.
bool JsonLinesLog::Rotate() {
  out_.close();
  std::error_code ec;
  std::filesystem::rename(file_, olderFile(), ec);  // replaces the older file
  if (ec) {
    // Keep writing to the full file rather than lose events; stop trying on every line.
    Warn("the events log {} could not be moved aside ({}); it keeps growing", file_.string(), ec.message());
    // With the largest possible limit the size check in Append no longer comes true, so no further
    // rotation is tried.
    maxBytes_ = std::numeric_limits<uintmax_t>::max();
  }
  out_.clear();
  out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_.is_open()) return false;
  const uintmax_t size = std::filesystem::file_size(file_, ec);
  size_ = ec ? 0 : size;
  return true;
}

bool JsonLinesLog::Append(const std::string& kind, const std::string& name, const json& params) {
  // A write that failed earlier leaves the stream not good, so later events also end here. warned_
  // keeps that to one message instead of one per event.
  if (!out_.is_open() || !out_.good()) {
    if (!warned_) Warn("the events log {} cannot be written; events are not recorded", file_.string());
    warned_ = true;
    return false;
  }
  const json line = {{"time", clock_.UtcNow()},
                     {"kind", kind},
                     {"name", name},
                     {"params", params.is_null() ? json::object() : params}};
  // The dump has no indentation and escapes line breaks inside texts, so the newline added here is
  // the only one in the record.
  const std::string text = Dump(line) + '\n';
  // The whole line goes into one file: a full file is moved aside before the line is written.
  if (size_ > 0 && size_ + text.size() > maxBytes_ && !Rotate()) {
    Warn("the events log {} could not be reopened; events are not recorded", file_.string());
    warned_ = true;
    return false;
  }
  out_ << text;
  out_.flush();
  if (!out_.good()) return false;
  size_ += text.size();
  return true;
}

void JsonLinesAnalytics::CustomEvent(const std::string& name, const EventParams& params) {
  log_.Append("analytics", name, ToJson(params));
}

// Destroying a thread that is still joinable ends the program, so the last check is waited for.
JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (checker_.joinable()) checker_.join();
}

void JsonLinesAnalytics::CheckDependencies(std::function<void(const std::string&)> answer) {
  // Assigning over a joinable thread would end the program too, so a second check first waits for
  // the one before it.
  if (checker_.joinable()) checker_.join();
#ifdef __EMSCRIPTEN__
  // The browser build has one thread: the answer comes at once.
  if (answer) answer("available");
  return;
#endif
  // The local service needs nothing: it answers from its own thread, as the real one may.
  checker_ = std::thread([answer = std::move(answer)] {
    if (answer) answer("available");
  });
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const TypedEventParams& params) {
  log_.Append("analyticsEvent", name, ToJson(params));
}

void JsonLinesAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  log_.Append("userProperty", name, json{{"value", value}});
}

void JsonLinesAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibility) {
  // Set before the callback, so IsInitialized is already true inside it.
  initialised_ = true;
  if (onInitComplete) onInitComplete();
}

void JsonLinesAppEvents::ActivateApp() { log_.Append("appActivated", "", json::object()); }

void JsonLinesAppEvents::LogAppEvent(const std::string& name, const EventParams& params,
                                     std::optional<double> valueToSum) {
  json p = ToJson(params);
  // Stored as a number beside the text parameters; it replaces a parameter of the same name.
  if (valueToSum) p["valueToSum"] = *valueToSum;
  log_.Append("appEvent", name, p);
}

// ---------------------------------------------------------------------------------------------
// Notifications

std::vector<Notification> StoredNotifications::Load(bool* unreadable) const {
  std::vector<Notification> out;
  if (unreadable) *unreadable = false;
  if (!settings_.HasKey(key_)) return out;
  const std::string text = settings_.GetString(key_, "");
  // With exceptions off, broken text yields a discarded value, which is not an array and so falls
  // into the check below.
  const json list = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) {
    Error("stored notifications under \"{}\" cannot be read; treating them as none", key_);
    if (unreadable) *unreadable = true;
    return out;
  }
  // A field that is missing or of the wrong type takes the fallback, so one bad field does not
  // cost the whole record.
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

// Adds to the list by reading it, appending and storing it all again under the same key.
// Unreadable text is copied to a second key first, because the final write replaces it.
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
  // Turns the relative delay into a fixed moment that still means the same after a restart: at
  // clock time 1000, a delay of 60 is stored as 1060.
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
  // A missing key counts as already cancelled and is not an error.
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
  // The answer is chosen when Pump runs, so a SetAnswer between the question and the next Pump
  // still counts.
  pending_.push_back(std::move(answer));
}

void ScriptedDialog::Pump(double realTime) {
  if (pending_.empty()) return;
  // The list is emptied before the callbacks run. A callback that asks again then adds to the
  // fresh list, not to the one being walked, and is answered on the next Pump.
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
  // The bundle points at this object's own members and at the caller's settings and clock, so both
  // have to outlive its users. The log is declared before analytics and appEvents, which hold
  // references to it; it is therefore built before them and destroyed after them.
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
