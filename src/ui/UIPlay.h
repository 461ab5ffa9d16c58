// The in-match display: the human fighter's power gauge and knock-out count, the kill, knocked-out
// and win banners, the knock-off distance panel, the pause button and pause popup, the result
// screens of the modes, and the pools of floating name labels and health bars that fighters and
// towers borrow. The nodes come from the scene; every one of them may be missing,
// and the state the match drives is kept all the same.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "fighters/FighterDisplay.h"
#include "match/MatchDisplay.h"
#include "platform/scene/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_HPInfo.h"

namespace fighters {
struct PlayerInfo;
}
namespace match {
struct GameResultInfoSurvival;
struct GameResultInfoStage;      // wave modes (UIPlayWaves.cpp)
struct GameResultInfoTeamTower;  // wave modes (UIPlayWaves.cpp)
}  // namespace match

namespace ui {

class UI_GameResultStage;
class UI_GameResultSurvival;
class UI_GameResultTeamTower;
class Pop_GradeChange;

class UIPlay : public plat::Component, public match::MatchDisplay, public fighters::FighterDisplay {
  BRAWLER_COMPONENT(UIPlay)
 public:
  static constexpr int kNameLabelCount = 10;
  static constexpr int kHPBarCount = 20;
  static constexpr int kDefaultKillBanners = 5;  // combo banners for runs of 1 … 5 knock-outs
  static constexpr float kBannerTime = 2.0f;     // seconds a kill or knocked-out banner stays
  static constexpr const char* kGaugeIdleClip = "UI_PowerGauge_Idle_01";
  static constexpr const char* kGaugeMaxClip = "UI_PowerGauge_Max_01";

  bool pauseButtonShown = false;
  bool distanceShown = false;
  int distance = 0;  // whole display metres
  std::string distanceName;
  int initPlayCount = 0;

  // Name labels and health bars: templates and their parents (made by code when the scene
  // gives none).
  plat::Ref<UIPlayerInfo> playerName;
  plat::Ref<plat::GameObject> CharacterNameBase;
  plat::Ref<plat::GameObject> HP_UIBase;
  plat::Ref<plat::GameObject> HP_UI;
  std::vector<UIPlayerInfo*> playerNameList;  // idle labels
  std::vector<UI_HPInfo*> HPUIList;           // idle bars

  // The interface camera that turns screen points into label places (none: the interface is
  // drawn straight in screen pixels).
  plat::Ref<plat::Camera> uiCamera;

  // The power gauge group and its fill image; the fill turns maxColor once the charge is full.
  plat::Ref<plat::GameObject> powerGaugeBase;
  plat::Ref<plat::Image> powerGaugeFill;
  glm::vec4 gaugeColor{1, 0.72f, 0.1f, 1};
  glm::vec4 gaugeMaxColor{1, 0.25f, 0.15f, 1};
  float powerGauge = 0;
  std::string powerGaugeClip;  // the clip the gauge group plays

  // Knock-outs and banners.
  plat::Ref<plat::GameObject> killCountBase;
  plat::Ref<plat::Text> killCountText;
  std::vector<plat::Ref<plat::GameObject>> killMessage;  // element k-1: the banner of a run of k
  plat::Ref<plat::GameObject> killedMessage;
  plat::Ref<UIPlayerInfo> killedEnemyInfo;
  plat::Ref<plat::GameObject> winMessage;
  plat::Ref<plat::GameObject> distanceInfo;
  plat::Ref<plat::Text> attackDistance;
  plat::Ref<UIPlayerInfo> attackInfoInfo;

  // Pause.
  plat::Ref<plat::GameObject> Button_GamePause;
  plat::Ref<plat::GameObject> Pop_GamePause;
  plat::Ref<plat::Button> continueButton;
  plat::Ref<plat::Button> homeButton;
  plat::Ref<plat::Text> pauseHint;  // the popup's line under its buttons
  float prevTimeScale = 1;

  // The stage result screen (cleared, continue offer, failed) and the native advert panel the
  // result screens may show.
  plat::Ref<UI_GameResultStage> GameResultStage;
  plat::Ref<UI_GameResultSurvival> resultSurvival;  // the ranking table of last-one-standing games
  plat::Ref<UI_GameResultTeamTower> GameResultTeamTower;  // tower defence and team survival
  plat::Ref<Pop_GradeChange> pop_gradeChange;             // the grade-up popup of a result
  plat::Ref<plat::GameObject> NativeBanner;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void InitUI();
  void InitPlay() override;
  void SetHideGamePauseButton(bool show) override;
  void ShowDistanceInfo(int distance, const fighters::PlayerInfo& info) override;
  void SetDistanceInfo(int distance) override;
  void HideDistanceInfo() override;

  // Pause: the popup opens with the time scale at 0 and closes restoring it.
  void OnGamePause();
  void OnGameContinue();
  // Pauses with the reason on the popup's hint line (a pad pulled out), until it goes on.
  void PauseBecause(const std::string& reason) override;
  bool pausePopupShown() const;
  // The back key during a match: false while the result is up; otherwise toggles the pause.
  bool GoToBack() override;

  // The match's banners and the result.
  void SetKillCount(int count) override;
  void SetKillMessage(int count, const fighters::PlayerInfo& info) override;
  void SetKilled(const fighters::PlayerInfo& info) override;
  void SetWin() override;
  void SetSurvivalModeRank(int rank, const fighters::PlayerInfo& info) override;
  void SetGameResultSurvival(const match::GameResultInfoSurvival& result) override;
  int killCount = 0;
  int killMessageCount = 0;  // the combo banner shown (0: none)
  bool killedShown = false;
  bool winShown = false;
  bool resultShown = false;
  std::string pauseHintText_;
  std::string tutorialTouchText_;  // the hint's words as the scene has them  // the hint as the scene has it, while a
                                   // reason stands in for it
  const match::GameResultInfoSurvival* survivalResult = nullptr;

  // Leaving the result (or the pause popup): next goes on (next stage or the lobby), the home
  // button goes back to the lobby.
  void OnNext();
  void OnHome();
  // After a paid continue: the result has gone and the gauge and count show again.
  void ContinueGame();
  // The grade-up popup; `finish` runs when it closes (at once when the scene has none).
  void OpenPopGradeChange(int prevGrade, int grade, std::function<void()> finish);
  void ShowNativeBanner(bool show);
  // Waits `time` seconds of game time, then calls `callback`.
  void ShowWait(float time, std::function<void()> callback);
  // Hides the match elements under a result screen.
  void HideMatchElements();
  // Shows a result screen over the match (none: only the match elements make way).
  void ShowResultScreen(plat::GameObject* screen);
  // Hides every result screen.
  void HideResultScreens();

  void SetPowerGauge(float gauge) override;
  void ResetPowerGauge() override;

  UIPlayerInfo* AllocPlayerInfoUI() override;
  void ReleasePlayerInfoUI(fighters::NameLabel* label) override;
  // At a match start: name labels, shown or idle, for that many fighters on the floor at once,
  // and icons of `grade` for all of them beside the knock-out banners (a label keeps its icon
  // while idle), so no label is copied and no icon built while the match runs.
  void StockNameLabels(int fighters, int grade) override;
  // Icons of every grade waiting for all the banners that show a fighter's grade (each kill
  // banner, the knocked-out message and the distance line keep theirs while hidden), beside the
  // ones the fighters' labels already wear: called again once the match's fighters are set up.
  void StockGradeIcons() override;
  UI_HPInfo* AllocHPUI() override;
  void ReleaseHPUI(fighters::HealthBar* bar) override;
  // Puts a label or bar node so that its pivot sits on a screen point (pixels from the
  // bottom-left), through the interface camera when there is one.
  glm::vec2 PlaceOnScreen(plat::GameObject* node, const glm::vec3& screenPoint) const override;
  glm::vec2 LabelLayerScale() const override;
  fighters::LabelGrid& Labels() override { return labelGrid_; }
  // Label and bar nodes put on screen since the display was made (none in frames nobody sees).
  uint64_t placements() const { return placements_; }

  // The tutorial hint at the start of every game: its clip played three times, then hidden;
  // it goes at once when the player steers.
  plat::Ref<plat::GameObject> tutorial;
  static constexpr int kTutorialPlays = 3;
  int tutorialPlays = 0;  // plays finished in this game
  void StopTutorial();
  static constexpr const char* kTutorialPadText = "STICK TO STEER  -  RELEASE THE BOTTOM BUTTON";
  static constexpr const char* kTutorialPartyText = "KEYS OR STICK STEER  -  RELEASE YOUR BUTTON";
  // The hint's words for the devices in use: the scene's touch words, a pad's, or a party's.
  void WordTutorial();

  // ---- Wave modes (stage, tower defence, team survival); implemented in UIPlayWaves.cpp ----
  // The wave banner and its countdown text, the stage progress bar with its wave dividers, the
  // respawn countdown and the two wave-mode results. The state is kept here for the screens.
  void ShowWaveInfo() override;
  void SetWaveTimeCount(const std::string& text) override;
  void SetWaveNo(int waveNo) override;
  void ShowWaveProgress(bool show) override;
  void SetWavePartition(int no) override;
  void SetStageNo(int stageNo) override;
  void SetStageProgress(float progress) override;
  void SetRespawnInfo(bool show) override;
  void SetRespawnTime(const std::string& text) override;
  void SetGameResultModeStage(const match::GameResultInfoStage& result) override;
  void SetGameResultModeTeamTower(const match::GameResultInfoTeamTower& result) override;
  void CloseStageResult() override {
    resultShown = false;
    stageResult = nullptr;
  }
  int waveInfoShownCount = 0;     // times the wave banner was shown
  std::string waveTimeCountText;  // the countdown text ("3", "2", "1", "Fight!!" or empty)
  std::string waveNoText;         // "WAVE " and the wave number
  bool waveProgressShown = false;
  int wavePartition = 0;          // the stage's number of waves the bar is divided into
  int currentStageNo = 0;
  int nextStageNo = 0;
  float stageProgress = 0;        // 0 … 1
  bool respawnInfoShown = false;
  std::string respawnTimeText;
  const match::GameResultInfoStage* stageResult = nullptr;
  const match::GameResultInfoTeamTower* teamTowerResult = nullptr;
  // The stage progress bar: its group, the fill set at once and the trailing fill that catches
  // up half a second later, the stage numbers at its ends, and the wave divider layouts
  // (element n-2 for a stage of n waves).
  plat::Ref<plat::GameObject> waveProgress;
  plat::Ref<plat::Image> waveProgressBar01, waveProgressBar02;
  plat::Ref<plat::Text> currentStageNoText, nextStageNoText;
  std::vector<plat::Ref<plat::GameObject>> wavePartitionLayouts;
  static constexpr float kTrailWait = 0.5f;
  static constexpr float kTrailTime = 0.3f;
  // The visible lines of the wave modes: wave and countdown, stage and progress, respawn.
  plat::Ref<plat::Text> waveInfoText;
  plat::Ref<plat::Text> respawnInfoText;
  void RefreshWaveTexts();
  // ---- end of wave modes ----

 private:
  bool initialised_ = false;
  int nameLabelsMade_ = 0;
  mutable uint64_t placements_ = 0;
  // The label and bar layers' layouts, worked out once a frame for placing their nodes.
  struct LayerFrame {
    uint64_t frame = 0;  // frame count + 1 (0: none yet)
    const plat::RectTransform* layer = nullptr;
    plat::RectTransform::ChildFrame children;
  };
  mutable LayerFrame layerFrames_[2];  // name labels, health bars
  const LayerFrame& LayerFrameOf(int which) const;
  fighters::LabelGrid labelGrid_;
  // Sets the flag; the fighters' floating name labels and health bars hide while a result is up,
  // so they do not show through its panel.
  void SetResultShown(bool shown);
  UIPlayerInfo* CreateNameLabel();
  UI_HPInfo* CreateHPBar();
  void PlayGaugeClip(const char* clip);
  void ShowGaugeFill();
  void HideKillBanners();
  int KillBannerCount() const;
  void LeaveResult(bool home);
  void HideAfter(plat::GameObject* banner, float seconds);
  plat::Routine HideBannerAfter(plat::Ref<plat::GameObject> banner, float seconds);
  plat::Routine TutorialPlays();
  plat::Routine TrailProgress();
  plat::RoutineHandle tutorialCo_, showProgressCo_;
};

}  // namespace ui
