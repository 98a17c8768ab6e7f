#pragma once
// Wires input into an engine's frame: in the Input step it moves the queued events into the
// frame (Input::BeginFrame); in the World step it hands each pointer event the interface did
// not take to the world. A press goes to the topmost collider under it (OnMouseDown); its
// release goes back to that same object (OnMouseUp, and OnMouseUpAsButton when the release is
// still over it), even if the object was pressed elsewhere or moved. The window, the headless
// runner and tests each make one for the life of their engine.

#include <optional>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace eng {

class InputSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The object whose collider is topmost under a window point, by the draw order (camera
  // depth, sorting layer, order, creation; highest wins). Only points in the game rectangle hit.
  static GameObject* PickAt(Vec2 screen);

  // The object pressed and not yet released, if it still exists.
  GameObject* pressed() const { return pressed_.Get(); }

 private:
  void Dispatch();

  Engine* engine_;
  int inputHook_ = 0;
  int worldHook_ = 0;
  Ref<GameObject> pressed_;
};

}  // namespace eng
