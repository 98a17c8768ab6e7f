/*
 * Routes each frame's pointer events, then typed text, then navigation keys, to the interface.
 * Process sends events of button 0 through Down, Move and Up, which share one static Press saying
 * who owns the press and which components heard it; RaycastAt and FindHandler choose those
 * components. DeliverKeys and NavigateKeys then use the focused field and button kept in the same
 * State. Callbacks may change the scene, the event list or the focus, so the code looks up its
 * Refs again after calling one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiLayout.h"

namespace eng {
namespace {

using uidetail::CanvasFrame;
using uidetail::UiNode;
using uidetail::UiState;

// World marks a press that began off the interface: its moves and release stay unconsumed even
// while over a graphic. With None there is no press, and a move is judged by what lies under it.
enum class Capture { None, Ui, World };

struct Press {
  Capture capture = Capture::None;
  Ref<GameObject> hit;
  Ref<Component> handler;  // heard OnPointerDown
  Ref<Component> drag;     // heard OnBeginDrag
  bool dragging = false;
  // Set when Down finds a handler and cleared when a drag starts; Up sends no click without it.
  bool clickable = false;
  PointerEventData data;
};

struct State {
  Press press;
  Ref<InputField> focus;
  Ref<Button> button;  // keyboard focus among buttons
  std::vector<TextInput::Event> keys;
};

State& S() {
  static State s;
  return s;
}

// A Ref whose target is gone gives null, which dynamic_cast passes through. AcceptsPointer is
// asked at each delivery, so a handler that stopped accepting since the press hears nothing more.
IPointerHandler* AsHandler(Component* c) {
  auto* h = dynamic_cast<IPointerHandler*>(c);
  return h && h->AcceptsPointer() ? h : nullptr;
}

// The nearest handler at or above `go` (one that takes drags, when asked).
Component* FindHandler(GameObject* go, bool forDrag) {
  for (GameObject* g = go; g; g = g->parent())
    for (const auto& c : g->components()) {
      IPointerHandler* h = AsHandler(c.get());
      if (h && (!forDrag || h->HandlesDrag())) return c.get();
    }
  return nullptr;
}

// Walks the canvases in drawing order and lets each hit replace the one before, so the result is
// the graphic drawn last. Points outside the game rectangle hit nothing.
Graphic* RaycastAt(Vec2 screen, const CanvasFrame& frame) {
  if (!frame.game.Contains(screen)) return nullptr;
  const Vec2 p = frame.FromScreen(screen);
  Graphic* best = nullptr;
  auto visit = [&](GameObject*, const uidetail::UiParts& parts, const UiNode& node, const UiState& state) {
    if (!state.blocksRaycasts || !state.InsideClip(p)) return true;
    for (int i = 0; i < parts.graphicCount; ++i) {
      Graphic* g = parts.graphics[i];
      if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
      Affine2 inv;
      // The point is taken back into the node's own units to compare with its rect. A transform
      // without an inverse, such as a zero scale, cannot be hit.
      if (node.toCanvas.Inverse(inv) && g->Raycast(inv(p), node.rect)) best = g;  // later draws on top
    }
    return true;
  };
  for (Canvas* c : Canvas::DrawingOrder()) uidetail::WalkCanvas(*c, frame, false, visit);
  return best;
}

// The delta is measured from the position still held in `d`, so it must be computed before that
// position is replaced.
void Fill(PointerEventData& d, const PointerEvent& e, const CanvasFrame& frame) {
  const Vec2 pos = frame.FromScreen(e.screen);
  d.delta = pos - d.position;
  d.position = pos;
  d.screen = e.screen;
  d.button = e.button;
}

bool Down(const PointerEvent& e, const CanvasFrame& frame) {
  State& s = S();
  Press& p = s.press;
  if (p.capture == Capture::Ui) {
    // A press that never saw its release (the window lost it) ends quietly first.
    if (IPointerHandler* d = AsHandler(p.drag.Get()); d && p.dragging)
      d->OnEndDrag(p.data);
    else if (IPointerHandler* h = AsHandler(p.handler.Get()))
      h->OnPointerUp(p.data);
  }
  p = Press{};
  Graphic* g = RaycastAt(e.screen, frame);
  if (!g) {
    p.capture = Capture::World;
    // A press on the world also takes keyboard focus away from a text field.
    if (s.focus) EventSystem::SetFocus(nullptr);
    return false;
  }
  p.capture = Capture::Ui;
  p.hit = g->gameObject();
  p.data.position = frame.FromScreen(e.screen);
  // Setting the position before Fill makes the first delta zero instead of a jump from the origin.
  p.data.pressPosition = p.data.position;
  Fill(p.data, e, frame);
  p.data.pointerPress = p.hit;
  Component* handler = FindHandler(g->gameObject(), false);
  // Focus stays when the press lands on the focused field itself. Dropping it before OnPointerDown
  // lets the new handler take the focus in that call and keep it.
  if (s.focus && static_cast<Component*>(s.focus.Get()) != handler) EventSystem::SetFocus(nullptr);
  p.handler = handler;
  // A raycast target with no handler above it still captures the press, so the world does not hear
  // it, but there is nothing to click.
  p.clickable = handler != nullptr;
  if (IPointerHandler* h = AsHandler(handler)) h->OnPointerDown(p.data);
  return true;
}

bool Move(const PointerEvent& e, const CanvasFrame& frame) {
  Press& p = S().press;
  if (p.capture == Capture::World) return false;
  if (p.capture == Capture::None) return RaycastAt(e.screen, frame) != nullptr;
  Fill(p.data, e, frame);
  if (!p.dragging) {
    const Vec2 moved = p.data.position - p.data.pressPosition;
    // Distance is measured from where the press began, so small moves add up: with a threshold of
    // 10, two moves of 6 the same way give 6, then 12, and the second starts the drag.
    if (moved.Length() < EventSystem::dragThreshold) return true;
    // The search starts again from the hit object, so a button that takes no drags is passed over
    // for a scroll area above it.
    Component* drag = p.hit ? FindHandler(p.hit.Get(), true) : nullptr;
    if (!drag) return true;
    p.dragging = true;
    p.clickable = false;
    p.drag = drag;
    p.data.dragging = true;
    // When another component takes the drag, the pressed one gets its OnPointerUp now and is
    // forgotten, so Up does not send it a second one. If the same component takes both, it stays
    // and hears OnPointerUp and then OnEndDrag on release.
    if (p.handler.Get() != drag) {
      if (IPointerHandler* h = AsHandler(p.handler.Get())) h->OnPointerUp(p.data);
      p.handler = nullptr;
    }
    if (IPointerHandler* d = AsHandler(p.drag.Get())) d->OnBeginDrag(p.data);
  }
  // Looked up again because OnBeginDrag may have destroyed the component. The event that starts a
  // drag also delivers its first OnDrag.
  if (IPointerHandler* d = AsHandler(p.drag.Get())) d->OnDrag(p.data);
  return true;
}

bool Up(const PointerEvent& e, const CanvasFrame& frame) {
  Press& p = S().press;
  if (p.capture == Capture::World) {
    p = Press{};
    return false;
  }
  if (p.capture == Capture::None) return RaycastAt(e.screen, frame) != nullptr;
  Press done = p;  // a handler may start over (load a scene, press again); finish this one
  p = Press{};
  Fill(done.data, e, frame);
  if (IPointerHandler* h = AsHandler(done.handler.Get())) {
    h->OnPointerUp(done.data);
    if (done.clickable) {
      // The release is tested after OnPointerUp, so it sees any change that call made. Handlers
      // are compared, not graphics: pressing a button's label and releasing on its background is
      // still a click.
      Graphic* over = RaycastAt(e.screen, frame);
      Component* overHandler = over ? FindHandler(over->gameObject(), false) : nullptr;
      if (overHandler && overHandler == done.handler.Get())
        if (IPointerHandler* again = AsHandler(overHandler)) again->OnPointerClick(done.data);
    }
  }
  if (done.dragging)
    if (IPointerHandler* d = AsHandler(done.drag.Get())) d->OnEndDrag(done.data);
  return true;
}

void DeliverKeys() {
  State& s = S();
  TextInput::TakeAll(s.keys);
  for (const TextInput::Event& k : s.keys) {
    // Read again for each key, since a submit may move the focus; the keys that follow then go to
    // the new field. Once no active field has the focus, the rest are dropped.
    InputField* f = s.focus.Get();
    if (!f || !f->isActiveAndEnabled()) break;
    switch (k.kind) {
      case TextInput::Event::Kind::Text:
        f->TypeText(k.text);
        break;
      case TextInput::Event::Kind::Backspace:
        f->Backspace();
        break;
      case TextInput::Event::Kind::Enter:
        f->Submit();
        break;
    }
  }
  s.keys.clear();
  // Going through SetFocus gives a field that was disabled while focused its end-of-edit call.
  if (s.focus && !s.focus->isActiveAndEnabled()) EventSystem::SetFocus(nullptr);
}

}  // namespace

namespace {

// The buttons a key press could reach now, in reading order.
struct Focusable {
  Button* button;
  Vec2 canvas;  // centre, canvas space (y up)
};

void CollectFocusable(const CanvasFrame& frame, std::vector<Focusable>& out) {
  out.clear();
  auto visit = [&](GameObject* go, const uidetail::UiParts&, const UiNode& node, const UiState& state) {
    if (!state.blocksRaycasts || !state.interactable) return true;
    Button* b = go->GetComponent<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return true;
    const Vec2 centre = node.toCanvas(node.rect.Center());
    if (!state.InsideClip(centre)) return true;
    // Only a button on top at its centre: nothing (a dialog) covers it.
    Graphic* top = RaycastAt(frame.ToScreen(centre), frame);
    // The topmost graphic may be a child of the button, such as its label, so its parents are
    // searched for the button's object.
    for (GameObject* g = top ? top->gameObject() : nullptr; g; g = g->parent())
      if (g == go) {
        out.push_back({b, centre});
        break;
      }
    return true;
  };
  for (Canvas* c : Canvas::DrawingOrder()) uidetail::WalkCanvas(*c, frame, false, visit);
  constexpr float kRow = 40;  // canvas units: centres this close in height share a row
  std::stable_sort(out.begin(), out.end(), [](const Focusable& a, const Focusable& b) {
    if (std::abs(a.canvas.y - b.canvas.y) > kRow) return a.canvas.y > b.canvas.y;
    return a.canvas.x < b.canvas.x;
  });
}

void NavigateKeys(const CanvasFrame& frame) {
  State& s = S();
  const bool forward = Input::GetKeyDown(Key::Tab), backward = Input::GetKeyDown(Key::BackTab);
  const bool press = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space);
  // Returning before any key is used leaves Enter and Space to the game when no button has the
  // focus.
  if (!forward && !backward && !(press && s.button)) return;
  static std::vector<Focusable> list;  // kept: navigating allocates nothing once warm
  CollectFocusable(frame, list);
  Button* current = s.button.Get();
  auto at = std::find_if(list.begin(), list.end(), [&](const Focusable& f) { return f.button == current; });
  if (forward || backward) {
    Input::UseKey(Key::Tab);
    Input::UseKey(Key::BackTab);
    if (list.empty()) {
      s.button = nullptr;
    } else if (at == list.end()) {
      s.button = forward ? list.front().button : list.back().button;
    } else {
      const auto n = static_cast<ptrdiff_t>(list.size());
      const ptrdiff_t i = at - list.begin();
      // Adding n - 1 steps back without a negative remainder: with 3 buttons, going back from
      // index 0 gives (0 + 2) % 3 = 2, and going forward from 2 gives 3 % 3 = 0.
      s.button = list[static_cast<size_t>((i + (forward ? 1 : n - 1)) % n)].button;
    }
    return;
  }
  if (at == list.end()) {  // the focused button cannot be pressed now (covered, hidden, gone)
    s.button = nullptr;
    return;
  }
  Input::UseKey(Key::Enter);
  Input::UseKey(Key::Space);
  // Invoked last, after the keys are used, because the callback may destroy the button.
  current->onClick.Invoke();
}

}  // namespace

void EventSystem::Process() {
  const CanvasFrame frame = uidetail::CurrentFrame();
  std::vector<PointerEvent>& events = Input::FrameEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    const PointerEvent e = events[i];  // a handler may change the list; work on a copy
    bool taken;
    // Other buttons reach no handler; they are only consumed when over the interface.
    if (e.button != 0)
      taken = RaycastAt(e.screen, frame) != nullptr;
    else if (e.type == PointerEvent::Type::Down)
      taken = Down(e, frame);
    else if (e.type == PointerEvent::Type::Move)
      taken = Move(e, frame);
    else
      taken = Up(e, frame);
    std::vector<PointerEvent>& now = Input::FrameEvents();
    // The flag goes into the live list, not the copy, and the index is checked again because a
    // handler may have shortened the list.
    if (taken && i < now.size()) now[i].consumed = true;
  }
  // Text comes after the pointer, so a field focused by a click receives what was typed in the
  // same frame.
  DeliverKeys();
  NavigateKeys(frame);
}

Graphic* EventSystem::Raycast(Vec2 screen) { return RaycastAt(screen, uidetail::CurrentFrame()); }

bool EventSystem::IsPointerOverUi() { return IsPointerOverUi(Input::mousePosition()); }

GameObject* EventSystem::pressedObject() {
  const Press& p = S().press;
  return p.capture == Capture::Ui ? p.hit.Get() : nullptr;
}

bool EventSystem::dragging() { return S().press.dragging; }

InputField* EventSystem::focused() { return S().focus.Get(); }

Button* EventSystem::focusedButton() { return S().button.Get(); }

void EventSystem::SetFocusedButton(Button* button) { S().button = button; }

void EventSystem::SetFocus(InputField* field) {
  State& s = S();
  InputField* old = s.focus.Get();
  if (old == field) return;
  // The new focus is stored before either callback, so a callback reading focused() sees it. If
  // the old field's callback moves the focus elsewhere, the check below keeps `field` from being
  // told it gained it.
  s.focus = field;
  TextInput::SetWanted(field != nullptr);
  if (old) old->FocusChanged(false);
  if (field && s.focus.Get() == field) field->FocusChanged(true);
}

// Clears silently: no OnPointerUp, OnEndDrag or FocusChanged is sent.
void EventSystem::Reset() {
  State& s = S();
  s.press = Press{};
  s.focus = nullptr;
  s.button = nullptr;
  TextInput::SetWanted(false);
}

}  // namespace eng
