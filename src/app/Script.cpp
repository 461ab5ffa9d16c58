/*
 * Turns a text of steps into a checked list and plays that list against the running game, one
 * frame at a time. ParseScript rejects a bad line with its file and line number, and the player
 * relies on those checks: it dereferences parsed numbers, keys and buttons without testing them
 * again. BeforeFrame hands the current step to Run, whose outcome decides whether the next step
 * follows at once, on the next frame, or after more waiting. Pointer, key, pad and text steps go
 * through the scene's input queue, so the game receives them as it would real input.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "app/StateDump.h"
#include "core/Party.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/services/local_services.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIManager.h"

namespace app {

namespace {

// Seconds that "wait until" allows when the script gives no limit of its own.
constexpr double kDefaultUntilLimit = 600;

// The carriage return is stripped too, so a script with Windows line ends reads the same. A string
// of blanks gives an empty one, and past that test the last search is certain to find a character.
std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  s.erase(0, first);
  s.erase(s.find_last_not_of(" \t\r") + 1);
  return s;
}

// Removes one pair of quotes at most; a lone quote is left as it is, because the two ends must be
// different characters.
std::string Unquote(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole string has to be the number: "12px" is refused because reading stops at the p.
// Infinity and NaN, which from_chars accepts, are refused as well, and so is a leading plus sign.
std::optional<double> Number(const std::string& s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The unsigned char parameter matters: tolower is undefined for negative values, which bytes above
// 127 would be where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Letter case is ignored, and "back" and "escape" give the same key. ParseScript refuses a name
// this does not know, so KeyStep can dereference the result.
std::optional<plat::Key> KeyNamed(const std::string& name) {
  static const std::pair<const char*, plat::Key> keys[] = {
      {"left", plat::Key::Left},   {"right", plat::Key::Right},         {"up", plat::Key::Up},
      {"down", plat::Key::Down},   {"w", plat::Key::W},                 {"a", plat::Key::A},
      {"s", plat::Key::S},         {"d", plat::Key::D},                 {"space", plat::Key::Space},
      {"enter", plat::Key::Enter}, {"backspace", plat::Key::Backspace}, {"escape", plat::Key::Escape},
      {"back", plat::Key::Escape}, {"tab", plat::Key::Tab}};
  const std::string n = Lower(name);
  for (const auto& [k, key] : keys)
    if (n == k) return key;
  return std::nullopt;
}

std::optional<plat::PadButton> PadButtonNamed(const std::string& name) {
  using B = plat::PadButton;
  static const std::pair<const char*, B> buttons[] = {
      {"south", B::South}, {"east", B::East},     {"west", B::West},       {"north", B::North},
      {"start", B::Start}, {"back", B::Back},     {"lb", B::LeftShoulder}, {"rb", B::RightShoulder},
      {"up", B::DPadUp},   {"down", B::DPadDown}, {"left", B::DPadLeft},   {"right", B::DPadRight}};
  const std::string n = Lower(name);
  for (const auto& [k, b] : buttons)
    if (n == k) return b;
  return std::nullopt;
}

// The id a script's pad N has in the input layer: far from the ids a real controller gets.
constexpr int kScriptPadIds = 1000;

// "YYYY-MM-DD HH:MM:SS" (or with a T) as local time; seconds since 1970; or an offset from now.
std::optional<double> ClockTime(const std::string& when, const ScriptClock& clock) {
  // The sign is tested before the plain number, so "-60" means a minute before the clock's present
  // time and not a minute before 1970.
  if (!when.empty() && (when[0] == '+' || when[0] == '-')) {
    auto d = Number(when.substr(1));
    if (!d) return std::nullopt;
    return clock.UtcNow() + (when[0] == '-' ? -*d : *d);
  }
  if (auto n = Number(when)) return *n;
  std::tm tm{};
  char sep = 0;
  // The separator is read as a character of its own, so that either a space or a T can be
  // accepted. The peek refuses anything left after the seconds.
  std::istringstream in(when);
  in >> std::get_time(&tm, "%Y-%m-%d");
  in.get(sep);
  in >> std::get_time(&tm, "%H:%M:%S");
  if (in.fail() || (sep != ' ' && sep != 'T') || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  // Local time: take it as universal, then undo the zone's offset at that moment.
  const double asUtc = static_cast<double>(timegm(&tm));
  // For example, 12:00 in a zone 3600 seconds ahead is first taken as 12:00 universal, then
  // becomes 11:00 universal.
  return asUtc - static_cast<double>(clock.LocalOffsetSeconds(asUtc));
}

// "as N: STEP" on `line`: N into `player`, and the step after the colon; a pad step becomes
// that pad's ("as 3: pad tap start" reads "pad 3 tap start"), a key step the player's own keys'
// step in `keyStep`. The error when the line is no player's step, else empty.
std::string ReadPlayerStep(std::string& line, int& player, std::optional<ScriptStep>& keyStep) {
  const auto as = line.find_first_not_of(" \t");
  const auto colon = line.find(':');
  // The caller has seen "as" as a word of its own, so a colon on the line comes after it and the
  // length cannot go below zero. The 2 skips the word "as".
  const auto n = colon == std::string::npos ? std::nullopt : Number(Trim(line.substr(as + 2, colon - as - 2)));
  if (!n || *n < 1 || *n > core::Party::kMaxHumans || *n != std::floor(*n))
    return "as needs a player number, 1 to 4, and a colon: as 2: key down Left";
  player = static_cast<int>(*n);
  const std::string who = "as " + std::to_string(player) + ": ";
  line = line.substr(colon + 1);
  const std::vector<std::string> rest = Words(line);
  const std::string verb = rest.empty() ? std::string() : Lower(rest[0]);
  if (verb == "pad") {
    // Only the word "pad" is replaced, by its three letters, so the rest keeps its text and goes
    // through ParseScript's ordinary pad checks.
    line = "pad " + std::to_string(player) + line.substr(line.find(rest[0]) + 3);
    return {};
  }
  if (verb != "key") return who + "only key and pad steps are a player's";
  // "space", "enter" and "attack" all mean the attack control; PlayerKeyStep picks the real key
  // from the player's device.
  static const char* const kPlayerKeys[] = {"left", "right", "up", "down", "space", "enter", "attack"};
  const std::string how = rest.size() == 3 ? Lower(rest[1]) : std::string();
  const std::string key = rest.size() == 3 ? Lower(rest[2]) : std::string();
  if (std::none_of(std::begin(kPlayerKeys), std::end(kPlayerKeys), [&](const char* k) { return key == k; }) ||
      (how != "down" && how != "up" && how != "tap"))
    return who + "key needs down, up or tap and Left, Right, Up, Down or attack";
  // "playerkey" is an internal verb: a script line that starts with it is refused as no step. The
  // line number is 0 here and is filled in by the caller.
  keyStep = ScriptStep{0, "playerkey", {how, key}, 0, player};
  return {};
}

}  // namespace

// Reads line by line and stops at the first bad one, giving no script at all instead of a partial
// one. Verbs and option words are matched without regard to case, but most arguments are stored as
// typed, so the steps lower them again when they run.
std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string* error) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = file + " line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    // Counted before anything is skipped, so blank and comment lines are included and messages
    // match what an editor shows.
    ++lineNo;
    std::string line = raw;
    // "as N: STEP": a key or pad step for party player N.
    int player = 0;
    if (const std::vector<std::string> w = Words(line); !w.empty() && Lower(w[0]) == "as") {
      std::optional<ScriptStep> keyStep;
      if (const std::string why = ReadPlayerStep(line, player, keyStep); !why.empty()) return fail(why);
      // A key step is complete and is stored here. A pad step has only had its line rewritten, so
      // it falls through to be parsed below with `player` set.
      if (keyStep) {
        keyStep->line = lineNo;
        script.steps.push_back(std::move(*keyStep));
        continue;
      }
    }
    // A line whose first word starts with # is a comment; so is the end of a line from a # on,
    // except in the text of a type or press step.
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    ScriptStep s;
    s.line = lineNo;
    s.verb = Lower(words[0]);
    // Taken from the line and not from the split words, so that runs of spaces inside a typed text
    // survive.
    const std::string rest = Trim(line.substr(line.find(words[0]) + words[0].size()));
    if (s.verb == "type" || s.verb == "press") {
      // Quotes keep spaces at the ends, which Trim would otherwise remove: type " a " sends three
      // characters. An empty text is accepted for type, but not for press.
      s.args.push_back(Unquote(rest));
      if (s.verb == "press" && s.args[0].empty()) return fail("press needs a button's path or label");
    } else {
      // The cut is made wherever a # stands, even inside a word: "dump out#1" is read as "dump
      // out".
      const auto hash = rest.find('#');
      s.args = Words(hash == std::string::npos ? rest : rest.substr(0, hash));
    }
    // This is a reference, so the erase in the "until" branch shows through it, and a[0] is then
    // the thing waited for.
    const auto& a = s.args;
    auto needs = [&](size_t n) { return a.size() == n; };
    if (s.verb == "wait") {
      if (!a.empty() && Lower(a[0]) == "until") {
        // Stored as a verb of its own, so that Run can tell a timed wait from a wait for an event.
        // For both, `number` is in seconds: the time to wait, or the limit.
        s.verb = "until";
        s.args.erase(s.args.begin());
        if (a.empty() || a.size() > 2) return fail("wait until needs lobby, match or result, and may give a limit in seconds");
        const std::string what = Lower(a[0]);
        if (what != "lobby" && what != "match" && what != "result")
          return fail("wait until \"" + a[0] + "\": lobby, match or result was expected");
        s.args[0] = what;
        s.number = kDefaultUntilLimit;
        if (a.size() == 2) {
          auto n = Number(a[1]);
          if (!n || *n <= 0) return fail("the limit \"" + a[1] + "\" is not a positive number of seconds");
          s.number = *n;
        }
      } else {
        auto n = needs(1) ? Number(a[0]) : std::nullopt;
        if (!n || *n < 0) return fail("wait needs a number of seconds, 0 or more");
        s.number = *n;
      }
    } else if (s.verb == "tap" || s.verb == "drag" || s.verb == "release") {
      if (!needs(2) || !Number(a[0]) || !Number(a[1])) return fail(s.verb + " needs a screen point: X Y in pixels");
    } else if (s.verb == "key") {
      if (!needs(2)) return fail("key needs down, up or tap and a key name");
      const std::string how = Lower(a[0]);
      if (how != "down" && how != "up" && how != "tap") return fail("key \"" + a[0] + "\": down, up or tap was expected");
      if (!KeyNamed(a[1])) return fail("no key is named \"" + a[1] + "\"");
    } else if (s.verb == "pad") {
      auto n = a.empty() ? std::nullopt : Number(a[0]);
      // The floor test refuses fractions, such as pad 1.5. The upper bound of 99 keeps script pad
      // ids between 1001 and 1099.
      if (!n || *n < 1 || *n > 99 || *n != std::floor(*n)) return fail("pad needs the pad's number, 1 to 99");
      const std::string how = a.size() > 1 ? Lower(a[1]) : std::string();
      if (how == "plug" || how == "unplug") {
        if (!needs(2)) return fail("pad " + a[0] + " " + how + " takes nothing more");
      } else if (how == "down" || how == "up" || how == "tap") {
        if (!needs(3) || !PadButtonNamed(a[2]))
          return fail("pad " + a[0] + " " + how +
                      " needs a button: south east west north start back lb rb up down left right");
      } else if (how == "stick") {
        // Both values stay empty when the argument count is wrong, so one test covers a missing
        // and an unreadable number.
        auto x = needs(4) ? Number(a[2]) : std::nullopt, y = needs(4) ? Number(a[3]) : std::nullopt;
        if (!x || !y || std::abs(*x) > 1 || std::abs(*y) > 1)
          return fail("pad " + a[0] + " stick needs X Y, each -1 to 1");
      } else {
        return fail("pad " + a[0] + ": plug, unplug, down, up, tap or stick was expected");
      }
    } else if (s.verb == "clock") {
      if (!needs(1) && !needs(2)) return fail("clock needs a time");
      // A throwaway clock is enough here, because whether a time can be read depends on its text
      // alone. The actual value is worked out when the step runs, so "+60" counts from the clock
      // at that moment.
      ScriptClock probe;
      if (!ClockTime(a.size() == 2 ? a[0] + " " + a[1] : a[0], probe)) return fail("the time \"" + rest + "\" cannot be read");
    } else if (s.verb == "advert") {
      if (!needs(1) || (a[0] != "0" && a[0] != "1")) return fail("advert needs 0 or 1");
    } else if (s.verb == "dump") {
      if (!needs(1)) return fail("dump needs a file name");
    } else if (s.verb != "type" && s.verb != "press") {
      return fail("\"" + words[0] + "\" is not a step");
    }
    // Stays 0 for a step without "as N:"; PadStep looks for a seat only when this is above 0.
    s.player = player;
    script.steps.push_back(std::move(s));
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "the script " + file + " cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), file, error);
}

// A null clock or adverts pointer is accepted: the step that needs it reports an error when it is
// reached.
ScriptPlayer::ScriptPlayer(Script script, plat::Scene& scene, ScriptClock* clock, plat::LocalAdverts* adverts)
    : script_(std::move(script)), scene_(scene), clock_(clock), adverts_(adverts) {}

// Only records the message; the outcome is still up to the caller, and the failing steps return
// Next.
void ScriptPlayer::Fail(const ScriptStep& s, const std::string& what) {
  error_ = script_.file + " line " + std::to_string(s.line) + ": " + what;
}

// Runs as many steps as fit before one has to wait or yields. Time is added only after a step has
// answered Wait, so with frames of 0.25 s a "wait 1" is tried with 0, 0.25, 0.5 and 0.75 and
// passes on the fifth call. "wait 0" costs no frame.
void ScriptPlayer::BeforeFrame(float dt) {
  WatchAdvert();
  while (!finished()) {
    const ScriptStep& s = script_.steps[next_];
    const Outcome o = Run(s);
    if (o == Outcome::Wait) {
      waited_ += dt;
      return;
    }
    // Cleared for each finished step, so any time waited beyond what was asked is not credited to
    // the next one.
    waited_ = 0;
    ++next_;
    // The step is already counted as done, so the next one starts on the following call and the
    // game gets a frame to handle the queued input.
    if (o == Outcome::Yield) return;
  }
}

// Ends the effect of an advert step. The override stays until an advert request has been seen
// pending and none is pending any more; then the earlier results are put back.
void ScriptPlayer::WatchAdvert() {
  if (!advertOverride_ || !adverts_) return;
  if (adverts_->pendingCount() > 0) {
    advertOverride_->seenRequest = true;
    return;
  }
  // No request has come yet, so the override must stay in place for the one the script expects.
  if (!advertOverride_->seenRequest) return;
  // Starts from the present configuration, so only the two results are restored and other settings
  // changed meanwhile are kept.
  plat::HouseAdvertConfig c = adverts_->config();
  c.interstitialResult = advertOverride_->interstitial;
  c.rewardResult = advertOverride_->reward;
  adverts_->SetConfig(c);
  advertOverride_.reset();
}

ScriptPlayer::Outcome ScriptPlayer::Run(const ScriptStep& s) {
  // The tiny margin absorbs rounding in the summed frame times, which could otherwise cost one
  // frame more.
  if (s.verb == "wait") return waited_ + 1e-9 >= s.number ? Outcome::Next : Outcome::Wait;
  if (s.verb == "until") return Until(s);
  if (s.verb == "press") return Press(s);
  if (s.verb == "tap" || s.verb == "drag" || s.verb == "release") return Pointer(s);
  if (s.verb == "key") return KeyStep(s);
  if (s.verb == "pad") return PadStep(s);
  if (s.verb == "playerkey") return PlayerKeyStep(s);
  if (s.verb == "type") {
    plat::EventSystem::Get(scene_)->queue().Text(s.args[0]);
    return Outcome::Yield;
  }
  if (s.verb == "clock") {
    const std::string when = s.args.size() == 2 ? s.args[0] + " " + s.args[1] : s.args[0];
    if (clock_) clock_->Set(*ClockTime(when, *clock_));
    else Fail(s, "this run's clock cannot be set");
    return Outcome::Next;
  }
  if (s.verb == "advert") {
    if (!adverts_) {
      Fail(s, "this run has no house advert to answer");
      return Outcome::Next;
    }
    plat::HouseAdvertConfig c = adverts_->config();
    // Only the first advert step saves the results. A second one before the restore would
    // otherwise save the first one's override as the original.
    if (!advertOverride_) advertOverride_ = AdvertOverride{c.interstitialResult, c.rewardResult};
    // An advert already pending counts as the request this step is to answer, so the override ends
    // with it.
    advertOverride_->seenRequest = adverts_->pendingCount() > 0;
    // The one answer is used for both kinds of advert, since the step does not say which will be
    // asked for.
    c.interstitialResult = c.rewardResult = s.args[0] == "1" ? 1 : 0;
    adverts_->SetConfig(c);
    return Outcome::Next;
  }
  if (s.verb == "dump") {
    std::string why;
    // Does not yield, so the next step can run in the same frame. A press or key step before it
    // has yielded, so a frame has passed between that input and the dump.
    if (!WriteStateDump(scene_, s.args[0], &why)) Fail(s, why);
    else plat::Info("state written to {}", s.args[0]);
    return Outcome::Next;
  }
  Fail(s, "\"" + s.verb + "\" is not a step");
  return Outcome::Next;
}

// The managers are looked up on each call and tested for null, so waiting can begin before they
// exist. The condition is tested ahead of the limit: an event that has come by the call on which
// time runs out still counts.
ScriptPlayer::Outcome ScriptPlayer::Until(const ScriptStep& s) {
  auto* gm = flow::GameManager::instance();
  auto* uim = ui::UIManager::instance();
  auto* play = match::GamePlayManager::instance();
  bool reached = false;
  const std::string& what = s.args[0];
  if (what == "lobby") reached = gm && gm->startupFinished() && uim && uim->lobbyShown;
  else if (what == "match") reached = play && play->IsGameStart();
  else if (what == "result") reached = uim && uim->Play() && uim->Play()->resultShown;
  if (reached) return Outcome::Next;
  if (waited_ >= s.number) {
    Fail(s, "no " + what + " came within " + fmt::format("{}", s.number) + " s");
    return Outcome::Next;
  }
  return Outcome::Wait;
}

namespace {

// The text a button shows: its own label or the first label below it.
std::string LabelOf(const plat::GameObject& o) {
  const auto* t = o.GetComponentInChildren<plat::Text>();
  return t ? Trim(t->text) : std::string();
}

// An object counts as below itself. A null object gives false, which Press uses when nothing is
// hit.
bool Below(const plat::GameObject* o, const plat::GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// Finds the target by path, else by label, and clicks its centre only if a player could: it must
// be active, usable and the topmost thing at that point. Each refusal has its own message, so a
// failed script tells what stood in the way.
ScriptPlayer::Outcome ScriptPlayer::Press(const ScriptStep& s) {
  const std::string& name = s.args[0];
  // By path first: the first part names a root (or any object), the rest the way down.
  plat::GameObject* target = nullptr;
  // "Menu/List/Play" looks up "Menu" in the scene and then "List/Play" from there; without a slash
  // the whole name is looked up.
  const auto slash = name.find('/');
  if (plat::GameObject* first = scene_.Find(name.substr(0, slash)))
    target = slash == std::string::npos ? first : first->Find(name.substr(slash + 1));
  // A button, or a text field (pressing it gives it the focus).
  auto pressable = [](plat::GameObject* o) {
    return o && (o->GetComponent<plat::Button>() || o->GetComponent<plat::InputField>());
  };
  // Also taken when the path did find an object that cannot be pressed, so a label works even if
  // some plain object bears the same name. If no label fits either, that object remains the target
  // and gives the "is not a button" message.
  if (!pressable(target)) {
    // By label: a shown button whose label reads the name (letter case aside).
    std::vector<plat::Button*> buttons;
    scene_.FindObjectsOfType(buttons);
    // With several buttons of the same label the first in the scene's list is taken; a path is the
    // way to tell them apart. A button without a label cannot match, as the name is never empty.
    for (plat::Button* b : buttons)
      if (Lower(LabelOf(*b->gameObject())) == Lower(name)) {
        target = b->gameObject();
        break;
      }
  }
  if (!pressable(target)) {
    Fail(s, target ? "\"" + name + "\" is not a button" : "no button \"" + name + "\" is shown");
    return Outcome::Next;
  }
  plat::GameObject* obj = target;
  auto* rect = obj->GetComponent<plat::RectTransform>();
  // A path can lead to a hidden object, and without a rectangle there is no centre to click.
  if (!obj->activeInHierarchy() || !rect) {
    Fail(s, "the button \"" + name + "\" is not shown");
    return Outcome::Next;
  }
  auto* button = obj->GetComponent<plat::Button>();
  auto* field = obj->GetComponent<plat::InputField>();
  if ((button && (!button->interactable || !button->enabled())) || (field && !field->interactable)) {
    Fail(s, "the button \"" + name + "\" cannot be pressed now");
    return Outcome::Next;
  }
  plat::EventSystem* events = plat::EventSystem::Get(scene_);
  const glm::vec2 at = rect->WorldRect().center();
  plat::GameObject* hit = events->Raycast(at);
  // The hit is often the button's own label or picture, so anything below the button is accepted
  // as well.
  if (!Below(hit, obj)) {
    Fail(s, "the button \"" + name + "\" is covered by " + (hit ? hit->Path() : std::string("nothing")));
    return Outcome::Next;
  }
  // Press and release are queued together at one point, which makes a full click within a single
  // frame.
  events->queue().PointerDown(plat::kMousePointerId, at);
  events->queue().PointerUp(plat::kMousePointerId, at);
  return Outcome::Yield;
}

ScriptPlayer::Outcome ScriptPlayer::Pointer(const ScriptStep& s) {
  const glm::vec2 at(*Number(s.args[0]), *Number(s.args[1]));
  plat::InputQueue& q = plat::EventSystem::Get(scene_)->queue();
  if (s.verb == "tap") {
    q.PointerDown(plat::kMousePointerId, at);
    q.PointerUp(plat::kMousePointerId, at);
    pointerDown_ = false;
  } else if (s.verb == "drag") {
    // The first drag presses the pointer and later ones move it: drag 10 10, drag 50 10, release
    // 50 10 gives a press, a move and a lift over three frames.
    if (pointerDown_) q.PointerMove(plat::kMousePointerId, at);
    else q.PointerDown(plat::kMousePointerId, at);
    pointerDown_ = true;
  } else {
    // Lifting needs a press made by an earlier drag; a tap does not count, as it has already
    // lifted the pointer.
    if (!pointerDown_) {
      Fail(s, "release: no pointer is pressed (drag presses it)");
      return Outcome::Next;
    }
    q.PointerUp(plat::kMousePointerId, at);
    pointerDown_ = false;
  }
  return Outcome::Yield;
}

ScriptPlayer::Outcome ScriptPlayer::KeyStep(const ScriptStep& s) {
  const plat::Key key = *KeyNamed(s.args[1]);
  const std::string how = Lower(s.args[0]);
  plat::InputQueue& q = plat::EventSystem::Get(scene_)->queue();
  // The back key (Escape) steps back through the queue, as the window's does: the screen manager
  // reads it on the next frame.
  if (how == "down" || how == "tap") q.KeyDown(key);
  // A tap queues both halves in the same frame. To hold a key, a script uses down, a wait and then
  // up.
  if (how == "up" || how == "tap") q.KeyUp(key);
  return Outcome::Yield;
}

namespace {
// The party seat of player n, when a party is being played.
core::PartySeat* SeatOf(int player) {
  // Null both outside a party match and when no match manager is found, so callers need not tell
  // the two apart.
  auto* play = match::GamePlayManager::Find();
  return play && play->InParty() ? play->party.Seat(player) : nullptr;
}
}  // namespace

namespace {
// A player's controls in the order the script names them: left, right, up, down, attack.
constexpr const char* kPlayerControls[] = {"left", "right", "up", "down", "attack"};
// Gives an index into kPlayerControls, and the device tables in PlayerKeyStep must keep that same
// order. Names other than the four directions give 4, the attack.
int PlayerControl(const std::string& name) {
  if (name == "space" || name == "enter") return 4;
  for (int i = 0; i < 5; ++i)
    if (name == kPlayerControls[i]) return i;
  return 4;
}
}  // namespace

// Sends a player's control through whatever device their seat holds, so one script line works for
// each. "as 2: key down Left" presses A on the left half of the keyboard, the left arrow on the
// right half, or the pad's left direction button.
ScriptPlayer::Outcome ScriptPlayer::PlayerKeyStep(const ScriptStep& s) {
  using plat::Key;
  using B = plat::PadButton;
  // Each device's keys (or buttons) for the five controls.
  static constexpr Key kPlain[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space};
  static constexpr Key kLeftHalf[] = {Key::A, Key::D, Key::W, Key::S, Key::Space};
  static constexpr Key kRightHalf[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter};
  static constexpr B kPad[] = {B::DPadLeft, B::DPadRight, B::DPadUp, B::DPadDown, B::South};
  // A tap is neither "up" nor "down", so both flags are true and both events are sent.
  const bool down = s.args[0] != "up", up = s.args[0] != "down";
  const int control = PlayerControl(s.args[1]);
  plat::InputQueue& q = plat::EventSystem::Get(scene_)->queue();
  const core::PartySeat* seat = SeatOf(s.player);
  // Player 1 is let through without a seat, because outside a party they still play with the plain
  // keys.
  if (!seat && s.player != 1) {
    Fail(s, "there is no player " + std::to_string(s.player) + " in this match");
    return Outcome::Next;
  }
  if (seat && seat->device == core::PartyDevice::pad) {
    // A negative pad number marks a pad seat with no controller, and there is no id to send the
    // button to.
    if (seat->pad < 0) {
      Fail(s, "player " + std::to_string(s.player) + " has no pad plugged in");
      return Outcome::Next;
    }
    if (down) q.PadButtonDown(seat->pad, kPad[control]);
    if (up) q.PadButtonUp(seat->pad, kPad[control]);
    return Outcome::Yield;
  }
  // Alone, player 1's keys are the plain ones.
  const Key* keys = !seat ? kPlain : seat->device == core::PartyDevice::keysLeft ? kLeftHalf : kRightHalf;
  if (down) q.KeyDown(keys[control]);
  if (up) q.KeyUp(keys[control]);
  return Outcome::Yield;
}

ScriptPlayer::Outcome ScriptPlayer::PadStep(const ScriptStep& s) {
  // Script pad 3 gets id 1003.
  int id = kScriptPadIds + static_cast<int>(*Number(s.args[0]));
  const std::string how = Lower(s.args[1]);
  // Player n's pad is the one their seat holds (the script's pad n, as plugging it seats it).
  core::PartySeat* seat = s.player > 0 ? SeatOf(s.player) : nullptr;
  // Plugging is left out because it has to bring in the script's own id, not the one the seat
  // already holds.
  if (seat && seat->device == core::PartyDevice::pad && seat->pad >= 0 && how != "plug") id = seat->pad;
  plat::EventSystem* events = plat::EventSystem::Get(scene_);
  plat::InputQueue& q = events->queue();
  const bool plugged = events->pads().Find(id) != nullptr;
  // One comparison covers both mistakes: plugging a pad that is present, and using or unplugging
  // one that is absent.
  if ((how == "plug") == plugged) {
    Fail(s, "pad " + s.args[0] + (plugged ? " is plugged in already" : " is not plugged in"));
    return Outcome::Next;
  }
  // Only an empty pad seat is filled, so "as 3: pad plug" puts id 1003 in player 3's seat before
  // the new pad is announced in the queue. A seat that already holds a pad keeps it.
  if (how == "plug" && seat && seat->device == core::PartyDevice::pad && seat->pad < 0) seat->pad = id;
  if (how == "plug") q.PadAdded(id);
  else if (how == "unplug") q.PadRemoved(id);
  else if (how == "stick") q.PadStick(id, glm::vec2(*Number(s.args[2]), *Number(s.args[3])));
  else {
    // The name was checked by ParseScript for these three actions, so a button is certain to be
    // found.
    const plat::PadButton b = *PadButtonNamed(s.args[2]);
    if (how == "down" || how == "tap") q.PadButtonDown(id, b);
    if (how == "up" || how == "tap") q.PadButtonUp(id, b);
  }
  return Outcome::Yield;
}

}  // namespace app
