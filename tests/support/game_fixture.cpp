/*
 * Drives a full game scene from a test by stepping fixed frames and queueing input the way a
 * player would cause it. The constructor wires services, resources and physics into the scene, and
 * Build must run before anything that looks up game objects. The waiting helpers poll a condition
 * between frames and give up by the scene's clock, so a condition that fails to come true ends in
 * a false result instead of an endless loop. Input is queued first and takes effect in the frame
 * stepped after it.
 */
#include "support/game_fixture.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "app/GameSceneBuild.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "ui/Pop_GradeChange.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupGetSkin.h"

namespace testing_support {

GameFixture::GameFixture(uint64_t seed, const std::filesystem::path& assets)
    : resources(assets), scene(seed), scope(&scene) {
  fake.appEvents.autoInit = true;  // the social SDK starts as soon as it is asked
  scene.SetServices(fake.get());
  // Audio reads the same scene clock as the time limits below, so sounds progress with stepped
  // frames and not with the speed of the test machine.
  fake.audio.SetClock([this] { return scene.time().realtimeSinceStartup; });
  scene.SetResources(&resources);
  physics.Attach(scene);
  // Tests read what a window would show, labels over fighters included.
  scene.SetWatched(true);
}

GameFixture::~GameFixture() = default;

void GameFixture::Build() {
  std::string why;
  root = app::BuildGameScene(scene, &why);
  ASSERT_NE(root, nullptr) << why;
}

void GameFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) scene.Frame(kFrame);
}

// Adding half a frame before truncating rounds to the nearest count: 0.5 s gives 30.5, so 30
// frames, even if the division lands slightly under 30.
void GameFixture::Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

// The condition is tested before the clock, so one that already holds costs no frame and one met
// by the last frame still counts.
bool GameFixture::RunUntil(const std::function<bool()>& done, float limit) {
  const double end = scene.time().realtimeSinceStartup + limit;
  while (!done()) {
    if (scene.time().realtimeSinceStartup > end) return false;
    scene.Frame(kFrame);
  }
  return true;
}

namespace {
bool On(const plat::GameObject* o) { return o && o->activeInHierarchy(); }

// A finger's press and release at a screen point; the next frame delivers both.
void PressAndRelease(plat::Scene& scene, int finger, glm::vec2 at) {
  plat::InputQueue& q = plat::EventSystem::Get(scene)->queue();
  q.PointerDown(finger, at);
  q.PointerUp(finger, at);
}

// The button a player taps next on the popups after a result, if one is showing.
plat::GameObject* ResultPopupButton() {
  // Hidden buttons give null, so the caller just steps another frame while a popup is still
  // animating. The grade popup is looked at first, and SKIP is preferred to NEXT.
  auto* uim = ui::UIManager::instance();
  if (ui::UIPlay* hud = uim->Play())
    if (ui::Pop_GradeChange* pop = hud->pop_gradeChange.get(); pop && On(pop->buttonNext.get()))
      return pop->buttonNext.get();
  if (plat::GameObject* popup = uim->Popup_GetSkin.get(); On(popup))
    if (auto* getSkin = popup->GetComponent<ui::UI_PopupGetSkin>())
      for (plat::GameObject* b : {getSkin->buttonSkip.get(), getSkin->buttonNext.get()})
        if (On(b)) return b;
  return nullptr;
}
}  // namespace

// The button is looked up again before each frame, so a popup that opens after another is handled
// too. Once done holds, no further tap is sent.
bool GameFixture::RunPassingResultPopups(const std::function<bool()>& done, float limit) {
  const double end = scene.time().realtimeSinceStartup + limit;
  while (!done()) {
    if (scene.time().realtimeSinceStartup > end) return false;
    if (plat::GameObject* button = ResultPopupButton()) PressAndRelease(scene, 8, Centre(button));
    scene.Frame(kFrame);
  }
  return true;
}

void GameFixture::StartToLobby() {
  Build();
  ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }, 10)) << "the lobby never showed";
}

glm::vec2 GameFixture::Centre(plat::GameObject* o) { return o->GetComponent<plat::RectTransform>()->WorldRect().center(); }

void GameFixture::Tap(plat::GameObject* o) {
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(o->activeInHierarchy()) << o->Path() << " is not on screen";
  const glm::vec2 c = Centre(o);
  // Roots are compared, not nodes, so a hit on a child such as the button's label passes while a
  // cover under another root fails.
  ASSERT_EQ(plat::EventSystem::Get(scene)->Raycast(c)->root(), o->root()) << o->Path() << " is covered";
  PressAndRelease(scene, 7, c);
  Frames(1);
}

void GameFixture::Key(plat::Key k) {
  plat::InputQueue& q = plat::EventSystem::Get(scene)->queue();
  // Down and up go into separate frames so that code polling the held state sees the key down for
  // one frame.
  q.KeyDown(k);
  Frames(1);
  q.KeyUp(k);
  Frames(1);
}

void GameFixture::WinMatch() {
  auto* play = match::GamePlayManager::instance();
  auto* mode = dynamic_cast<match::PlayModeDefault*>(play->GetCurrentPlayMode());
  ASSERT_NE(mode, nullptr) << "not a last-one-standing match";
  ASSERT_TRUE(RunUntil([&] { return play->IsGameStart(); }, 10));
  // The victims are gathered first, so a death that alters playerDic cannot disturb the loop over
  // it.
  std::vector<fighters::Player*> others;
  for (auto& [index, p] : mode->playerDic)
    if (p != play->GetPlayerMy()) others.push_back(p);
  for (fighters::Player* p : others) play->Die(p, -1);
  ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->Play()->resultShown; }, 30));
  ASSERT_EQ(mode->myRank, 1);
}

// Xor followed by a multiply makes the result depend on the order of the values. Unsigned overflow
// simply wraps.
uint64_t GameFixture::PlayFingerprint(float seconds) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  std::vector<fighters::Player*> fighters;
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int frame = 0; frame < frames; ++frame) {
    scene.Frame(kFrame);
    // Samples frames 0, 6, 12 and so on, ten per second of play.
    if (frame % 6) continue;
    fighters.clear();
    scene.FindObjectsOfType(fighters, true);
    // Fighters built ahead for the waves and not taken yet (waiting hidden at the scene's root,
    // outside the fighters' base) have not been in play.
    std::erase_if(fighters, [](fighters::Player* p) {
      const plat::GameObject* o = p->gameObject();
      return !o->parent() && !o->activeSelf();
    });
    for (auto* p : fighters) {
      const glm::vec3 at = p->gameObject()->position();
      mix(static_cast<uint64_t>(p->PlayerIndex()));
      mix(p->gameObject()->activeInHierarchy() * 2 + p->isDie);
      // The raw bits are mixed in, so a difference in the last place of a coordinate already
      // changes the result.
      mix(std::bit_cast<uint32_t>(at.x));
      mix(std::bit_cast<uint32_t>(at.y));
      mix(std::bit_cast<uint32_t>(at.z));
    }
  }
  // Catches runs that drew a different number of random values yet look alike so far. The draw
  // itself advances the generator, so taking a fingerprint affects later play.
  mix(static_cast<uint64_t>(scene.random().Range(0, 1 << 30)));
  return h;
}

}  // namespace testing_support
