/*
 * Starts one endless scale tween when the component starts and needs no further calls.
 */
#include "tiles/ClockAnimal.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace game {

void ClockAnimal::Start() {
  const eng::Ref<eng::GameObject> go = gameObject();
  const eng::Vec3 s = transform().localScale();
  // Only x and y swing, since the target keeps the z read at start. Both lambdas test the
  // reference because the object may be gone.
  eng::Tweens::To([go] { return go ? go->transform().localScale() : eng::Vec3{}; },
                  [go](eng::Vec3 v) {
                    if (go) go->transform().SetLocalScale(v);
                  },
                  eng::Vec3(0.95f, 1.05f, s.z), 0.8f)
      .SetEase(eng::Ease::InBack)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetTarget(go.Id());
}

}  // namespace game
