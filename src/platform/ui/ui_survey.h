// What the interface shows at a glance: every shown button and text of every canvas, in drawing
// order, with its place on screen and whether a pointer target drawn above covers it. The state
// dump lists it and the layout checks read it, so both see the screen the way a player does.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/ui_rect.h"

namespace plat {

class EventSystem;
class GameObject;
class Scene;

struct ShownNode {
  GameObject* object = nullptr;
  std::string path;
  bool button = false;  // a button (or another node that takes clicks); else a text
  std::string label;    // a text's own text, a button's first text below it
  Rect rect;            // the node's rectangle on screen, in pixels
  // The rectangle the letters take (texts only): the node's box narrowed to the width and lines
  // the text needs at its size, set by its alignment. An estimate from the font size, so the
  // same headless and windowed.
  Rect ink;
  // Inside a clipping list: only the part inside the list's rectangle shows.
  bool masked = false;
  Rect visible;  // the node's rectangle as far as it shows (clipped by lists)
  // A pointer target drawn above (not the node itself, one of its parts or a panel it lies on)
  // takes a point of the node: its middle or, for a button, a point near a corner.
  bool covered = false;
  std::string coveredBy;  // the path of what covers it
};

// Every active button and every active non-empty text under the scene's root canvases, in the
// order they are drawn (lower canvases first). Texts that belong to a listed button are listed
// too, as texts; copies of a text drawn as its shadow or edge (texts right under a text) are not.
std::vector<ShownNode> SurveyShown(Scene& scene);

// The estimated letters' rectangle of `text` at `pixelSize` in `box`, wrapped to its width.
Rect TextInk(const std::string& text, float pixelSize, const Rect& box, int alignment);

}  // namespace plat
