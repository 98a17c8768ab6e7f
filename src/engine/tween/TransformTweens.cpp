/*
 * Turns each kind of transform change into a getter and setter over a Transform pointer, hands
 * them to the generic To, ToPath and Shake factories, and ties the result to the object's id. That
 * target keeps the captured pointer from being used after the object is gone. The single-axis
 * setters write back a freshly read vector, which lets tweens of different axes overlap.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/scene/GameObject.h"

namespace eng::Tweens {
namespace {
// The transform lives inside its object, so it is valid exactly as long as the target is.
auto WorldGet(Transform* t) {
  return [t] { return t->position(); };
}
auto WorldSet(Transform* t) {
  return [t](Vec3 v) { t->SetPosition(v); };
}
auto LocalGet(Transform* t) {
  return [t] { return t->localPosition(); };
}
auto LocalSet(Transform* t) {
  return [t](Vec3 v) { t->SetLocalPosition(v); };
}
}  // namespace

Tween Move(GameObject& obj, Vec3 end, float duration) {
  Transform* t = &obj.transform();
  return To(WorldGet(t), WorldSet(t), end, duration).SetTarget(obj.Id());
}

// Writes all three components at each step, so running it alongside LocalMoveX or LocalMoveY on
// the same object makes them overwrite each other.
Tween LocalMove(GameObject& obj, Vec3 end, float duration) {
  Transform* t = &obj.transform();
  return To(LocalGet(t), LocalSet(t), end, duration).SetTarget(obj.Id());
}

Tween LocalMoveX(GameObject& obj, float endX, float duration) {
  Transform* t = &obj.transform();
  return To([t] { return t->localPosition().x; },
            [t](float x) {
              // Read again at each step so that only x is replaced. A vector saved when the tween
              // was made would keep putting back the old y and z, undoing a LocalMoveY that runs
              // at the same time.
              Vec3 p = t->localPosition();
              p.x = x;
              t->SetLocalPosition(p);
            },
            endX, duration)
      .SetTarget(obj.Id());
}

Tween LocalMoveY(GameObject& obj, float endY, float duration) {
  Transform* t = &obj.transform();
  return To([t] { return t->localPosition().y; },
            [t](float y) {
              Vec3 p = t->localPosition();
              p.y = y;
              t->SetLocalPosition(p);
            },
            endY, duration)
      .SetTarget(obj.Id());
}

Tween Scale(GameObject& obj, Vec3 end, float duration) {
  Transform* t = &obj.transform();
  return To([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end, duration)
      .SetTarget(obj.Id());
}

// Each axis starts from its own current scale, so an uneven scale evens out: {1, 3, 1} with end 2
// is at {1.5, 2.5, 1.5} halfway through a linear ease.
Tween Scale(GameObject& obj, float end, float duration) { return Scale(obj, Vec3{end, end, end}, duration); }

Tween Rotate(GameObject& obj, float endZDegrees, float duration) {
  Transform* t = &obj.transform();
  // The angle is passed on as a plain number and no shorter way round is chosen here: a start read
  // as 350 with an end of 10 turns back through 340 degrees rather than forward through 20.
  return To([t] { return t->localEulerAngles().z; },
            [t](float z) {
              Vec3 e = t->localEulerAngles();
              e.z = z;
              t->SetLocalEulerAngles(e);
            },
            endZDegrees, duration)
      .SetTarget(obj.Id());
}

// Reads and writes the world position, so a parent that moves meanwhile does not shift the route.
Tween Path(GameObject& obj, const std::vector<Vec3>& points, float duration, PathTiming timing) {
  Transform* t = &obj.transform();
  return ToPath(WorldGet(t), WorldSet(t), points, duration, timing).SetTarget(obj.Id());
}

// Works on the local position, so a parent that moves during the shake still carries the object
// along.
Tween ShakePosition(GameObject& obj, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  Transform* t = &obj.transform();
  return Shake(LocalGet(t), LocalSet(t), duration, strength, vibrato, randomness, snapping, fadeOut)
      .SetTarget(obj.Id());
}

Tween ShakePosition(GameObject& obj, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  Transform* t = &obj.transform();
  return Shake(LocalGet(t), LocalSet(t), duration, strength, vibrato, randomness, snapping, fadeOut)
      .SetTarget(obj.Id());
}

}  // namespace eng::Tweens
