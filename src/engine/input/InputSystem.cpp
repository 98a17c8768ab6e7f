#include "engine/input/InputSystem.h"

#include <tuple>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

enum class Call { Down, Up, UpAsButton };

// Each enabled PointerTarget component of the object hears the call. Indices, not iterators:
// a handler may add components to its own object.
void Send(GameObject* go, Call call) {
  Ref<GameObject> keep = go;
  for (size_t i = 0; keep && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    auto* target = dynamic_cast<PointerTarget*>(c);
    if (!target || !c->isActiveAndEnabled()) continue;
    switch (call) {
      case Call::Down:
        target->OnMouseDown();
        break;
      case Call::Up:
        target->OnMouseUp();
        break;
      case Call::UpAsButton:
        target->OnMouseUpAsButton();
        break;
    }
  }
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(&engine) {
  Input::Reset();
  inputHook_ = engine.AddHook(Engine::Hook::Input, [] { Input::BeginFrame(); });
  worldHook_ = engine.AddHook(Engine::Hook::World, [this] { Dispatch(); });
}

InputSystem::~InputSystem() {
  if (Engine::Running() && &Engine::Get() == engine_) {
    engine_->RemoveHook(inputHook_);
    engine_->RemoveHook(worldHook_);
  }
  Input::Reset();
}

GameObject* InputSystem::PickAt(Vec2 screen) {
  const ScreenRect& game = RenderSystem::Viewport().game;
  if (!game.Contains(screen)) return nullptr;
  // Each live collider's place in the drawing order, looked up once for every camera.
  struct Candidate {
    const BoxCollider2D* col;
    BoxCollider2D::SortKey key;
  };
  static std::vector<Candidate> candidates;  // kept between presses: no allocation once grown
  candidates.clear();
  for (const BoxCollider2D* col : BoxCollider2D::All())
    if (col->gameObject() && col->isActiveAndEnabled()) candidates.push_back({col, col->sortKey()});
  const BoxCollider2D* best = nullptr;
  std::tuple<int, int, int, uint64_t> bestKey{};
  for (const Camera* cam : Camera::All()) {
    if (!cam->isActiveAndEnabled()) continue;
    const Vec2 world = cam->ScreenToWorldPoint(screen, game).xy();
    const uint32_t mask = cam->layerMask();
    for (const Candidate& c : candidates) {
      if (!(mask & (1u << (c.key.layer & 31)))) continue;
      const std::tuple<int, int, int, uint64_t> key{cam->depth, c.key.layer, c.key.order, c.key.sequence};
      if (best && key <= bestKey) continue;
      if (!c.col->OverlapPoint(world)) continue;
      best = c.col;
      bestKey = key;
    }
  }
  return best ? best->gameObject() : nullptr;
}

void InputSystem::Dispatch() {
  auto& events = Input::FrameEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    const PointerEvent e = events[i];  // a handler may queue more input; keep a copy
    if (e.button != 0) continue;
    if (e.type == PointerEvent::Type::Down) {
      // A press without a release (the window lost it) still ends the old one first.
      if (GameObject* old = pressed_.Get()) {
        pressed_ = nullptr;
        Send(old, Call::Up);
      }
      if (e.consumed) continue;
      if (GameObject* hit = PickAt(e.screen)) {
        pressed_ = hit;
        Send(hit, Call::Down);
      }
    } else if (e.type == PointerEvent::Type::Up) {
      GameObject* go = pressed_.Get();
      pressed_ = nullptr;
      if (!go) continue;
      // The release always reaches the pressed object so it never stays held; it counts as a
      // click only when the interface did not take it and it is still over the same object.
      const bool click = !e.consumed && PickAt(e.screen) == go;
      Ref<GameObject> keep = go;
      Send(go, Call::Up);
      if (click && keep) Send(go, Call::UpAsButton);
    }
  }
}

}  // namespace eng
