// The interface's widgets: plain data on rectangle nodes (ui_rect.h) that a renderer reads, and
// the pointer handling that changes it (ui_events.h).
//
// Drawing order is the tree order of a canvas (children over parents, later siblings over
// earlier ones). What a renderer reads:
// - Image: a quad over the node's WorldRect() in `color` (tinted `sprite` when set), drawn when
//   `visible`; a filled image shows `fillAmount` of it along `fillMethod` from `fillOrigin`. Its
//   `shape` may round it: an ellipse, a ring (`thickness` a fraction of the radius) or a
//   rectangle with rounded corners (`cornerRadius` in the node's units), drawn with smooth edges.
// - ModelView (ui_model_view.h): the 3D models under the node drawn into its rectangle.
// - Text: `text` (UTF-8) at `fontSize` pixels × the node's scale, in `color`, placed in the node's
//   rectangle by `alignment`.
// - Button, Slider, InputField, ScrollView: state only (pressed, hovered, value, focus, offset);
//   what they show is their child images and texts, which they keep in step.
// - RectMask (ui_rect.h): clip the subtree to the node's WorldRect().
#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"

namespace plat {

// Listeners of a widget event. Each listener gets a token to remove it by (callables cannot be
// compared). A listener added or removed during a call takes effect from the next call.
template <class... A>
class UiEvent {
 public:
  using Fn = std::function<void(A...)>;
  int AddListener(Fn fn) {
    listeners_.push_back({++lastToken_, std::move(fn)});
    return lastToken_;
  }
  void RemoveListener(int token) {
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i].first == token) {
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }
  void Invoke(A... a) {
    const auto snapshot = listeners_;  // a listener may change the list
    for (const auto& l : snapshot)
      if (l.second) l.second(a...);
  }

 private:
  std::vector<std::pair<int, Fn>> listeners_;
  int lastToken_ = 0;
};

// Something drawn on a node: a colour (clips and tweens may animate it) and whether it catches
// pointers.
class Graphic : public Component, public AnimatedColor {
 public:
  glm::vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;
  virtual bool IsRaycastTarget() const { return raycastTarget; }
  glm::vec4 animatedColor() const override { return color; }
  void SetAnimatedColor(const glm::vec4& c) override { color = c; }
};

class Image : public Graphic {
  BRAWLER_COMPONENT(Image)
 public:
  enum class Type { Simple = 0, Filled = 1 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
  enum class Shape { Rectangle = 0, Ellipse = 1, Ring = 2, RoundedRectangle = 3 };
  std::string sprite;  // resource name of the picture; empty: a plain quad in `color`
  bool visible = true;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom
  float fillAmount = 1;
  Shape shape = Shape::Rectangle;
  float thickness = 0.2f;   // a ring's width as a fraction of its radius
  float cornerRadius = 12;  // a rounded rectangle's corners, in the node's units

  void Serialize(Fields& f) override;
  bool IsRaycastTarget() const override { return raycastTarget && visible; }
  // Clamps to 0..1; a value that is not a number leaves the fill as it was.
  void SetFillAmount(float amount);
};

class Text : public Graphic {
  BRAWLER_COMPONENT(Text)
 public:
  enum class Alignment {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
  };
  Text() { raycastTarget = false; }  // labels let pointers through unless told otherwise
  std::string text;
  int fontSize = 24;
  Alignment alignment = Alignment::MiddleCenter;
  // A dark edge and drop shadow drawn with the letters (none while its alpha is 0): the letters
  // stand at `shadeFace` from the node's box (in the node's units), the drop shadow at the box
  // itself and the edge at `shadeOutline` diagonally round the letters, all in `shadeColor`.
  glm::vec4 shadeColor{0};
  glm::vec2 shadeFace{0};
  float shadeOutline = 0;

  void Serialize(Fields& f) override;
};

// Clicks: onClick when the pointer goes up over the button after it went down on it.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  BRAWLER_COMPONENT(Button)
 public:
  bool interactable = true;
  UiEvent<> onClick;

  void Serialize(Fields& f) override;
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

// A value from 0 to 1 set by pressing or dragging along the node (left to right, or bottom to
// top when vertical). Keeps `fillRect` (anchored 0..value) and `handleRect` (at value) in step.
class Slider : public Component, public IPointerDownHandler, public IInitializePotentialDragHandler, public IDragHandler {
  BRAWLER_COMPONENT(Slider)
 public:
  bool interactable = true;
  bool vertical = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  void Serialize(Fields& f) override;
  void Awake() override;
  float value() const { return value_; }
  // Clamps to 0..1 and tells the listeners when it changed; not-a-number is ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  bool Apply(float v);
  void FromPointer(glm::vec2 screen);
  float value_ = 0;
};

// A one-line text field. Pressing it selects it (focus); typed text is appended, Backspace
// removes the last character, Enter submits and lets go of the focus. Lengths count UTF-16 code
// units, as everywhere in the game. `textComponent` shows the text; `placeholder` is shown
// while the text is empty.
class InputField : public Component, public ISelectHandler, public IDeselectHandler, public ITextInputHandler {
  BRAWLER_COMPONENT(InputField)
 public:
  bool interactable = true;
  int characterLimit = 0;  // 0: no limit
  Ref<Text> textComponent;
  Ref<GameObject> placeholder;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onSubmit;   // Enter
  UiEvent<const std::string&> onEndEdit;  // the focus went away (after Enter too)

  void Serialize(Fields& f) override;
  void Awake() override;
  const std::string& text() const { return text_; }
  bool isFocused() const { return focused_; }
  // Replaces the text (cut to the limit). Text that is not valid UTF-8 is refused (logged) and
  // the old text stays. Returns whether the text was taken.
  bool SetText(const std::string& utf8);
  // Focus from code, as a press would give it.
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKeyDown(Key key) override;
  bool WantsTextInput() const override { return focused_; }

 private:
  void Changed();
  void Sync();
  std::string text_;
  bool focused_ = false;
};

// A scrolling list: the pointer drags `content` inside `viewport` (the node itself when not
// set). Released while moving, it glides on and slows: the speed is multiplied by
// decelerationRate every second and stops below 1 unit a second. The content stays inside the
// viewport (clamped movement: it never leaves a gap at either end; content smaller than the
// viewport stays at the top or left).
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  BRAWLER_COMPONENT(ScrollView)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  glm::vec2 velocity{0};  // content units a second
  UiEvent<glm::vec2> onValueChanged;  // the new content offset

  void Serialize(Fields& f) override;
  void LateUpdate() override;
  bool dragging() const { return dragging_; }
  // The content's anchored position.
  glm::vec2 contentOffset() const;
  // Moves the content (kept inside the viewport) and stops any glide.
  void SetContentOffset(glm::vec2 offset);

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  RectTransform* View() const;
  glm::vec2 Clamp(glm::vec2 offset) const;
  void Place(glm::vec2 offset);
  bool dragging_ = false;
  glm::vec2 pointerStart_{0};
  glm::vec2 contentStart_{0};
  glm::vec2 prevOffset_{0};
  bool hasPrev_ = false;
};

// UTF-8 helpers for text fields: whether a text is well-formed, its length in UTF-16 code units.
bool IsValidUtf8(const std::string& s);
size_t Utf16Length(const std::string& utf8);

}  // namespace plat
