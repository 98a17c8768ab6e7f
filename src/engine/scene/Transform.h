#pragma once
// Position, rotation and scale of a GameObject relative to its parent. The board is 2D, so
// rotation composes around z only; x and y angles are kept for callers that store them.

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  float rotationZ() const;  // world angle around z in degrees
  void SetRotationZ(float degrees);
  Vec3 lossyScale() const;

  // Maps a point given in this transform's local space to world space, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

 private:
  GameObject* owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace eng
