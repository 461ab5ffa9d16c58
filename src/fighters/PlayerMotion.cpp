// The fighter's motion: steering, the endless hop, floor contact, falling and the camera follow.
#include "fighters/Player.h"

#include "fighters/PlayerShared.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace fighters {


using core::AnimIndex;
using core::EffectType;
using presentation::EffectSoundType;
using presentation::SoundManager;

using namespace player_detail;


void Player::Move(const glm::vec3& move) {
  moveDir = SafeNormalize(move);
  if (attackTime > 0) return;
  SetYaw(CommonFunc::GetDegree(move));
  currentMovetime = moveTime = Ability()->defaultMoveTime;
  moveSpeed = Ability()->defaultMoveSpeed;
}

void Player::Jump() {
  if (collisionSkip) return;
  collisionTime = kHopSkipTime;
  collisionSkip = true;
  if (plat::RigidBody* rb = body()) {
    glm::vec3 v = rb->velocity();
    v.y = 0;
    rb->SetVelocity(v);
    rb->AddForce({0, Ability()->jumpForce, 0});
  }
  const glm::vec3 p = gameObject()->position();
  PlayEffect(EffectType::Jump, {p.x, 0, p.z});
  if (playerIndex == 1) SoundManager::Play(EffectSoundType::hop);
  if (attackTime <= 0) PlayAnim(AnimIndex::jumpup);
  if (currentItem && currentItem->InstallMine()) currentItem.Reset();  // the mine lays one on each hop
}

bool Player::ProbeFloor(const glm::vec3& dir) const {
  const glm::vec3 p = gameObject()->position();
  glm::vec3 probe = p + SafeNormalize(dir) * p.y;
  probe.y = kFloorProbeHeight;
  const glm::vec3 d = probe - p;
  const float len = glm::length(d);
  if (len < 0.00001f) return false;
  plat::Scene& s = *scene();
  return plat::Physics::Raycast(s, p, d / len, len, plat::PhysicsWorld::LayerMask(s, {"Floor"}));
}

glm::vec3 Player::CheckFloor(const glm::vec3& dir) const {
  if (ProbeFloor(dir)) {
    plat::Scene& s = *scene();
    const glm::vec3 unit = SafeNormalize(dir);
    if (unit != glm::vec3(0) && plat::Physics::Raycast(s, gameObject()->position(), unit, glm::length(dir) + 3,
                                                       plat::PhysicsWorld::LayerMask(s, {"ItemThrow"})))
      return TurnYaw(dir, 90);
    return dir;
  }
  const float a = CommonFunc::GetDegree(dir);
  for (int i = 1; i <= 2; ++i) {
    const glm::vec3 plus = CommonFunc::GetVectorFromDegree(a + 60.0f * i);
    if (ProbeFloor(plus)) return plus;
    const glm::vec3 minus = CommonFunc::GetVectorFromDegree(a - 60.0f * i);
    if (ProbeFloor(minus)) return minus;
  }
  return TurnYaw(dir, 180);
}

void Player::MoveTargetPosition(const glm::vec3& pos, float time) { StartRoutine(MoveTargetPosition2(pos, time)); }

plat::Routine Player::MoveTargetPosition2(glm::vec3 pos, float walkTime) {
  auto* clock = core::TimeManager::instance();
  glm::vec3 move = Flat(pos - gameObject()->position());
  const float speed = walkTime > 0 ? glm::length(move) / walkTime : 0;
  move = SafeNormalize(move);
  SetYaw(CommonFunc::GetDegree(move));
  float elapsed = 0;
  double last = clock->GetScaledGameTimeExact();
  while (!(walkTime < elapsed)) {
    co_await plat::WaitForSeconds{kRoutineStep};
    const double now = clock->GetScaledGameTimeExact();
    const float step = static_cast<float>(now - last);
    last = now;
    elapsed += step;
    gameObject()->SetPosition(gameObject()->position() + move * speed * step);
  }
}

void Player::OnCollisionEnter(const plat::Collision& c) {
  if (!c.gameObject) return;
  if (c.gameObject->CompareTag("Floor")) {
    if (isReady && !isDie && !isWin) {
      pushFlag = false;
      Jump();
    }
    return;
  }
  if (c.gameObject->CompareTag("Player"))
    if (auto* other = c.gameObject->GetComponent<Player>()) BodyBump(other, c);
}

void Player::OnCollisionStay(const plat::Collision& c) {
  // A fighter that stays on the floor past the hop's 0.1 s guard (it slid onto it, or landed
  // while the guard was set) is thrown up again, so that no fighter ever stops hopping.
  if (!collisionSkip && c.gameObject && c.gameObject->CompareTag("Floor") && isReady && !isDie && !isWin) {
    pushFlag = false;
    Jump();
  }
}

void Player::Update() {
  if (isDie) return;
  const float dt = time().deltaTime;
  const glm::vec3 p = gameObject()->position();
  if (p.y < kDeathHeight) {
    SoundManager::Play(EffectSoundType::splash);
    Die();
    return;
  }
  if (p.y < kRescueHeight && !floorCheck) {
    floorCheck = true;
    if (stop) {
      Jump();
    } else {
      plat::Scene& s = *scene();
      plat::RaycastHit hit;
      if (plat::Physics::Raycast(s, {p.x, 2, p.z}, {0, -1, 0}, 5, plat::PhysicsWorld::LayerMask(s, {"Floor"}), &hit) &&
          hit.gameObject && hit.gameObject->position().y > kFloorProbeHeight)
        Jump();
    }
  } else if (p.y > kRescueClearHeight) {
    floorCheck = false;
  }
  if (collisionTime > 0) {
    collisionTime -= dt;
    if (collisionTime <= 0) collisionSkip = false;
  }
  if (!isReady) return;

  // Attack timers, contact memory and the gauge.
  auto* ability = Ability();
  if (attackTime > 0) {
    attackTime -= dt;
    if (attackTime <= 0) {
      attackGaugeTime = 0;
      SetAttackColliderActive(false);
    }
  }
  const double now = RealTime(this);
  collisionList.erase(std::remove_if(collisionList.begin(), collisionList.end(),
                                     [&](const PlayerCollisionInfo& e) {
                                       return e.collisionTime < now - ability->attackCollisionWaitTime;
                                     }),
                      collisionList.end());
  if (attackTime <= 0 && attackGaugeTime < ability->attackLoadTime && ChargesNow()) {
    attackGaugeTime += dt;
    const float gauge = ability->attackLoadTime > 0 ? attackGaugeTime / ability->attackLoadTime : 1;
    if (playerIndex == 1)
      if (auto* hud = FighterHud()) hud->SetPowerGauge(gauge);
    // In a party each human's charge shows under their own label, near their fighter.
    if (humanNumber > 0)
      if (auto* label = playerInfoUI.get()) label->SetCharge(gauge);
    if (attackGaugeTime >= ability->attackLoadTime) SetMaxPowerEffect(true);
  }
}

// The human's attack charges only while someone is there to fight: its gauge is empty when
// the first wave comes on the floor, not full from the countdown before it.
bool Player::ChargesNow() const {
  if (playerIndex != 1) return true;
  const FighterMatch* gpm = MatchController();
  return !gpm || gpm->FightOn();
}

void Player::FollowCamera() {
  if (auto* rig = CameraRig())
    if (rig->GetTargetIndex() == playerIndex) rig->UpdateCamera();
}

void Player::LateUpdate() {
  if (isDie || isWin) {
    FollowCamera();
    return;
  }
  if (!isReady) return;
  const float dt = time().deltaTime;
  plat::GameObject* o = gameObject();
  plat::RigidBody* rb = body();

  if (Rides()) {
    if (currentMovetime > 0) {
      currentMovetime -= dt;
      currentItem->Move(this, moveDir);
    } else {
      currentItem->StopMove();
    }
  } else {
    if (currentMovetime > 0) {
      float s = moveSpeed;
      if (jumpDir == 1) {
        if (rb) rb->SetVelocity({0, rb->velocity().y, 0});
        const float since = static_cast<float>(RealTime(this) - pushDownTime);
        const float recover = Ability()->pushRecoverTime;
        if (pushFlag && recover > 0 && since < recover) s = since / recover;
      }
      currentMovetime -= dt;
      currentMoveSpeed = moveTime > 0 ? s * currentMovetime / moveTime : 0;
      o->SetPosition(o->position() + moveDir * currentMoveSpeed * dt);
    }
    const float vy = rb ? rb->velocity().y : 0;
    if (vy > 0) jumpDir = 0;
    if (vy < 0) {
      if (jumpDir == 0) {
        if (attackTime <= 0) PlayAnim(AnimIndex::jumpdown);
        if (playerIndex >= 2)
          if (auto* gpm = MatchController()) gpm->RemoveMyAttackEnemy(this);
        if (pushFlag) pushDownTime = RealTime(this);
      }
      jumpDir = 1;
      const float k = currentItem ? currentItem->DropSpeedDown() : 1;  // the wing slows the fall
      if (k != 1) {
        glm::vec3 p = o->position();
        p.y = prevPos.y - k * (prevPos.y - p.y);
        o->SetPosition(p);
      }
    }
  }

  const glm::vec3 p = o->position();
  if (plat::GameObject* sh = shadow.get()) {
    float scale = 0;
    if (p.y >= kRescueHeight)
      scale = ballMaxDistance > 0 ? std::clamp((ballMaxDistance - p.y) / ballMaxDistance, 0.1f, 1.0f) : 1;
    sh->SetLocalScale(shadowBaseScale_ * scale);
    const glm::vec3 sp = sh->position();
    sh->SetPosition({sp.x, 0.1f, sp.z});
    if (directionGuide) directionGuide->SetPosition({sp.x, 0.1f, sp.z});
  }
  prevPos = p;
  FollowCamera();
  PlaceLabels();
}

// Below this height a fighter has left the floor for good (the rescue hop's threshold).
constexpr float kLabelHideBelow = -0.5f;

glm::vec3 Player::LabelAnchor() const { return (shadow ? shadow->position() : gameObject()->position()) + namePosAdd; }

namespace {

// A node's anchors meet at one point, so its size is its size delta whatever its parent's size.
bool AnchorsMeet(const plat::RectTransform& rt) { return rt.anchorMin == rt.anchorMax; }

// The screen rectangle the layout gives a node whose anchors meet, with its pivot on `at` and
// `scale` pixels per unit: worked out from the point alone, without walking up the layout.
plat::Rect RectAt(const plat::RectTransform& rt, glm::vec2 at, glm::vec2 scale) {
  const glm::vec2 size = rt.sizeDelta * scale;
  const glm::vec2 min = at - rt.pivot * size;
  return {min.x, min.y, size.x, size.y};
}

// Pixels per unit of a name label: its layer's scale times its own.
glm::vec2 LabelScale(const NameLabel& label, glm::vec2 layerScale) {
  return layerScale * glm::vec2(label.gameObject()->localScale());
}

// A label's rectangle on screen: from where it was put, else (never placed) through the layout.
plat::Rect LabelRect(const NameLabel& label, const plat::RectTransform& rt, glm::vec2 layerScale) {
  if (label.placed && AnchorsMeet(rt)) return RectAt(rt, label.placedAt, LabelScale(label, layerScale));
  return rt.WorldRect();
}

// The part of a name label its letters cover: the label's width is room for the longest name, a
// short name takes less (about 0.6 of the font size a letter).
plat::Rect LabelLetters(const NameLabel& label, glm::vec2 layerScale) {
  const auto* rt = label.gameObject()->GetComponent<plat::RectTransform>();
  plat::Rect r = rt ? LabelRect(label, *rt, layerScale) : plat::Rect{};
  const plat::Text* text = label.NameText();
  if (!text || !rt || rt->sizeDelta.x <= 0) return r;
  int letters = 0;
  for (unsigned char c : text->text) letters += (c & 0xC0) != 0x80;  // code points, not bytes
  const float scale = r.width / rt->sizeDelta.x;
  const float width = std::min(r.width, (static_cast<float>(letters) * 0.6f + 1) * static_cast<float>(text->fontSize) * scale);
  r.x += (r.width - width) / 2;
  r.width = width;
  return r;
}

// The grade icon's rectangle beside a placed label, from the label's screen point: the icon's
// anchor is a child of the label, laid out inside the label's own rectangle.
plat::Rect GradeRect(const NameLabel& label, const plat::RectTransform& labelRt, const plat::GameObject& grade,
                     glm::vec2 layerScale) {
  const auto* rt = grade.GetComponent<plat::RectTransform>();
  if (!rt || !label.placed || !AnchorsMeet(labelRt) || !AnchorsMeet(*rt) || rt->parentRect() != &labelRt)
    return rt ? rt->WorldRect() : plat::Rect{};
  const glm::vec2 scale = LabelScale(label, layerScale);
  const glm::vec2 size = labelRt.sizeDelta;  // the label's own units
  const glm::vec2 local = -labelRt.pivot * size + size * rt->anchorMin + rt->anchoredPosition;
  return RectAt(*rt, label.placedAt + local * scale, scale * glm::vec2(grade.localScale()));
}

// How far a label must move to lie wholly on the screen, a small margin in from its edges: the
// letters of its name and its grade icon when shown.
glm::vec2 LabelInsideScreen(const NameLabel& label, const plat::Rect& r, glm::vec2 screen, glm::vec2 layerScale) {
  glm::vec2 lo = r.min(), hi = r.max();
  // A name longer than the label's room runs past it on both sides.
  const auto* rt = label.gameObject()->GetComponent<plat::RectTransform>();
  if (const plat::Text* text = label.NameText(); text && rt) {
    const float half = (NameLabel::NameWidth(text->text, text->fontSize) + static_cast<float>(text->fontSize)) *
                       LabelScale(label, layerScale).x / 2;
    const float mid = r.x + r.width / 2;
    lo.x = std::min(lo.x, mid - half);
    hi.x = std::max(hi.x, mid + half);
  }
  // The grade icon stands beside the name: looked at only near a side edge.
  const plat::GameObject* grade = label.GradeIcon();
  if (rt && grade && (lo.x < screen.x * 0.25f || hi.x > screen.x * 0.75f) && grade->activeInHierarchy()) {
    const plat::Rect g = GradeRect(label, *rt, *grade, layerScale);
    lo = glm::min(lo, g.min());
    hi = glm::max(hi, g.max());
  }
  const glm::vec2 margin = glm::max(screen * 0.01f, glm::vec2(2));
  glm::vec2 shift(0);
  for (int axis = 0; axis < 2; ++axis) {
    const float low = margin[axis] - lo[axis], high = screen[axis] - margin[axis] - hi[axis];
    if (hi[axis] - lo[axis] > screen[axis] - 2 * margin[axis]) shift[axis] = (low + high) / 2;  // wider than the room
    else if (low > 0) shift[axis] = low;
    else if (high < 0) shift[axis] = high;
  }
  return shift;
}

}  // namespace

plat::Rect Player::NameLabelRect(bool gradeIcon) const {
  const NameLabel* label = playerInfoUI.get();
  const FighterDisplay* hud = FighterHud();
  const auto* rt = label ? label->gameObject()->GetComponent<plat::RectTransform>() : nullptr;
  if (!rt || !hud) return {};
  const glm::vec2 layerScale = hud->LabelLayerScale();
  if (!gradeIcon) return LabelRect(*label, *rt, layerScale);
  const plat::GameObject* grade = label->GradeIcon();
  return grade ? GradeRect(*label, *rt, *grade, layerScale) : plat::Rect{};
}

const plat::Rect& Player::LabelLettersNow(const NameLabel& label, uint64_t frame, glm::vec2 layerScale) const {
  if (labelBox_.label != &label || labelBox_.frame != frame)
    labelBox_ = {LabelLetters(label, layerScale), &label, frame};
  return labelBox_.letters;
}

LabelGrid::Key Player::LabelGridKey(const std::vector<Player*>& fighters, uint64_t frame, glm::vec2 screen) {
  return {frame + 1, fighters.data(), fighters.size(), fighters.empty() ? nullptr : fighters.back(), screen};
}

LabelGrid& Player::LabelGridNow(FighterDisplay& hud, const std::vector<Player*>& fighters, glm::vec2 layerScale,
                                glm::vec2 screen) const {
  LabelGrid& grid = hud.Labels();
  const uint64_t frame = time().frameCount;
  const LabelGrid::Key key = LabelGridKey(fighters, frame, screen);
  if (grid.Holds(key)) return grid;
  // Every label where the fighters see it now: where it was put this frame, or (a fighter
  // whose turn has not come) where it was left.
  grid.Start(key);
  for (size_t i = 0; i < fighters.size(); ++i) {
    const Player* other = fighters[i];
    const NameLabel* theirs = other ? other->playerInfoUI.get() : nullptr;
    if (!theirs) continue;
    other->labelGridId_ = static_cast<int>(i);
    other->labelGridBuild_ = grid.build();
    grid.File(static_cast<int>(i), other->LabelLettersNow(*theirs, frame, layerScale));
  }
  return grid;
}

// When fighters crowd, a computer fighter's name label gives way to a nearer fighter's label it
// would cover, so the names that show stay readable; the human's own label never gives way and
// outranks every other. A label that gave way is left out of the comparison, so a third label
// clear of the nearest shows again. Only the labels filed near this one in the frame's grid are
// looked at.
bool Player::LabelGivesWay(const plat::Camera& cam, float myDepth, glm::vec2 layerScale) const {
  if (IsHuman()) return false;
  auto* gpm = MatchController();
  auto* hud = FighterHud();
  const NameLabel* mine = playerInfoUI.get();
  if (!gpm || !mine || !hud) return false;
  const uint64_t frame = time().frameCount;
  const plat::Rect& me = LabelLettersNow(*mine, frame, layerScale);
  // The overlap of the two rectangles has some size (Rect::Intersect's corners, without making
  // the rectangle).
  const glm::vec2 myMin = me.min(), myMax = me.max();
  const auto covers = [&](const plat::Rect& theirs) {
    const glm::vec2 lo = glm::max(myMin, theirs.min()), hi = glm::min(myMax, theirs.max());
    return hi.x > lo.x && hi.y > lo.y;
  };
  const std::vector<Player*>& fighters = gpm->ActiveFighters();
  const LabelGrid& grid = LabelGridNow(*hud, fighters, layerScale, cam.screenSize);
  // The rectangle filed is the one the label's letters take now (filed again when it moves): the
  // cover test first, as it is the cheapest.
  return grid.AnyNear(me, [&](int id, const plat::Rect& theirRect) {
    if (!covers(theirRect)) return false;
    const Player* other = fighters[static_cast<size_t>(id)];
    if (!other || other == this) return false;
    const NameLabel* theirs = other->playerInfoUI.get();
    if (!theirs || !theirs->gameObject()->activeSelf()) return false;
    if (other->IsHuman()) return true;
    const float depth = cam.WorldToViewportPoint(other->LabelAnchor()).z;
    return depth < myDepth || (depth == myDepth && other->playerIndex < playerIndex);
  });
}

// Labels and bars are put on screen only in frames someone sees: a headless run does none of it.
void Player::PlaceLabels() {
  if (!scene()->seen() || (!playerInfoUI && !hpUI)) return;
  auto* gpm = MatchController();
  plat::Camera* cam = gpm ? gpm->GetCamera() : nullptr;
  auto* hud = FighterHud();
  if (!cam || !hud) return;
  if (auto* label = playerInfoUI.get()) {
    const glm::vec2 layerScale = hud->LabelLayerScale();
    const auto put = [&](const glm::vec3& screen) {
      label->placedAt = hud->PlaceOnScreen(label->gameObject(), screen);
      label->placed = true;
    };
    glm::vec3 vp = cam->WorldToViewportPoint(LabelAnchor());
    // A computer fighter off screen or gone below the floor would only add its label to a pile
    // at the screen's edge: its label hides until the fighter is back in view. The human's own
    // label stays, at the edge, pointing to where it went.
    const bool inView = vp.z > 0 && vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1;
    const float depth = vp.z;
    bool shown = IsHuman() || (inView && gameObject()->position().y >= kLabelHideBelow);
    if (vp.x <= 0) vp.x = 0.05f;
    if (vp.x >= 1) vp.x = 0.94f;
    if (vp.y <= 0) vp.y = 0.06f;
    if (vp.y >= 1) vp.y = 0.93f;
    glm::vec3 screen = cam->ViewportToScreenPoint(vp);
    put(screen);
    labelBox_.label = nullptr;  // moved: the others see it where it is now
    // A label near the edge is moved in, so its name (and the grade beside it) is never cut;
    // its letters' rectangle moves with it.
    const glm::vec2 in =
        LabelInsideScreen(*label, LabelLettersNow(*label, time().frameCount, layerScale), cam->screenSize, layerScale);
    if (in != glm::vec2(0)) {
      screen += glm::vec3(in, 0);
      put(screen);
      labelBox_.letters.x += in.x;
      labelBox_.letters.y += in.y;
    }
    shown = shown && !LabelGivesWay(*cam, depth, layerScale);
    if (label->gameObject()->activeSelf() != shown) label->gameObject()->SetActive(shown);
    // Filed where it is now, for the labels whose turn comes after it this frame.
    LabelGrid& grid = hud->Labels();
    if (labelGridBuild_ == grid.build() &&
        grid.Holds(LabelGridKey(gpm->ActiveFighters(), time().frameCount, cam->screenSize)))
      grid.File(labelGridId_, labelBox_.letters);
  }
  if (auto* bar = hpUI.get())
    hud->PlaceOnScreen(bar->gameObject(), cam->WorldToScreenPoint(gameObject()->position() + glm::vec3(0, 1, 0)));
}

}  // namespace fighters
