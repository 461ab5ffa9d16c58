// What a fighter (and a tower) borrows from the in-match display: a floating name label and a
// health bar from its pools, placed on a screen point each frame, and the human's power gauge.
// The in-match display answers it (core::Answerer<FighterDisplay>) and its label and bar
// components implement NameLabel and HealthBar; with no display in the scene a fighter plays on
// without them.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "core/Answerer.h"
#include "fighters/LabelGrid.h"
#include "platform/scene/component.h"

namespace plat {
class Text;
}

namespace fighters {

struct PlayerInfo;

// A floating name label: grade and name over a fighter.
class NameLabel : public plat::Component {
 public:
  virtual void SetInfo(const PlayerInfo& info) = 0;
  // The human's own label stands out; labels are pooled, so every taker sets it.
  virtual void SetMine(bool mine) = 0;
  // The charge bar under a party human's label: shown or not, and filled 0 … 1.
  virtual void ShowCharge(bool on) = 0;
  virtual void SetCharge(float gauge) = 0;
  // The text that shows the name and the grade icon's anchor, for keeping the label on screen.
  virtual const plat::Text* NameText() const = 0;
  virtual const plat::GameObject* GradeIcon() const = 0;
  // A centred name's width in interface units, estimated from its characters (the headless
  // interface has no font).
  static float NameWidth(const std::string& name, int fontSize);
  // Where the label's pivot was last put on screen (pixels), so its rectangle follows from that
  // point alone; none before it is first placed.
  bool placed = false;
  glm::vec2 placedAt{0};
};

// A floating health bar over a fighter or a tower: 0 empty … 1 full.
class HealthBar : public plat::Component {
 public:
  virtual void SetHP(float hp) = 0;
};

class FighterDisplay {
 public:
  virtual void SetPowerGauge(float gauge) = 0;
  virtual void ResetPowerGauge() = 0;
  virtual NameLabel* AllocPlayerInfoUI() = 0;
  virtual void ReleasePlayerInfoUI(NameLabel* label) = 0;
  virtual HealthBar* AllocHPUI() = 0;
  virtual void ReleaseHPUI(HealthBar* bar) = 0;
  // Puts a label or bar node with its pivot on a screen point; answers where the pivot now is in
  // the interface's pixels.
  virtual glm::vec2 PlaceOnScreen(plat::GameObject* node, const glm::vec3& screenPoint) const = 0;
  // Pixels per unit of the layer the name labels lie on (the interface's scale), worked out
  // once a frame, so each label's rectangle comes from its screen point without the layout.
  virtual glm::vec2 LabelLayerScale() const = 0;
  // The name labels' rectangles of the frame, sorted for their cover test; the fighters file
  // theirs.
  virtual LabelGrid& Labels() = 0;

 protected:
  ~FighterDisplay() = default;
};

// The in-match display when the scene has one.
inline FighterDisplay* FighterHud() { return core::Answerer<FighterDisplay>::Get(); }

}  // namespace fighters
