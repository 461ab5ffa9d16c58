/*
 * Fills, locks, opens and starts the lobby's mode tiles. Update runs CheckSelectItem every frame,
 * and when another tile is nearest, ChangeSelectItem closes the old tile and opens the new one.
 * Opening plays a clip, sends a SelectMode message and, after the clip's length, calls
 * CompleteGameModeSelect on the main screen. Awake gathers the tiles and Refresh sets
 * totalItemCount from them, so no tile can be chosen before Refresh has run.
 */
#include "ui/UI_GameModeList.h"

#include <string>

#include "core/GameConfig.h"
#include "data/UserDataManager.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIGradeList.h"
#include "ui/UIMain.h"
#include "presentation/SoundManager.h"
#include "ui/UIManager.h"

namespace ui {

// ---- one tile ----

void UI_SelectGameMode::Serialize(plat::Fields& f) {
  f("mode", mode)("UnLockUI", UnLockUI)("unlockGrade", unlockGrade)("unlockGradeIconPos", unlockGradeIconPos)(
      "unlocked", unlocked)("playButton", playButton)("lockedHides", lockedHides)("online", online);
}

void UI_SelectGameMode::Awake() {
  if (unlocked) unlocked->SetActive(false);
  if (auto* b = playButton.get()) b->onClick.AddListener([this] {
      // The tap sound comes before the checks in OnStartPlay, so it is heard even when a locked
      // tile refuses to start.
      presentation::SoundManager::PlayTap();
      OnStartPlay();
    });
}

void UI_SelectGameMode::OnDisable() {
  // The badge put up by ShowNewUnlocked lasts only until the tile is next disabled.
  if (unlocked) unlocked->SetActive(false);
}

int UI_SelectGameMode::UnlockGradeOf(core::GameMode mode) {
  auto* config = core::GameConfig::instance();
  switch (mode) {
    case core::GameMode::stage: return config->UnlockGradeStageMode;
    case core::GameMode::teamSurvival: return config->UnlockGradeTeamSurvival;
    case core::GameMode::towerDefence: return config->UnlockGradeTowerDefence;
    default: return 1;
  }
}

bool UI_SelectGameMode::locked() const {
  // Reaching the unlock grade is enough: with an unlock grade of 5, a player of grade 4 is locked
  // out and one of grade 5 is not.
  return data::UserDataManager::instance()->GetGrade() < UnlockGradeOf(mode);
}

void UI_SelectGameMode::UpdateInfo() {
  // The online tile is present only while a playOnline handler is set; other tiles keep their
  // active state.
  if (online) gameObject()->SetActive(static_cast<bool>(UIManager::instance()->playOnline));
  const bool isLocked = locked();
  if (UnLockUI) UnLockUI->SetActive(isLocked);
  for (auto& o : lockedHides)
    if (o) o->SetActive(!isLocked);
  if (isLocked) SetGradeIcon(UnlockGradeOf(mode));
  if (auto* info = gameObject()->GetComponent<UI_MenuStageInfo>()) info->UpdateInfo();
}

void UI_SelectGameMode::SetGradeIcon(int grade) {
  if (plat::GameObject* anchor = unlockGradeIconPos.get()) {
    // Icons are borrowed from the shared pool, so the old one goes back before a new one is
    // fetched. The loop runs until the anchor has no children, which relies on ReleaseIcon taking
    // the icon off the anchor and on the anchor holding nothing but pool icons.
    auto* pool = UIGradeList::instance();
    while (!anchor->children().empty()) pool->ReleaseIcon(anchor->children().front());
    if (plat::GameObject* icon = pool->GetGradeIcon(grade)) {
      icon->SetParent(anchor, false);
      icon->SetActive(true);
      // A reused icon may still carry the offset and scale of its last place.
      if (auto* rt = icon->GetComponent<plat::RectTransform>()) rt->anchoredPosition = {0, 0};
      icon->SetLocalScale(glm::vec3(1));
    }
  }
  if (unlockGrade) unlockGrade->text = std::to_string(grade);
}

void UI_SelectGameMode::PlayClip(const char* name) {
  if (auto* anim = gameObject()->GetComponent<plat::Animation>()) {
    anim->Stop();
    anim->Play(name);
  }
}

void UI_SelectGameMode::OnSelectGameMode() {
  // A locked tile leaves here with both flags unset, so it can be the list's selected item without
  // ever being opened.
  if (locked() || opening) return;
  opening = true;
  if (opened) return;
  opened = true;
  PlayClip(kSelectClip);
  const auto* anim = gameObject()->GetComponent<plat::Animation>();
  const plat::AnimationClip* clip = anim ? anim->GetClip(kSelectClip) : nullptr;
  // Without an Animation or the clip the wait is 0 s, and the main screen is still told that the
  // selection is complete.
  StartRoutine(FinishOpening(clip ? clip->Length() : 0));
  core::UIMessage m;
  m.messageID = core::UIMessageDefine::SelectMode;
  m.param1 = static_cast<int>(mode);
  m.param2 = 1;
  core::UIMessageProcess::instance()->ProcessMessage(m);
}

plat::Routine UI_SelectGameMode::FinishOpening(float seconds) {
  co_await plat::WaitForSeconds{seconds};
  opening = false;
  if (auto* main = UIManager::instance()->Main()) main->CompleteGameModeSelect();
}

void UI_SelectGameMode::SelectCancel() {
  // A tile that was never opened, such as a locked one, must not play the closing clip.
  if (!opened) return;
  PlayClip(kDeselectClip);
  opened = false;
  opening = false;
}

void UI_SelectGameMode::OnStartPlay() {
  if (locked()) return;
  if (online) {
    auto* uim = UIManager::instance();
    // An online match starts only from a visible lobby with no loading screen and no popup on top;
    // otherwise the press does nothing. The online tile never goes through the main screen's
    // OnStartPlay.
    if (uim->playOnline && uim->lobbyShown && !uim->loadingShown() && !uim->TopPopup()) uim->playOnline();
    return;
  }
  if (auto* main = UIManager::instance()->Main()) main->OnStartPlay(mode);
}

void UI_SelectGameMode::ShowNewUnlocked() {
  if (unlocked) unlocked->SetActive(true);
}

void UI_MenuStageInfo::UpdateInfo() {
  if (currentStageNo) currentStageNo->text = std::to_string(data::UserDataManager::instance()->GetStageNo());
}

// ---- the list ----

void UI_GameModeList::Awake() {
  gameModeSelectList.clear();
  if (plat::GameObject* content = contentsParent.get()) {
    std::vector<UI_SelectGameMode*> tiles;
    content->GetComponentsInChildren(tiles, true);
    for (auto* t : tiles) gameModeSelectList.emplace_back(t);
  }
}

void UI_GameModeList::Start() {
  // The base reads the scroll axis from the view, and Along depends on it for all distances.
  UIScrollViewBase::Start();
  if (plat::GameObject* content = contentsParent.get())
    if (auto* rt = content->GetComponent<plat::RectTransform>()) rt->anchoredPosition.x = 0;
}

void UI_GameModeList::Update() { CheckSelectItem(); }

plat::GameObject* UI_GameModeList::GetSelectItem(int index) {
  // SelectBeside relies on null to stop at the ends: with 4 tiles, indexes -1 and 4 both give
  // null.
  if (index < 0 || index >= static_cast<int>(gameModeSelectList.size())) return nullptr;
  auto* tile = gameModeSelectList[static_cast<size_t>(index)].get();
  return tile ? tile->gameObject() : nullptr;
}

UI_SelectGameMode* UI_GameModeList::selected() const {
  return selectItem ? selectItem->GetComponent<UI_SelectGameMode>() : nullptr;
}

void UI_GameModeList::ChangeSelectItem(int idx) {
  if (idx == -1) return;
  selectIndex = idx;
  // selected() reads selectItem, so the old tile has to be closed before the Reset below; the same
  // call afterwards returns the new tile.
  if (UI_SelectGameMode* prev = selected()) prev->SelectCancel();
  selectItem.Reset(GetSelectItem(idx));
  if (UI_SelectGameMode* now = selected()) now->OnSelectGameMode();
}

void UI_GameModeList::Refresh() {
  for (auto& t : gameModeSelectList)
    if (auto* tile = t.get()) tile->UpdateInfo();
  // Hidden tiles are counted too, which keeps every index equal to the tile's place in
  // gameModeSelectList; CheckSelectItem skips the inactive ones.
  totalItemCount = static_cast<int>(gameModeSelectList.size());
}

UI_SelectGameMode* UI_GameModeList::Tile(core::GameMode mode) const {
  for (auto& t : gameModeSelectList)
    if (auto* tile = t.get(); tile && tile->GetGameMode() == mode) return tile;
  return nullptr;
}

void UI_GameModeList::Scroll(core::GameMode mode) {
  UI_SelectGameMode* tile = Tile(mode);
  if (!tile) return;
  tile->ShowNewUnlocked();
  const float centre = Along(WorldOf(contentsCenter ? contentsCenter.get() : gameObject()));
  // Only the slide is started here. The tile is opened by CheckSelectItem once it is the nearest.
  // For a tile at 900 and a centre at 540 the move is -360.
  StartSnap(centre - Along(WorldOf(tile->gameObject())));
}

void UI_GameModeList::ProcessMessage(const core::UIMessage& message) {
  for (auto& t : gameModeSelectList)
    if (auto* tile = t.get()) tile->ProcessMessage(message);
}

}  // namespace ui
