/*
 * Moves the hand to a new base position and restarts its endless bob from there.
 */
#include "tiles/Hand.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace game {

void Hand::SetPostion(eng::Vec3 position) {
  const eng::Ref<eng::GameObject> go = gameObject();
  // The old bob must end before the move, or it would pull the hand back to its former place. A
  // base height of 2 then swings between 2 and 2.3.
  eng::TweenManager::Instance().KillTarget(go.Id(), false);
  transform().SetPosition(position);
  eng::Tweens::To([go] { return go ? go->transform().position() : eng::Vec3{}; },
                  [go](eng::Vec3 v) {
                    if (go) go->transform().SetPosition(v);
                  },
                  position + eng::Vec3(0, kRise, 0), kHalfPeriod)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetTarget(go.Id());
}

}  // namespace game
