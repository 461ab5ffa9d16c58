/*
 * Drives a skin-list entry from two sources: the copied table row and the player's profile.
 * SetInfo stores the row and must come first, because Refresh and SetSelect read it; MakeModel
 * adds the model later, and Refresh can run again whenever ownership may have changed. Ownership
 * is cached in selectEnable, so SetSelect reports the state of the last Refresh.
 */
#include "ui/UICharacterSkin.h"

#include <string>

#include "core/GameTypes.h"
#include "core/UIMessage.h"
#include "data/UserDataManager.h"
#include "fighters/Character.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ui/UICharacterSkinScrollView.h"
#include "ui/UIPopupShared.h"

namespace ui {

void UICharacterSkin::Serialize(plat::Fields& f) {
  f("characterPosEnable", characterPosEnable)("characterPosDisable", characterPosDisable)(
      "buttonSelectColor", buttonSelectColor)("textCondition", textCondition)("textName", textName);
}

void UICharacterSkin::Awake() {
  for (auto& o : buttonSelectColor)
    if (plat::GameObject* b = o.get()) b->SetActive(false);
}

// The model reference is still empty if the entry is enabled before MakeModel has run.
void UICharacterSkin::OnEnable() { PlayUIStand(character.get()); }

// A model made while the popup was hidden starts standing once it is awake.
void UICharacterSkin::Update() {
  // The isPlaying test keeps the stand animation from being restarted each frame.
  if (plat::GameObject* model = character.get())
    if (auto* c = model->GetComponent<fighters::Character>(); c && c->player() && !c->player()->isPlaying())
      PlayUIStand(model);
}

void UICharacterSkin::SetInfo(UICharacterSkinScrollView* list, const data::TableCharacterInfo& row) {
  listBase.Reset(list);
  info = row;
  if (textName) textName->text = row.Name;
  Refresh();
}

// Built when the popup first opens, not at start-up: ten models are a good part of the time to
// the lobby, and nobody sees them until then.
void UICharacterSkin::MakeModel() {
  if (character) return;
  // The locked anchor, or the entry itself without one, is just a first parent; the Refresh that
  // follows moves the model to the anchor matching its ownership.
  character.Reset(MakeUIModel(*scene(), info.Prefab, characterPosDisable ? characterPosDisable.get() : gameObject()));
  Refresh();
}

void UICharacterSkin::Refresh() {
  selectEnable = data::UserDataManager::instance()->GetCharacterInfo(info.CharacterNo) != nullptr;
  if (character) PlaceUIModel(character.get(), selectEnable ? characterPosEnable.get() : characterPosDisable.get());
  if (!textCondition) return;
  // Cleared before the ownership test, so an entry that has become owned loses its old condition.
  // An unowned advert character with UnlockGrade 5 reads "Unlock Grade 5"; other acquire types
  // than these two stay blank.
  textCondition->text.clear();
  if (selectEnable) return;
  if (info.AcquireType == static_cast<int>(core::CharacterAcquireType::showAds))
    textCondition->text = kUnlockGrade + std::to_string(info.UnlockGrade);
  else if (info.AcquireType == static_cast<int>(core::CharacterAcquireType::tournament))
    textCondition->text = info.Desc;
}

void UICharacterSkin::SetSelect(bool enable) {
  if (!enable) return;
  core::UIMessage m;
  m.messageID = core::UIMessageDefine::ChangeCharacter;
  m.param1 = info.CharacterNo;
  m.param2 = selectEnable ? 1 : 0;
  // How to unlock is sent just for a character not yet owned.
  if (!selectEnable) {
    m.param3 = info.AcquireType;
    m.param4 = info.UnlockGrade;
  }
  core::UIMessageProcess::instance()->ProcessMessage(m);
}

}  // namespace ui
