/*
 * Lets the player browse characters and wear, buy or unlock the one selected in the list. The list
 * reports its selection through a ChangeCharacter message; ProcessMessage stores the number and
 * picks the buttons to show, and OnSelect, OnGet and OnBuy act on that stored number. These three
 * check ownership again before changing anything, and the latter two also check the table's terms.
 * After a purchase or an unlock the list entries are refreshed, since their owned state has
 * changed.
 */
#include "ui/UI_PopupSkin.h"

#include "core/GameTypes.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/ui/ui_widgets.h"
#include "presentation/SoundManager.h"
#include "ui/UICharacterSkin.h"
#include "ui/UICharacterSkinScrollView.h"
#include "ui/UIManager.h"
#include "ui/UIPopupShared.h"

namespace ui {

namespace {
// A character is owned when the user data holds a record for it.
bool Owned(int characterNo) { return data::UserDataManager::instance()->GetCharacterInfo(characterNo) != nullptr; }
}  // namespace

void UI_PopupSkin::Serialize(plat::Fields& f) {
  f("itemList", itemList)("ButtonSelectEnable", ButtonSelectEnable)("ButtonSelected", ButtonSelected)(
      "ButtonSelectLock", ButtonSelectLock)("ButtonBuy", ButtonBuy)("ButtonGet", ButtonGet)("getEffect", getEffect)(
      "buttonClose", buttonClose)("buttonLeft", buttonLeft)("buttonRight", buttonRight);
}

void UI_PopupSkin::Awake() {
  messageToken_ = core::UIMessageProcess::instance()->AddListener([this](const core::UIMessage& m) { ProcessMessage(m); });
  ShowNode(getEffect.get(), false);
  OnTap(ButtonSelectEnable.get(), [this] { OnSelect(); });
  OnTap(ButtonGet.get(), [this] { OnGet(); });
  OnTap(ButtonBuy.get(), [this] { OnBuy(); });
  // The button's own colour is kept here because ShowPrice overwrites it with grey and needs it
  // back once the price can be paid.
  if (ButtonBuy)
    if (auto* image = ButtonBuy->GetComponent<plat::Image>()) buyColor_ = image->color;
  OnTap(buttonClose.get(), [this] { OnClose(); });
  OnTap(buttonLeft.get(), [this] {
    if (auto* list = itemList.get()) list->OnSelectLeft();
  });
  OnTap(buttonRight.get(), [this] {
    if (auto* list = itemList.get()) list->OnSelectRight();
  });
}

void UI_PopupSkin::OnDestroy() {
  // The listener captures this popup, so it must not outlive it. The instance is checked first
  // because the message process may already be gone at shutdown.
  if (messageToken_ && core::UIMessageProcess::CheckInstance())
    core::UIMessageProcess::instance()->RemoveListener(messageToken_);
}

void UI_PopupSkin::Init() {
  if (auto* list = itemList.get()) list->InitList();
}

void UI_PopupSkin::Open() {
  // All five buttons stay hidden until a message names the selected character, so none from the
  // last showing can be pressed for the wrong one.
  ShowButtons(false, false, false, false, false);
  ShowNode(getEffect.get(), false);
  if (auto* list = itemList.get()) {
    list->MakeModels();
    list->RefreshList();
    list->InitSelect();
  }
  if (auto* main = UIManager::instance()->Main()) main->SetNewSkin(false);
}

void UI_PopupSkin::ShowButtons(bool selectEnable, bool selected, bool lock, bool buy, bool get) {
  ShowNode(ButtonSelectEnable.get(), selectEnable);
  ShowNode(ButtonSelected.get(), selected);
  ShowNode(ButtonSelectLock.get(), lock);
  ShowNode(ButtonBuy.get(), buy);
  ShowNode(ButtonGet.get(), get);
}

void UI_PopupSkin::ProcessMessage(const core::UIMessage& message) {
  if (message.messageID != core::UIMessageDefine::ChangeCharacter) return;
  currentSelectCharacterNo = message.param1;
  // A param2 of 1 marks an owned character: it shows either the select button or the selected
  // mark, depending on whether it is the one worn.
  if (message.param2 == 1) {
    const bool worn = data::UserDataManager::instance()->GetSelectCharacter() == message.param1;
    ShowButtons(!worn, worn, false, false, false);
    return;
  }
  const bool canGet = message.param3 == static_cast<int>(core::CharacterAcquireType::showAds) &&
                      data::UserDataManager::instance()->GetGrade() >= message.param4;
  const auto* row = data::TableManager::instance()->GetCharacterInfo(message.param1);
  // The price ignores the grade, while the advert needs it. An advert character priced 500 with
  // grade 5 required shows only BUY at grade 3, and both BUY and GET at grade 5. With a price of 0
  // the lock takes the place of BUY.
  const bool forSale =
      row && row->Price > 0 && row->AcquireType == static_cast<int>(core::CharacterAcquireType::showAds);
  ShowButtons(false, false, !forSale, forSale, canGet);
  if (forSale) ShowPrice(row->Price);
}

void UI_PopupSkin::ShowPrice(int price) {
  plat::GameObject* buy = ButtonBuy.get();
  if (!buy) return;
  // Gold equal to the price is enough. Below it the button stays visible but grey and cannot be
  // pressed.
  const bool affordable = data::UserDataManager::instance()->GetGold() >= price;
  if (auto* text = buy->GetComponentInChildren<plat::Text>(true)) text->text = "BUY " + std::to_string(price);
  if (auto* image = buy->GetComponent<plat::Image>()) image->color = affordable ? buyColor_ : kGreyed;
  if (auto* button = buy->GetComponent<plat::Button>()) button->interactable = affordable;
}

void UI_PopupSkin::OnSelect() {
  const int no = currentSelectCharacterNo;
  if (!Owned(no)) return;  // only an owned character is worn
  data::UserDataManager::instance()->SelectCharacter(no);
  match::GamePlayManager::instance()->SetMyCharacter(no);
  if (auto* main = UIManager::instance()->Main()) main->SetMyCharacter(true);
  plat::Info("skins: character {} selected", no);
  OnClose();
}

void UI_PopupSkin::OnGet() {
  // The character is the one centred when the advert is asked for: the list may move while it
  // plays, and the answer must not unlock whatever is in the middle then.
  const int no = currentSelectCharacterNo;
  const auto* row = data::TableManager::instance()->GetCharacterInfo(no);
  // The terms are read again from the table and the user data, so the tap does not rely on the
  // buttons still matching the current state.
  if (!row || Owned(no) || row->AcquireType != static_cast<int>(core::CharacterAcquireType::showAds) ||
      data::UserDataManager::instance()->GetGrade() < row->UnlockGrade)
    return;
  // The popup may be destroyed while the advert plays. The callback holds a reference it can test,
  // and the unlock itself does not need the popup.
  plat::Ref<UI_PopupSkin> self(this);
  ShowRewardedAdvert(*this, "GetCharacter", [self, no] {
    data::UserDataManager::instance()->UnlockCharacter(no);
    plat::Info("skins: character {} unlocked by a rewarded advert", no);
    if (UI_PopupSkin* popup = self.get()) popup->ShowUnlocked();
  });
}

void UI_PopupSkin::OnBuy() {
  const int no = currentSelectCharacterNo;
  const auto* row = data::TableManager::instance()->GetCharacterInfo(no);
  auto* user = data::UserDataManager::instance();
  // Only an advert character with a price is for sale (the others' price is 0: not a gift).
  if (!row || Owned(no) || row->AcquireType != static_cast<int>(core::CharacterAcquireType::showAds) ||
      row->Price <= 0 || user->GetGold() < row->Price || !user->UseGold(row->Price))
    return;
  // The bar receives the change and the balance read after spending: a price of 500 from 1200 gold
  // passes -500 and 700.
  if (auto* bar = UIManager::instance()->Global()) bar->SetGoldAmount(-row->Price, user->GetGold());
  user->UnlockCharacter(no);
  plat::Info("skins: character {} bought for {} gold", no, row->Price);
  ShowButtons(true, false, false, false, false);
  if (auto* list = itemList.get()) list->RefreshInfo();
}

// After an unlock the entries show their owners again and the middle one sets the buttons anew.
void UI_PopupSkin::ShowUnlocked() {
  UICharacterSkinScrollView* list = itemList.get();
  if (list) list->RefreshInfo();
  if (UICharacterSkin* middle = list ? list->selected() : nullptr) middle->SetSelect(true);
  // The unlock effect is skipped when the popup is no longer on screen by the time the advert
  // ends.
  if (gameObject()->activeInHierarchy()) StartRoutine(ShowEffectLater());
}

plat::Routine UI_PopupSkin::ShowEffectLater() {
  co_await plat::WaitForSeconds{kEffectDelay};
  ShowNode(getEffect.get(), true);
}

}  // namespace ui
