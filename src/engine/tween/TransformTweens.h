#pragma once
// Tweens of an object's transform, targeted at the object: they die with it, and
// TweenManager::KillTarget(obj.Id()) stops them all.

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace eng {

class GameObject;

namespace Tweens {

Tween Move(GameObject& obj, Vec3 end, float duration);
Tween LocalMove(GameObject& obj, Vec3 end, float duration);
Tween LocalMoveX(GameObject& obj, float endX, float duration);
Tween LocalMoveY(GameObject& obj, float endY, float duration);
Tween Scale(GameObject& obj, Vec3 end, float duration);
Tween Scale(GameObject& obj, float end, float duration);
Tween Rotate(GameObject& obj, float endZDegrees, float duration);
// World positions, straight segments; with PerPoint timing `duration` is per point.
Tween Path(GameObject& obj, const std::vector<Vec3>& points, float duration,
           PathTiming timing = PathTiming::Total);
Tween ShakePosition(GameObject& obj, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(GameObject& obj, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);

}  // namespace Tweens
}  // namespace eng
