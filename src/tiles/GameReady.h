#pragma once
// The ready countdown shown before play begins: the sign bounces in over the board, the game
// music starts, and the whole show slides off to the left; only then does the board turn its
// tiles up and start the clock. The board starts it at the end of its set-up and hands it the
// action to run when the sign has gone, 1.4 s later.

#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

namespace game {

class GameReady : public eng::Component {
 public:
  eng::Ref<eng::GameObject> transReady;  // the sign that scales up to full size
  std::vector<eng::Sprite> ls;           // not read

  // Builds and starts the show's sequence on its first step, then ends; the sequence runs on
  // by itself and hides this object and runs `action` when it completes.
  eng::Task Run(std::function<void()> action);

  // One screen width in this object's own units: canvas units under a canvas, else world units
  // of the main camera. The slide goes that far to the left, so the show leaves the screen.
  float ScreenWidth() const;
};

}  // namespace game
