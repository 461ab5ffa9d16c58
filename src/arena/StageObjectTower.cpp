/*
 * Keeps a tower's hit points and its borrowed health bar, and answers collisions with wave
 * enemies. Ready fills the points and borrows the bar, collisions lower them, LateUpdate keeps the
 * bar above the tower on screen, and Clear returns it.
 */
#include "arena/StageObjectTower.h"

#include "arena/MatchFloor.h"
#include "core/game_scene.h"
#include "fighters/Player.h"
#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace arena {

namespace {

plat::Camera* MatchCamera() {
  MatchFloor* gpm = MatchOnFloor();
  return gpm ? gpm->GetCamera() : nullptr;
}

}  // namespace

void StageObjectTower::Serialize(plat::Fields& f) { f("HP", HP)("force", force)("upforce", upforce); }

void StageObjectTower::ShowHP() {
  // The bar takes a fraction: 70 of 100 points show as 0.7. An HP of 0 gives 0 instead of a
  // division by zero.
  if (auto* bar = hpUI.get()) bar->SetHP(HP > 0 ? currentHP / HP : 0);
}

void StageObjectTower::Ready() {
  currentHP = HP;
  // A bar still held from an earlier Ready is kept, not borrowed twice.
  if (!hpUI)
    if (auto* hud = fighters::FighterHud()) hpUI = hud->AllocHPUI();
  ShowHP();
}

void StageObjectTower::Clear() {
  if (auto* bar = hpUI.get())
    if (auto* hud = fighters::FighterHud()) hud->ReleaseHPUI(bar);
  hpUI.Reset();
}

void StageObjectTower::LateUpdate() {
  auto* bar = hpUI.get();
  if (!bar || !scene()->seen()) return;  // nobody sees the bar: it is not placed
  plat::Camera* cam = MatchCamera();
  if (!cam) return;
  auto* hud = fighters::FighterHud();
  if (!hud) return;
  hud->PlaceOnScreen(bar->gameObject(), cam->WorldToScreenPoint(gameObject()->position() + glm::vec3(0, kBarHeight, 0)));
}

void StageObjectTower::OnCollisionEnter(const plat::Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("Player")) return;
  auto* fighter = c.gameObject->GetComponent<fighters::Player>();
  if (!fighter || fighter->GetPlayerTeam() != kWaveTeam) return;
  // Read before Push, so the push cannot influence whether the hit counts.
  const bool attacking = fighter->IsAttackState();
  glm::vec3 away = fighter->gameObject()->position() - gameObject()->position();
  away.y = 0;
  // An enemy 3 along x and 4 along z from the tower gets (180, 100, 240) with the default forces.
  glm::vec3 f = fighters::SafeNormalize(away) * force;
  f.y = upforce;
  fighter->Push(0, f, true, false, true);
  if (attacking) {
    currentHP -= kAttackDamage;
    ShowHP();
  }
}

}  // namespace arena
