#include "ui/UIPlay.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "match/GameResultInfoStage.h"

#include "fighters/PlayController.h"
#include "fighters/PlayerInfo.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "presentation/SoundManager.h"
#include "ui/Pop_GradeChange.h"
#include "ui/UIGradeList.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UIPlayerKillMessage.h"
#include "ui/UIPopupShared.h"
#include "ui/UI_GameResultStage.h"
#include "ui/UI_GameResultSurvival.h"
#include "ui/UI_GameResultTeamTower.h"
#include "ui/UI_HPInfo.h"
#include "ui/UI_TextShadow.h"

namespace ui {

namespace {
// A parent node for labels or bars that covers the whole display.
plat::GameObject* MakeLayer(plat::Scene& scene, const char* name, plat::GameObject* parent) {
  plat::GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<plat::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return o;
}
}  // namespace

void UIPlay::Serialize(plat::Fields& f) {
  f("playerName", playerName)("CharacterNameBase", CharacterNameBase)("HP_UIBase", HP_UIBase)("HP_UI", HP_UI)(
      "powerGaugeBase", powerGaugeBase)("powerGaugeFill", powerGaugeFill)("gaugeColor", gaugeColor)(
      "gaugeMaxColor", gaugeMaxColor)("uiCamera", uiCamera)("killCountBase", killCountBase)(
      "killCountText", killCountText)("killMessage", killMessage)("killedMessage", killedMessage)(
      "killedEnemyInfo", killedEnemyInfo)("winMessage", winMessage)("distanceInfo", distanceInfo)(
      "attackDistance", attackDistance)("attackInfoInfo", attackInfoInfo)("Button_GamePause", Button_GamePause)(
      "Pop_GamePause", Pop_GamePause)("continueButton", continueButton)("homeButton", homeButton)(
      "pauseHint", pauseHint)("GameResultStage", GameResultStage)("resultSurvival", resultSurvival)(
      "GameResultTeamTower", GameResultTeamTower)("pop_gradeChange", pop_gradeChange)("waveProgress", waveProgress)(
      "waveProgressBar01", waveProgressBar01)("waveProgressBar02", waveProgressBar02)(
      "currentStageNo", currentStageNoText)("nextStageNo", nextStageNoText)("wavePartition", wavePartitionLayouts)(
      "tutorial", tutorial)("NativeBanner", NativeBanner)("waveInfoText", waveInfoText)("respawnInfoText",
                                                                                        respawnInfoText);
}

void UIPlay::Awake() {
  if (Button_GamePause)
    if (auto* b = Button_GamePause->GetComponent<plat::Button>()) b->onClick.AddListener([this] { OnGamePause(); });
  if (auto* b = continueButton.get()) b->onClick.AddListener([this] { OnGameContinue(); });
  if (auto* b = homeButton.get()) b->onClick.AddListener([this] { OnHome(); });
  plat::Button* pause = Button_GamePause ? Button_GamePause->GetComponent<plat::Button>() : nullptr;
  for (plat::Button* b : {pause, continueButton.get(), homeButton.get()})
    if (b) b->onClick.AddListener(presentation::SoundManager::PlayTap);
  // The hidden labels (the push distance, the name label copied for each fighter) get their
  // shade now rather than in the match frame that first shows them.
  UI_TextShadow::ApplyUnder(gameObject());
}

UIPlayerInfo* UIPlay::CreateNameLabel() {
  if (!CharacterNameBase) CharacterNameBase = MakeLayer(*scene(), "CharacterNameBase", gameObject());
  plat::GameObject* o = nullptr;
  if (playerName) o = scene()->Clone(playerName->gameObject(), CharacterNameBase.get());
  if (!o) {
    o = scene()->CreateObject("PlayerName", CharacterNameBase.get());
    o->AddComponent<UIPlayerInfo>();
  }
  o->SetActive(false);
  // Its shadowed texts take their shade now rather than when it first shows.
  UI_TextShadow::ApplyUnder(o);
  ++nameLabelsMade_;
  return o->GetComponent<UIPlayerInfo>();
}

// Works like CreateNameLabel, but HP_UI is a plain node and may lack the component. Such a clone
// is destroyed and replaced by a bare bar.
UI_HPInfo* UIPlay::CreateHPBar() {
  if (!HP_UIBase) HP_UIBase = MakeLayer(*scene(), "HP_UIBase", gameObject());
  plat::GameObject* o = nullptr;
  if (HP_UI) o = scene()->Clone(HP_UI.get(), HP_UIBase.get());
  if (o && !o->GetComponent<UI_HPInfo>()) {
    plat::Error("{}: the health bar template has no UI_HPInfo", HP_UI->name);
    scene()->DestroyImmediate(o);
    o = nullptr;
  }
  if (!o) {
    o = scene()->CreateObject("HP_UI", HP_UIBase.get());
    o->AddComponent<UI_HPInfo>();
  }
  o->SetActive(false);
  return o->GetComponent<UI_HPInfo>();
}

void UIPlay::InitUI() {
  if (initialised_) return;
  initialised_ = true;
  for (int i = 0; i < kNameLabelCount; ++i) playerNameList.push_back(CreateNameLabel());
  for (int i = 0; i < kHPBarCount; ++i) HPUIList.push_back(CreateHPBar());
  // The templates themselves stay hidden; only their copies are shown.
  if (playerName) ShowNode(playerName->gameObject(), false);
  ShowNode(HP_UI.get(), false);
  ShowNode(powerGaugeBase.get(), false);
  if (pop_gradeChange) ShowNode(pop_gradeChange->gameObject(), false);
  ShowNode(tutorial.get(), false);
}

void UIPlay::InitPlay() {
  ++initPlayCount;
  StopAllRoutines();
  SetResultShown(false);
  survivalResult = nullptr;
  HideResultScreens();
  ShowNode(NativeBanner.get(), false);
  ShowNode(Pop_GamePause.get(), false);
  SetHideGamePauseButton(false);

  ShowNode(powerGaugeBase.get(), true);
  ShowNode(killCountBase.get(), true);
  SetKillCount(0);
  powerGauge = 0;
  ShowGaugeFill();
  PlayGaugeClip(kGaugeIdleClip);

  killMessageCount = 0;
  killedShown = false;
  winShown = false;
  ShowNode(killedMessage.get(), false);
  ShowNode(winMessage.get(), false);
  HideKillBanners();
  StockGradeIcons();
  // Every banner's timer may run at once, the knocked-out message's too.
  plat::StockRoutineFrames(KillBannerCount() + 1, [this] { return HideBannerAfter(nullptr, 0); });
  HideDistanceInfo();
  tutorialPlays = 0;
  tutorialCo_ = StartRoutine(TutorialPlays());

  // The wave modes' lines start empty in every match.
  waveTimeCountText.clear();
  waveNoText.clear();
  waveProgressShown = false;
  respawnInfoShown = false;
  respawnTimeText.clear();
  stageResult = nullptr;
  teamTowerResult = nullptr;
  ShowNode(waveProgress.get(), false);
  if (waveInfoText) ShowNode(waveInfoText->gameObject(), true);
  if (respawnInfoText) ShowNode(respawnInfoText->gameObject(), true);
  // "WAVE 12   00:30", a stage and its progress below it, "BACK IN 5": room for all of it.
  constexpr size_t kWaveLineRoom = 64;
  for (plat::Text* t : {waveInfoText.get(), respawnInfoText.get()})
    if (t) t->text.reserve(kWaveLineRoom);
  RefreshWaveTexts();
}

void UIPlay::SetHideGamePauseButton(bool show) {
  pauseButtonShown = show;
  ShowNode(Button_GamePause.get(), show);
}

void UIPlay::ShowDistanceInfo(int d, const fighters::PlayerInfo& info) {
  distanceShown = true;
  distanceName = info.userName;
  ShowNode(distanceInfo.get(), true);
  if (auto* who = attackInfoInfo.get()) who->SetInfo(info);
  SetDistanceInfo(d);
}

void UIPlay::SetDistanceInfo(int d) {
  distance = d;
  if (auto* t = attackDistance.get()) t->text = std::to_string(d) + "m";
}

void UIPlay::HideDistanceInfo() {
  distanceShown = false;
  ShowNode(distanceInfo.get(), false);
}

// ---- Pause ----

bool UIPlay::pausePopupShown() const { return NodeShown(Pop_GamePause.get()); }

void UIPlay::OnGamePause() {
  if (pausePopupShown() || !pauseButtonShown) return;
  // An ordinary pause shows the ordinary hint, whatever paused the one before.
  if (plat::Text* hint = pauseHint.get(); hint && !pauseHintText_.empty()) hint->text = pauseHintText_;
  flow::GameManager::instance()->SetGamePause(true);
  SetHideGamePauseButton(false);
  if (Pop_GamePause) Pop_GamePause->SetActive(true);
  plat::Time& t = scene()->time();
  prevTimeScale = t.timeScale;
  t.timeScale = 0;
  plat::Info("match paused");
}

void UIPlay::PauseBecause(const std::string& reason) {
  OnGamePause();
  plat::Text* hint = pauseHint.get();
  if (!pausePopupShown() || !hint) return;
  if (pauseHintText_.empty()) pauseHintText_ = hint->text;
  hint->text = reason;
}

void UIPlay::OnGameContinue() {
  if (!pausePopupShown()) return;
  flow::GameManager::instance()->SetGamePause(false);
  SetHideGamePauseButton(true);
  ShowNode(Pop_GamePause.get(), false);
  plat::Time& t = scene()->time();
  t.timeScale = prevTimeScale;
  if (t.timeScale == 0) t.timeScale = 1;
  plat::Info("match continued");
}

// Going to the background during play pauses the match; coming back leaves it paused until the
// player continues. (This display only hears it while it is shown, that is during a match.)
void UIPlay::OnApplicationPause(bool paused) {
  if (paused) OnGamePause();
}

// Returns true even when OnGamePause refuses, for example while the pause button is hidden.
bool UIPlay::GoToBack() {
  if (resultShown) return false;
  if (pausePopupShown()) OnGameContinue();
  else OnGamePause();
  return true;
}

// ---- Leaving ----

void UIPlay::LeaveResult(bool home) {
  scene()->time().timeScale = 1;
  flow::GameManager::instance()->SetGamePause(false);
  SetResultShown(false);
  HideResultScreens();
  ShowNode(NativeBanner.get(), false);
  ShowNode(Pop_GamePause.get(), false);
  // A failed stage has no next stage to go on to: its result leaves for the lobby.
  if (stageResult && !stageResult->clear) home = true;
  stageResult = nullptr;
  teamTowerResult = nullptr;
  auto* play = match::GamePlayManager::instance();
  if (home) play->EndGame();
  else play->OnNext();
}

void UIPlay::OnNext() { LeaveResult(false); }
void UIPlay::OnHome() { LeaveResult(true); }

void UIPlay::SetResultShown(bool shown) {
  resultShown = shown;
  ShowNode(CharacterNameBase.get(), !shown);
  ShowNode(HP_UIBase.get(), !shown);
}

void UIPlay::HideResultScreens() {
  if (GameResultStage) ShowNode(GameResultStage->gameObject(), false);
  if (resultSurvival) ShowNode(resultSurvival->gameObject(), false);
  if (GameResultTeamTower) ShowNode(GameResultTeamTower->gameObject(), false);
  if (pop_gradeChange) ShowNode(pop_gradeChange->gameObject(), false);
}

void UIPlay::ContinueGame() {
  SetResultShown(false);
  stageResult = nullptr;
  ShowNode(NativeBanner.get(), false);
  ShowNode(powerGaugeBase.get(), true);
  ShowNode(killCountBase.get(), true);
  if (waveInfoText) ShowNode(waveInfoText->gameObject(), true);
}

void UIPlay::OpenPopGradeChange(int prevGrade, int grade, std::function<void()> finish) {
  plat::Info("grade {} -> {}", prevGrade, grade);
  Pop_GradeChange* pop = pop_gradeChange.get();
  if (!pop) {
    if (finish) finish();
    return;
  }
  ShowNode(pop->gameObject(), true);
  pop->SetInfo(prevGrade, grade, std::move(finish));
}

void UIPlay::ShowNativeBanner(bool show) { ShowNode(NativeBanner.get(), show); }

void UIPlay::ShowWait(float seconds, std::function<void()> callback) {
  StartRoutine(core::ShowWait(seconds, std::move(callback)));
}

// ---- Tutorial hint ----

void UIPlay::WordTutorial() {
  plat::Text* text = tutorial ? tutorial->GetComponentInChildren<plat::Text>(true) : nullptr;
  if (!text) return;
  if (tutorialTouchText_.empty()) tutorialTouchText_ = text->text;
  // The touch words (a drag and a lifted finger) read wrong to a pad's or a party's players.
  auto* play = match::GamePlayManager::instance();
  const bool party = play && play->InParty();
  const bool pad = !plat::EventSystem::Get(*scene())->pads().connected().empty();
  text->text = party ? kTutorialPartyText : pad ? kTutorialPadText : tutorialTouchText_;
}

plat::Routine UIPlay::TutorialPlays() {
  plat::GameObject* hint = tutorial.get();
  if (!hint) co_return;
  WordTutorial();
  auto* anim = hint->GetComponent<plat::Animation>();
  const plat::AnimationClip* clip = anim ? anim->GetClip(anim->clip) : nullptr;
  const float length = clip ? clip->Length() : 2.0f;
  while (tutorialPlays < kTutorialPlays) {
    ShowNode(hint, true);
    if (anim) {
      anim->Stop();
      anim->Play();
    }
    co_await plat::WaitForSeconds{length};
    ShowNode(hint, false);
    ++tutorialPlays;
  }
}

// The hint has done its work once the player steers (the stick or the keys).
void UIPlay::Update() {
  plat::GameObject* hint = tutorial.get();
  if (!hint || !hint->activeSelf()) return;
  auto* play = match::GamePlayManager::instance();
  const fighters::PlayController* controls = play ? play->controller.get() : nullptr;
  if (controls && controls->move != glm::vec3(0)) StopTutorial();
}

void UIPlay::StopTutorial() {
  StopRoutine(tutorialCo_);
  ShowNode(tutorial.get(), false);
}

// ---- Power gauge ----

void UIPlay::PlayGaugeClip(const char* clip) {
  powerGaugeClip = clip;
  if (!powerGaugeBase) return;
  if (auto* anim = powerGaugeBase->GetComponent<plat::Animation>()) {
    anim->Stop();
    anim->Play(clip);
  }
}

void UIPlay::ShowGaugeFill() {
  if (plat::Image* img = powerGaugeFill.get()) {
    img->SetFillAmount(powerGauge);
    img->color = powerGauge >= 1 ? gaugeMaxColor : gaugeColor;
  }
}

// The full clip starts only on the step across 1: going from 0.8 to 1 plays it, another 1 does not
// restart it. Falling below 1 changes only fill and colour; ResetPowerGauge or InitPlay brings
// back the idle clip.
void UIPlay::SetPowerGauge(float gauge) {
  const float previous = powerGauge;
  powerGauge = gauge;
  ShowGaugeFill();
  if (gauge >= 1 && previous < 1) PlayGaugeClip(kGaugeMaxClip);
}

// While the display is inactive this does nothing, so the old charge stays. InitPlay does its own
// reset without this check.
void UIPlay::ResetPowerGauge() {
  if (!gameObject()->activeInHierarchy()) return;
  powerGauge = 0;
  ShowGaugeFill();
  PlayGaugeClip(kGaugeIdleClip);
}

// ---- Pools ----

namespace {
// Takes the idle label or bar given back last (making one when none is idle) and shows it: the
// ones a match start stocked beyond what is in use wait untouched, with no grade icon to fetch.
template <class T, class Make>
T* TakeFromPool(std::vector<T*>& idle, Make make) {
  if (idle.empty()) idle.push_back(make());
  T* item = idle.back();
  idle.pop_back();
  item->gameObject()->SetActive(true);
  return item;
}

// Hides a label or bar and puts it back among the idle ones (once, however often it is given).
template <class T>
void ReturnToPool(std::vector<T*>& idle, T* item) {
  if (!item) return;
  item->gameObject()->SetActive(false);
  if (std::find(idle.begin(), idle.end(), item) == idle.end()) idle.push_back(item);
}
}  // namespace

UIPlayerInfo* UIPlay::AllocPlayerInfoUI() { return TakeFromPool(playerNameList, [this] { return CreateNameLabel(); }); }
// The pools hold only the display's own labels and bars.
void UIPlay::ReleasePlayerInfoUI(fighters::NameLabel* label) {
  ReturnToPool(playerNameList, static_cast<UIPlayerInfo*>(label));
}
void UIPlay::StockNameLabels(int fighters, int grade) {
  while (nameLabelsMade_ < fighters) playerNameList.push_back(CreateNameLabel());
  for (UIPlayerInfo* label : playerNameList) label->MakeRoomForIcon();
  playerNameList.reserve(static_cast<size_t>(nameLabelsMade_));  // room for all of them back
  if (auto* grades = UIGradeList::Find()) grades->StockIcons(grade, nameLabelsMade_ + KillBannerCount() + 1);
}
void UIPlay::StockGradeIcons() {
  if (auto* grades = UIGradeList::Find()) grades->StockIcons(KillBannerCount() + 2);
  for (auto& banner : killMessage)
    if (auto* message = banner ? banner->GetComponent<UIPlayerKillMessage>() : nullptr)
      if (auto* who = message->playerInfo.get()) who->MakeRoomForIcon();
  for (UIPlayerInfo* who : {killedEnemyInfo.get(), attackInfoInfo.get()})
    if (who) who->MakeRoomForIcon();
}
UI_HPInfo* UIPlay::AllocHPUI() { return TakeFromPool(HPUIList, [this] { return CreateHPBar(); }); }
void UIPlay::ReleaseHPUI(fighters::HealthBar* bar) { ReturnToPool(HPUIList, static_cast<UI_HPInfo*>(bar)); }

const UIPlay::LayerFrame& UIPlay::LayerFrameOf(int which) const {
  LayerFrame& f = layerFrames_[which];
  const uint64_t frame = time().frameCount + 1;  // + 1: frame 0 is a frame too
  if (f.frame != frame || !f.layer) {
    // The interface's layout is settled by the per-frame pass (the screen size, the banner's
    // room), before the fighters place their labels after it.
    const plat::GameObject* layer = which == 0 ? CharacterNameBase.get() : HP_UIBase.get();
    f.frame = frame;
    f.layer = layer ? layer->GetComponent<plat::RectTransform>() : nullptr;
    f.children = f.layer ? f.layer->FrameForChildren() : plat::RectTransform::ChildFrame{};
  }
  return f;
}

glm::vec2 UIPlay::PlaceOnScreen(plat::GameObject* node, const glm::vec3& screenPoint) const {
  const glm::vec3 world = plat::UiScreenToWorld(uiCamera.get(), glm::vec2(screenPoint));
  if (!node) return world;
  ++placements_;
  auto* rt = node->GetComponent<plat::RectTransform>();
  if (!rt) {
    node->SetPosition(world);
    return world;
  }
  const plat::RectTransform* parent = rt->parentRect();
  for (int which = 0; which < 2; ++which)
    if (const LayerFrame& f = LayerFrameOf(which); f.layer && f.layer == parent) {
      rt->SetPosition(world, f.children);
      return world;
    }
  rt->SetPosition(world);
  return world;
}

glm::vec2 UIPlay::LabelLayerScale() const {
  return LayerFrameOf(0).layer ? LayerFrameOf(0).children.scale : glm::vec2(1);
}

}  // namespace ui
