/*
 * Switches the game between lobby and match and passes calls from the flow and match code to the
 * screens. Awake registers the manager as the answer to four interfaces, and InitUI then prepares
 * the screens behind a cover that a timed routine removes. StartPlay and EndPlay swap the lobby
 * and the in-match display and keep lobbyShown in step. Popups go through popupList: opening one
 * hides the one below, closing one brings back the next or the lobby fighter. Screens and popups
 * are tested for null before use, so a scene may lack some of them.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "flow/GameManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIPopupShared.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupConfirm.h"
#include "ui/UI_PopupGetSkin.h"
#include "ui/UI_PopupRate.h"

namespace ui {

namespace {
// A component's node.
void ShowNode(plat::Component* c, bool on) {
  // The ui:: qualifier is needed: an unqualified call here would find only this overload, which
  // hides the one taking a game object.
  if (c) ui::ShowNode(c->gameObject(), on);
}
}  // namespace

// Run-time state stays out of this list: the popup stack, the flags, lastNotice and the app's
// callbacks.
void UIManager::Serialize(plat::Fields& f) {
  f("camera", camera)("matchCamera", matchCamera)("bannerRoom", bannerRoom)("GlobalUI", GlobalUI)("MainUI", MainUI)(
      "PlayUI", PlayUI)("Popup_Skin", Popup_Skin)("Popup_GetSkin", Popup_GetSkin)("Popup_Tournament", Popup_Tournament)(
      "Popup_Rate", Popup_Rate)("Popup_Setting", Popup_Setting)("Popup_Exit", Popup_Exit)(
      "Popup_Message", Popup_Message)("TotalScore", TotalScore)("Tutorial", Tutorial)("AdsVideoRT", AdsVideoRT)(
      "Popup_Loading", Popup_Loading)("Popup_Notice", Popup_Notice)("Popup_InitLoading", Popup_InitLoading)(
      "textNotice", textNotice);
}

void UIManager::Awake() {
  SceneSingleton::Awake();
  // Only the instance that Find returns registers. The lambdas call Find on each request instead
  // of capturing this, so they hold no pointer to a particular manager and give null when none is
  // found.
  if (Find() == this) {
    core::Answerer<match::MatchScreens>::Set([]() -> match::MatchScreens* { return Find(); });
    core::Answerer<flow::FlowScreens>::Set([]() -> flow::FlowScreens* { return Find(); });
    core::Answerer<match::MatchDisplay>::Set([]() -> match::MatchDisplay* {
      const UIManager* screens = Find();
      return screens ? screens->Play() : nullptr;
    });
    core::Answerer<fighters::FighterDisplay>::Set([]() -> fighters::FighterDisplay* {
      const UIManager* screens = Find();
      return screens ? screens->Play() : nullptr;
    });
  }
  ShowNode(PlayUI.get(), false);
  ShowNode(MainUI.get(), true);
  ShowNode(GlobalUI.get(), true);
  ShowNode(Popup_Loading.get(), false);
  ShowNode(Popup_Notice.get(), false);
  ShowNode(Popup_InitLoading.get(), true);
}

// The banner strip is measured again each frame, so a change of screen size or of bannerRoom takes
// effect without any other call.
void UIManager::Update() {
  KeepBannerRoom();
  plat::EventSystem* es = plat::EventSystem::Get(*scene());
  if (es->keyboard().WentDown(plat::Key::Escape)) OnBackKey();
}

UI_Popup* UIManager::PopupOf(plat::GameObject* popup) {
  return popup ? popup->GetComponent<UI_Popup>() : nullptr;
}

void UIManager::InitUI() {
  if (auto* m = Main()) m->InitUI();
  if (auto* p = Play()) p->InitUI();
  if (auto* g = Global()) g->InitUI();
  ShowNode(Play(), false);
  ShowNode(Main(), false);
  ShowNode(Global(), true);
  ShowNode(AdsVideoRT.get(), false);
  // Only starts the wait: the rest of InitUI runs before this callback, so the popups are hidden
  // and the lobby filled while the cover is still up. The flow is told last, when lobbyShown is
  // already true.
  StartRoutine(core::ShowWait(kInitCoverTime, [this] {
    ShowNode(Popup_InitLoading.get(), false);
    ShowNode(Main(), true);
    lobbyShown = true;
    initLoadingFinished = true;
    plat::Info("lobby shown");
    flow::GameManager::instance()->FinishInitLoading();
  }));
  for (plat::GameObject* p : {Popup_Skin.get(), Popup_GetSkin.get(), Popup_Tournament.get(), Popup_Rate.get(),
                              Popup_Setting.get(), Popup_Exit.get(), Popup_Message.get()})
    ShowNode(p, false);
  ShowNode(Popup_Loading.get(), false);
  ShowNode(Popup_Notice.get(), false);
  ShowNode(Tutorial.get(), false);
  if (TotalScore) TotalScore->text = "0";
  if (UI_Popup* skin = PopupOf(Popup_Skin.get())) skin->Init();
  if (UI_Popup* getSkin = PopupOf(Popup_GetSkin.get())) getSkin->Init();
  if (auto* m = Main()) m->OnActive();
}

void UIManager::StartPlay() {
  ShowNode(Play(), true);
  ShowNode(Main(), false);
  lobbyShown = false;
  if (auto* m = Main()) m->StartPlay();
  if (auto* g = Global()) g->StartPlay();
  // Each pass removes one entry and briefly shows the popup below, which the next pass closes in
  // turn, so every popup gets its own ClosePopup call.
  while (ClosePopup()) {
  }
  ShowNode(Popup_Notice.get(), false);
}

// Unlike StartPlay, this leaves the popup stack alone, so a popup open over the result stays open
// over the lobby.
void UIManager::EndPlay() {
  if (auto* g = Global()) {
    g->ShowGoldExp();
    g->CatchUp();
  }
  ShowNode(Play(), false);
  ShowNode(Main(), true);
  lobbyShown = true;
  plat::Info("lobby shown");
  if (auto* m = Main()) m->OnActive();
}

// ---- popups ----

void UIManager::OpenPopup(plat::GameObject* popup) {
  if (!popup) return;
  // The covered popup is only hidden: it keeps its place in the stack and its ClosePopup is not
  // called.
  if (plat::GameObject* top = TopPopup()) top->SetActive(false);
  popup->SetActive(true);
  // The list does not refuse duplicates, which is why OpenExitPrompt and ShowMessage test
  // IsPopupOpen first.
  popupList.emplace_back(popup);
  if (auto* m = Main()) m->ShowPlayerCharacter(false);
}

plat::GameObject* UIManager::TopPopup() const { return popupList.empty() ? nullptr : popupList.back().get(); }

bool UIManager::IsPopupOpen(const plat::GameObject* popup) const {
  return std::any_of(popupList.begin(), popupList.end(), [&](const auto& r) { return r.get() == popup; });
}

void UIManager::ShowTopOrLobbyCharacter() {
  if (plat::GameObject* top = TopPopup()) top->SetActive(true);
  else if (auto* m = Main()) m->ShowPlayerCharacter(true);
}

// The banner's canvas is laid out on the whole screen with the same reference box, so its strip
// is bannerRoom times that canvas's scale high: exactly the pixels kept free here.
void UIManager::KeepBannerRoom() {
  auto* canvas = gameObject()->GetComponent<plat::Canvas>();
  if (!canvas) return;
  // A negative bannerRoom counts as zero. With 50 units and a scale of 2, 100 pixels are reserved.
  const float room = std::max(0.0f, bannerRoom) * canvas->fullScreenScaleFactor();
  canvas->SetReservedBottom(room);
  if (plat::Camera* cam = matchCamera.get(); cam && canvas->screenSize.y > 0) {
    // Turns the safe area's lower edge into a fraction of the screen height: an edge at 100 of
    // 1000 pixels gives 0.1, so the camera draws in the upper 0.9. The height test above prevents
    // a division by zero.
    const float below = canvas->safeRect().y / canvas->screenSize.y;
    cam->rect = {0, below, 1, 1 - below};
  }
}

bool UIManager::ClosePopup() {
  if (popupList.empty()) return false;
  plat::GameObject* top = popupList.back().get();
  // The entry goes before the popup's own ClosePopup runs, so code called from there no longer
  // finds it on the stack. An entry whose object is null is dropped too, and still counts as
  // closed.
  popupList.pop_back();
  if (top) {
    top->SetActive(false);
    if (UI_Popup* p = PopupOf(top)) p->ClosePopup();
  }
  ShowTopOrLobbyCharacter();
  return true;
}

// Closes a popup at any depth. With A below B, closing A leaves B on top and visible. A popup that
// is not on the stack is just hidden, without its ClosePopup call.
void UIManager::ClosePopup(plat::GameObject* popup) {
  if (!popup) return;
  popup->SetActive(false);
  auto it = std::find_if(popupList.begin(), popupList.end(), [&](const auto& r) { return r.get() == popup; });
  const bool wasOnStack = it != popupList.end();
  if (wasOnStack) popupList.erase(it);
  if (wasOnStack)
    if (UI_Popup* p = PopupOf(popup)) p->ClosePopup();
  ShowTopOrLobbyCharacter();
}

void UIManager::OpenNamed(plat::GameObject* popup, const char* name) {
  if (!popup) {
    plat::Warn("UIManager: the scene has no {} popup", name);
    return;
  }
  OpenPopup(popup);
  if (UI_Popup* p = PopupOf(popup)) p->Open();
}

void UIManager::OnOpenPopupSkin() { OpenNamed(Popup_Skin.get(), "skin"); }
void UIManager::OnOpenPopupTournament() { OpenNamed(Popup_Tournament.get(), "tournament"); }
void UIManager::OpenRatePopup() { OpenNamed(Popup_Rate.get(), "rating"); }
void UIManager::OnOpenPopupSetting() { OpenNamed(Popup_Setting.get(), "settings"); }

void UIManager::OnOpenPopupGetSkin(int openType, int characterNo, int prevExp, int addExp, int prevGrade,
                                   std::function<void()> finish) {
  plat::GameObject* popup = Popup_GetSkin.get();
  // Looked up before anything opens, so a popup without this component never reaches the stack and
  // finish still runs, letting the caller go on.
  auto* getSkin = popup ? popup->GetComponent<UI_PopupGetSkin>() : nullptr;
  if (!getSkin) {
    plat::Warn("UIManager: the scene has no new-character popup");
    if (finish) finish();
    return;
  }
  OpenPopup(popup);
  getSkin->Open(openType, characterNo, prevExp, addExp, prevGrade, std::move(finish));
}

void UIManager::RefreshTournamentPopup() {
  plat::GameObject* p = Popup_Tournament.get();
  // Calls Open again without pushing a second stack entry. A tournament popup covered by another
  // one is inactive, so it is skipped.
  if (p && p->activeSelf())
    if (UI_Popup* popup = PopupOf(p)) popup->Open();
}

// ---- back key ----

bool UIManager::GoToBack() {
  // The top popup first, wherever it is open (over a match or its result too): it closes as its
  // own close button closes it (the exit prompt answers No).
  if (plat::GameObject* top = TopPopup()) {
    if (UI_Popup* p = PopupOf(top)) {
      p->OnClose();
      return true;
    }
    // A popup without a UI_Popup component has no OnClose to ask, so it is taken off the stack
    // directly.
    return ClosePopup();
  }
  if (UIPlay* p = Play(); p && p->gameObject()->activeInHierarchy()) return p->GoToBack();
  return false;
}

void UIManager::OnBackKey() {
  if (!GoToBack()) OpenExitPrompt();
}

UI_PopupConfirm* UIManager::ExitPrompt() const {
  return Popup_Exit ? Popup_Exit->GetComponent<UI_PopupConfirm>() : nullptr;
}

void UIManager::OpenExitPrompt() {
  plat::Scene* s = scene();
  auto quit = [s](bool yes) {
    if (!yes) return;
    plat::Info("the player left the game");
    s->RequestQuit();
  };
  static constexpr const char* kTitle = "Exit?";
  static constexpr const char* kMessage = "Do you wants exit game?";
  if (UI_PopupConfirm* prompt = ExitPrompt()) {
    // A repeated request while the prompt is on the stack changes nothing, which avoids a second
    // entry for it.
    if (IsPopupOpen(prompt->gameObject())) return;
    prompt->Ask(kTitle, kMessage, "Yes", "No", quit);
    OpenPopup(prompt->gameObject());
    return;
  }
  if (plat::NativeDialog* dialog = services().dialog) dialog->Ask(kTitle, kMessage, "Yes", "No", quit);
}

void UIManager::ShowMessage(const std::string& title, const std::string& message) {
  UI_PopupConfirm* prompt = Popup_Message ? Popup_Message->GetComponent<UI_PopupConfirm>() : nullptr;
  // A message still waiting for the player is not overwritten: the new one appears as a short
  // notice, without its title.
  if (!prompt || IsPopupOpen(prompt->gameObject())) {
    ShowNotice(message);
    return;
  }
  lastNotice = message;
  plat::Info("notice: {}", message);
  prompt->Ask(title, message, "OK", "", [](bool) {});
  OpenPopup(prompt->gameObject());
}

// ---- loading and notices ----

bool UIManager::loadingShown() const { return Popup_Loading && Popup_Loading->activeSelf(); }
bool UIManager::noticeShown() const { return Popup_Notice && Popup_Notice->activeSelf(); }

void UIManager::ShowLoadingUI(bool enable) {
  // The old timer must stop first, or it would hide a later overlay too early: shown at 0 s and
  // again at 10 s, the overlay would go at 15 s instead of 25 s.
  StopRoutine(loadingCo);
  if (enable) loadingCo = StartRoutine(core::ShowWait(kLoadingLimit, [this] { ShowNode(Popup_Loading.get(), false); }));
  ShowNode(Popup_Loading.get(), enable);
}

void UIManager::ShowNotice(const std::string& notice) {
  lastNotice = notice;
  plat::Info("notice: {}", notice);
  ShowNode(Popup_Notice.get(), true);
  if (textNotice) textNotice->text = notice;
  StartRoutine(core::ShowWait(kNoticeTime, [this] { ShowNode(Popup_Notice.get(), false); }));
}

void UIManager::ShowWait(float time, std::function<void()> callback) {
  // The core:: qualifier is needed, since the plain name would find this method itself.
  StartRoutine(core::ShowWait(time, std::move(callback)));
}

void UIManager::StartPlayBar() {
  if (auto* g = Global()) g->StartPlay();
}

void UIManager::ShowGrade(int grade, int exp) {
  if (auto* g = Global()) g->SetGrade(grade, exp);
}

void UIManager::ShowNickName(const std::string& nickName) {
  if (auto* m = Main()) m->SetUserNickName(nickName);
}

void UIManager::SetTournamentEnable(bool enable) {
  if (auto* m = Main()) m->SetTournamentEnable(enable);
}

void UIManager::SetTournamentInfo() {
  if (auto* m = Main()) m->SetTournamentInfo();
}

void UIManager::SetNewModeUnlock(core::GameMode mode) {
  if (auto* m = Main()) m->SetNewModeUnlock(mode);
}

void UIManager::CheckRate() { UI_PopupRate::CheckRate(); }

}  // namespace ui
