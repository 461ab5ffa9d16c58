/*
 * Applies a tween's blend factor to an object's position, scale or rotation, or moves it between
 * two screen points. OnPlay refuses to start without a target and, for the first three, records
 * the current value as the origin that Rollback writes back. OnUpdate then computes the value
 * afresh from From and To, so no error builds up over the frames, and tests the target again
 * instead of relying on the check in OnPlay.
 */
#include "presentation/TweenCurveTransform.h"

#include <algorithm>

#include "platform/ui/ui_rect.h"

namespace presentation {

namespace {
// Holds the factor to 0..1, so a curve that overshoots to 1.2 stops at To instead of passing it.
float Clamped(float f) { return std::clamp(f, 0.0f, 1.0f); }
// glm builds the quaternion from radians, while From and To hold degrees.
glm::quat FromEuler(const glm::vec3& degrees) { return glm::quat(glm::radians(degrees)); }
}  // namespace

glm::vec3 TweenWorldPosition(const plat::GameObject* o) {
  if (auto* rt = o->GetComponent<plat::RectTransform>()) return rt->position();
  return o->position();
}

void SetTweenWorldPosition(plat::GameObject* o, const glm::vec3& p) {
  if (auto* rt = o->GetComponent<plat::RectTransform>()) rt->SetPosition(p);
  else o->SetPosition(p);
}

void TweenCurveTransformBase::Serialize(plat::Fields& f) {
  TweenCurve::Serialize(f);
  f("target", target);
}

void TweenCurveTransformBase::Awake() {
  if (!target) target.Reset(gameObject());
}

// ---- position ----

void TweenCurvePosition::Serialize(plat::Fields& f) {
  TweenCurveTransformBase::Serialize(f);
  f("isLocal", isLocal)("From", From)("To", To);
}

glm::vec3 TweenCurvePosition::Read() const {
  plat::GameObject* t = target.get();
  if (!isLocal) return TweenWorldPosition(t);
  if (auto* rt = t->GetComponent<plat::RectTransform>()) return {rt->anchoredPosition, 0};
  return t->localPosition();
}

void TweenCurvePosition::Write(const glm::vec3& p) {
  plat::GameObject* t = target.get();
  if (!t) return;
  if (!isLocal) return SetTweenWorldPosition(t, p);
  if (auto* rt = t->GetComponent<plat::RectTransform>()) {
    // Only x and y reach an interface node; z is dropped, just as Read reports it as 0.
    rt->anchoredPosition = glm::vec2(p);
    return;
  }
  t->SetLocalPosition(p);
  t->MarkTransformChanged();
}

void TweenCurvePosition::OnUpdate(float f) { Write(glm::mix(From, To, Clamped(f))); }
void TweenCurvePosition::Rollback() { Write(origin); }
bool TweenCurvePosition::OnPlay() {
  if (!target) return false;
  origin = Read();
  return true;
}

// ---- scale ----

void TweenCurveScale::Serialize(plat::Fields& f) {
  TweenCurveTransformBase::Serialize(f);
  f("From", From)("To", To);
}

void TweenCurveScale::OnUpdate(float f) {
  if (plat::GameObject* t = target.get()) {
    t->SetLocalScale(glm::mix(From, To, Clamped(f)));
    t->MarkTransformChanged();
  }
}
void TweenCurveScale::Rollback() {
  if (plat::GameObject* t = target.get()) {
    t->SetLocalScale(origin);
    t->MarkTransformChanged();
  }
}
bool TweenCurveScale::OnPlay() {
  if (!target) return false;
  origin = target->localScale();
  return true;
}

// ---- rotation ----

void TweenCurveRotation::Serialize(plat::Fields& f) {
  TweenCurveTransformBase::Serialize(f);
  f("From", From)("To", To);
}

void TweenCurveRotation::OnUpdate(float f) {
  plat::GameObject* t = target.get();
  if (!t) return;
  const float k = Clamped(f);
  glm::quat a = FromEuler(From), b = FromEuler(To);
  // A quaternion and its negative are the same rotation. From 0 to 270 degrees about z the dot is
  // about -0.71, so b flips and the target turns 90 degrees backwards; from 0 to 360 it does not
  // turn at all.
  if (glm::dot(a, b) < 0) b = -b;  // the short way round
  // Between the ends the blend is shorter than unit length, so it is normalised to stay a pure
  // rotation.
  t->SetLocalRotation(glm::normalize(a * (1 - k) + b * k));
  t->MarkTransformChanged();
}
void TweenCurveRotation::Rollback() {
  if (plat::GameObject* t = target.get()) {
    t->SetLocalRotation(origin);
    t->MarkTransformChanged();
  }
}
bool TweenCurveRotation::OnPlay() {
  if (!target) return false;
  origin = target->localRotation();
  return true;
}

// ---- screen positions ----

void TweenCurveScreenPositionUI::Serialize(plat::Fields& f) {
  TweenCurve::Serialize(f);
  f("target", target)("camera", camera)("From", From)("To", To);
}

void TweenCurveScreenPositionUI::OnUpdate(float f) {
  plat::GameObject* t = target.get();
  if (!t) return;
  const glm::vec3 s = glm::mix(From, To, Clamped(f));
  const plat::Camera* cam = camera.get();
  // Without a camera only x and y count; the vec2 cuts s.z off.
  SetTweenWorldPosition(t, cam ? cam->ScreenToWorldPoint(s) : plat::UiScreenToWorld(nullptr, glm::vec2(s)));
}

void TweenCurveScreenPositionWorld::Serialize(plat::Fields& f) {
  TweenCurve::Serialize(f);
  f("target", target)("mainCamera", mainCamera)("uiCamera", uiCamera)("From", From)("To", To);
}

void TweenCurveScreenPositionWorld::OnUpdate(float f) {
  plat::GameObject* t = target.get();
  const plat::Camera* cam = mainCamera.get();
  if (!t || !cam) return;
  const glm::vec3 s = glm::mix(From, To, Clamped(f));
  // The z of From and To is ignored here. A camera at z = -10 gives a depth of 10, which puts the
  // target on the plane z = 0 when the camera looks straight along +z.
  t->SetPosition(cam->ScreenToWorldPoint({s.x, s.y, -cam->gameObject()->position().z}));
}

}  // namespace presentation
