/*
 * Implements the interface widgets and the UTF-8 checks their text relies on. Pointer, key and
 * selection handlers change a widget's state, and the widget then updates the nodes it refers to
 * and invokes its listeners. Slider and InputField funnel changes through Apply and SetText or
 * Changed, which keep the visuals in step with the value. ScrollView moves its content during
 * drags and carries the motion on in LateUpdate.
 */
#include "platform/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace plat {

// ---- UTF-8 ----

namespace {

// Length of the well-formed sequence starting at s[i], or 0 when it is malformed.
size_t SequenceLength(const std::string& s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  uint32_t cp = 0;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
  else return 0;
  if (i + n > s.size()) return 0;
  // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The finished value is
  // needed for the range checks below.
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

bool IsValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceLength(s, i);
    if (!n) return false;
    i += n;
  }
  return true;
}

size_t Utf16Length(const std::string& utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = SequenceLength(utf8, i);
    if (!n) {
      ++units;  // a stray byte counts as one replacement character
      ++i;
      continue;
    }
    // Four-byte sequences encode values above U+FFFF, which take a surrogate pair in UTF-16.
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

// ---- Image and Text ----

void Image::Serialize(Fields& f) {
  f("color", color)("raycastTarget", raycastTarget)("sprite", sprite)("visible", visible)("imageType", type)(
      "fillMethod", fillMethod)("fillOrigin", fillOrigin)("fillAmount", fillAmount)("shape", shape)(
      "thickness", thickness)("cornerRadius", cornerRadius);
}

void Image::SetFillAmount(float amount) {
  // std::clamp would let NaN through, so the old amount is kept instead.
  if (std::isnan(amount)) return;
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Text::Serialize(Fields& f) {
  f("text", text)("fontSize", fontSize)("color", color)("alignment", alignment)("raycastTarget", raycastTarget);
}

// ---- Button ----

void Button::Serialize(Fields& f) { f("interactable", interactable); }

void Button::OnPointerDown(PointerEventData&) { pressed_ = interactable; }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(PointerEventData&) {
  // Checked again here because the button may have been switched off between the press and the
  // click.
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}
void Button::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Button::OnPointerExit(PointerEventData&) { hovered_ = false; }

// ---- Slider ----

void Slider::Serialize(Fields& f) {
  f("interactable", interactable)("vertical", vertical)("fillRect", fillRect)("handleRect", handleRect)("value", value_);
}

void Slider::Awake() {
  // A loaded value hasn't been through Apply yet. NaN must be replaced first, or Apply would
  // return before placing the fill and the handle.
  value_ = std::isnan(value_) ? 0.0f : std::clamp(value_, 0.0f, 1.0f);
  Apply(value_);
}

// Places the rectangles even when the value is unchanged; the result only tells SetValue whether
// to notify. At 0.3 the fill's anchors span 0 to 0.3 and both handle anchors sit at 0.3. NaN
// changes nothing.
bool Slider::Apply(float v) {
  if (std::isnan(v)) return false;
  v = std::clamp(v, 0.0f, 1.0f);
  const bool changed = v != value_;
  value_ = v;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[axis] = 0;
    fill->anchorMax[axis] = value_;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin[axis] = value_;
    handle->anchorMax[axis] = value_;
  }
  return changed;
}

void Slider::SetValue(float v) {
  if (Apply(v)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { Apply(v); }

void Slider::FromPointer(glm::vec2 screen) {
  if (!interactable) return;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->WorldRect();
  const int axis = vertical ? 1 : 0;
  const float length = r.size()[axis];
  if (length <= 0) return;
  // On a track from pixel 100 to 300, a pointer at 250 gives 0.75. Positions beyond the ends are
  // clamped in Apply.
  SetValue((screen[axis] - r.min()[axis]) / length);
}

void Slider::OnPointerDown(PointerEventData& e) { FromPointer(e.position); }
// The handle follows from the first move, without waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
void Slider::OnDrag(PointerEventData& e) { FromPointer(e.position); }

// ---- InputField ----

void InputField::Serialize(Fields& f) {
  f("interactable", interactable)("characterLimit", characterLimit)("textComponent", textComponent)(
      "placeholder", placeholder)("text", text_);
}

void InputField::Awake() {
  // Loaded text bypasses SetText, so it is checked here; later edits count on text_ being valid.
  if (!IsValidUtf8(text_)) {
    Warn("the text field {} starts with text that is not UTF-8; it starts empty", gameObject()->Path());
    text_.clear();
  }
  Sync();
}

void InputField::Sync() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (GameObject* p = placeholder.get())
    if (p->activeSelf() != text_.empty()) p->SetActive(text_.empty());
}

void InputField::Changed() {
  Sync();
  onValueChanged.Invoke(text_);
}

// Returns false only for malformed text; text cut at the limit still succeeds. The limit counts
// UTF-16 units and never splits a character: with a limit of 3, "ab" followed by a four-byte
// character stays "ab", since 2 + 2 exceeds 3.
bool InputField::SetText(const std::string& utf8) {
  if (!IsValidUtf8(utf8)) {
    Warn("text for {} is not UTF-8 and was refused", gameObject()->Path());
    return false;
  }
  std::string cut;
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = SequenceLength(utf8, i);
    const size_t u = n == 4 ? 2 : 1;
    if (characterLimit > 0 && units + u > static_cast<size_t>(characterLimit)) break;
    cut.append(utf8, i, n);
    units += u;
    i += n;
  }
  if (cut == text_) return true;
  text_ = std::move(cut);
  Changed();
  return true;
}

void InputField::ActivateInputField() {
  if (Scene* s = scene()) EventSystem::Get(*s)->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (Scene* s = scene()) {
    EventSystem* es = EventSystem::Get(*s);
    if (es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
}

void InputField::OnSelect() { focused_ = interactable; }

void InputField::OnDeselect() {
  // Focus is cleared before the listeners run, so onEndEdit fires once per focus, and not at all
  // for a field that was not interactable when selected.
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_) return;
  if (!IsValidUtf8(utf8)) {
    Warn("typed text that is not UTF-8 was dropped");
    return;
  }
  // One line: control characters (a pasted line break, a tab) are left out.
  std::string typed;
  // Filtering single bytes can't break a longer character, because all its bytes are 0x80 or
  // above.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed.push_back(c);
  if (typed.empty()) return;
  SetText(text_ + typed);
}

void InputField::OnKeyDown(Key key) {
  if (!focused_) return;
  if (key == Key::Backspace) {
    if (text_.empty()) return;
    // Walks back over continuation bytes to the lead byte, so one whole code point is removed.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    Changed();
  } else if (key == Key::Enter) {
    // Listeners get the submitted text while the field still has focus. If one of them selects
    // another object, DeactivateInputField leaves that selection alone.
    onSubmit.Invoke(text_);
    DeactivateInputField();
  }
}

// ---- ScrollView ----

void ScrollView::Serialize(Fields& f) {
  f("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical)("inertia", inertia)(
      "decelerationRate", decelerationRate);
}

RectTransform* ScrollView::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

glm::vec2 ScrollView::contentOffset() const {
  const RectTransform* c = content.get();
  return c ? c->anchoredPosition : glm::vec2(0);
}

// Returns the nearest offset that leaves no gap at the view's edges. It places the content at the
// offset just long enough to measure it, then restores it without notifying. With a view from 0 to
// 400 pixels and content from 50 to 850, the shift is -50 pixels, or -25 units at parent scale 2.
glm::vec2 ScrollView::Clamp(glm::vec2 offset) const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v || c == v) return offset;
  const glm::vec2 saved = c->anchoredPosition;
  c->anchoredPosition = offset;
  const Rect cr = c->WorldRect();
  c->anchoredPosition = saved;
  const Rect vr = v->WorldRect();
  glm::vec2 shift(0);  // pixels
  const bool axisOn[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axisOn[i]) continue;
    if (cr.size()[i] <= vr.size()[i]) {
      // Smaller than the view: rests at the top (vertical) or the left (horizontal).
      shift[i] = i == 1 ? vr.max()[i] - cr.max()[i] : vr.min()[i] - cr.min()[i];
    } else if (cr.min()[i] > vr.min()[i]) {
      shift[i] = vr.min()[i] - cr.min()[i];
    } else if (cr.max()[i] < vr.max()[i]) {
      shift[i] = vr.max()[i] - cr.max()[i];
    }
  }
  const RectTransform* parent = c->parentRect();
  const glm::vec2 scale = parent ? parent->WorldScale() : glm::vec2(1);
  if (scale.x != 0) offset.x += shift.x / scale.x;
  if (scale.y != 0) offset.y += shift.y / scale.y;
  return offset;
}

void ScrollView::Place(glm::vec2 offset) {
  RectTransform* c = content.get();
  if (!c) return;
  if (offset == c->anchoredPosition) return;
  c->anchoredPosition = offset;
  onValueChanged.Invoke(offset);
}

void ScrollView::SetContentOffset(glm::vec2 offset) {
  velocity = glm::vec2(0);
  Place(Clamp(offset));
  // Keeps LateUpdate from taking this jump for drag speed.
  prevOffset_ = contentOffset();
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity = glm::vec2(0); }

void ScrollView::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  pointerStart_ = e.position;
  // OnDrag adds the pointer's whole travel to this start instead of summing steps, so movement
  // lost to clamping doesn't build up as drift.
  contentStart_ = contentOffset();
}

void ScrollView::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!dragging_ || !c) return;
  const RectTransform* parent = c->parentRect();
  const glm::vec2 scale = parent ? parent->WorldScale() : glm::vec2(1);
  glm::vec2 moved = e.position - pointerStart_;
  moved.x = horizontal && scale.x != 0 ? moved.x / scale.x : 0;
  moved.y = vertical && scale.y != 0 ? moved.y / scale.y : 0;
  Place(Clamp(contentStart_ + moved));
}

void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = time().unscaledDeltaTime;
  // The first frame only records the position, so the starting offset isn't measured as motion.
  if (!hasPrev_) {
    prevOffset_ = c->anchoredPosition;
    hasPrev_ = true;
  }
  // Speed is a division by dt, so a frame without time is skipped.
  if (dt <= 0) return;
  if (!dragging_ && velocity != glm::vec2(0)) {
    if (inertia) {
      // decelerationRate is the share of speed kept per second: at 0.25, a speed of 800 falls to
      // 400 after half a second, however many frames that takes.
      velocity *= std::pow(decelerationRate, dt);
      for (int i = 0; i < 2; ++i)
        if (std::abs(velocity[i]) < 1) velocity[i] = 0;
      const glm::vec2 wanted = c->anchoredPosition + velocity * dt;
      const glm::vec2 placed = Clamp(wanted);
      for (int i = 0; i < 2; ++i)
        if (placed[i] != wanted[i]) velocity[i] = 0;  // reached an end
      Place(placed);
    } else {
      velocity = glm::vec2(0);
    }
  }
  if (dragging_ && inertia) {
    const glm::vec2 now = (c->anchoredPosition - prevOffset_) / dt;
    // Smooths the release speed over several frames: a frame of 0.02 s contributes 20 percent, one
    // of 0.1 s or longer replaces the old speed entirely.
    velocity = glm::mix(velocity, now, std::min(dt * 10, 1.0f));
  }
  prevOffset_ = c->anchoredPosition;
}

}  // namespace plat
