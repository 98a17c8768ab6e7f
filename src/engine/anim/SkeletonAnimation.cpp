/*
 * Mirrors a skeleton as child objects and copies the animated pose onto them. BuildBones creates
 * the objects and resets the state and pose, Update advances the state, and ApplyPose evaluates it
 * and writes transforms and colours. bones_, renderers_ and the pose share the index of the bone
 * in the data, so they must be filled in step.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  if (gameObject()) BuildBones();  // else Awake builds them
}

void SkeletonAnimation::Awake() {
  // state() or SetSkeletonData may have built the bones already; building again would clear the
  // animations started since.
  if (!built_) BuildBones();
}

void SkeletonAnimation::BuildBones() {
  // Old bones vanish at once (their removal waits for the frame's end); the nested ones go
  // with the top ones.
  for (const Ref<GameObject>& b : bones_)
    if (b && b->parent() == gameObject()) {
      b->SetActive(false);
      Destroy(b.Get());
    }
  bones_.clear();
  renderers_.clear();
  // Set even when there is no data, so that state() and Awake do not build again.
  built_ = true;
  state_.SetData(data_);
  skeleton_.SetData(data_);
  if (!data_) return;
  const std::vector<BoneData>& bones = data_->bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneData& b = bones[i];
    // Bones are added after their parents, so a parent's object already exists.
    GameObject* parent = b.parent >= 0 && static_cast<size_t>(b.parent) < i
                             ? bones_[static_cast<size_t>(b.parent)].Get()
                             : gameObject();
    GameObject* go = GameObject::Create(b.name, parent ? parent : gameObject());
    bones_.emplace_back(go);
    SpriteRenderer* r = nullptr;
    if (!b.sprite.empty()) {
      r = go->AddComponent<SpriteRenderer>(Sprites::Load(b.sprite));
      r->sortingLayerName = sortingLayerName;
      r->sortingOrder = sortingOrder + static_cast<int>(i);
    }
    // Pushed for bones without a sprite as well, as an empty reference, to keep the indices
    // aligned.
    renderers_.emplace_back(r);
  }
  // Poses the new objects right away instead of leaving them at their default transforms until
  // LateUpdate.
  ApplyPose();
}

GameObject* SkeletonAnimation::FindBone(std::string_view name) const {
  const int i = data_ ? data_->FindBone(name) : -1;
  return i >= 0 && static_cast<size_t>(i) < bones_.size() ? bones_[static_cast<size_t>(i)].Get() : nullptr;
}

void SkeletonAnimation::ApplyPose() {
  state_.Apply(skeleton_);
  const std::vector<BonePose>& pose = skeleton_.pose();
  for (size_t i = 0; i < bones_.size() && i < pose.size(); ++i) {
    GameObject* go = bones_[i].Get();
    if (!go) continue;
    const BonePose& p = pose[i];
    Transform& t = go->transform();
    // The pose is flat, so a depth set on the bone object from elsewhere is kept.
    const float z = t.localPosition().z;
    t.SetLocalPosition({p.position.x, p.position.y, z});
    t.SetLocalEulerAngles({0, 0, p.rotation});
    t.SetLocalScale({p.scale.x, p.scale.y, 1});
    if (SpriteRenderer* r = renderers_[i].Get()) r->color = p.color;
  }
}

void SkeletonAnimation::Update() {
  state_.Update(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonAnimation::LateUpdate() { ApplyPose(); }

}  // namespace eng
