// The fighter's motion: steering, the endless hop, floor contact, falling and the camera follow.
#include "fighters/Player.h"

#include "fighters/PlayerShared.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "platform/ui/ui_rect.h"
#include "ui/UIPlayerInfo.h"

namespace fighters {


using core::AnimIndex;
using core::EffectType;
using core::ItemType;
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
  if (Holds(ItemType::mine))
    if (currentItem->InstallMine()) currentItem.Reset();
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
      atackGaugeTime = 0;
      SetAttackColliderActive(false);
    }
  }
  const double now = RealTime(this);
  collisionList.erase(std::remove_if(collisionList.begin(), collisionList.end(),
                                     [&](const PlayerCollisionInfo& e) {
                                       return e.collisonTime < now - ability->attackCollisionWaitTime;
                                     }),
                      collisionList.end());
  if (attackTime <= 0 && atackGaugeTime < ability->attackLoadTime) {
    atackGaugeTime += dt;
    if (playerIndex == 1)
      if (auto* hud = Hud())
        hud->SetPowerGauge(ability->attackLoadTime > 0 ? atackGaugeTime / ability->attackLoadTime : 1);
    if (atackGaugeTime >= ability->attackLoadTime) SetMaxPowerEffect(true);
  }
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

  if (Holds(ItemType::rocket)) {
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
      const float k = Holds(ItemType::wing) ? currentItem->DropSpeedDown() : 1;
      if (k != 1) {
        glm::vec3 p = o->position();
        p.y = prevPos.y - k * (prevPos.y - p.y);
        o->SetPosition(p);
      }
    }
  }

  const glm::vec3 p = o->position();
  if (plat::GameObject* sh = shawdow.get()) {
    float scale = 0;
    if (p.y >= kRescueHeight)
      scale = ballMaxDistance > 0 ? std::clamp((ballMaxDistance - p.y) / ballMaxDistance, 0.1f, 1.0f) : 1;
    sh->localScale = shadowBaseScale_ * scale;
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

glm::vec3 Player::LabelAnchor() const {
  return (shawdow ? shawdow->position() : gameObject()->position()) + namePosAdd;
}

namespace {

// The part of a name label its letters cover: the label's width is room for the longest name, a
// short name takes less (about 0.6 of the font size a letter).
plat::Rect LabelLetters(const ui::UIPlayerInfo& label) {
  const auto* rt = label.gameObject()->GetComponent<plat::RectTransform>();
  plat::Rect r = rt ? rt->WorldRect() : plat::Rect{};
  const plat::Text* text = label.userNameText.get();
  if (!text || !rt || rt->sizeDelta.x <= 0) return r;
  int letters = 0;
  for (unsigned char c : text->text) letters += (c & 0xC0) != 0x80;  // code points, not bytes
  const float scale = r.width / rt->sizeDelta.x;
  const float width = std::min(r.width, (static_cast<float>(letters) * 0.6f + 1) * static_cast<float>(text->fontSize) * scale);
  r.x += (r.width - width) / 2;
  r.width = width;
  return r;
}

}  // namespace

const plat::Rect& Player::LabelLettersNow(const ui::UIPlayerInfo& label, uint64_t frame) const {
  if (labelBox_.label != &label || labelBox_.frame != frame) labelBox_ = {LabelLetters(label), &label, frame};
  return labelBox_.letters;
}

// The name labels of one frame sorted into a coarse grid over the screen part they cover, so a
// label is tested only against the labels in the cells it touches instead of against every
// label: with a crowd of fighters the pairwise test would grow with the square of their number.
// A cell holds every label whose rectangle (as it was when put in) reaches into it; the exact
// test then runs on those few as it would on all. The grid is made again each frame, whenever
// the fighters in play change and whenever a label changes by any way other than being placed
// (which moves its own entry).
struct LabelGrid {
  static constexpr int kSide = 16;
  const void* owner = nullptr;  // the match controller whose fighters these are
  uint64_t frame = 0;
  uint64_t generation = 0;
  bool built = false;
  std::vector<const Player*> members;  // the fighters in play, in their list's order
  std::vector<glm::ivec4> spans;       // each member's cells: first x, first y, last x, last y
  std::vector<uint64_t> seen;          // the query that last looked at each member
  uint64_t query = 0;
  glm::vec2 origin{0}, cell{1};
  std::vector<int> cells[kSide * kSide];

  glm::ivec4 Span(const plat::Rect& r) const {
    const glm::vec2 lo = (r.min() - origin) / cell, hi = (r.max() - origin) / cell;
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y))
      return {0, 0, kSide - 1, kSide - 1};
    // Clamped at the edges: a rectangle that moved off the grid lands in the border cells, and
    // two that overlap still share a cell.
    const auto at = [](float v) { return static_cast<int>(std::clamp(std::floor(v), 0.0f, float(kSide - 1))); };
    return {at(lo.x), at(lo.y), at(hi.x), at(hi.y)};
  }
  void Put(int member, const glm::ivec4& s) {
    spans[member] = s;
    for (int y = s.y; y <= s.w; ++y)
      for (int x = s.x; x <= s.z; ++x) cells[y * kSide + x].push_back(member);
  }
  void Take(int member) {
    const glm::ivec4 s = spans[member];
    for (int y = s.y; y <= s.w; ++y)
      for (int x = s.x; x <= s.z; ++x) std::erase(cells[y * kSide + x], member);
    spans[member] = {0, 0, -1, -1};
  }
  int IndexOf(const Player* p) const {
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i] == p) return static_cast<int>(i);
    return -1;
  }
};

namespace {
LabelGrid g_labelGrid;
uint64_t g_labelGeneration = 1;  // changes whenever a label's rectangle is forgotten off the grid
}  // namespace

void Player::ForgetLabelBox() {
  labelBox_.label = nullptr;
  ++g_labelGeneration;
}

const LabelGrid* Player::CurrentLabelGrid(const match::GamePlayManager& gpm, uint64_t frame) const {
  LabelGrid& g = g_labelGrid;
  const auto& list = gpm.playerActiveList;
  const bool same = g.built && g.owner == &gpm && g.frame == frame && g.generation == g_labelGeneration &&
                    g.members.size() == list.size() && std::equal(list.begin(), list.end(), g.members.begin());
  if (same) return &g;
  // Room in every cell for the whole crowd, once for the largest crowd so far: a frame's labels
  // are sorted in without touching the heap.
  for (auto& c : g.cells) {
    c.clear();
    c.reserve(list.size());
  }
  g.members.assign(list.begin(), list.end());
  g.spans.assign(list.size(), glm::ivec4(0, 0, -1, -1));
  g.seen.assign(list.size(), 0);
  g.query = 0;
  g.owner = &gpm;
  g.frame = frame;
  g.generation = g_labelGeneration;
  g.built = true;
  // The rectangles as they are now (each fighter's own, worked out once this frame), and the
  // part of the screen they span, cut into the cells.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Player* p : list) {
    const ui::UIPlayerInfo* label = p ? p->playerInfoUI.get() : nullptr;
    if (!label) continue;
    const plat::Rect& r = p->LabelLettersNow(*label, frame);
    lo = glm::min(lo, r.min());
    hi = glm::max(hi, r.max());
  }
  g.origin = lo;
  g.cell = glm::max((hi - lo) / float(LabelGrid::kSide), glm::vec2(1));
  if (!std::isfinite(g.cell.x) || !std::isfinite(g.cell.y) || !std::isfinite(lo.x) || !std::isfinite(lo.y)) {
    g.origin = glm::vec2(0);
    g.cell = glm::vec2(1);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Player* p = list[i];
    const ui::UIPlayerInfo* label = p ? p->playerInfoUI.get() : nullptr;
    if (label) g.Put(static_cast<int>(i), g.Span(p->labelBox_.letters));
  }
  return &g;
}

void Player::MoveLabelOnGrid(uint64_t frame) {
  // The label was just placed: its rectangle is worked out again, and its entry follows it
  // (the others test against it where it is now).
  labelBox_.label = nullptr;
  auto* gpm = MatchController();
  const ui::UIPlayerInfo* label = playerInfoUI.get();
  LabelGrid& g = g_labelGrid;
  if (!gpm || !label || !g.built || g.owner != gpm || g.frame != frame || g.generation != g_labelGeneration) return;
  const int i = g.IndexOf(this);
  if (i < 0) return;
  g.Take(i);
  g.Put(i, g.Span(LabelLettersNow(*label, frame)));
}

// When fighters crowd, a computer fighter's name label gives way to a nearer fighter's label it
// would cover, so the names that show stay readable; the human's own label never gives way and
// outranks every other. A label that gave way is left out of the comparison, so a third label
// clear of the nearest shows again.
bool Player::LabelGivesWay(const plat::Camera& cam, float myDepth) const {
  if (playerIndex == 1) return false;
  auto* gpm = MatchController();
  const ui::UIPlayerInfo* mine = playerInfoUI.get();
  if (!gpm || !mine) return false;
  const uint64_t frame = time().frameCount;
  const LabelGrid& grid = *CurrentLabelGrid(*gpm, frame);
  const plat::Rect& me = LabelLettersNow(*mine, frame);
  // The overlap of the two rectangles has some size (Rect::Intersect's corners, without making
  // the rectangle: this runs for every pair of labels that share a cell).
  const glm::vec2 myMin = me.min(), myMax = me.max();
  const auto covers = [&](const plat::Rect& theirs) {
    const glm::vec2 lo = glm::max(myMin, theirs.min()), hi = glm::min(myMax, theirs.max());
    return hi.x > lo.x && hi.y > lo.y;
  };
  const auto givesWayTo = [&](const Player* other) {
    if (!other || other == this) return false;
    // The cover test first: it is cheap, and the depth is needed only for the few labels that
    // overlap this one. A rectangle already worked out this frame answers it before the label
    // itself is looked at (a fighter's label changes only through this fighter, which forgets
    // the rectangle then).
    const LabelBox& box = other->labelBox_;
    if (box.label && box.frame == frame && !covers(box.letters)) return false;
    const ui::UIPlayerInfo* theirs = other->playerInfoUI.get();
    if (!theirs || !theirs->gameObject()->activeSelf()) return false;
    if (!covers(other->LabelLettersNow(*theirs, frame))) return false;
    if (other->playerIndex == 1) return true;
    const float depth = cam.WorldToViewportPoint(other->LabelAnchor()).z;
    return depth < myDepth || (depth == myDepth && other->playerIndex < playerIndex);
  };
  LabelGrid& g = g_labelGrid;
  const uint64_t query = ++g.query;
  const glm::ivec4 s = grid.Span(me);
  for (int y = s.y; y <= s.w; ++y)
    for (int x = s.x; x <= s.z; ++x)
      for (int member : grid.cells[y * LabelGrid::kSide + x]) {
        if (g.seen[member] == query) continue;
        g.seen[member] = query;
        if (givesWayTo(grid.members[member])) return true;
      }
  return false;
}

void Player::PlaceLabels() {
  if (!playerInfoUI && !hpUI) return;
  auto* gpm = MatchController();
  plat::Camera* cam = gpm ? gpm->GetCamera() : nullptr;
  auto* hud = Hud();
  if (!cam || !hud) return;
  if (auto* label = playerInfoUI.get()) {
    glm::vec3 vp = cam->WorldToViewportPoint(LabelAnchor());
    // A computer fighter off screen or gone below the floor would only add its label to a pile
    // at the screen's edge: its label hides until the fighter is back in view. The human's own
    // label stays, at the edge, pointing to where it went.
    const bool inView = vp.z > 0 && vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1;
    const float depth = vp.z;
    bool shown = playerIndex == 1 || (inView && gameObject()->position().y >= kLabelHideBelow);
    if (vp.x <= 0) vp.x = 0.05f;
    if (vp.x >= 1) vp.x = 0.94f;
    if (vp.y <= 0) vp.y = 0.06f;
    if (vp.y >= 1) vp.y = 0.93f;
    hud->PlaceOnScreen(label->gameObject(), cam->ViewportToScreenPoint(vp));
    MoveLabelOnGrid(time().frameCount);  // moved: the others see it where it is now
    shown = shown && !LabelGivesWay(*cam, depth);
    if (label->gameObject()->activeSelf() != shown) label->gameObject()->SetActive(shown);
  }
  if (auto* bar = hpUI.get())
    hud->PlaceOnScreen(bar->gameObject(), cam->WorldToScreenPoint(gameObject()->position() + glm::vec3(0, 1, 0)));
}

}  // namespace fighters
