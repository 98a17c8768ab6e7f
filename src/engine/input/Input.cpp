#include "engine/input/Input.h"

#include <array>

namespace eng {
namespace {

constexpr int kButtons = 8;

struct Queued {
  enum class Kind { Pointer, Key, Focus } kind = Kind::Pointer;
  PointerEvent pointer;
  Key key = Key::Other;
  bool focused = true;
};

struct State {
  std::vector<Queued> queue;
  std::vector<PointerEvent> frame;
  std::vector<Key> keysDown;
  Vec2 position;
  // held carries over from frame to frame, while down and up describe only what happened in the
  // latest one.
  std::array<bool, kButtons> held{};
  std::array<bool, kButtons> down{};
  std::array<bool, kButtons> up{};
  bool focused = true;
};

State& S() {
  static State s;
  return s;
}

struct Listeners {
  struct Entry {
    int id;
    std::function<void(bool)> fn;
  };
  std::vector<Entry> list;
  int next = 1;
};

Listeners& L() {
  static Listeners l;
  return l;
}

struct Takers {
  struct Entry {
    int id;
    std::function<bool(Key)> fn;
  };
  std::vector<Entry> list;
  int next = 1;
};

Takers& T() {
  static Takers t;
  return t;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }

}  // namespace

void Input::QueuePointer(PointerEvent::Type type, Vec2 screen, int button) {
  Queued q;
  q.pointer.type = type;
  q.pointer.screen = screen;
  q.pointer.button = button;
  S().queue.push_back(q);
}

void Input::QueueTap(Vec2 screen, int button) {
  QueuePointer(PointerEvent::Type::Down, screen, button);
  QueuePointer(PointerEvent::Type::Up, screen, button);
}

void Input::QueueKey(Key key) {
  Queued q;
  q.kind = Queued::Kind::Key;
  q.key = key;
  S().queue.push_back(q);
}

void Input::QueueFocus(bool focused) {
  Queued q;
  q.kind = Queued::Kind::Focus;
  q.focused = focused;
  S().queue.push_back(q);
}

void Input::BeginFrame() {
  State& s = S();
  // Only the per-frame parts are cleared; held buttons, position and focus must survive into the
  // new frame.
  s.frame.clear();
  s.keysDown.clear();
  s.down.fill(false);
  s.up.fill(false);
  bool focusChanged = false;
  for (const Queued& q : s.queue) {
    if (q.kind == Queued::Kind::Key) {
      s.keysDown.push_back(q.key);
      continue;
    }
    if (q.kind == Queued::Kind::Focus) {
      // Compared with the running value, so losing and regaining focus within one frame still
      // counts as a change. Listeners then get a single call with the final value, true.
      focusChanged = focusChanged || q.focused != s.focused;
      s.focused = q.focused;
      continue;
    }
    const PointerEvent& e = q.pointer;
    s.frame.push_back(e);
    s.position = e.screen;
    // An event with a button outside 0 to 7 is still listed and still moves the pointer; it just
    // has no button state to update.
    if (!ValidButton(e.button)) continue;
    const auto b = static_cast<size_t>(e.button);
    if (e.type == PointerEvent::Type::Down) {
      s.held[b] = true;
      // A press and release in the same frame leave down and up both true and held false, so a
      // quick tap is not lost.
      s.down[b] = true;
    } else if (e.type == PointerEvent::Type::Up) {
      s.held[b] = false;
      s.up[b] = true;
    }
  }
  // Emptied before any callback runs, so input queued by a taker or listener waits for the next
  // frame instead of being wiped.
  s.queue.clear();
  if (!s.keysDown.empty() && !T().list.empty()) {
    // A taker may add or remove takers: ask a copy.
    const std::vector<Takers::Entry> takers = T().list;
    std::erase_if(s.keysDown, [&takers](Key key) {
      // The first taker to answer true ends the search; later ones are not asked about that key
      // press.
      for (const Takers::Entry& t : takers)
        if (t.fn(key)) return true;
      return false;
    });
  }
  if (focusChanged) {
    // A listener may add or remove listeners: call a copy.
    const std::vector<Listeners::Entry> now = L().list;
    // Because a copy is called, a listener removed during this loop may still be called once more.
    for (const Listeners::Entry& e : now) e.fn(s.focused);
  }
}

// Also drops events still queued and sets focus back to true, without calling the focus listeners.
void Input::Reset() { S() = State{}; }

bool Input::hasFocus() { return S().focused; }

int Input::AddFocusListener(std::function<void(bool)> listener) {
  Listeners& l = L();
  l.list.push_back({l.next, std::move(listener)});
  return l.next++;
}

void Input::RemoveFocusListener(int id) {
  std::erase_if(L().list, [id](const Listeners::Entry& e) { return e.id == id; });
}

// Removes every press of this key in the frame, not just the first.
void Input::UseKey(Key key) { std::erase(S().keysDown, key); }

std::vector<PointerEvent>& Input::FrameEvents() { return S().frame; }

Vec2 Input::mousePosition() { return S().position; }

bool Input::GetMouseButton(int button) {
  // The range check comes before the cast, since -1 would become a huge index.
  return ValidButton(button) && S().held[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && S().down[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && S().up[static_cast<size_t>(button)];
}

bool Input::GetKeyDown(Key key) {
  for (Key k : S().keysDown)
    if (k == key) return true;
  return false;
}

int Input::AddKeyTaker(std::function<bool(Key)> taker) {
  Takers& t = T();
  t.list.push_back({t.next, std::move(taker)});
  return t.next++;
}

void Input::RemoveKeyTaker(int id) {
  std::erase_if(T().list, [id](const Takers::Entry& e) { return e.id == id; });
}

}  // namespace eng
