// A dark edge and drop shadow under a text, so labels stay readable over the light stage and the
// water alike. The node's own text becomes the drop shadow; dark copies around the letters make
// the edge, and a last child "Face" shows the text in the node's colour. They all follow whatever
// text the game writes into the node.
#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UI_TextShadow : public plat::Component {
  BRAWLER_COMPONENT(UI_TextShadow)
 public:
  glm::vec4 shadowColor{0, 0, 0, 0.75f};
  glm::vec2 offset{2, -2};  // of the drop shadow from the face, in interface units
  float outline = 1.5f;     // how far the edge copies stand off the face (0: no edge)

  void Serialize(plat::Fields& f) override { f("shadowColor", shadowColor)("offset", offset)("outline", outline); }
  void Awake() override;
  // Makes the edge and face copies now, holding the node's text (Awake does it otherwise), so
  // that a screen can have its hidden labels' copies made when it is built instead of the first
  // time one shows.
  void MakeCopies();
  // The same for every shadowed text under `root`, hidden ones included.
  static void MakeCopiesUnder(plat::GameObject* root);
  void LateUpdate() override;
  // Room for a text of that many bytes in the node and its copies, for a line the game rewrites
  // as it goes (a wave's count-down), so that neither the writing nor the copying needs the heap.
  void ReserveText(size_t bytes);

  plat::Text* face() const { return face_.get(); }

 private:
  void Sync();
  plat::Text* AddCopy(const char* name, glm::vec2 at, const glm::vec4& colour);
  plat::Ref<plat::Text> face_;
  plat::Ref<plat::Text> own_;  // the node's own text, found once rather than every frame
  std::vector<plat::Ref<plat::Text>> edges_;
};

}  // namespace ui
