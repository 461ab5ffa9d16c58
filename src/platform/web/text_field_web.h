// The page's text element over the game's text field (text_field_web.cpp).
#pragma once

namespace plat {

class Scene;

// Tells the page where the text field the player can reach is, after a frame.
void SyncTextField(Scene& scene);

}  // namespace plat
