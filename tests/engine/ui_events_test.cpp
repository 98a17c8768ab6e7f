// The interface's pointer routing: hit testing, buttons, drags on scroll views, keyboard entry,
// presses kept from the board, and handlers that tear down what they were called on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/PointerTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widgets.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::UiTest;

namespace {

using Heard = std::vector<std::string>;

// Writes each pointer event down as the object's name and the event, so a test can compare who
// heard what and in which order. The list has to be set before the first event, since Note uses it
// unchecked.
struct Recorder : Component, IPointerHandler {
  Heard* heard = nullptr;
  // Decides whether this handler takes drags; when false, a drag goes to a handler further up.
  bool drags = false;
  void Note(const std::string& what) { heard->push_back(name() + "." + what); }
  void OnPointerDown(const PointerEventData&) override { Note("Down"); }
  void OnPointerUp(const PointerEventData&) override { Note("Up"); }
  void OnPointerClick(const PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(const PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
  bool HandlesDrag() const override { return drags; }
};

// Stands for the game board: an object outside the interface that hears only the presses no widget
// has taken.
struct TileListener : Component, PointerTarget {
  Heard* heard = nullptr;
  void OnMouseDown() override { heard->push_back("tile.Down"); }
  void OnMouseUpAsButton() override { heard->push_back("tile.Click"); }
};

class UiEventsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The text input state is static, so anything queued or focused in an earlier test would
    // otherwise carry over.
    TextInput::Reset();
    canvas = ui::CreateCanvas("Canvas");
  }
  GameObject* root() const { return canvas->gameObject(); }

  // Makes a button that notes its clicks under its own name. With the canvas as parent, the
  // position is measured from the canvas corner, in the same units that Tap, Down and HitAt use.
  Button* MakeButton(const std::string& name, Vec2 at, Vec2 size = {200, 200}, GameObject* parent = nullptr) {
    Button* b = ui::CreateButton(name, parent ? parent : root(), {}, {}, size);
    RectTransform* rt = b->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetPosition(at);
    // Captures the name by value because the listener outlives this call.
    b->onClick.AddListener([this, name] { heard.push_back(name + ".Click"); });
    return b;
  }
  // Converts from canvas to screen units, which is what Raycast works in, and gives null where
  // nothing is hit.
  GameObject* HitAt(Vec2 canvasPoint) const {
    Graphic* g = EventSystem::Raycast(Screen(canvasPoint));
    return g ? g->gameObject() : nullptr;
  }
  // The index follows the order in which the last frame's events were queued, so a tap is 0 for
  // the press and 1 for the release. An index past the end gives false too.
  bool Consumed(size_t i) const {
    const auto& e = Input::FrameEvents();
    return i < e.size() && e[i].consumed;
  }

  Canvas* canvas = nullptr;
  Heard heard;
};

}  // namespace

TEST_F(UiEventsTest, HitTestingPicksTheTopmostRaycastTarget) {
  Image* a = ui::CreateImage("a", root(), {}, {400, 400});
  Image* b = ui::CreateImage("b", a->gameObject(), {}, {200, 200});
  Image* c = ui::CreateImage("c", root(), {}, {100, 100});
  c->rectTransform()->anchoredPosition = {150, 0};  // overlaps a's right part, not b
  // The canvas centre is (540, 960), so a covers x 340 to 740, b 440 to 640 and c 640 to 740. That
  // puts the second point on both a and c, and the third on a alone.
  const Vec2 centre{540, 960}, right{690, 960}, corner{400, 820};
  EXPECT_EQ(HitAt(centre), b->gameObject()) << "a child is above its parent";
  EXPECT_EQ(HitAt(right), c->gameObject()) << "a later sibling is above an earlier one";
  EXPECT_EQ(HitAt(corner), a->gameObject());
  EXPECT_EQ(HitAt({100, 100}), nullptr);

  b->raycastTarget = false;
  EXPECT_EQ(HitAt(centre), a->gameObject()) << "presses pass through a graphic that is no target";
  b->raycastTarget = true;
  b->color.a = 0;
  EXPECT_EQ(HitAt(centre), b->gameObject()) << "an invisible target still blocks";

  Canvas* dialog = ui::CreateCanvas("Dialog", 5);
  Image* blocker = ui::CreateImage("blocker", dialog->gameObject());
  blocker->rectTransform()->Stretch();
  EXPECT_EQ(HitAt(corner), blocker->gameObject()) << "a higher canvas is above";
  CanvasGroup* group = dialog->gameObject()->AddComponent<CanvasGroup>();
  // Lets the whole dialog through, although the blocker itself is still a raycast target.
  group->blocksRaycasts = false;
  EXPECT_EQ(HitAt(corner), a->gameObject());
  dialog->gameObject()->SetActive(false);
  // Blocking is switched on again so that only the inactive canvas can explain the miss.
  group->blocksRaycasts = true;
  EXPECT_EQ(HitAt(corner), a->gameObject()) << "inactive canvases take nothing";

  a->gameObject()->AddComponent<RectMask2D>();
  b->rectTransform()->anchoredPosition = {300, 0};  // mostly outside a
  // b now covers x 740 to 940 and would be hit here, but a's mask ends at 740.
  EXPECT_EQ(HitAt({540 + 300, 960}), nullptr) << "a mask clips hits as well as drawing";
  EXPECT_EQ(HitAt({540 + 150, 960}), c->gameObject());

  rec.SetWindowSize(1000, 1000);  // bars left and right of the game rectangle
  // A 1080 by 1920 canvas fits a window 1000 high at a width of 562.5, which leaves bars of about
  // 219 on either side.
  EXPECT_EQ(EventSystem::Raycast({5, 500}), nullptr) << "the bars are outside every canvas";
}

TEST_F(UiEventsTest, PressesOnWidgetsNeverReachTheBoard) {
  CreateStandardCameras();
  GameObject* tile = GameObject::Create("tile");  // 100 canvas units square at the centre
  tile->AddComponent<SpriteRenderer>(Sprites::Solid(100));
  tile->AddComponent<BoxCollider2D>();
  tile->AddComponent<TileListener>()->heard = &heard;
  // Covers x 510 to 570 of a tile that reaches from 490 to 590, so 580 lies on the tile but beside
  // the button.
  MakeButton("ok", {540, 960}, {60, 60});

  Tap({540, 960});
  EXPECT_EQ(heard, (Heard{"ok.Click"}));
  EXPECT_TRUE(Consumed(0));
  EXPECT_TRUE(Consumed(1));

  heard.clear();
  Tap({580, 960});  // on the tile, beside the button
  EXPECT_EQ(heard, (Heard{"tile.Down", "tile.Click"}));
  EXPECT_FALSE(Consumed(0));

  heard.clear();
  // Has no handler of its own, yet it must still take the press.
  Image* panel = ui::CreateImage("panel", root(), {}, {1080, 300});  // a plain background
  Tap({580, 960});
  EXPECT_TRUE(heard.empty()) << "any raycast target keeps the press from the board";
  EXPECT_TRUE(Consumed(0));

  heard.clear();
  panel->gameObject()->SetActive(false);
  Down({580, 960});
  Move({300, 960});  // a press that began on the board stays the board's, over widgets too
  // Released over the ok button, but the tile gets the click: the press decides who owns the
  // pointer until the release.
  Up({540, 960});
  world.Frame();
  EXPECT_EQ(heard, (Heard{"tile.Down", "tile.Click"}));
  EXPECT_FALSE(Consumed(1));
  EXPECT_FALSE(Consumed(2));
}

TEST_F(UiEventsTest, AClickIsAPressAndAReleaseOverTheSameButton) {
  struct Case {
    std::string name;
    std::vector<std::pair<PointerEvent::Type, Vec2>> events;
    Heard clicks;
  };
  using T = PointerEvent::Type;
  // A covers x 200 to 400 and B 680 to 880, both around y 960, so the third point is on neither.
  const Vec2 a{300, 960}, b{780, 960}, empty{540, 300};
  // Only where the press and the release happen counts, so wandering off and back still clicks.
  // The last case needs each event handled in turn: judging the frame by its final pointer state
  // would lose the first tap.
  const std::vector<Case> cases = {
      {"tap", {{T::Down, a}, {T::Up, a}}, {"A.Click"}},
      {"released over another button", {{T::Down, a}, {T::Up, b}}, {}},
      {"released over nothing", {{T::Down, a}, {T::Up, empty}}, {}},
      {"wandered off and came back", {{T::Down, a}, {T::Move, b}, {T::Move, a}, {T::Up, a}}, {"A.Click"}},
      {"pressed elsewhere", {{T::Down, empty}, {T::Up, a}}, {}},
      {"two taps in one frame", {{T::Down, a}, {T::Up, a}, {T::Down, b}, {T::Up, b}}, {"A.Click", "B.Click"}},
  };
  MakeButton("A", a);
  MakeButton("B", b);
  for (const Case& c : cases) {
    heard.clear();
    // All events of a case are queued before one frame runs, so they arrive together.
    for (auto [type, at] : c.events) Input::QueuePointer(type, Screen(at));
    world.Frame();
    EXPECT_EQ(heard, c.clicks) << c.name;
  }

  heard.clear();  // a press and its release may come frames apart
  Down(a);
  world.Frame(3);
  EXPECT_TRUE(heard.empty());
  Up(a);
  world.Frame();
  EXPECT_EQ(heard, (Heard{"A.Click"}));
}

TEST_F(UiEventsTest, ButtonsThatAreNotInteractableIgnorePressesAndLookDisabled) {
  Button* b = MakeButton("A", {540, 960});
  b->SetInteractable(false);
  Tap({540, 960});
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(Consumed(0)) << "it still covers what is beneath";
  const DrawItem* item = ItemOf(b->targetGraphic.Get());
  ASSERT_NE(item, nullptr);
  // The button's tint goes into its vertices, so the first vertex shows which state is drawn.
  EXPECT_EQ(rec.Last().vertices[item->firstVertex].color, b->disabledColor);

  b->SetInteractable(true);
  CanvasGroup* group = root()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({540, 960});
  EXPECT_TRUE(heard.empty()) << "a group above switches its buttons off";
  // The button's own switch is on again; the answer takes the groups above it into account.
  EXPECT_FALSE(b->IsInteractable());
  group->interactable = true;
  Tap({540, 960});
  EXPECT_EQ(heard, (Heard{"A.Click"}));
}

TEST_F(UiEventsTest, AHeldButtonLooksPressed) {
  Button* b = MakeButton("A", {540, 960});
  world.Frame();
  // Measured before the press, to compare with the scaled width.
  const float fullWidth = rec.BoundsOf(*ItemOf(b->targetGraphic.Get())).w;
  Down({540, 960});
  world.Frame();
  EXPECT_TRUE(b->pressed());
  const DrawItem* held = ItemOf(b->targetGraphic.Get());
  EXPECT_EQ(rec.Last().vertices[held->firstVertex].color, b->pressedColor);
  EXPECT_NEAR(rec.BoundsOf(*held).w, fullWidth * b->pressedScale, 1e-3);
  // The button reaches from 440 to 640 and the point is at 638, so a hit area scaled below 0.98
  // would miss it.
  EXPECT_EQ(HitAt({540 + 98, 960}), b->gameObject()) << "the shrunken look does not shrink the button";
  Up({540, 960});
  world.Frame();
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(rec.Last().vertices[ItemOf(b->targetGraphic.Get())->firstVertex].color, b->normalColor);
}

TEST_F(UiEventsTest, DraggingAScrollViewMovesTheContentAndCancelsTheClick) {
  // The content is three times as wide as the view, which leaves 3240 - 1080 = 2160 units to
  // scroll.
  ScrollRect* scroll = ui::CreateScrollView("Pages", root(), {1080, 600}, {3240, 600});
  Heard events;
  scroll->onBeginDrag.AddListener([&](const PointerEventData&) { events.push_back("begin"); });
  scroll->onEndDrag.AddListener([&](const PointerEventData&) { events.push_back("end"); });
  RectTransform* content = scroll->content.Get();
  Button* play = MakeButton("play", {540, 960}, {200, 200}, content->gameObject());
  world.Frame();
  // Read after a frame, as the position every later shift is measured from.
  const Vec2 start = content->position();

  Down({540, 960});
  // Moves to 520, 500, 480, 460 and 440, all handled in the same frame.
  for (int i = 1; i <= 5; ++i) Move({540.f - 20 * i, 960});
  world.Frame();
  // Once the drag begins, the scroll view above the button owns the pointer and the button is let
  // go without a click.
  EXPECT_FALSE(play->pressed()) << "the drag took the press from the button";
  EXPECT_TRUE(EventSystem::dragging());
  Up({440, 960});
  world.Frame();
  EXPECT_TRUE(heard.empty()) << "no click after a drag";
  EXPECT_EQ(events, (Heard{"begin", "end"}));
  // The drag starts where the pointer crossed the threshold (20 units in), then follows it.
  EXPECT_NEAR(content->position().x - start.x, -80, 1e-3);
  EXPECT_NEAR(content->position().y, start.y, 1e-3) << "horizontal only";
  EXPECT_TRUE(Consumed(0));

  // Clamped: the content cannot be dragged past its left edge.
  Down({300, 960});
  Move({320, 960});
  // 580 units to the right of where this drag began, far more than the 80 the content had moved
  // left, so it has to stop at its starting position.
  Move({900, 960});
  Up({900, 960});
  world.Frame();
  EXPECT_NEAR(content->position().x, start.x, 1e-3);
  EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-5);
  scroll->SetNormalizedPosition({1, 0});
  // A normalized x of 1 shows the last page, with the content moved by the full 2160.
  EXPECT_NEAR(content->position().x, start.x - 2160, 1e-3);

  Tap({540, 960});
  EXPECT_TRUE(heard.empty()) << "the button moved away with its page";
}

TEST_F(UiEventsTest, ScrollingSwitchedOffStillReportsDrags) {
  ScrollRect* scroll = ui::CreateScrollView("Pages", root(), {1080, 600}, {3240, 600});
  scroll->SetNormalizedPosition({0.5f, 0});
  std::vector<Vec2> begins, ends;
  scroll->onBeginDrag.AddListener([&](const PointerEventData& e) { begins.push_back(e.position); });
  scroll->onEndDrag.AddListener([&](const PointerEventData& e) {
    ends.push_back(e.position);
    // The press position stays where the pointer went down, even at the end of the drag.
    EXPECT_NEAR(e.pressPosition.x, 700, 1e-3);
  });
  // Only the scrolling stops: a disabled view leaves its content alone but still calls its drag
  // listeners.
  scroll->SetEnabled(false);
  RectTransform* content = scroll->content.Get();
  const Vec2 before = content->position();
  Down({700, 900});
  Move({640, 900});
  Move({400, 900});
  Up({380, 900});
  world.Frame();
  EXPECT_EQ(content->position(), before);
  ASSERT_EQ(begins.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  // The first move is 60 units, already past the threshold, so the drag begins at that point and
  // not at the press.
  EXPECT_NEAR(begins[0].x, 640, 1e-3);
  EXPECT_NEAR(ends[0].x, 380, 1e-3);

  Down({700, 900});
  Move({702, 900});  // within the threshold: a tap, not a drag
  Up({702, 900});
  world.Frame();
  EXPECT_EQ(begins.size(), 1u);
}

TEST_F(UiEventsTest, WithInertiaTheContentGlidesOnAndStops) {
  ScrollRect* scroll = ui::CreateScrollView("Pages", root(), {1080, 600}, {5400, 600});
  scroll->inertia = true;
  // Starts in the middle, with 2160 units of room on either side, so the glide is not cut short by
  // the edge.
  scroll->SetNormalizedPosition({0.5f, 0});
  RectTransform* content = scroll->content.Get();
  Down({800, 960});
  world.Frame();
  // One move in each frame, so that the drag has a speed that can carry on after the release.
  for (int i = 1; i <= 4; ++i) {
    Move({800.f - 40 * i, 960});
    world.Frame();
  }
  Up({640, 960});
  world.Frame();
  const float released = content->position().x;
  world.Frame(10);
  EXPECT_LT(content->position().x, released - 100) << "it keeps going the way it was dragged";
  world.Step(6);
  // The speed has to reach exactly zero, not just fade, or the content would creep on for ever.
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
  const float stopped = content->position().x;
  world.Frame(5);
  EXPECT_EQ(content->position().x, stopped);
}

TEST_F(UiEventsTest, AHandlerHearsThePressTheDragAndTheRelease) {
  Image* panel = ui::CreateImage("panel", root(), {}, {600, 600});
  Recorder* r = panel->gameObject()->AddComponent<Recorder>();
  r->heard = &heard;
  // Only the panel takes drags; the inner recorder keeps the default and leaves them to it.
  r->drags = true;
  Image* inner = ui::CreateImage("inner", panel->gameObject(), {}, {100, 100});
  Recorder* ri = inner->gameObject()->AddComponent<Recorder>();
  ri->heard = &heard;

  Tap({540, 960});
  // The panel lies under the same point but hears nothing, as a press goes to one handler only.
  EXPECT_EQ(heard, (Heard{"inner.Down", "inner.Up", "inner.Click"})) << "the nearest handler hears a press";
  heard.clear();
  Down({700, 960});
  Move({750, 960});
  Move({760, 960});
  Up({760, 960});
  world.Frame();
  // The first move past the threshold brings both BeginDrag and Drag. The release is reported as
  // Up before EndDrag, with no Click.
  EXPECT_EQ(heard, (Heard{"panel.Down", "panel.BeginDrag", "panel.Drag", "panel.Drag", "panel.Up",
                          "panel.EndDrag"}));
  heard.clear();
  Down({540, 960});
  Move({600, 960});
  Up({600, 960});
  world.Frame();
  // The inner handler gets its Up when the panel takes over the drag, not when the pointer is
  // released, and no Click follows.
  EXPECT_EQ(heard, (Heard{"inner.Down", "inner.Up", "panel.BeginDrag", "panel.Drag", "panel.EndDrag"}))
      << "a drag goes up to the handler that takes drags";
}

TEST_F(UiEventsTest, HandlersMayDestroyTheirButtonDeactivateOrLoadAScene) {
  Button* b = MakeButton("A", {540, 960});
  Ref<Button> ref = b;
  // Runs after the listener from MakeButton, so the click is noted before the button destroys
  // itself.
  b->onClick.AddListener([b] { Destroy(b->gameObject()); });
  Down({540, 960});
  Up({540, 960});
  Down({540, 960});  // more events in the same frame, on the button being destroyed
  Up({540, 960});
  world.Frame(2);
  // The Ref turns false once its button is gone, so it can be tested where the plain pointer b may
  // no longer be used.
  EXPECT_FALSE(ref);
  EXPECT_EQ(heard, (Heard{"A.Click", "A.Click"})) << "destroying happens at the end of the frame";
  heard.clear();
  Tap({540, 960});
  EXPECT_TRUE(heard.empty());

  Button* c = MakeButton("C", {540, 960});
  Down({540, 960});
  world.Frame();
  // The release below finds no button to click, and the event system must not reach for the one it
  // remembered from the press.
  Destroy(c->gameObject());  // gone while held
  world.Frame();
  Up({540, 960});
  world.Frame();
  EXPECT_TRUE(heard.empty());

  Button* d = MakeButton("D", {540, 960});
  // Unlike Destroy, switching the canvas off works at once, even for events later in the same
  // frame.
  d->onClick.AddListener([this] { canvas->gameObject()->SetActive(false); });
  Down({540, 960});
  Up({540, 960});
  Down({540, 960});
  Up({540, 960});
  world.Frame();
  EXPECT_EQ(heard, (Heard{"D.Click"})) << "the second tap finds the canvas switched off";

  int built = 0;
  SceneManager::Register("Next", [&built](Scene&) {
    ++built;
    ui::CreateCanvas("NextCanvas");
  });
  // Switched off by the previous step; D has to be reachable again to load the scene.
  canvas->gameObject()->SetActive(true);
  heard.clear();
  // Also removes the listener that MakeButton added, so clicks on D are no longer noted.
  d->onClick.RemoveAllListeners();
  d->onClick.AddListener([] { SceneManager::LoadScene("Next"); });
  Down({540, 960});
  Up({540, 960});
  // Leaves the pointer held while the scenes change, so the release below arrives when the old
  // canvas is gone.
  Down({540, 960});
  world.Frame();
  // One click builds the scene once, even with a further press queued behind it.
  EXPECT_EQ(built, 1);
  Up({540, 960});
  world.Frame();
  EXPECT_NE(world.Find("NextCanvas"), nullptr);
}

TEST_F(UiEventsTest, AnInputFieldTakesFocusAndKeyboardText) {
  InputField* field = ui::CreateInputField("name", root(), "Your name");
  // Counted in characters, not bytes: the text below comes to four characters in five bytes.
  field->characterLimit = 4;
  Heard changes, ends;
  field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  world.Frame();
  EXPECT_TRUE(field->placeholder->gameObject()->activeSelf());

  TextInput::QueueText("zz");  // nobody has focus: dropped
  world.Frame();
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(TextInput::wanted());

  Tap({540, 960});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(TextInput::wanted()) << "the window should switch text input on";
  TextInput::QueueText("ab");
  TextInput::QueueText("\xC3\xA9");  // é, two bytes
  TextInput::QueueText("xyz");       // cut at the limit of four characters
  world.Frame();
  // Of the last piece only the x still fits. In the literal the hex escape ends at that x because
  // it is no hex digit; a letter from a to f there would be read as part of the escape.
  EXPECT_EQ(field->text(), "ab\xC3\xA9x");
  // One call for each queued piece, with the text as it stood then; the cut piece is reported as
  // it was kept.
  EXPECT_EQ(changes, (Heard{"ab", "ab\xC3\xA9", "ab\xC3\xA9x"}));
  EXPECT_EQ(field->textComponent->text, field->text());
  EXPECT_FALSE(field->placeholder->gameObject()->activeSelf());

  TextInput::QueueBackspace();
  TextInput::QueueBackspace();  // removes the whole two-byte character
  TextInput::QueueEnter();
  world.Frame();
  EXPECT_EQ(field->text(), "ab");
  // Enter ends the edit and reports the text once; giving up the focus does not report it again.
  EXPECT_EQ(ends, (Heard{"ab"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::wanted());

  Tap({540, 960});
  Tap({540, 300});  // a press elsewhere ends the edit too
  // The first tap focuses the field again and the second ends that edit with its text unchanged,
  // which is reported all the same.
  EXPECT_EQ(ends, (Heard{"ab", "ab"}));
  EXPECT_FALSE(field->isFocused());
}

// Keyboard play: Tab and Shift+Tab move a focus through the buttons that can be pressed now,
// in reading order; Enter or Space presses the focused one; the interface takes the keys it
// acts on and leaves the arrows (and Enter with nothing focused) to the game.
TEST_F(UiEventsTest, TabMovesThroughTheButtonsAndEnterPressesTheFocusedOne) {
  Button* a = MakeButton("a", {150, 1500});
  // y grows upwards, so b is in fact 20 units higher than a. Sorting by height alone would put it
  // first; within a row the order is left to right.
  Button* b = MakeButton("b", {700, 1520});  // the same row as a, give or take
  Button* c = MakeButton("c", {400, 800});
  Button* off = MakeButton("off", {400, 400});
  off->SetInteractable(false);
  world.Frame();
  // One key for each frame, so each focus move is finished before the next key arrives.
  auto key = [&](Key k) {
    Input::QueueKey(k);
    world.Frame();
  };
  std::vector<Button*> seen;
  // One press more than there are buttons to visit, to show the focus going round from c to a.
  for (int i = 0; i < 4; ++i) {
    key(Key::Tab);
    seen.push_back(EventSystem::focusedButton());
  }
  EXPECT_EQ(seen, (std::vector<Button*>{a, b, c, a})) << "reading order, round again, never the disabled one";
  EXPECT_FALSE(Input::GetKeyDown(Key::Tab)) << "the interface took the key";
  key(Key::BackTab);
  // Going back from a, the first button, wraps round to the last.
  EXPECT_EQ(EventSystem::focusedButton(), c);
  EXPECT_TRUE(c->focused());
  key(Key::Enter);
  EXPECT_EQ(heard, (Heard{"c.Click"}));
  EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
  key(Key::Space);
  EXPECT_EQ(heard, (Heard{"c.Click", "c.Click"}));
  // Queued without a frame of its own, so both arrows arrive in the frame that key runs.
  Input::QueueKey(Key::Left);
  key(Key::Down);
  EXPECT_TRUE(Input::GetKeyDown(Key::Left) && Input::GetKeyDown(Key::Down)) << "arrows go on to the game";

  EventSystem::SetFocusedButton(nullptr);
  key(Key::Enter);
  EXPECT_TRUE(Input::GetKeyDown(Key::Enter)) << "nothing focused: Enter is the game's";
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiEventsTest, AButtonCoveredByAnotherWidgetIsNeverFocused) {
  Button* a = MakeButton("a", {150, 1500});
  Button* b = MakeButton("b", {700, 1500});
  world.Frame();
  Input::QueueKey(Key::Tab);
  world.Frame();
  Input::QueueKey(Key::Tab);
  world.Frame();
  // The steps below mean nothing unless b has the focus, so the test stops here if it does not.
  ASSERT_EQ(EventSystem::focusedButton(), b);
  // A dialog opens over b: its panel takes the pointer there, so the keys skip b too.
  Image* panel = ui::CreateImage("dialog", root(), {}, {400, 400});
  RectTransform* rt = panel->rectTransform();
  rt->anchorMin = rt->anchorMax = {0, 0};
  // Centred on b and twice its size; a, which ends at x 250, stays clear of the panel that starts
  // at 500.
  rt->SetPosition({700, 1500});
  world.Frame();
  Input::QueueKey(Key::Enter);
  world.Frame();
  EXPECT_TRUE(heard.empty()) << "a covered button is not pressed";
  // The covered button loses the focus altogether; it does not jump to another one.
  EXPECT_EQ(EventSystem::focusedButton(), nullptr);
  for (int i = 0; i < 3; ++i) {
    Input::QueueKey(Key::Tab);
    world.Frame();
    // With b covered, a is the only button left, so each Tab comes back to it.
    EXPECT_EQ(EventSystem::focusedButton(), a);
  }
}

// The window's focus, for the game to pause on: listeners hear each change once, at the start
// of the next frame.
TEST_F(UiEventsTest, FocusListenersHearEachChangeOfTheWindowsFocus) {
  std::vector<bool> told;
  // The id is kept because removing the listener needs it, and the listener refers to a local of
  // this test.
  const int id = Input::AddFocusListener([&](bool on) { told.push_back(on); });
  EXPECT_TRUE(Input::hasFocus());
  Input::QueueFocus(false);
  EXPECT_TRUE(told.empty()) << "not before the frame";
  world.Frame();
  EXPECT_EQ(told, (std::vector<bool>{false}));
  EXPECT_FALSE(Input::hasFocus());
  // The focus is already false, so the listeners are told nothing.
  Input::QueueFocus(false);  // minimized after losing the focus: no news
  world.Frame();
  Input::QueueFocus(true);
  world.Frame();
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  Input::RemoveFocusListener(id);
  Input::QueueFocus(false);
  world.Frame();
  EXPECT_EQ(told.size(), 2u);
  // Puts the focus back, since Input's state is static and this test itself expects to begin with
  // it on.
  Input::QueueFocus(true);
  world.Frame();
}
