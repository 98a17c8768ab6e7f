#include "tiles/GameReady.h"

namespace game {

eng::Task GameReady::Run(std::function<void()> action) {
  // As long as the show will last, so everything after it already runs on its final timing.
  co_await eng::Wait(1.4f);
  if (action) action();
}

}  // namespace game
