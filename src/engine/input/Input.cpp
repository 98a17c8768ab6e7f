#include "engine/input/Input.h"

#include <array>

namespace eng {
namespace {

constexpr int kButtons = 8;

struct Queued {
  bool isKey = false;
  PointerEvent pointer;
  Key key = Key::Other;
};

struct State {
  std::vector<Queued> queue;
  std::vector<PointerEvent> frame;
  std::vector<Key> keysDown;
  Vec2 position;
  std::array<bool, kButtons> held{};
  std::array<bool, kButtons> down{};
  std::array<bool, kButtons> up{};
};

State& S() {
  static State s;
  return s;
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

void Input::QueueKey(Key key) {
  Queued q;
  q.isKey = true;
  q.key = key;
  S().queue.push_back(q);
}

void Input::BeginFrame() {
  State& s = S();
  s.frame.clear();
  s.keysDown.clear();
  s.down.fill(false);
  s.up.fill(false);
  for (const Queued& q : s.queue) {
    if (q.isKey) {
      s.keysDown.push_back(q.key);
      continue;
    }
    const PointerEvent& e = q.pointer;
    s.frame.push_back(e);
    s.position = e.screen;
    if (!ValidButton(e.button)) continue;
    const auto b = static_cast<size_t>(e.button);
    if (e.type == PointerEvent::Type::Down) {
      s.held[b] = true;
      s.down[b] = true;
    } else if (e.type == PointerEvent::Type::Up) {
      s.held[b] = false;
      s.up[b] = true;
    }
  }
  s.queue.clear();
}

void Input::Reset() { S() = State{}; }

std::vector<PointerEvent>& Input::FrameEvents() { return S().frame; }

Vec2 Input::mousePosition() { return S().position; }

bool Input::GetMouseButton(int button) {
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

}  // namespace eng
