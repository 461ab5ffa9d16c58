// Scripted play: a tester's steps, one a line, run between the game's frames, headless or in a
// window. '#' starts a comment; blank lines are skipped.
//
//   wait SECONDS                  let this much frame time pass (it runs on while a match is paused)
//   wait until lobby|match|result [SECONDS]
//                                 until the lobby is up, a match runs, or a result is shown;
//                                 fails after SECONDS (default 600)
//   press PATH-OR-LABEL           click a shown button: by its scene path ("UI/Lobby/PlayButton")
//                                 or by the text of its label ("PLAY"); quotes are optional
//   tap X Y                       press and release at a screen point (pixels from bottom left)
//   drag X Y                      press at the point, or move the pressed pointer there
//   release X Y                   release the pressed pointer at the point
//   key down|up|tap KEY           hold, release, or press and release a key: Left Right Up Down
//                                 W A S D Space Enter Backspace Escape Tab, or back (the back key)
//   pad N plug|unplug             plug in or pull out the script's game controller N (1, 2, ...)
//   pad N down|up|tap BUTTON      its button: south east west north start back lb rb, or the
//                                 d-pad's up down left right
//   pad N stick X Y               lean its left stick (x right, y up, each -1 … 1; 0 0 rests)
//   as N: key down|up|tap KEY     party player N's own keys: Left Right Up Down steer and attack
//                                 (or Space or Enter) charges and attacks, on the keys of their
//                                 keyboard half (A D W S and Space for W A S D) or their pad's
//                                 d-pad and south button; alone, player 1's are the plain keys
//   as N: pad plug|unplug|down|up|tap|stick ...
//                                 player N's pad: the script's pad N, which player N's seat takes
//                                 when it is plugged in
//   type TEXT                     type the text into the focused field
//   clock WHEN                    set the wall clock: seconds since 1970 (UTC), "YYYY-MM-DD HH:MM:SS"
//                                 read as local time, or +SECONDS / -SECONDS from now
//   advert 0|1                    the next advert answers 0 (not shown, closed early) or 1 (shown,
//                                 watched to its reward)
//   dump FILE                     write the state dump (StateDump.h) to FILE
//
// A step that cannot be done (a button that is not shown, a wait that times out) stops the run
// with the script's file and line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/wall_clock.h"

namespace plat {
class Scene;
class LocalAdverts;
}  // namespace plat

namespace app {

// The machine's clock moved by an offset a script sets.
class ScriptClock final : public plat::WallClock {
 public:
  double UtcNow() const override { return system_.UtcNow() + offset_; }
  int64_t LocalOffsetSeconds(double utc) const override { return system_.LocalOffsetSeconds(utc); }
  void Set(double utc) { offset_ = utc - system_.UtcNow(); }

 private:
  plat::SystemWallClock system_;
  double offset_ = 0;
};

struct ScriptStep {
  int line = 0;
  std::string verb;               // wait, until, press, tap, drag, release, key, pad, type, clock, advert, dump
  std::vector<std::string> args;  // the words after the verb (press, type: the rest of the line)
  double number = 0;              // wait: seconds; until: the limit
  int player = 0;                 // "as N:" steps: the party player they are for
};

struct Script {
  std::string file;
  std::vector<ScriptStep> steps;
};

// Reads a script; nothing, with "FILE line N: ..." in *error, when a line is not a step.
std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string* error);
std::optional<Script> LoadScript(const std::string& file, std::string* error);

// Runs a script's steps between frames.
class ScriptPlayer {
 public:
  ScriptPlayer(Script script, plat::Scene& scene, ScriptClock* clock, plat::LocalAdverts* adverts);

  // Before each frame: runs the steps that are due; a step that gives input ends the batch, so
  // the frame delivers it before the next step looks at the screen. `dt` is the coming frame.
  void BeforeFrame(float dt);
  bool finished() const { return next_ >= script_.steps.size() || failed(); }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  enum class Outcome { Next, Yield, Wait };
  Outcome Run(const ScriptStep& s);
  Outcome Press(const ScriptStep& s);
  Outcome Pointer(const ScriptStep& s);
  Outcome KeyStep(const ScriptStep& s);
  Outcome PadStep(const ScriptStep& s);
  Outcome PlayerKeyStep(const ScriptStep& s);
  Outcome Until(const ScriptStep& s);
  void Fail(const ScriptStep& s, const std::string& what);
  void WatchAdvert();

  Script script_;
  plat::Scene& scene_;
  ScriptClock* clock_;
  plat::LocalAdverts* adverts_;
  size_t next_ = 0;
  double waited_ = 0;  // frame time spent on the current step
  bool pointerDown_ = false;
  std::string error_;
  // A one-off advert answer: the answers before it, restored once an advert has been answered.
  struct AdvertOverride {
    int interstitial = 1, reward = 1;
    bool seenRequest = false;
  };
  std::optional<AdvertOverride> advertOverride_;
};

}  // namespace app
