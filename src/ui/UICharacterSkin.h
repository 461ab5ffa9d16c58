// One entry of the skin list: the character's model standing on the owned anchor or on the
// locked one, its name, and how to unlock it ("Unlock Grade n" for an advert character, the
// table's text for a tournament prize). Chosen as the middle entry, it tells the skin popup which
// character is centred and whether it is owned.
#pragma once
#include <vector>

#include "data/table_records.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UICharacterSkinScrollView;

class UICharacterSkin : public plat::Component {
  BRAWLER_COMPONENT(UICharacterSkin)
 public:
  static constexpr const char* kUnlockGrade = "Unlock Grade ";

  plat::Ref<plat::GameObject> characterPosEnable, characterPosDisable;  // model anchors: owned, locked
  std::vector<plat::Ref<plat::GameObject>> buttonSelectColor;          // colour choices (hidden; none offered)
  plat::Ref<plat::Text> textCondition;
  plat::Ref<plat::Text> textName;
  plat::Ref<UICharacterSkinScrollView> listBase;
  data::TableCharacterInfo info;
  plat::Ref<plat::GameObject> character;  // the model, once the popup has been opened
  bool selectEnable = false;              // owned

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void SetInfo(UICharacterSkinScrollView* list, const data::TableCharacterInfo& row);
  // Makes the character's model on its anchor, once.
  void MakeModel();
  void Refresh();
  int GetCharacterNo() const { return info.CharacterNo; }
  // Tells the skin popup this entry is the middle one (ChangeCharacter); false does nothing.
  void SetSelect(bool enable);
};

}  // namespace ui
