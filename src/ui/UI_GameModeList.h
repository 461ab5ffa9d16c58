// The lobby's mode tiles: one UI_SelectGameMode per mode in a snapping horizontal list. The
// tile that comes to the middle opens (its clip plays), the one that leaves it closes; a locked
// tile shows the grade that unlocks it; the stage tile also shows the current stage number.
#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "core/UIMessage.h"
#include "platform/ui/ui_widgets.h"
#include "platform/scene/template.h"
#include "ui/UIScrollViewBase.h"

namespace ui {

class UI_SelectGameMode : public plat::Component {
  BRAWLER_COMPONENT(UI_SelectGameMode)
 public:
  static constexpr const char* kSelectClip = "UI_Mode_Select_Survival_01";
  static constexpr const char* kDeselectClip = "UI_Mode_Deselect_Survival_02";

  core::GameMode mode = core::GameMode::normal;
  bool online = false;  // the ONLINE tile: a last-one-standing match against players on a match server
  plat::Ref<plat::GameObject> UnLockUI;            // the lock overlay (may be absent)
  plat::Ref<plat::Text> unlockGrade;               // the unlocking grade
  plat::Ref<plat::GameObject> unlockGradeIconPos;  // anchor of the unlocking grade's icon
  plat::Ref<plat::GameObject> unlocked;            // the newly-unlocked badge (may be absent)
  plat::Ref<plat::Button> playButton;              // the tile's play button
  // The tile's own content that makes way for the lock overlay while the mode is locked (its
  // description, stage number and play label would show through it under the lock).
  std::vector<plat::Ref<plat::GameObject>> lockedHides;
  bool opened = false, opening = false;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnDisable() override;

  core::GameMode GetGameMode() const { return mode; }
  bool locked() const;
  void UpdateInfo();
  void SetGradeIcon(int grade);
  void OnSelectGameMode();
  void SelectCancel();
  void OnStartPlay();
  void ShowNewUnlocked();
  void ProcessMessage(const core::UIMessage&) {}

  // The grade from which a mode can be played (1 for the modes that are never locked).
  static int UnlockGradeOf(core::GameMode mode);

 private:
  plat::Routine FinishOpening(float seconds);
  void PlayClip(const char* name);
};

class UI_MenuStageInfo : public plat::Component {
  BRAWLER_COMPONENT(UI_MenuStageInfo)
 public:
  plat::Ref<plat::Text> currentStageNo;
  void Serialize(plat::Fields& f) override { f("currentStageNo", currentStageNo); }
  void UpdateInfo();
};

class UI_GameModeList : public UIScrollViewBase {
  BRAWLER_COMPONENT(UI_GameModeList)
 public:
  std::vector<plat::Ref<UI_SelectGameMode>> gameModeSelectList;

  void Awake() override;
  void Start() override;
  void Update() override;

  plat::GameObject* GetSelectItem(int index) override;
  void ChangeSelectItem(int idx) override;
  void Refresh();
  // Badges the first tile of the mode and slides it to the middle.
  void Scroll(core::GameMode mode);
  void ProcessMessage(const core::UIMessage& message);
  UI_SelectGameMode* Tile(core::GameMode mode) const;
  UI_SelectGameMode* selected() const;
};

}  // namespace ui
