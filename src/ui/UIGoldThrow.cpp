/*
 * Flies copies of a result screen's icon to the global bar. A coin has two legs, a burst in a
 * random direction and the flight to the counter; its callbacks only queue it, in `burst_` for
 * Update to send on and in `landed_` for LateUpdate to destroy. `flying_` and `pending_` are
 * shared by overlapping throws, so their gold reaches the bar as one sum when the last first leg
 * is dealt with. The experience icon uses the same copy and flight with a single leg.
 */
#include "ui/UIGoldThrow.h"

#include <cmath>

#include "data/UserDataManager.h"
#include "fighters/CommonFunc.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"
#include "presentation/SoundManager.h"
#include "presentation/TweenCurveTransform.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"

namespace ui {

void UIGoldThrow::Serialize(plat::Fields& f) {
  f("firstFlyDistance", firstFlyDistance)("curveSpeed", curveSpeed)("animationCurve", animationCurve);
}

int UIGoldThrow::CoinCount(int a) {
  if (a <= 9) return a;
  // Dividing by 5.0 keeps the fraction for the rounding up: 23 gives 10 + ceil(2.6) = 13 coins.
  if (a <= 99) return 10 + static_cast<int>(std::ceil((a - 10) / 5.0));
  // 250 gives 10 + 15 + ceil(41 / 5.0) = 34. At a full hundred the last term is ceil(-1.8) = -1,
  // hence 9 coins for 100.
  return 10 + static_cast<int>(std::ceil((a - 100) / 10.0)) + static_cast<int>(std::ceil(((a % 100) - 9) / 5.0));
}

plat::GameObject* UIGoldThrow::Copy(plat::GameObject* item) {
  // Under the thrower, which is drawn over the result screens and the global bar.
  plat::GameObject* copy = scene()->Clone(item, gameObject());
  if (!copy) return nullptr;
  copy->SetActive(true);
  // Same place and size as the icon it came from, whatever its layout was.
  if (auto* rt = copy->GetComponent<plat::RectTransform>()) {
    const auto* src = item->GetComponent<plat::RectTransform>();
    // With both anchors at one point, `sizeDelta` is the size itself and not an addition to the
    // parent's size.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    if (src) rt->sizeDelta = src->rect().size();
  }
  presentation::SetTweenWorldPosition(copy, presentation::TweenWorldPosition(item));
  return copy;
}

void UIGoldThrow::Fly(plat::GameObject* copy, const glm::vec3& to, std::function<void()> arrived) {
  auto* tween = copy->GetComponent<presentation::TweenCurvePosition>();
  // The second leg finds the tween added for the first and sets it up anew.
  if (!tween) tween = copy->AddComponent<presentation::TweenCurvePosition>();
  tween->animationCurve = animationCurve;
  tween->curveSpeed = curveSpeed;
  // The flight starts from where the copy is now, so the second leg begins at the end of the
  // burst.
  tween->From = presentation::TweenWorldPosition(copy);
  tween->To = to;
  tween->SetStopCallback(std::move(arrived));
  tween->Play(true);
}

void UIGoldThrow::StartGold2(plat::GameObject* item, int amount) {
  const int coins = CoinCount(amount);
  coinsThrown = coins;
  if (coins <= 0) return;
  UIGlobal* bar = UIManager::instance()->Global();
  if (!item || !bar) {
    // With no icon to copy, the bar takes the amount straight away.
    if (bar) bar->SetGoldAmount(amount, data::UserDataManager::instance()->GetGold());
    return;
  }
  const glm::vec3 counter = bar->GetGoldIconPos();
  const glm::vec3 from = presentation::TweenWorldPosition(item);
  flying_ += coins;
  pending_ += amount;
  for (int i = 0; i < coins; ++i) {
    plat::GameObject* coin = Copy(item);
    if (!coin) {
      // A coin that wasn't made never arrives, so it leaves the count; otherwise `flying_` could
      // not get back to zero.
      --flying_;
      continue;
    }
    const float angle = scene()->presentationRandom().Range(0.0f, 360.0f);
    const glm::vec3 burst = from + fighters::CommonFunc::GetVectorFromDegreeZ(angle) * firstFlyDistance;
    // Leg 2 starts from the thrower's next update, not from inside leg 1's own stop call.
    Fly(coin, burst, [this, which = plat::Ref<plat::GameObject>(coin), counter] {
      burst_.push_back({which, counter});
    });
  }
  // If coins of an earlier throw are still bursting, `flying_` is above zero and this amount goes
  // to the bar with theirs.
  if (flying_ == 0 && pending_ > 0) {  // no coin could be made
    bar->SetGoldAmount(pending_, data::UserDataManager::instance()->GetGold());
    pending_ = 0;
  }
}

void UIGoldThrow::Update() {
  if (burst_.empty()) return;
  // The queue is swapped out first, so a callback that adds to `burst_` can't disturb the loop.
  std::vector<Burst> ready;
  ready.swap(burst_);
  for (Burst& b : ready) {
    // A coin destroyed on the way skips its second leg but is still counted down below, so its
    // gold isn't held back.
    if (plat::GameObject* c = b.coin.get())
      Fly(c, b.to, [this, which = b.coin] {
        landed_.push_back(which);
      });
    // The counter takes the whole amount once the last coin has burst out.
    if (--flying_ == 0) {
      if (UIGlobal* g = UIManager::instance()->Global())
        g->SetGoldAmount(pending_, data::UserDataManager::instance()->GetGold());
      pending_ = 0;
    }
  }
}

void UIGoldThrow::LateUpdate() {
  for (auto& c : landed_)
    if (plat::GameObject* o = c.get()) scene()->Destroy(o);
  landed_.clear();
}

void UIGoldThrow::StartExp(const glm::vec3& target, plat::GameObject* item, std::function<void()> finish) {
  plat::GameObject* copy = item ? Copy(item) : nullptr;
  if (!copy) {
    // `finish` runs even when nothing can fly, so the caller's sequence goes on.
    if (finish) finish();
    return;
  }
  Fly(copy, target, [this, which = plat::Ref<plat::GameObject>(copy), finish = std::move(finish)] {
    // Queued, not destroyed here, because the copy's own tween is still making this call.
    landed_.push_back(which);
    if (finish) finish();
  });
}

void UIGoldThrow::Throw(plat::GameObject* item, int amount) {
  if (auto* t = Find()) {
    t->StartGold2(item, amount);
  } else if (UIGlobal* bar = UIManager::instance()->Global()) {
    bar->SetGoldAmount(amount, data::UserDataManager::instance()->GetGold());
  }
}

void UIGoldThrow::FlyExp(plat::GameObject* item, std::function<void()> finish) {
  UIGlobal* bar = UIManager::instance()->Global();
  // `finish` is moved only when the flight starts, so the other branch can still call it.
  if (auto* t = Find(); t && bar) t->StartExp(bar->GetExpPos(), item, std::move(finish));
  else if (finish) finish();
}

}  // namespace ui
