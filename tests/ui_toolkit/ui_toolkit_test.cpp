// The interface toolkit headless: layout of rectangle nodes, pointer events scripted through the
// input queue (clicks, drags, enter and exit), the scroll view's glide, the text field, the
// slider and the keyboard state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace {

using plat::GameObject;
using plat::RectTransform;

// Records every pointer event its node receives, in order.
class Recorder : public plat::Component,
                 public plat::IPointerDownHandler,
                 public plat::IPointerUpHandler,
                 public plat::IPointerEnterHandler,
                 public plat::IPointerExitHandler,
                 public plat::IBeginDragHandler,
                 public plat::IDragHandler,
                 public plat::IEndDragHandler {
  BRAWLER_COMPONENT(Recorder)
 public:
  // Not owned, and it must be set before the first event because Note uses it unchecked. Several
  // recorders share one log, which is what lets a test check the order of events across nodes.
  std::vector<std::string>* log = nullptr;
  void Note(const char* what) { log->push_back(gameObject()->name + " " + what); }
  void OnPointerDown(plat::PointerEventData&) override { Note("down"); }
  void OnPointerUp(plat::PointerEventData&) override { Note("up"); }
  void OnPointerEnter(plat::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(plat::PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(plat::PointerEventData&) override { Note("begin"); }
  void OnDrag(plat::PointerEventData& e) override {
    Note("drag");
    // Keeps the pointer's position from the latest drag, which may lie far outside the node.
    lastDrag = e.position;
  }
  void OnEndDrag(plat::PointerEventData&) override { Note("end"); }
  glm::vec2 lastDrag{0};
};

// Gives each test a fresh scene with an event system and one canvas. Tests queue input through q()
// and then call Frame, which delivers all of it in order; nothing reacts before that frame.
struct Toolkit : ::testing::Test {
  plat::Scene scene;
  plat::EventSystem* es = nullptr;
  GameObject* canvas = nullptr;
  std::vector<std::string> log;

  Toolkit() {
    es = plat::EventSystem::Get(scene);
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<plat::Canvas>();
  }
  plat::InputQueue& q() { return es->queue(); }
  void Frame() { scene.Frame(1.0f / 60.0f); }

  // A node with its bottom-left corner at `min` (pixels, canvas scale 1) and the given size.
  GameObject* Node(const char* name, glm::vec2 min, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent ? parent : canvas);
    auto* rt = o->AddComponent<RectTransform>();
    // Both anchors at zero pin the node to its parent's bottom-left corner, and a zero pivot makes
    // anchoredPosition that same corner of the node. So {100, 100} with size {200, 80} spans 100
    // to 300 across and 100 to 180 up.
    rt->anchorMin = rt->anchorMax = glm::vec2(0);
    rt->pivot = glm::vec2(0);
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return o;
  }
  Recorder* Recorded(GameObject* o) {
    auto* r = o->AddComponent<Recorder>();
    // Events reach the recorder during Frame, so setting the log here, right after adding it, is
    // early enough.
    r->log = &log;
    return r;
  }
};

TEST_F(Toolkit, NodesAreLaidOutThroughAnchorsPivotsScalesAndTheCanvasScale) {
  auto* c = canvas->GetComponent<plat::Canvas>();
  c->referenceResolution = {1280, 720};
  c->SetScreenSize({2560, 1440});  // twice the reference: 2 pixels a unit
  EXPECT_EQ(canvas->localScale(), glm::vec3(2, 2, 1)) << "the canvas object carries the interface scale";

  // A panel stretched over the right half, 20 units in from every edge.
  GameObject* panel = scene.CreateObject("Panel", canvas);
  auto* p = panel->AddComponent<RectTransform>();
  // With stretched anchors sizeDelta is added to the span between them: half of 1280 units is 640,
  // less 40 leaves 600 units, or 1200 pixels. The 40 is split evenly, which puts the left edge at
  // 660 units, pixel 1320.
  p->anchorMin = {0.5f, 0};
  p->anchorMax = {1, 1};
  p->sizeDelta = {-40, -40};
  const plat::Rect pr = p->WorldRect();
  EXPECT_FLOAT_EQ(pr.x, 1280 + 40);
  EXPECT_FLOAT_EQ(pr.y, 40);
  EXPECT_FLOAT_EQ(pr.width, 1280 - 80);
  EXPECT_FLOAT_EQ(pr.height, 1440 - 80);

  // A badge at the panel's top-right corner, pivot at its own top-right, scaled by 0.5.
  GameObject* badge = scene.CreateObject("Badge", panel);
  auto* b = badge->AddComponent<RectTransform>();
  b->anchorMin = b->anchorMax = {1, 1};
  b->pivot = {1, 1};
  // The offset counts in the panel's units, so 10 units become 20 pixels. The badge's own 0.5
  // scale shrinks its size but not this offset.
  b->anchoredPosition = {-10, -10};
  b->sizeDelta = {100, 60};
  badge->SetLocalScale({0.5f, 0.5f, 1});
  const plat::Rect br = b->WorldRect();
  EXPECT_FLOAT_EQ(br.max().x, pr.max().x - 20);
  EXPECT_FLOAT_EQ(br.max().y, pr.max().y - 20);
  EXPECT_FLOAT_EQ(br.width, 100);  // 100 units × 0.5 × 2 pixels
  EXPECT_FLOAT_EQ(br.height, 60);

  // Moving a node by its pivot lands it exactly there, whatever its anchors.
  b->SetPosition({700, 300, 0});
  // The pivot is the top-right corner, so the position and the right edge of the world rectangle
  // must agree at 700.
  EXPECT_FLOAT_EQ(b->position().x, 700);
  EXPECT_FLOAT_EQ(b->position().y, 300);
  EXPECT_FLOAT_EQ(b->WorldRect().max().x, 700);
}

TEST_F(Toolkit, AButtonClicksOnlyWhenPressedAndReleasedInside) {
  GameObject* o = Node("Button", {100, 100}, {200, 80});
  auto* button = o->AddComponent<plat::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The button spans x 100 to 300 and y 100 to 180, so inside2 is a different point still on it
  // and outside is 20 pixels past its right edge.
  const glm::vec2 inside{150, 130}, inside2{290, 170}, outside{320, 130};
  struct Case {
    glm::vec2 down, up;
    int clicks;
  } cases[] = {{inside, inside, 1}, {inside, inside2, 1}, {inside, outside, 0}, {outside, inside, 0}};
  for (const auto& c : cases) {
    clicks = 0;
    q().PointerDown(3, c.down);
    // A frame between press and release makes the held state visible to the check below. In the
    // last case the press starts outside, so the button must not become pressed at all.
    Frame();
    EXPECT_EQ(button->pressed(), c.down == inside);
    q().PointerMove(3, c.up);
    q().PointerUp(3, c.up);
    Frame();
    EXPECT_EQ(clicks, c.clicks) << "down (" << c.down.x << ") up (" << c.up.x << ")";
    EXPECT_FALSE(button->pressed());
  }

  // A picture laid over the button takes the pointer: no click through it.
  GameObject* cover = Node("Cover", {100, 100}, {100, 80});
  // The cover spans x 100 to 200, so it hides the point at 150 that the next taps use. It was
  // created after the button under the same canvas and therefore lies on top.
  cover->AddComponent<plat::Image>();
  clicks = 0;
  q().PointerDown(4, inside);
  q().PointerUp(4, inside);
  Frame();
  EXPECT_EQ(clicks, 0);
  cover->GetComponent<plat::Image>()->visible = false;  // hidden, it no longer blocks
  q().PointerDown(4, inside);
  q().PointerUp(4, inside);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Toolkit, DragsGoToThePressedNodeWhereverThePointerGoes) {
  GameObject* a = Node("A", {0, 0}, {100, 100});
  GameObject* b = Node("B", {200, 0}, {100, 100});
  Recorder* ra = Recorded(a);
  Recorded(b);
  // The press and a 5 pixel move share one frame, which shows that the threshold depends on
  // distance from the press and not on time.
  q().PointerDown(7, {50, 50});
  q().PointerMove(7, {55, 50});  // under the drag threshold: no drag yet
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A down"}));
  log.clear();
  q().PointerMove(7, {250, 50});  // over B now
  q().PointerMove(7, {260, 60});
  q().PointerUp(7, {260, 60});
  Frame();
  // The first move changes what is hovered, then starts the drag and sends its first drag event.
  // The second move adds its own drag event although both fall in one frame. On release A gets up
  // before end, and B is exited last because a lifted finger hovers over nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"A exit", "B enter", "A begin", "A drag", "A drag", "A up", "A end",
                                           "B exit"}));
  EXPECT_EQ(ra->lastDrag, glm::vec2(260, 60));
}

TEST_F(Toolkit, TheMouseEntersAndExitsNodesAndTheirParents) {
  GameObject* panel = Node("Panel", {0, 0}, {400, 400});
  GameObject* inner = Node("Inner", {50, 50}, {100, 100}, panel);
  GameObject* other = Node("Other", {500, 0}, {100, 100});
  Recorded(panel);
  Recorded(inner);
  Recorded(other);
  // Five moves in one frame are handled one by one; merging them into the last position would
  // leave the log empty. Point {100, 100} lies in Inner, which spans 50 to 150, and entering it
  // does not exit Panel because a child's hover counts for its parent. Point {900, 50} is over
  // nothing.
  q().PointerMove(plat::kMousePointerId, {300, 300});
  q().PointerMove(plat::kMousePointerId, {100, 100});
  q().PointerMove(plat::kMousePointerId, {300, 300});
  q().PointerMove(plat::kMousePointerId, {550, 50});
  q().PointerMove(plat::kMousePointerId, {900, 50});
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Panel enter", "Inner enter", "Inner exit", "Panel exit", "Other enter",
                                           "Other exit"}));
}

TEST_F(Toolkit, AReleasedScrollViewGlidesOnSlowsAndStopsAtTheEnd) {
  GameObject* view = Node("List", {100, 100}, {300, 400});
  view->AddComponent<plat::RectMask>();
  // The view is 400 high and the content 2000, so -1600 puts the tops level and leaves 1600 pixels
  // hidden below.
  GameObject* content = Node("Content", {0, -1600}, {300, 2000}, view);  // top aligned with the view's top
  auto* sv = view->AddComponent<plat::ScrollView>();
  sv->content = content->GetComponent<RectTransform>();
  const float start = sv->contentOffset().y;

  q().PointerDown(1, {200, 200});
  Frame();
  // The pointer travels 240 pixels, but the first 30 are spent starting the drag and the content
  // follows from there, which gives the 210 expected below.
  for (int i = 1; i <= 8; ++i) {  // 30 pixels a frame upward: the list scrolls up
    q().PointerMove(1, {200, 200 + 30.0f * i});
    Frame();
  }
  EXPECT_TRUE(sv->dragging());
  const float atRelease = sv->contentOffset().y;
  EXPECT_NEAR(atRelease - start, 210, 1e-3) << "the content follows the pointer from where the drag began";
  // The release is at 200 + 240, the place of the last move, so any movement after it comes from
  // the glide alone.
  q().PointerUp(1, {200, 440});
  Frame();
  std::vector<float> steps;
  // Measured after the release frame, so the steps compare pure glide frames. The list has moved
  // about 210 of its 1600 pixels, which leaves room to slow down without hitting the end.
  float prev = sv->contentOffset().y;
  for (int i = 0; i < 30; ++i) {
    Frame();
    steps.push_back(sv->contentOffset().y - prev);
    prev = sv->contentOffset().y;
  }
  EXPECT_GT(prev, atRelease + 50) << "released while moving, it keeps moving";
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GT(steps[i], 0);
    EXPECT_LT(steps[i], steps[i - 1]) << "and slows every frame (" << i << ")";
  }

  // A fast fling ends at the bottom of the content: no gap below it, and the glide stops.
  sv->velocity = {0, 100000};
  for (int i = 0; i < 10; ++i) Frame();
  const plat::Rect cr = content->GetComponent<RectTransform>()->WorldRect();
  EXPECT_NEAR(cr.y, 100, 1e-3);
  EXPECT_EQ(sv->velocity.y, 0);

  // Pressing the list again stops any glide at once.
  sv->velocity = {0, -500};
  q().PointerDown(1, {200, 200});
  Frame();
  EXPECT_EQ(sv->velocity, glm::vec2(0));
  q().PointerUp(1, {200, 200});
  Frame();
}

TEST_F(Toolkit, TheTextFieldTakesTypedTextWhileFocused) {
  GameObject* o = Node("Name", {0, 0}, {300, 50});
  GameObject* label = Node("Label", {0, 0}, {300, 50}, o);
  auto* text = label->AddComponent<plat::Text>();
  auto* field = o->AddComponent<plat::InputField>();
  field->textComponent = text;
  // The limit counts UTF-16 units: three for \"Kim\", one for the Hangul syllable and two for the
  // emoji make exactly 6.
  field->characterLimit = 6;
  std::vector<std::string> submitted, ended;
  field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  q().Text("ignored");  // no focus yet
  Frame();
  EXPECT_EQ(field->text(), "");

  q().PointerDown(1, {10, 10});
  q().PointerUp(1, {10, 10});
  Frame();
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(es->WantsTextInput());
  q().Text("Ki");
  q().Text("m\xED\x95\x9C");  // a Hangul syllable: one UTF-16 unit
  q().Text("\xF0\x9F\x98\x80");  // an emoji: two units
  q().Text("\xC3");              // a cut-off sequence is dropped whole
  Frame();
  EXPECT_EQ(field->text(), "Kim\xED\x95\x9C\xF0\x9F\x98\x80");
  EXPECT_EQ(text->text, field->text()) << "the label shows the text";
  q().Text("x");  // 6 units already: the limit holds
  // The first backspace removes the four-byte emoji and the second the three-byte syllable. The
  // second is marked as a repeat, so holding the key goes on deleting.
  q().KeyDown(plat::Key::Backspace);
  q().KeyDown(plat::Key::Backspace, true);
  Frame();
  EXPECT_EQ(field->text(), "Kim") << "backspace removes whole characters";
  // The newline inside typed text is dropped and does not submit; the Enter key does that, firing
  // onSubmit and onEndEdit once each.
  q().Text("\na!");
  q().KeyDown(plat::Key::Enter);
  Frame();
  EXPECT_EQ(submitted, (std::vector<std::string>{"Kima!"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"Kima!"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(es->WantsTextInput());

  // The byte FF cannot occur in UTF-8, so the whole text is refused and the call answers false.
  EXPECT_FALSE(field->SetText("bad \xFF"));
  EXPECT_EQ(field->text(), "Kima!") << "refused text keeps the old one";

  // Pressing elsewhere takes the focus away again.
  field->ActivateInputField();
  ASSERT_TRUE(field->isFocused());
  q().PointerDown(1, {900, 600});
  q().PointerUp(1, {900, 600});
  Frame();
  EXPECT_FALSE(field->isFocused());
  // Losing the focus ends an edit as well, so onEndEdit has now run once for Enter and once for
  // the press elsewhere.
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(Toolkit, TheSliderFollowsThePointerAndStaysWithinZeroToOne) {
  GameObject* o = Node("Volume", {100, 0}, {400, 40});
  GameObject* fill = Node("Fill", {0, 0}, {0, 0}, o);
  auto* slider = o->AddComponent<plat::Slider>();
  // The slider shows its value by setting the fill's anchorMax.x, so the fill can start with no
  // size of its own.
  slider->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  q().PointerDown(1, {200, 20});
  q().PointerMove(1, {203, 20});  // drags answer at once, no threshold
  q().PointerMove(1, {900, 20});
  q().PointerUp(1, {900, 20});
  Frame();
  // The track runs from 100 to 500: 200 gives 100 / 400 = 0.25, 203 gives 0.2575, and 900 is held
  // at 1. The release at the same place reports no fourth value.
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.2575f, 1.0f}));
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
  slider->SetValue(-3);
  EXPECT_EQ(slider->value(), 0);
  // A stored NaN would fail the comparison below, since NaN equals nothing, not even itself.
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 0);
}

TEST(Keyboard, EdgesLastOneFrameAndFocusLossReleasesWithoutAnEdge) {
  plat::Keyboard kb;
  auto key = [](plat::InputEvent::Kind k, plat::Key key, bool repeat = false) {
    plat::InputEvent e;
    e.kind = k;
    e.key = key;
    e.repeat = repeat;
    return e;
  };
  using K = plat::InputEvent::Kind;
  // BeginFrame clears the edges of the frame before and keeps the held keys, so it has to come
  // before the frame's events are applied.
  kb.BeginFrame();
  kb.Apply(key(K::KeyDown, plat::Key::Space));
  kb.Apply(key(K::KeyUp, plat::Key::Space));  // tapped within one frame
  kb.Apply(key(K::KeyDown, plat::Key::A));
  // Both edges are kept even though the key is up again by the end of the frame, so a quick tap is
  // not lost to code that polls once a frame.
  EXPECT_TRUE(kb.WentDown(plat::Key::Space));
  EXPECT_TRUE(kb.WentUp(plat::Key::Space));
  EXPECT_FALSE(kb.IsDown(plat::Key::Space));
  EXPECT_EQ(kb.SteeringAxes(), glm::vec2(-1, 0));
  kb.BeginFrame();
  kb.Apply(key(K::KeyDown, plat::Key::A, true));  // the system's repeat is no new press
  kb.Apply(key(K::KeyDown, plat::Key::W));
  kb.Apply(key(K::KeyDown, plat::Key::Right));
  EXPECT_FALSE(kb.WentDown(plat::Key::A));
  EXPECT_FALSE(kb.WentUp(plat::Key::Space));
  // A is still held from the frame before and pulls to -1, Right pulls to +1, and W alone is left
  // on the vertical axis.
  EXPECT_EQ(kb.SteeringAxes(), glm::vec2(0, 1)) << "left and right cancel";
  kb.BeginFrame();
  // Letting go this way clears the held keys without an up edge, so an action bound to a key's
  // release does not fire because the window lost focus.
  kb.ReleaseAll();
  EXPECT_FALSE(kb.IsDown(plat::Key::W));
  EXPECT_FALSE(kb.WentUp(plat::Key::W));
  kb.Apply(key(K::KeyUp, plat::Key::W));  // the late key-up after focus came back
  EXPECT_FALSE(kb.WentUp(plat::Key::W));
}

}  // namespace

TEST(Gamepad, TheStickSteersPastItsDeadZoneOnTheDragsCurveAndTheDPadWhenItRests) {
  struct Case {
    glm::vec2 stick;
    // South steers nothing, so it serves as a filler in the rows that test the stick by itself.
    plat::PadButton held;
    glm::vec2 steer;
    const char* what;
  };
  // Past the dead zone the lean is rescaled so that length starts at 0 on its edge and reaches 1
  // at a full lean, with no jump between. The corner {0.8, 0.8} is about 1.13 long and is cut to
  // length 1, or 0.7071 on each axis.
  const float dz = plat::kStickDeadZone;
  const Case cases[] = {
      {{0.15f, 0}, plat::PadButton::South, {0, 0}, "a drifting stick inside the dead zone steers nowhere"},
      {{0, 0.6f}, plat::PadButton::South, {0, (0.6f - dz) / (1 - dz)}, "half a lean past it, half length"},
      {{-1, 0}, plat::PadButton::South, {-1, 0}, "a full lean, full length"},
      {{0.8f, 0.8f}, plat::PadButton::South, {0.70710678f, 0.70710678f}, "a corner is held to full length"},
      {{0, 0}, plat::PadButton::DPadLeft, {-1, 0}, "the d-pad when the stick rests"},
      {{1, 0}, plat::PadButton::DPadLeft, {1, 0}, "the stick before the d-pad"},
  };
  for (const Case& c : cases) {
    // Fresh pads and a fresh queue for each case keep a held button or lean from reaching the next
    // one.
    plat::Gamepads pads;
    plat::InputQueue q;
    q.PadAdded(7);
    q.PadStick(7, c.stick);
    q.PadButtonDown(7, c.held);
    for (const auto& e : q.Take()) pads.Apply(e);
    const glm::vec2 s = pads.Find(7)->Steering();
    EXPECT_NEAR(s.x, c.steer.x, 1e-5) << c.what;
    EXPECT_NEAR(s.y, c.steer.y, 1e-5) << c.what;
  }
}

TEST(Gamepad, PadsComeAndGoInOrderWithTheirEdgesAndFocusLossRestsThem) {
  plat::Gamepads pads;
  plat::InputQueue q;
  auto apply = [&] {
    // Edges and the added and removed lists last until the next BeginFrame, so it runs before the
    // new events are applied.
    pads.BeginFrame();
    for (const auto& e : q.Take()) pads.Apply(e);
  };
  q.PadAdded(3);
  q.PadAdded(1);
  q.PadAdded(3);  // found twice: one pad
  q.PadButtonDown(1, plat::PadButton::South);
  q.PadButtonUp(1, plat::PadButton::South);    // tapped within one frame
  q.PadButtonDown(9, plat::PadButton::Start);  // a pad that is not there
  apply();
  // The button event from pad 9 does not create a pad; ids become known through PadAdded.
  ASSERT_EQ(pads.connected().size(), 2u);
  EXPECT_EQ(pads.connected()[0].id, 3) << "in the order they came";
  EXPECT_EQ(pads.addedThisFrame(), (std::vector<int>{3, 1}));
  EXPECT_TRUE(pads.AnyWentDown(plat::PadButton::South));
  EXPECT_TRUE(pads.AnyWentUp(plat::PadButton::South));
  EXPECT_FALSE(pads.AnyWentDown(plat::PadButton::Start));
  q.PadButtonDown(3, plat::PadButton::East);
  // Each axis is clamped by itself here, giving {1, -1}, which is longer than 1. The cut to length
  // 1 belongs to Steering.
  q.PadStick(3, {4, -4});
  apply();
  EXPECT_TRUE(pads.addedThisFrame().empty());
  EXPECT_FALSE(pads.AnyWentUp(plat::PadButton::South)) << "edges last one frame";
  EXPECT_EQ(pads.Find(3)->stick, glm::vec2(1, -1)) << "a lean is held within -1 … 1";
  // Runs between two frames while East is held and the stick leans. The late release then finds
  // nothing held, so it makes no edge.
  pads.ReleaseAll();
  q.PadButtonUp(3, plat::PadButton::East);  // the late release after focus came back
  q.PadRemoved(1);
  apply();
  EXPECT_FALSE(pads.Find(3)->IsDown(plat::PadButton::East));
  EXPECT_FALSE(pads.AnyWentUp(plat::PadButton::East)) << "no release edge for a press let go in the background";
  EXPECT_EQ(pads.Find(3)->stick, glm::vec2(0));
  EXPECT_EQ(pads.removedThisFrame(), (std::vector<int>{1}));
  // A removed pad is no longer found, so code holding an id must expect null from Find.
  EXPECT_EQ(pads.Find(1), nullptr);
}

// Three buttons in a row and one under the middle one, with a cover that can hide the left one.
struct Focus : Toolkit {
  // The buttons are 160 by 80, so their centres are (180, 440), (640, 440), (1080, 440) and (680,
  // 140). The cover spans x 50 to 350 and y 350 to 550, which hides the left one and misses the
  // rest.
  GameObject *left, *middle, *right, *below, *cover;
  std::vector<std::string> clicks;
  Focus() {
    left = Button("Left", {100, 400});
    middle = Button("Middle", {560, 400});
    right = Button("Right", {1000, 400});
    below = Button("Below", {600, 100});
    cover = Node("Cover", {50, 350}, {300, 200});
    cover->AddComponent<plat::Image>();
    cover->SetActive(false);
  }
  GameObject* Button(const char* name, glm::vec2 at) {
    GameObject* o = Node(name, at, {160, 80});
    o->AddComponent<plat::Image>();
    // The listener keeps the name as a bare pointer, so it must outlive the button; the string
    // literals passed above do.
    o->AddComponent<plat::Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
    return o;
  }
  void Press(plat::Key k) {
    // Down and up fall in one frame, and their edges can still be read after this returns, until
    // the next frame begins.
    q().KeyDown(k);
    q().KeyUp(k);
    Frame();
  }
};

TEST_F(Focus, ArrowsMoveTheRingToTheNearestButtonThatWayAndEnterPressesIt) {
  Frame();
  EXPECT_EQ(es->focused(), nullptr) << "no ring until a key asks for it";
  Press(plat::Key::Right);
  EXPECT_EQ(es->focused(), middle) << "the first key shows the ring nearest the middle";
  // A key the menu uses is kept from the keyboard state, otherwise the same arrow would also steer
  // the fighter.
  EXPECT_FALSE(es->keyboard().WentDown(plat::Key::Right)) << "the menu took the key";
  Press(plat::Key::Right);
  EXPECT_EQ(es->focused(), right);
  Press(plat::Key::Right);
  EXPECT_EQ(es->focused(), right) << "nothing further right: it stays";
  Press(plat::Key::Down);
  EXPECT_EQ(es->focused(), below);
  // From Below, Middle lies 40 pixels to the side and 300 up, while Right lies 400 to the side at
  // the same height.
  Press(plat::Key::Up);
  EXPECT_EQ(es->focused(), middle) << "straight up wins over the nearer corner";
  Press(plat::Key::Left);
  EXPECT_EQ(es->focused(), left);
  Press(plat::Key::Enter);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Left"}));
  EXPECT_FALSE(es->keyboard().WentDown(plat::Key::Enter)) << "the Enter pressed the button and nothing else";

  // A popup covers the focused button: the ring goes to the nearest one left.
  cover->SetActive(true);
  // No key is pressed here: the ring is checked each frame and leaves a button that can no longer
  // be reached. Middle is 460 pixels from Left, Below about 583.
  Frame();
  EXPECT_EQ(es->focused(), middle);
  Press(plat::Key::Left);
  EXPECT_EQ(es->focused(), middle) << "the covered button is skipped";
  middle->GetComponent<plat::Button>()->interactable = false;
  Frame();
  // Below is about 303 pixels from Middle and Right is 440, so the ring drops down.
  EXPECT_EQ(es->focused(), below) << "a button that cannot be pressed loses the ring";
  // No button left (a popup between its buttons): the ring waits for the next one to show.
  for (GameObject* b : {below, right}) b->SetActive(false);
  Frame();
  EXPECT_EQ(es->focused(), nullptr);
  right->SetActive(true);
  Frame();
  // The ring returns without a key, unlike at the start of the test, because it was waiting for a
  // button and had not been dismissed.
  EXPECT_EQ(es->focused(), right);
  below->SetActive(true);

  // A pad does the same with its d-pad and south button.
  q().PadAdded(4);
  q().PadButtonDown(4, plat::PadButton::DPadDown);
  q().PadButtonUp(4, plat::PadButton::DPadDown);
  Frame();
  EXPECT_EQ(es->focused(), below);
  q().PadButtonDown(4, plat::PadButton::DPadRight);
  q().PadButtonUp(4, plat::PadButton::DPadRight);
  Frame();
  // Right is 400 pixels across and 300 up from Below, so a direction also accepts buttons that are
  // not level with the current one.
  EXPECT_EQ(es->focused(), right);
  q().PadButtonDown(4, plat::PadButton::South);
  q().PadButtonUp(4, plat::PadButton::South);
  Frame();
  EXPECT_EQ(clicks.back(), "Right");
  EXPECT_FALSE(es->pads().AnyWentUp(plat::PadButton::South)) << "the press does not also reach the pad's state";

  // Pointing hides the ring; Enter then reaches the game again.
  q().PointerDown(1, {5, 5});
  q().PointerUp(1, {5, 5});
  Frame();
  EXPECT_EQ(es->focused(), nullptr);
  Press(plat::Key::Enter);
  // The list still holds the earlier \"Left\" and \"Right\". With no ring shown, Enter presses
  // nothing and passes on to the keyboard state.
  EXPECT_TRUE(clicks.back() == "Right" && clicks.size() == 2u);
  EXPECT_TRUE(es->keyboard().WentDown(plat::Key::Enter));
  // A pad has no pointer: its first south press brings the ring back and presses nothing.
  q().PadButtonDown(4, plat::PadButton::South);
  Frame();
  EXPECT_NE(es->focused(), nullptr);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Focus, TheKeysStayWithTheGameWhileItSteersAndWithATypingField) {
  // A claim covers the frame that follows and then lapses, so a game that is steering has to renew
  // it each frame. The second press below shows the menu getting the arrows back without any
  // release call.
  es->ClaimSteeringKeys();
  Press(plat::Key::Right);
  EXPECT_EQ(es->focused(), nullptr) << "claimed the frame before: the arrow steers";
  EXPECT_TRUE(es->keyboard().WentDown(plat::Key::Right));
  Press(plat::Key::Right);
  EXPECT_EQ(es->focused(), middle) << "a frame without the claim: the menu has it again";

  GameObject* fieldObj = Node("Field", {100, 600}, {300, 60});
  auto* field = fieldObj->AddComponent<plat::InputField>();
  field->ActivateInputField();
  Frame();
  Press(plat::Key::Right);
  // The ring was on Middle before the field took the focus, and without typing this arrow would
  // have moved it to Right.
  EXPECT_EQ(es->focused(), middle) << "typing: the arrow is the field's";
}

TEST_F(Focus, ThePadsEastButtonIsTheBackKey) {
  q().PadAdded(2);
  q().PadButtonDown(2, plat::PadButton::East);
  Frame();
  // East arrives as Escape in the keyboard state, so code that polls Escape for going back serves
  // pads as well, with both the down and the up edge.
  EXPECT_TRUE(es->keyboard().WentDown(plat::Key::Escape));
  q().PadButtonUp(2, plat::PadButton::East);
  Frame();
  EXPECT_TRUE(es->keyboard().WentUp(plat::Key::Escape));
}
