/*
 * Works out world position, angle and scale on demand by recursing up the parent chain; only local
 * values are stored, so moving a parent needs no update of its children. Points pass through
 * scale, then rotation about z, then translation, and the inverse undoes these in reverse.
 */
#include "engine/scene/Transform.h"

#include <numbers>

#include "engine/scene/GameObject.h"

namespace eng {
namespace {
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 Div(Vec3 a, Vec3 b) {
  // An axis scaled to zero maps back to 0 instead of dividing by zero.
  auto safe = [](float n, float d) { return d == 0 ? 0.f : n / d; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // With position (5, 0), 90 degrees and scale 2, local (1, 0) becomes (2, 0), then (0, 2), then
  // (5, 2).
  const Vec3 inParent = Rotate(Mul(local, localScale_), localEuler_.z) + localPosition_;
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  const Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  return Div(Rotate(inParent - localPosition_, -localEuler_.z), localScale_);
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
  const Transform* p = parent();
  return localEuler_.z + (p ? p->rotationZ() : 0.f);
}

void Transform::SetRotationZ(float degrees) {
  const Transform* p = parent();
  // Under a parent at 30 degrees, asking for 90 stores 60.
  localEuler_.z = degrees - (p ? p->rotationZ() : 0.f);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Mul(p->lossyScale(), localScale_) : localScale_;
}

}  // namespace eng
