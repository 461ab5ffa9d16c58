/*
 * Fills the native advert panel from the texts, score and textures passed to SetInfo. The first
 * call records the picture area's size, and later calls fit each main picture into that recorded
 * size. Text and image references that are unset are skipped.
 */
#include "services/UI_NativeBanner.h"

#include <cstdio>

#include "platform/scene/game_object.h"
#include "platform/ui/ui_rect.h"

namespace services {

void UI_NativeBanner::Serialize(plat::Fields& f) {
  f("appName", appName)("advertiserText", advertiserText)("mainAdImage", mainAdImage)("iconAdImage", iconAdImage)(
      "starScore", starScore);
}

// A 300x200 box with a 600x300 texture is limited by width and gives 300x150; a 100x200 texture is
// limited by height and gives 100x200. Sizes that would divide by zero return the box unchanged.
glm::vec2 UI_NativeBanner::FitSize(glm::vec2 box, glm::vec2 texture) {
  if (texture.x <= 0 || texture.y <= 0 || box.x <= 0) return box;
  if (box.y / box.x > texture.y / texture.x) return {box.x, box.x / texture.x * texture.y};
  return {box.y / texture.y * texture.x, box.y};
}

std::string UI_NativeBanner::StarText(double score) {
  // Written as a negation so that NaN also gives the empty text.
  if (!(score > 0)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", score);
  return buf;
}

plat::GameObject* UI_NativeBanner::GetMainAdImage() const {
  plat::Image* i = mainAdImage.get();
  return i ? i->gameObject() : nullptr;
}

plat::GameObject* UI_NativeBanner::GetIconImage() const {
  plat::Image* i = iconAdImage.get();
  return i ? i->gameObject() : nullptr;
}

namespace {
// Shows the whole texture on the image, pivot at the centre; returns the image's node.
plat::RectTransform* Place(plat::Image* image, const plat::AdTexture& texture) {
  image->sprite = texture.sprite;
  image->visible = true;
  auto* rt = image->gameObject()->GetComponent<plat::RectTransform>();
  if (rt) rt->pivot = {0.5f, 0.5f};
  return rt;
}
}  // namespace

void UI_NativeBanner::SetInfo(const std::string& name, const std::string& advertiser, const plat::AdTexture* mainAd,
                              const plat::AdTexture* icon, double score) {
  plat::Image* main = mainAdImage.get();
  // Measured only once, because the fitting below overwrites the size; measuring again would fit
  // each new picture into the previous one's shape.
  if (!init) {
    init = true;
    if (main)
      if (auto* rt = main->gameObject()->GetComponent<plat::RectTransform>()) initSize = rt->rect().size();
  }
  if (auto* t = appName.get()) t->text = name;
  if (auto* t = advertiserText.get()) t->text = advertiser;
  if (auto* t = starScore.get()) t->text = StarText(score);
  if (mainAd && !mainAd->empty() && main) {
    // The picture area is anchored at one point, so its size delta is its size.
    if (auto* rt = Place(main, *mainAd)) {
      rt->sizeDelta = FitSize(initSize, {static_cast<float>(mainAd->width), static_cast<float>(mainAd->height)});
    }
  }
  if (icon && !icon->empty())
    if (auto* i = iconAdImage.get()) Place(i, *icon);
}

}  // namespace services
