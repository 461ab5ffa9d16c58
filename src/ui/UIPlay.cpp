#include "ui/UIPlay.h"

#include "match/PlayerInfo.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_HPInfo.h"

namespace ui {

REGISTER_COMPONENT(UIPlay)

void UIPlay::Serialize(plat::Fields& f) {
  f("playerName", playerName)("CharacterNameBase", CharacterNameBase)("HP_UIBase", HP_UIBase)("HP_UI", HP_UI)(
      "powerGaugeBase", powerGaugeBase)("uiCamera", uiCamera);
}

UIPlayerInfo* UIPlay::CreateNameLabel() {
  if (!CharacterNameBase) CharacterNameBase = scene()->CreateObject("CharacterNameBase", gameObject());
  plat::GameObject* o = nullptr;
  if (playerName) o = scene()->Clone(playerName->gameObject(), CharacterNameBase.get());
  if (!o) {
    o = scene()->CreateObject("PlayerName", CharacterNameBase.get());
    o->AddComponent<UIPlayerInfo>();
  }
  o->SetActive(false);
  return o->GetComponent<UIPlayerInfo>();
}

UI_HPInfo* UIPlay::CreateHPBar() {
  if (!HP_UIBase) HP_UIBase = scene()->CreateObject("HP_UIBase", gameObject());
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
  if (powerGaugeBase) powerGaugeBase->SetActive(false);
}

void UIPlay::InitPlay() {
  ++initPlayCount;
  distanceShown = false;
  if (powerGaugeBase) powerGaugeBase->SetActive(true);
  powerGauge = 0;
  PlayGaugeClip(kGaugeIdleClip);
}

void UIPlay::SetHideGamePauseButton(bool show) { pauseButtonShown = show; }

void UIPlay::ShowDistanceInfo(int d, const match::PlayerInfo& info) {
  distanceShown = true;
  distance = d;
  distanceName = info.userName;
}

void UIPlay::SetDistanceInfo(int d) {
  distance = d;
  plat::Info("knock-off distance {}m", d);
}

void UIPlay::HideDistanceInfo() { distanceShown = false; }

void UIPlay::PlayGaugeClip(const char* clip) {
  powerGaugeClip = clip;
  if (!powerGaugeBase) return;
  if (auto* anim = powerGaugeBase->GetComponent<plat::Animation>()) {
    anim->Stop();
    anim->Play(clip);
  }
}

void UIPlay::SetPowerGauge(float gauge) {
  const float previous = powerGauge;
  powerGauge = gauge;
  if (gauge >= 1 && previous < 1) PlayGaugeClip(kGaugeMaxClip);
}

void UIPlay::ResetPowerGauge() {
  if (!gameObject()->activeInHierarchy()) return;
  powerGauge = 0;
  PlayGaugeClip(kGaugeIdleClip);
}

UIPlayerInfo* UIPlay::AllocPlayerInfoUI() {
  if (playerNameList.empty()) playerNameList.push_back(CreateNameLabel());
  UIPlayerInfo* label = playerNameList.front();
  playerNameList.erase(playerNameList.begin());
  label->gameObject()->SetActive(true);
  return label;
}

void UIPlay::ReleasePlayerInfoUI(UIPlayerInfo* label) {
  if (!label) return;
  label->gameObject()->SetActive(false);
  for (UIPlayerInfo* idle : playerNameList)
    if (idle == label) return;
  playerNameList.push_back(label);
}

UI_HPInfo* UIPlay::AllocHPUI() {
  if (HPUIList.empty()) HPUIList.push_back(CreateHPBar());
  UI_HPInfo* bar = HPUIList.front();
  HPUIList.erase(HPUIList.begin());
  bar->gameObject()->SetActive(true);
  return bar;
}

void UIPlay::ReleaseHPUI(UI_HPInfo* bar) {
  if (!bar) return;
  bar->gameObject()->SetActive(false);
  for (UI_HPInfo* idle : HPUIList)
    if (idle == bar) return;
  HPUIList.push_back(bar);
}

}  // namespace ui
