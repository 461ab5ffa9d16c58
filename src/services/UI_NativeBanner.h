// The game's own panel for the native advert: the advert's name, its advertiser line, its star
// score, its main picture fitted inside the panel's picture area and its icon.
#pragma once
#include <glm/glm.hpp>

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"
#include "platform/services/services.h"
#include "platform/ui/ui_widgets.h"

namespace services {

class UI_NativeBanner : public plat::Component {
  BRAWLER_COMPONENT(UI_NativeBanner)
 public:
  plat::Ref<plat::Text> appName;
  plat::Ref<plat::Text> advertiserText;
  plat::Ref<plat::Image> mainAdImage;
  plat::Ref<plat::Image> iconAdImage;
  plat::Ref<plat::Text> starScore;
  bool init = false;
  glm::vec2 initSize{0, 0};  // the main picture's area as first laid out

  void Serialize(plat::Fields& f) override;
  // Fills the panel; a missing picture leaves that image as it was.
  void SetInfo(const std::string& name, const std::string& advertiser, const plat::AdTexture* mainAd,
               const plat::AdTexture* icon, double score);
  plat::GameObject* GetMainAdImage() const;
  plat::GameObject* GetIconImage() const;

  // The size of a texture fitted inside a box, keeping its aspect ratio.
  static glm::vec2 FitSize(glm::vec2 box, glm::vec2 texture);
  // The star score as shown: one decimal place when above 0, else empty.
  static std::string StarText(double score);
};

}  // namespace services
