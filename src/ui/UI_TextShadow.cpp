#include "ui/UI_TextShadow.h"

#include <vector>

#include "platform/scene/game_object.h"

namespace ui {

void UI_TextShadow::ApplyUnder(plat::GameObject* root) {
  std::vector<UI_TextShadow*> shadows;
  root->GetComponentsInChildren(shadows, true);
  for (UI_TextShadow* s : shadows) s->Apply();
}

void UI_TextShadow::Apply() {
  auto* own = gameObject()->GetComponent<plat::Text>();
  if (!own) return;
  // The letters sit where the node's text was laid out before the shadow moved it by `offset`;
  // the drop shadow is at the node's own box.
  own->shadeColor = shadowColor;
  own->shadeFace = -offset;
  own->shadeOutline = outline > 0 ? outline : 0;
}

}  // namespace ui
