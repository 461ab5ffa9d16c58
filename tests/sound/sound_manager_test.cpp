// The game's sound in the real game scene, heard through the recording device: the music, the
// clips of game events, the sound switch and the background, and bad sound data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arena/StageManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/ui/ui_widgets.h"
#include "presentation/SoundManager.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace {

using plat::AudioEvent;
using presentation::EffectSoundType;
using presentation::SoundManager;
using testing_support::GameFixture;

// Each test drives the real game scene and then reads what reached the recording device. The event
// log grows from start-up, so a test that counts only its own sounds calls ClearEvents first,
// while one that counts over the whole run leaves the log alone.
struct SoundTest : GameFixture {
  plat::RecordingAudioDevice& audio() { return fake.audio; }
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
  match::PlayModeDefault* mode() {
    // The cast is unchecked, so it holds only while the normal mode is a PlayModeDefault.
    return static_cast<match::PlayModeDefault*>(play()->GetPlayMode(core::GameMode::normal));
  }
  // A last-one-standing match whose opponents stand still.
  void StartMatch() {
    StartToLobby();
    arena::StageManager::instance()->normalStageList = {"Prefabs/Test/Stage_Starts6"};
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    // The AI is stopped after StartGame, on the fighters then in the list, so that no opponent
    // adds hits of its own to the counts.
    for (auto* p : mode()->allocPlayerList) p->StopAI();
  }
  fighters::Player* Opponent() { return mode()->allocPlayerList.at(0); }
  // Starts of `clip` on the one-shot source since the log was last cleared.
  size_t OneShots(const std::string& clip) {
    size_t n = 0;
    // Each comparison adds 0 or 1. Both kind and source are tested because Starts matches by clip
    // alone and would also return loops and sounds on other sources.
    for (const AudioEvent& e : audio().Starts(clip)) n += e.kind == AudioEvent::Kind::OneShot && e.source == "effects";
    return n;
  }
};

// The log is never cleared here, so the last count covers loading, the lobby, a whole match and
// its end.
TEST_F(SoundTest, TheMusicStartsOnceWhenLoadingFinishesAndLoops) {
  Build();
  Seconds(1);
  EXPECT_TRUE(audio().Starts("Sounds/Music").empty()) << "no music while the game is loading";
  ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }, 10));
  Frames(2);
  std::vector<AudioEvent> music = audio().Starts("Sounds/Music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].kind, AudioEvent::Kind::Loop);
  EXPECT_EQ(music[0].source, "music");
  EXPECT_GE(music[0].time, 2.0) << "the lobby shows 2 s after the screens are prepared";
  // A match and its end do not start it again, and the loop is still playing afterwards.
  arena::StageManager::instance()->normalStageList = {"Prefabs/Test/Stage_Starts6"};
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  Seconds(2);
  play()->EndGame();
  Seconds(12);
  EXPECT_EQ(audio().Starts("Sounds/Music").size(), 1u);
  // The start count alone would not show that the loop survived; one voice left on the music
  // source does.
  EXPECT_EQ(audio().mixer().VoiceCount(SoundManager::instance()->BGPlayer), 1u);
  EXPECT_FALSE(audio().paused());
}

TEST_F(SoundTest, HitsAndAKnockOutStartTheirClips) {
  StartMatch();
  fighters::Player* me = play()->GetPlayerMy();
  ASSERT_NE(me, nullptr);
  // Each charge is paired with the clip it must start. The loop also checks that the other clip
  // stayed silent, so a hit that played both would fail.
  struct Case {
    float charge;
    const char* clip;
  } cases[] = {{1.0f, "Sounds/HitFull"}, {0.3f, "Sounds/Hit"}};
  for (const Case& c : cases) {
    fighters::Player* them = Opponent();
    audio().ClearEvents();
    me->attackTime = 0.5f;  // in the middle of an attack
    me->attackPower = c.charge;
    // Both times are set anew on every turn, so the second case starts from the same values as the
    // first whatever the first hit left in them.
    me->pushedTime = -100;
    them->pushedTime = -100;
    me->OnCollisionAttack(them);
    EXPECT_EQ(OneShots(c.clip), 1u) << c.clip;
    EXPECT_EQ(OneShots(c.charge >= 1 ? "Sounds/Hit" : "Sounds/HitFull"), 0u) << c.clip;
    Frames(40);
  }
  // A knock-out: the fighter falls into the water.
  fighters::Player* them = Opponent();
  // Cleared again so the splash is counted apart from the hits. Two frames run after the move, and
  // the count must still be one: a fall that played its clip on each frame would give two.
  audio().ClearEvents();
  them->gameObject()->SetPosition({0, -11, 0});
  Frames(2);
  EXPECT_TRUE(them->isDie);
  EXPECT_EQ(OneShots("Sounds/Splash"), 1u);
}

TEST_F(SoundTest, TheInMatchButtonsTap) {
  StartMatch();
  ui::UIPlay* hud = ui::UIManager::instance()->Play();
  ASSERT_NE(hud, nullptr);
  plat::Button* pause = hud->Button_GamePause->GetComponent<plat::Button>();
  ASSERT_NE(pause, nullptr);
  audio().ClearEvents();
  pause->onClick.Invoke();
  EXPECT_EQ(OneShots("Sounds/Tap"), 1u);
  ASSERT_NE(hud->continueButton.get(), nullptr);
  hud->continueButton->onClick.Invoke();
  // The log is not cleared between the two presses, so the count is cumulative: one tap from
  // pausing and one from continuing.
  EXPECT_EQ(OneShots("Sounds/Tap"), 2u);
}

// Two separate reasons can silence the output, the stored switch (0 is on, 1 is off) and being in
// the background. It must stay paused while either holds, so coming back in front with the switch
// off does not resume it. The steps run in order and each builds on the state left by the one
// before.
TEST_F(SoundTest, TheSoundSwitchAndTheBackgroundPauseAndResumeTheOutput) {
  StartToLobby();
  SoundManager* sound = SoundManager::instance();
  auto* user = data::UserDataManager::instance();
  EXPECT_EQ(user->GetSoundState(), 0) << "a new profile has sound on";
  EXPECT_FALSE(audio().paused());
  struct Step {
    const char* what;
    std::function<void()> act;
    bool paused;
  } steps[] = {
      {"switched off", [&] { sound->SetSoundOn(false); }, true},
      {"the switch is stored", [&] { EXPECT_EQ(user->GetSoundState(), 1); }, true},
      {"switched on", [&] { sound->SetSoundOn(true); }, false},
      {"to the background", [&] { scene.SendApplicationPause(true); }, true},
      {"back in front", [&] { scene.SendApplicationPause(false); }, false},
      {"off in the profile (a screen sets it)", [&] { user->SetSoundState(1); }, true},
      {"to the background while off", [&] { scene.SendApplicationPause(true); }, true},
      {"back in front while off", [&] { scene.SendApplicationPause(false); }, true},
      {"on in the profile", [&] { user->SetSoundState(0); }, false},
  };
  for (const Step& s : steps) {
    s.act();
    // A frame runs before the check, so a change that is only noticed during the frame loop has
    // had its chance to reach the output.
    Frames(1);
    EXPECT_EQ(audio().paused(), s.paused) << s.what;
  }
  // Only real changes may be logged. The expected states run off, off, on, off, on, off, off, off,
  // on, which makes three pauses and three resumes; the repeated pauses in between add nothing.
  int pauses = 0, resumes = 0;
  for (const AudioEvent& e : audio().events()) {
    pauses += e.kind == AudioEvent::Kind::Pause;
    resumes += e.kind == AudioEvent::Kind::Resume;
  }
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(resumes, 3);
}

TEST_F(SoundTest, EveryEventAndItemOfTheShippedDataHasItsClip) {
  StartToLobby();
  SoundManager* sound = SoundManager::instance();
  EXPECT_LT(sound->soundListDic.size(), 3u) << "start-up leaves the clips to their first play";
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  // The size is derived from the enum, so it relies on tap being the last type and on the values
  // running from 0 without gaps.
  EXPECT_EQ(sound->soundListDic.size(), static_cast<size_t>(EffectSoundType::tap) + 1)
      << "the match start decodes every clip a match plays";
  audio().ClearEvents();
  // One call per item up to boomerang must give one event each, eleven in all. The last call also
  // decides which clip is left in WeaponEffectSound.
  for (int i = 0; i <= static_cast<int>(core::ItemType::boomerang); ++i)
    sound->PlayItemSND(static_cast<core::ItemType>(i));
  ASSERT_EQ(audio().events().size(), 11u);
  EXPECT_EQ(audio().events()[0].clip, "Sounds/Item_Bat");
  EXPECT_EQ(sound->WeaponEffectSound->name, "Sounds/Item_Boomerang");
}

// The log hook is a plain function, so it reaches the current test's list through this pointer;
// null means nothing is being captured.
std::vector<std::string>* g_errors = nullptr;
void CaptureErrors(plat::LogLevel level, std::string_view text, void*) {
  if (g_errors && level == plat::LogLevel::Error) g_errors->emplace_back(text);
}

// A bare scene holding only a sound manager made from a template of the test's own, with the
// errors logged while it lives kept in `errors`.
struct SoundDataScene {
  // The output is taken away before the services are handed to the scene, so nothing in the scene
  // ever starts with one. The hook is set last, when the error list already exists.
  explicit SoundDataScene(bool withOutput = true) {
    if (!withOutput) fake.get()->audio = nullptr;
    scene.SetServices(fake.get());
    scene.SetResources(&resources);
    g_errors = &errors;
    plat::SetLogHook(&CaptureErrors, nullptr);
  }
  // The capture has to end before the members go. `errors` is declared last and so destroyed
  // first, and an error logged while the scene is torn down would otherwise be written to a dead
  // list.
  ~SoundDataScene() { StopCapture(); }
  SoundManager* Make(const char* json) {
    plat::TemplateNode t{plat::Json::parse(json), "test"};
    return scene.Instantiate(t) ? SoundManager::instance() : nullptr;
  }
  // Harmless to call twice: tests call it early to freeze the list before checking it, and the
  // destructor calls it again.
  void StopCapture() {
    plat::SetLogHook(nullptr, nullptr);
    g_errors = nullptr;
  }
  // The order of these members matters. They are destroyed in reverse, so the scope goes before
  // the scene it points to, and the scene before the resources and services it was given.
  fakes::FakeServices fake;
  plat::Resources resources{BRAWLER_ASSETS_DIR};
  plat::Scene scene;
  core::GameSceneScope scope{&scene, core::Managers::onDemand};
  std::vector<std::string> errors;
};

// A sound manager built from a template of our own in a bare scene.
TEST(SoundData, AMissingClipARepeatedTypeAndAnUnknownTypeAreLoggedAndPlayNothing) {
  SoundDataScene bare;
  SoundManager* sound = bare.Make(R"({ "name": "Sound", "components": [ {
      "type": "SoundManager", "BGSound": "Sounds/NoSuchMusic",
      "soundList": [ { "type": "hop", "clip": "Sounds/NoSuchClip" },
                     { "type": "tap", "clip": "Sounds/Tap" },
                     { "type": "tap", "clip": "Sounds/Hop" },
                     { "type": "boing", "clip": "Sounds/Hop" },
                     { "type": "bump", "clip": "../../etc/passwd" } ] } ] })");
  ASSERT_NE(sound, nullptr);
  sound->PlayerSND(EffectSoundType::hop);
  sound->PlayerSND(EffectSoundType::hop);
  sound->PlayerSND(EffectSoundType::bump);
  sound->PlayBGSND();
  sound->SetWeaponSound("Sounds/NoSuchWeapon");
  sound->PlayerWeaponSND();
  sound->PlayerSND(EffectSoundType::tap);
  bare.StopCapture();
  const std::vector<std::string>& errors = bare.errors;

  auto logged = [&](const std::string& part) {
    size_t n = 0;
    // Counts the messages that contain the text, not how often it occurs in them, so an expected 1
    // means exactly one logged error.
    for (const std::string& e : errors) n += e.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(logged("Sounds/NoSuchClip is missing"), 1u);
  EXPECT_EQ(logged("Sounds/NoSuchMusic is missing"), 1u);
  EXPECT_EQ(logged("Sounds/NoSuchWeapon is missing"), 1u);
  EXPECT_EQ(logged("../../etc/passwd is missing"), 1u) << "a path out of the data folder is not read";
  EXPECT_EQ(logged("listed twice"), 1u);
  EXPECT_EQ(logged("\"boing\" is no sound type"), 1u);
  EXPECT_EQ(logged("no sound clip for the sound type hop"), 1u) << "logged once, not at every hop";
  // Only the one clip that exists was played: the first one listed for "tap".
  ASSERT_EQ(bare.fake.audio.events().size(), 1u);
  EXPECT_EQ(bare.fake.audio.events()[0].clip, "Sounds/Tap");
}

// Without a sound output the lobby's music is not decoded, but the match start decodes every
// clip a match plays, so a missing one is still told, once.
TEST(SoundData, WithoutAnOutputTheMatchStartStillTellsAMissingClip) {
  SoundDataScene bare(/*withOutput=*/false);
  SoundManager* sound = bare.Make(R"({ "name": "Sound", "components": [ {
      "type": "SoundManager", "BGSound": "Sounds/NoSuchMusic",
      "soundList": [ { "type": "hop", "clip": "Sounds/NoSuchClip" } ] } ] })");
  ASSERT_NE(sound, nullptr);
  sound->PlayBGSND();
  // A copy, not a reference, because the list goes on growing when the match sounds are loaded.
  const std::vector<std::string> beforeMatch = bare.errors;
  sound->LoadMatchSounds();
  // The second call must add no errors, which the total of two below proves.
  sound->LoadMatchSounds();
  bare.StopCapture();
  const std::vector<std::string>& errors = bare.errors;
  // front() is safe on this line because the message is only evaluated when the check fails, and
  // then the list is not empty.
  EXPECT_TRUE(beforeMatch.empty()) << beforeMatch.front();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Sounds/NoSuchClip is missing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Sounds/NoSuchMusic is missing"), std::string::npos) << errors[1];
}

}  // namespace

namespace {

// A busy match (every fighter under computer control, the human's too) heard through the
// recording device's mix, as the desktop device would play it: nothing reaches full scale and
// the peaks keep 1 dB of headroom.
TEST_F(SoundTest, ABusyMatchMixKeepsItsPeaksUnderMinusOneDecibel) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  play()->GetPlayerMy()->SetAI();
  // 44100 / 60 gives 735 frames a step, so the stereo buffer holds 1470 floats.
  constexpr int kRate = 44100, kChannels = 2, kFramesPerStep = kRate / 60;
  std::vector<float> buffer(static_cast<size_t>(kFramesPerStep * kChannels));
  float peak = 0;
  size_t atFullScale = 0, limited = 0, hits = 0, steps = 0;
  // The sum works as an "or": the first 120 steps run whether or not the match has started, later
  // ones only while it is on. The limit of 2400 steps is 40 seconds of sound at 60 steps a second.
  for (int step = 0; step < 60 * 40 && play()->IsGameStart() + (step < 120); ++step) {
    Frames(1);
    // Mixing once per game frame keeps the sound in step with the game. Voices only advance when
    // mixed, so without this they would pile up unheard.
    audio().mixer().Mix(buffer.data(), kFramesPerStep, kChannels, kRate);
    for (float s : buffer) {
      peak = std::max(peak, std::fabs(s));
      atFullScale += std::fabs(s) >= 1.0f;
    }
    limited += audio().mixer().limiterGain() < 0.999f;
    ++steps;
  }
  for (const char* clip : {"Sounds/Hit", "Sounds/HitFull", "Sounds/Bump"}) hits += audio().Starts(clip).size();
  plat::Info("busy match: peak {:.3f}, {} of {} steps turned down by the limiter, {} hits and bumps", peak, limited,
             steps, hits);
  // These two checks keep the test from passing on a quiet or silent match, where the peak limits
  // would hold trivially.
  EXPECT_GT(hits, 10u) << "not a busy match";
  EXPECT_GT(peak, 0.1f) << "nothing was heard";
  EXPECT_EQ(atFullScale, 0u);
  // Minus one decibel as an amplitude is 10^(-1/20), about 0.891.
  EXPECT_LE(peak, std::pow(10.0f, -1.0f / 20));
}

}  // namespace
