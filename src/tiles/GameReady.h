#pragma once
// The ready countdown shown before play begins. The board starts it at the end of its set-up
// and hands it the action to run when the sign has gone. The show itself (the sign bouncing in,
// the game music, the slide off) comes with the countdown; until then the action runs when the
// show would end, 1.4 s after the start.

#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

namespace game {

class GameReady : public eng::Component {
 public:
  eng::Ref<eng::GameObject> transReady;  // the sign
  std::vector<eng::Sprite> ls;

  eng::Task Run(std::function<void()> action);
};

}  // namespace game
