/*
 * Runs a match from the lobby through play to its end, and answers for the match floor and the
 * fighters' match. StartGame clears what the last match left, lets the current play mode set up,
 * places the human and reserves room for the match's size. GameEnd stops input and camera;
 * NextStage, ContinueGame or EndGame take it from there. Steering and pausing are refused while
 * gameStart is false. Fighters come out of a pool that grows on demand, and mines, boxes and
 * thrown objects stay in lists until they go or ClearItem empties them.
 */
#include "match/GamePlayManager.h"

#include <algorithm>
#include <cmath>

#include "arena/Stage.h"
#include "arena/StageManager.h"
#include "core/Answerer.h"
#include "core/GameFlowState.h"
#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/CameraController.h"
#include "fighters/PlayController.h"
#include "fighters/Player.h"
#include "gear/Item.h"
#include "gear/ItemTally.h"
#include "items/ItemRoom.h"
#include "match/MatchDisplay.h"
#include "match/MatchFlow.h"
#include "match/PlayModes.h"
#include "platform/physics/physics.h"
#include "platform/scene/animation.h"
#include "platform/scene/log.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/services/services.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsReporter.h"
#include "services/SocialSdkInit.h"

namespace match {

using core::GameMode;

void GamePlayManager::Serialize(plat::Fields& f) {
  f("cameraBase", cameraBase)("camera", camera)("controllerMain", controllerMain)("controller", controller)(
      "myPlayer", myPlayer)("playerTeam", playerTeam)("enemyBase", enemyBase)("enemy", enemy)("crown", crown)(
      "itemShield", itemShield)("CharacterAttackKillInfo", CharacterAttackKillInfo);
}

// Reuses a mode component the object already carries, so one set up in a template keeps its
// values, and adds a fresh one otherwise.
template <class M>
static M* ModeOn(plat::GameObject* o) {
  M* m = o->GetComponent<M>();
  return m ? m : o->AddComponent<M>();
}

void GamePlayManager::RegisterPlayModes() {
  plat::GameObject* o = gameObject();
  auto* def = ModeOn<PlayModeDefault>(o);
  // Normal and tournament share one component, so whatever state it holds is common to both modes.
  playModeList[GameMode::normal] = def;
  playModeList[GameMode::tournament] = def;
  playModeList[GameMode::stage] = ModeOn<PlayModeStage>(o);
  playModeList[GameMode::towerDefence] = ModeOn<PlayModeTowerDefence>(o);
  playModeList[GameMode::teamSurvival] = ModeOn<PlayModeTeamSurvival>(o);
}

plat::GameObject* GamePlayManager::CreateEnemy() {
  plat::GameObject* e = scene()->Instantiate(enemy, enemyBase.get());
  if (!e) {
    // Without the template the pool still hands out a fighter, a bare one.
    e = scene()->CreateObject("Enemy", enemyBase.get());
    e->AddComponent<fighters::Player>();
  }
  // Pool fighters wait inactive; whoever takes one has to switch it on.
  e->SetActive(false);
  e->ReserveChildren(2);  // the model it wears and a hit effect hanging on it
  return e;
}

void GamePlayManager::Awake() {
  SceneSingleton::Awake();
  // A manager that is not the scene's instance stops here, before it registers answers or adds
  // play modes.
  if (!IsInstance() || instance() != this) return;
  // The answers look the manager up with Find() each time they are asked instead of keeping a
  // pointer, so they hold nothing that could outlive it.
  core::Answerer<arena::MatchFloor>::Set([]() -> arena::MatchFloor* { return Find(); });
  core::Answerer<fighters::FighterMatch>::Set([]() -> fighters::FighterMatch* { return Find(); });
  RegisterPlayModes();
  if (!enemyBase) enemyBase = scene()->CreateObject("EnemyBase", gameObject());
  fighters::CameraController::instance()->run = false;
}

void GamePlayManager::Start() {
  if (auto* c = controller.get()) {
    c->Init(camera.get());
    c->SetController(true, false, false, false);
    c->SetControllerEvent(this);
  }
  if (controllerMain) controllerMain->SetActive(false);
  if (crown) crown->SetActive(false);
  fighters::CameraController::instance()->ChangeCameraPosition(core::CameraPage::lobby);
}

fighters::Player* GamePlayManager::GetPlayerMy() const { return myPlayer.get(); }

fighters::Player* GamePlayManager::GetPlayerTeam(int idx) const {
  return idx >= 0 && idx < static_cast<int>(playerTeam.size()) ? playerTeam[idx].get() : nullptr;
}

PlayMode* GamePlayManager::GetPlayMode(GameMode mode) const {
  auto it = playModeList.find(mode);
  return it == playModeList.end() ? nullptr : it->second;
}

PlayMode* GamePlayManager::GetCurrentPlayMode() const { return GetPlayMode(core::CurrentGameMode()); }

// Runs its filling once; later matches use the fighters that ReleaseEnemy put back.
void GamePlayManager::FillEnemyPool() {
  // Built when the first match starts rather than at start-up: the lobby does not need them.
  if (enemyPoolFilled_) return;
  enemyPoolFilled_ = true;
  enemyPoolList.reserve(kEnemyPoolSize);
  for (int i = 0; i < kEnemyPoolSize; ++i) enemyPoolList.push_back(CreateEnemy());
}

// With no mode registered for the current game mode the fight counts as on.
bool GamePlayManager::FightOn() const {
  const PlayMode* mode = GetCurrentPlayMode();
  return !mode || mode->FightOn();
}

plat::GameObject* GamePlayManager::AllocEnemy() {
  // The pool never runs dry: past it come fighters built on the spot (or taken from those the
  // match start built ahead, which wake and take their place in the scene only then).
  if (enemyPoolList.empty()) return CreateEnemy();
  // Taken from the front while ReleaseEnemy adds at the back, so the fighter that has rested
  // longest goes out first.
  plat::GameObject* e = enemyPoolList.front();
  enemyPoolList.erase(enemyPoolList.begin());
  return e;
}

// Tops the pool's stock up without waking anyone: with 8 in the pool and 12 wanted, Prebuild is
// asked for 4. A negative count is raised to 0 first, since the cast to size_t would turn it into
// a huge number.
void GamePlayManager::StockEnemies(int fighters) {
  const size_t want = static_cast<size_t>(std::max(fighters, 0));
  if (enemyPoolList.size() >= want) return;
  const int ahead = scene()->Prebuild(enemy, static_cast<int>(want - enemyPoolList.size()));
  // Room among the fighters for those taken, and in each for the model it wears and a hit effect.
  if (enemyBase) enemyBase->ReserveChildren(static_cast<size_t>(ahead));
  scene()->ForEachPrebuilt(enemy, [](plat::GameObject* e) { e->ReserveChildren(2); });
}

void GamePlayManager::ReleaseEnemy(plat::GameObject* e) {
  if (!e) return;
  e->SetActive(false);
  enemyPoolList.push_back(e);
}

// Builds the player's details from the saved profile, with "Player" standing in for an empty
// nickname. Without levels, attack and defence stay at PlayerInfo's own defaults, as the lobby
// uses them.
static fighters::PlayerInfo ProfileInfo(bool withLevels) {
  auto* user = data::UserDataManager::instance();
  fighters::PlayerInfo info;
  info.grade = user->GetGrade();
  info.userName = user->GetNickName().empty() ? "Player" : user->GetNickName();
  if (withLevels) {
    info.attackLv = user->GetAttackLv();
    info.defenceLv = user->GetDefenceLv();
  }
  return info;
}

void GamePlayManager::PlayLobbyCameraAnim() {
  // The old loop is stopped first so that two of them never drive the same camera animation.
  StopRoutine(lobbyCameraCo);
  lobbyCameraCo = StartRoutine(LobbyCameraLoop());
}

plat::Routine GamePlayManager::LobbyCameraLoop() {
  auto* anim = cameraBase ? cameraBase->GetComponent<plat::Animation>() : nullptr;
  const plat::AnimationClip* clip = anim ? anim->GetClip(kLobbyCameraClip) : nullptr;
  if (!clip) co_return;
  for (;;) {
    anim->Stop();
    anim->Play(kLobbyCameraClip);
    // The pause is counted from the clip's start, so its length is added: a 5 s clip begins again
    // after 8 to 12 s.
    co_await plat::WaitForSeconds{clip->Length() + scene()->presentationRandom().Range(3.0f, 7.0f)};
  }
}

void GamePlayManager::StopLobbyCameraAnim() {
  StopRoutine(lobbyCameraCo);
  plat::GameObject* rig = cameraBase.get();
  if (!rig) return;
  if (auto* anim = rig->GetComponent<plat::Animation>()) anim->Stop();
  // Stopping a clip midway leaves the rig wherever the clip had moved it, so it is put back to no
  // offset and no turn (glm's quaternion takes w first) before play uses the camera.
  rig->SetLocalPosition(glm::vec3(0));
  rig->SetLocalRotation(glm::quat(1, 0, 0, 0));
  rig->MarkTransformChanged();
}

void GamePlayManager::InitLoadStage() {
  PlayLobbyCameraAnim();
  fighters::Player* me = myPlayer.get();
  if (!me) return;
  me->ResetPlayer();
  me->gameObject()->SetActive(true);
  me->Init(1, ProfileInfo(false), glm::vec3(0));
}

void GamePlayManager::SetMyCharacter(int characterNo) {
  if (auto* me = myPlayer.get()) me->SetCharacter(characterNo);
}

void GamePlayManager::StartGame() {
  StopLobbyCameraAnim();
  gameStart = true;
  // Clearing comes before the mode's InitPlay, so nothing the mode lays for the new match is swept
  // away with the old.
  ClearItem();
  auto* cam = fighters::CameraController::instance();
  cam->run = true;
  playerActiveList.clear();
  StopAttackInfo();
  myAttackEnemy.Reset();

  // The pool is filled and the guest seats are emptied before InitPlay, because a mode may draw
  // fighters and seat guests there; emptying the seats afterwards would lose them.
  FillEnemyPool();
  partyGuests.clear();
  pausedBy = 0;
  const GameMode mode = core::CurrentGameMode();
  if (auto* pm = GetCurrentPlayMode()) pm->InitPlay();

  if (fighters::Player* me = myPlayer.get()) {
    // Normal and tournament matches put the human on the first of the stage's start places, other
    // modes on the stage's own player position. With no stage, or no start places, the origin
    // remains.
    glm::vec3 pos(0);
    if (auto* stage = arena::StageManager::instance()->GetCurrentStage()) {
      if (mode == GameMode::normal || mode == GameMode::tournament) {
        if (!stage->GetStartPosition().empty()) pos = stage->GetStartPosition().front();
      } else {
        pos = stage->GetMyPlayerStartPosition();
      }
    }
    me->Init(1, ProfileInfo(true), pos);
    me->ResetPlayer();
    me->Ready(false);
    me->team = 0;
    me->SetHuman(InParty() ? 1 : 0);
    if (InParty() && party.autoplay) me->SetAI();
    playerActiveList.push_back(me);
  }
  arena::StageManager::instance()->StartGame();
  cam->ChangeCameraPosition(core::CameraPage::play);
  cam->ResetState();
  // Gathered only now, when the mode has seated its guests. Outside a party the list is empty,
  // which is also what EndGame passes to end group following.
  std::vector<plat::GameObject*> humans;
  if (InParty())
    for (int n = 1; n <= HumanCount(); ++n)
      if (fighters::Player* h = GetHuman(n)) humans.push_back(h->gameObject());
  cam->FollowGroup(humans);
  if (controllerMain) controllerMain->SetActive(true);
  if (auto* p = Hud()) p->SetHideGamePauseButton(true);
  services::SocialSdkInit::instance()->LogEvent("StartGame", {{"GameMode", std::string(core::GameModeName(mode))}});
  const arena::Stage* stage = arena::StageManager::instance()->GetCurrentStage();
  const size_t places = stage ? stage->GetStartPosition().size() : 0;
  const PlayMode* pm = GetCurrentPlayMode();
  // Counted last, once the stage and mode are settled: 8 start places and a mode adding 4 reserve
  // for 12 fighters, while a stage with no places counts as 10.
  StockForMatch((places > 0 ? static_cast<int>(places) : 10) + (pm ? pm->FightersBesidePlaces() : 0));
}

void GamePlayManager::StockForMatch(int fighters) {
  // Each part of the game reserves its own room from the match's size and adds its share of the
  // engine's room (routines, physics pieces), reserved once at the end. The order is the order
  // things are built in, which the seeded matches depend on.
  const core::MatchSize size{fighters};
  core::MatchRoom room;
  if (auto* effects = presentation::EffectManager::Find()) effects->ReserveForMatch(size, room);
  if (auto* sounds = presentation::SoundManager::Find()) sounds->LoadMatchSounds();
  gear::ItemTally::instance();  // made now, not at the match's first pickup
  // The fighters' labels have taken their grade icons: the banners' stock is topped up again.
  if (auto* hud = Hud()) hud->StockGradeIcons();
  // This manager's own lists: what the match lays and throws.
  const size_t n = size.perFighter();
  mineList.reserve(n + 2);
  itemList.reserve(n + 2);
  fighters::Player::AddRoomForMatch(size, room);
  fighters::Player* me = myPlayer.get();
  for (fighters::Player* p : playerActiveList) p->ReserveForMatch(size);
  if (me) me->ReserveForMatch(size);
  // And those the waves bring on later, out of the pool.
  auto stockFighter = [&](plat::GameObject* e) {
    if (auto* p = e->GetComponent<fighters::Player>()) p->ReserveForMatch(size);
  };
  // The pool and the prebuilt fighters are separate stocks, so both are walked; a fighter missed
  // here would have to make its room in the middle of the match.
  for (plat::GameObject* e : enemyPoolList) stockFighter(e);
  scene()->ForEachPrebuilt(enemy, stockFighter);
  const size_t launched = items::ReserveForMatch(*scene(), me ? me->itemBase.get() : nullptr, size, room);
  // Room for each launching kind for every fighter and two more: 3 kinds with perFighter() at 8
  // give 3 * 10 = 30.
  throwList.reserve(launched * (n + 2));
  if (arena::Stage* stage = arena::StageManager::instance()->GetCurrentStage()) stage->ReserveForMatch(size);
  if (auto* world = plat::PhysicsWorld::Of(*scene())) world->ReserveForMatch(static_cast<int>(room.physicsPieces));
  // Comes after the parts above, because each of them may still add to room; the scene's own
  // routines are added on top.
  scene()->routines().Reserve(room.routines + kRoutinesOfTheScene);
}

void GamePlayManager::OnControllerAim(const glm::vec3& dir) { SteerHuman(myPlayer.get(), dir); }

void GamePlayManager::SteerHuman(fighters::Player* who, const glm::vec3& dir) {
  if (!gameStart || core::GamePaused()) return;
  if (!who) return;
  // The stick works relative to the camera: turn the direction by the camera's heading.
  const float heading = camera ? glm::radians(camera->Heading()) : 0.0f;
  const glm::quat turn = glm::angleAxis(heading, glm::vec3(0, 1, 0));
  // When remote controls are set, the player's own fighter is not moved here: they get the
  // direction, already turned by the camera's heading. Other fighters are moved directly.
  if (remoteControls && who == myPlayer.get()) return remoteControls->Steer(turn * dir);
  who->Move(turn * dir);
}

void GamePlayManager::SetParty(core::Party p) {
  party = std::move(p);
  partyGuests.clear();
  pausedBy = 0;
  // The controller gets the address of this manager's field, so later changes to the party reach
  // it without another call. The pointer is good only as long as this manager lives.
  if (controller) controller->party = &party;
}

// Player 1 is the own fighter, and guests start at slot 0 with player 2. For player 1 or less the
// subtraction wraps to a huge index, so the test for player >= 2 is what keeps it from being used.
// An empty seat gives null.
fighters::Player* GamePlayManager::GetHuman(int player) const {
  if (player == 1) return myPlayer.get();
  const size_t i = static_cast<size_t>(player - 2);
  return player >= 2 && i < partyGuests.size() ? partyGuests[i] : nullptr;
}

// Tells whether a person drives this fighter. Autoplay turns it off for everyone; otherwise the
// own fighter counts in any match, and others only in a party and with a human number.
bool GamePlayManager::HumanSteered(const fighters::Player* p) const {
  if (!p || party.autoplay) return false;
  return p == myPlayer.get() || (InParty() && p->humanNumber > 0);
}

void GamePlayManager::GiveComputerControl(fighters::Player* p) const {
  if (p && !HumanSteered(p)) p->SetAI();
}

void GamePlayManager::SeatGuest(int player, fighters::Player* fighter, int index, const glm::vec3& pos, int team) {
  if (!fighter || player < 2) return;
  fighters::PlayerInfo info = ProfileInfo(true);  // guests play on the host's terms
  info.userName = "Guest";
  fighter->gameObject()->SetActive(true);
  fighter->Init(index, info, pos);
  fighter->ResetPlayer();
  const core::PartySeat* seat = party.Seat(player);
  if (seat && seat->character >= 0) {
    fighter->SetCharacter(seat->character);
    fighter->Ready(false);
  } else {
    fighter->Ready(true);
  }
  fighter->team = team;
  // The human number has to be set before GiveComputerControl, which asks HumanSteered and would
  // otherwise hand the guest to the computer.
  fighter->SetHuman(player);
  GiveComputerControl(fighter);
  // Seats may fill in any order: player 3 seated first makes the list two long with a null in slot
  // 0, and GetHuman(2) answers null until that seat is taken.
  if (partyGuests.size() < static_cast<size_t>(player - 1))
    partyGuests.resize(static_cast<size_t>(player - 1), nullptr);
  partyGuests[static_cast<size_t>(player - 2)] = fighter;
  AddPlayer(fighter);
}

void GamePlayManager::OnHumanAim(int player, const glm::vec3& dir) {
  if (player == 1 && !party.autoplay) {
    OnControllerAim(dir);  // player 1's steering, as the touch stick's
    return;
  }
  // With autoplay on, player 1 comes through here too, and HumanSteered refuses the input.
  fighters::Player* who = GetHuman(player);
  if (HumanSteered(who) && !who->isDie) SteerHuman(who, dir);
}

void GamePlayManager::OnHumanAimFinish(int player) {
  // Letting go of the stick is what attacks. Player 1 takes the touch stick's path, so remote
  // controls get the attack when they are set.
  if (player == 1) {
    OnControllerAimFinish(glm::vec3(0));
    return;
  }
  if (core::GamePaused()) return;
  fighters::Player* who = GetHuman(player);
  if (HumanSteered(who) && !who->isDie && who->gameObject()->activeInHierarchy()) who->Attack();
}

void GamePlayManager::OnHumanPause(int player) {
  if (!gameStart) return;
  auto* hud = Hud();
  if (!hud) return;
  // Say player 2 pauses: pausedBy becomes 2, player 1's press is ignored, and player 2's next
  // press sets it to 0 and goes back. A pause with pausedBy at 0 can be ended by anyone.
  const bool paused = core::GamePaused();
  // The pause belongs to whoever pressed it: only their start button goes on.
  if (paused && pausedBy != 0 && pausedBy != player) return;
  if (paused) {
    pausedBy = 0;
    hud->GoToBack();
  } else {
    pausedBy = player;
    hud->PauseBecause("Player " + std::to_string(player) + " paused: their start goes on");
  }
}

void GamePlayManager::OnHumanLost(int player) {
  if (!gameStart) return;
  pausedBy = 0;  // whoever finds the cable goes on
  if (auto* hud = Hud()) hud->PauseBecause(PadLostNotice(player));
}

std::string GamePlayManager::PadLostNotice(int player) {
  return "Player " + std::to_string(player) + "'s controller was unplugged";
}

void GamePlayManager::OnControllerAimFinish(const glm::vec3&) {
  // A stick let go while the match is paused does not attack when it goes on.
  if (core::GamePaused()) return;
  if (remoteControls) return remoteControls->Attack();
  if (auto* me = myPlayer.get()) me->Attack();
}

void GamePlayManager::OnControllerPause() {
  if (!gameStart) return;
  if (auto* p = Hud()) p->GoToBack();
}

// Does nothing outside a running match, where there is no play to pause.
void GamePlayManager::OnControllerLost() {
  if (!gameStart) return;
  if (auto* hud = Hud()) hud->PauseBecause(kPadLostNotice);
}

void GamePlayManager::Die(fighters::Player* diePlayer, int attackPlayerIndex) {
  if (auto* pm = GetCurrentPlayMode()) pm->DiePlayer(diePlayer, attackPlayerIndex);
}

// Halts play but keeps the match's fighters and items in place, so that a continue can pick it up;
// EndGame does the clearing. The zero moves drop the last steering, which would otherwise still be
// in force.
void GamePlayManager::GameEnd() {
  gameStart = false;
  if (controller) controller->ResetController();
  if (controllerMain) controllerMain->SetActive(false);
  if (auto* me = myPlayer.get()) me->Move(glm::vec3(0));
  for (fighters::Player* guest : partyGuests)
    if (guest) guest->Move(glm::vec3(0));
  fighters::CameraController::instance()->run = false;
  if (auto* p = Hud()) p->SetHideGamePauseButton(false);
}

void GamePlayManager::OnNext() {
  if (core::CurrentGameMode() == GameMode::stage) NextStage();
  else EndGame();
}

void GamePlayManager::NextStage() {
  auto* flow = Flow();
  if (!flow) return;
  // The rest runs in two nested callbacks, first after the ad and then when the stage manager
  // calls back. gameStart is set near the end, so input stays refused until the human is ready.
  flow->ShowInterstitialAds([this] {
    fighters::CameraController::instance()->run = true;
    if (auto* p = Hud()) p->InitPlay();
    arena::StageManager::instance()->NextStage([this] {
      ClearItem();  // a new stage is a new match: nothing thrown or laid in the last one stays
      if (auto* pm = GetCurrentPlayMode()) pm->InitPlay();
      if (auto* screens = Screens()) screens->StartPlayBar();
      arena::StageManager::instance()->StartGame();
      auto* cam = fighters::CameraController::instance();
      cam->ChangeCameraPosition(core::CameraPage::play);
      cam->ResetState();
      if (controllerMain) controllerMain->SetActive(true);
      if (auto* me = myPlayer.get()) {
        me->ResetPlayer();
        me->Ready(false);
      }
      gameStart = true;
      if (auto* p = Hud()) p->SetHideGamePauseButton(true);
    });
  });
}

void GamePlayManager::EndGame() {
  if (auto* me = myPlayer.get()) me->ResetPlayer();
  if (auto* pm = GetCurrentPlayMode()) pm->Clear();
  arena::StageManager::instance()->Stop();
  if (controller) controller->ResetController();
  if (controllerMain) controllerMain->SetActive(false);
  if (crown) {
    // The crown may be hanging on a fighter; it is detached so that it does not share that
    // fighter's fate.
    crown->SetParent(nullptr);
    crown->SetActive(false);
  }
  StopAttackInfo();
  myAttackEnemy.Reset();
  ClearItem();
  // A party lasts one match: the lobby is the single player's again.
  if (InParty()) {
    // Human numbers are taken off before SetParty, which empties the guest list and would leave no
    // way to reach these fighters.
    for (fighters::Player* guest : partyGuests)
      if (guest) guest->SetHuman(0);
    if (auto* me = myPlayer.get()) me->SetHuman(0);
    SetParty({});
    fighters::CameraController::instance()->FollowGroup({});
  }
  if (auto* flow = Flow()) flow->EndGame();
}

// Offers a continue for a rewarded ad. The callback gets 1 when the ad reports code 1 and play was
// handed back, and 0 when there is no connection or the ad ends with another code; in those cases
// the match is left as it was.
void GamePlayManager::ContinueGame(std::function<void(int)> result) {
  auto& s = services();
  MatchScreens* screens = Screens();
  if (!s.reachability || !s.reachability->IsReachable()) {
    if (screens) screens->ShowNotice("INTERNET CONNECTION REQUIRED.");
    if (result) result(0);
    return;
  }
  auto* social = services::SocialSdkInit::instance();
  social->LogEvent("ShowAds", {{"AdsType", "ContinueGame"}});
  if (screens) screens->ShowLoadingUI(true);
  services::AdManager::instance()->ShowRewardVideo([this, result, screens, social](int code) {
    if (screens) screens->ShowLoadingUI(false);
    if (code != 1) {
      if (result) result(0);
      return;
    }
    auto* pm = GetCurrentPlayMode();
    // The continue is a new life: the human is reset before the mode brings it back, so that
    // what coming back hands it (the shield) stays in its hand for its time.
    if (auto* me = myPlayer.get()) me->ResetPlayer();
    if (pm) pm->ContinueGame();
    // A continue that found nothing left to play decided the match itself: its result comes,
    // so play does not resume under it.
    if (!pm || !pm->GameDecided()) ResumeAfterContinue();
    // Told to the flow before result runs, so a caller acting on the 1 finds the ad already noted.
    if (auto* flow = Flow()) flow->SetShowRewardAds();
    if (result) result(1);
    social->LogEvent("ShowAdsFinish", {{"AdsType", "ContinueGame"}});
  });
}

// Undoes what GameEnd switched off: the pause button's state, the controls, gameStart and the
// camera's run.
void GamePlayManager::ResumeAfterContinue() {
  if (auto* p = Hud()) p->SetHideGamePauseButton(true);
  if (auto* screens = Screens()) screens->StartPlayBar();
  if (auto* me = myPlayer.get()) me->Ready(false);
  gameStart = true;
  if (controllerMain) controllerMain->SetActive(true);
  // The reset took the growth of the last life: the camera comes back to the human at its
  // normal distance with it.
  auto* cam = fighters::CameraController::instance();
  cam->ResetState();
  cam->run = true;
}

void GamePlayManager::RestartGame() {
  if (auto* p = Hud()) p->InitPlay();
  // StartGame, with all its clearing, runs a second later, so the HUD set up above shows before
  // the new match is built.
  StartRoutine(core::ShowWait(1.0f, [this] { StartGame(); }));
  if (controllerMain) controllerMain->SetActive(true);
  services::AnalyticsReporter::instance()->CustomEvent("StartGame");
}

// A mine calls this through the match floor as it goes off, before it is destroyed. An object that
// is not in the list changes nothing.
void GamePlayManager::RemoveMine(plat::GameObject* mine) {
  for (auto it = mineList.begin(); it != mineList.end(); ++it)
    if (it->get() == mine) {
      mineList.erase(it);
      return;
    }
}

void GamePlayManager::RemoveItem(plat::GameObject* itemBox) {
  for (auto it = itemList.begin(); it != itemList.end(); ++it)
    if (it->get() == itemBox) {
      itemList.erase(it);
      return;
    }
}

void GamePlayManager::AddThrow(plat::GameObject* thrown) {
  // A thrown object destroys itself when its time is up without telling this list, so dead
  // references are dropped at each throw; otherwise they would pile up through the match.
  std::erase_if(throwList, [](const plat::Ref<plat::GameObject>& t) { return !t; });
  throwList.emplace_back(thrown);
}

void GamePlayManager::ClearItem() {
  // Out of play at once (no contact of this frame's remaining steps reaches them), gone at the
  // end of the frame.
  for (auto* list : {&mineList, &itemList, &throwList}) {
    for (auto& o : *list)
      if (o) {
        o->SetActive(false);
        scene()->Destroy(o.get());
      }
    list->clear();
  }
}

namespace {
// Distance over the ground, height left out: from (0, 5, 0) to (3, 0, 4) is 5.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec2 d(a.x - b.x, a.z - b.z);
  return glm::length(d);
}
}  // namespace

// Draws names until one is used neither by the player nor by an active fighter. The 20 tries keep
// a short name table from looping forever; after them the last name drawn is returned even if it
// is in use.
std::string GamePlayManager::UnusedNickName() const {
  auto* tables = data::TableManager::instance();
  const fighters::Player* me = myPlayer.get();
  std::string name;
  for (int attempt = 0; attempt < 20; ++attempt) {
    name = tables->GetNickName();
    const bool used = (me && me->GetPlayerInfo().userName == name) ||
                      std::any_of(playerActiveList.begin(), playerActiveList.end(),
                                  [&](const fighters::Player* p) { return p->GetPlayerInfo().userName == name; });
    if (!used) break;
  }
  return name;
}

// Finds the nearest fighter of another team, measured flat and closer than 100, or null. At equal
// distance the one earlier in the active list wins, because only a strictly smaller distance
// replaces it.
fighters::Player* GamePlayManager::GetTargetEnemy(const fighters::Player* player) const {
  fighters::Player* best = nullptr;
  float bestDistance = 100;
  const glm::vec3 me = player->gameObject()->position();
  for (fighters::Player* f : playerActiveList) {
    if (f == player || f->team == player->team) continue;
    const glm::vec3 p = f->gameObject()->position();
    if (!(p.y > 0)) continue;  // fallen or on the way down
    const float d = FlatDistance(me, p);
    if (d < bestDistance) {
      best = f;
      bestDistance = d;
    }
  }
  return best;
}

glm::vec3 GamePlayManager::GetAITargetPosition(const fighters::Player* player) const {
  const glm::vec3 me = player->gameObject()->position();
  fighters::Player* enemy = GetTargetEnemy(player);
  // The enemy's distance is the mark a box has to beat: with an enemy at 12 and a box at 9 the
  // computer goes for the box. Without an enemy, boxes up to 100 away count.
  float bestDistance = enemy ? FlatDistance(me, enemy->gameObject()->position()) : 100;
  const plat::GameObject* box = nullptr;
  for (const auto& item : itemList) {
    const plat::GameObject* b = item.get();
    if (!b) continue;
    const float d = FlatDistance(me, b->position());
    if (d < bestDistance) {
      box = b;
      enemy = nullptr;
      bestDistance = d;
    }
  }
  if (enemy) {
    const glm::vec3 p = enemy->gameObject()->position();
    // A far enemy is chased only when few are left: at distance 15 with 6 fighters in the list the
    // answer is the origin, with 3 it is the enemy's position.
    if (FlatDistance(me, p) < 10 || playerActiveList.size() <= 3) return p;
    return glm::vec3(0);
  }
  if (box) return box->position();
  return glm::vec3(0);
}

void GamePlayManager::StopAttackInfo() {
  StopRoutine(attackInfoCo);
}

void GamePlayManager::ShowAttackResultUI(fighters::Player* e) {
  StopAttackInfo();
  // Set before the routine starts, since AttackInfo reads its target from this field; stopping the
  // old routine first keeps two from writing the same display.
  myAttackEnemy = e;
  attackInfoCo = StartRoutine(AttackInfo());
}

// Clearing the target lets a running AttackInfo leave its loop at its next step instead of
// following a fighter that is gone.
void GamePlayManager::RemoveMyAttackEnemy(fighters::Player* player) {
  if (myAttackEnemy.get() == player) myAttackEnemy.Reset();
}

// Shows how far the struck fighter flies, measured flat from where it stood when the routine
// began, about 60 times a second. It ends when the target is cleared or starts coming back, and
// the last figure stays up for 2 s.
plat::Routine GamePlayManager::AttackInfo() {
  fighters::Player* e = myAttackEnemy.get();
  if (!e) co_return;
  const glm::vec3 start = e->gameObject()->position();
  auto* play = Hud();
  if (play) play->ShowDistanceInfo(0, e->GetPlayerInfo());
  int best = 0;
  while (true) {
    co_await plat::WaitForSeconds{0.016666f};
    fighters::Player* target = myAttackEnemy.get();
    if (!target) break;
    glm::vec3 d = target->gameObject()->position() - start;
    d.y = 0;
    // Cut to whole units, so small wobbles backward within a unit do not end the count. A flight
    // of 7.8 becomes 7 and is shown as 35.
    const int dist = static_cast<int>(glm::length(d));
    if (dist < best) break;
    best = dist;
    if (play) play->SetDistanceInfo(best * 5);
  }
  co_await plat::WaitForSeconds{2.0f};
  if (play) play->HideDistanceInfo();
}

}  // namespace match
