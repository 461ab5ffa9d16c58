#include "ui/UIManager.h"

#include "data/UserDataManager.h"
#include "flow/GameManager.h"
#include "platform/scene/log.h"
#include "platform/scene/template.h"

namespace ui {

namespace {
plat::Routine WaitThen(float seconds, std::function<void()> then) {
  co_await plat::WaitForSeconds{seconds};
  then();
}
}  // namespace

void UIManager::Serialize(plat::Fields& f) {
  f("uiMain", uiMain)("uiGlobal", uiGlobal)("uiPlay", uiPlay)("popupLoading", popupLoading)(
      "popupNotice", popupNotice)("popupTournament", popupTournament)("textNoticeLabel", textNoticeLabel);
}

void UIManager::SetShown(plat::Component* screen, bool on) {
  if (screen) screen->gameObject()->SetActive(on);
}

bool UIManager::loadingShown() const { return popupLoading && popupLoading->activeSelf(); }

void UIManager::InitUI() {
  if (auto* p = Play()) p->InitUI();
  SetShown(Main(), false);
  SetShown(Play(), false);
  if (popupLoading) popupLoading->SetActive(true);
  StartRoutine(WaitThen(2.0f, [this] {
    if (popupLoading) popupLoading->SetActive(false);
    SetShown(Main(), true);
    lobbyShown = true;
    plat::Info("lobby shown");
    initLoadingFinished = true;
    flow::GameManager::instance()->FinishInitLoading();
  }));
}

void UIManager::StartPlay() {
  SetShown(Main(), false);
  lobbyShown = false;
  SetShown(Play(), true);
  if (popupTournament) popupTournament->SetActive(false);
  if (popupNotice) popupNotice->SetActive(false);
  if (auto* g = Global()) g->StartPlay();
}

void UIManager::EndPlay() {
  if (auto* g = Global()) {
    auto* user = data::UserDataManager::instance();
    g->SetGoldAmount(user->GetGold());
    g->SetGrade(user->GetGrade(), user->GetExp());
    g->EndPlay();
  }
  SetShown(Play(), false);
  SetShown(Main(), true);
  lobbyShown = true;
  plat::Info("lobby shown");
}

bool UIManager::GoToBack() {
  if (UIPlay* p = Play(); p && p->gameObject()->activeInHierarchy()) return p->GoToBack();
  return false;
}

void UIManager::OnOpenPopupTournament() {
  if (popupTournament) popupTournament->SetActive(true);
}

void UIManager::RefreshTournamentPopup() {}

void UIManager::ShowLoadingUI(bool enable) {
  StopRoutine(loadingCo_);
  if (enable)
    loadingCo_ = StartRoutine(WaitThen(15.0f, [this] {
      if (popupLoading) popupLoading->SetActive(false);
    }));
  if (popupLoading) popupLoading->SetActive(enable);
}

void UIManager::ShowNotice(const std::string& notice) {
  textNotice = notice;
  if (auto* t = textNoticeLabel.get()) t->text = notice;
  plat::Info("notice: {}", notice);
  if (popupNotice) popupNotice->SetActive(true);
  StartRoutine(WaitThen(2.5f, [this] {
    if (popupNotice) popupNotice->SetActive(false);
  }));
}

}  // namespace ui
