/*
 * Stores bones and keyed animations and evaluates a timeline at a given time. Bones must be added
 * before the animations that key them, and parents before children; entries that break this are
 * logged and skipped. AddAnimation returns a builder whose calls all end in Add, which resolves
 * the bone name to an index and sorts the keys that Sample later walks.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

float Curve::Apply(float t) const {
  // A factor of 0 holds the earlier key's value until the next key is reached.
  if (stepped) return 0;
  return EaseValue(ease, t);
}

void Timeline::Sample(float time, float out[4]) const {
  // With no keys, out is left as the caller set it.
  if (keys.empty()) return;
  const Keyframe* next = nullptr;
  const Keyframe* prev = &keys.front();
  for (const Keyframe& k : keys) {
    // Strictly later, so a time exactly on a key takes that key, and among keys with equal times
    // the last one counts.
    if (k.time > time) {
      next = &k;
      break;
    }
    prev = &k;
  }
  // Covers times after the last key and before the first; in the second case next and prev are
  // both the first key. The end values are held, not extrapolated.
  if (!next || time <= prev->time || next == prev) {
    std::copy(prev->v, prev->v + 4, out);
    return;
  }
  const float span = next->time - prev->time;
  // The earlier key's curve shapes the segment. Keys at 0.4 and 0.8 sampled at 0.5 give 0.1 / 0.4
  // = 0.25 as its input.
  const float f = prev->curve.Apply(span > 0 ? (time - prev->time) / span : 1);
  for (int i = 0; i < 4; ++i) out[i] = prev->v[i] + (next->v[i] - prev->v[i]) * f;
}

int SkeletonData::AddBone(BoneData bone, std::string_view parent) {
  if (bone.name.empty() || FindBone(bone.name) >= 0) {
    Log("SkeletonData '" + name + "': bone name '" + bone.name + "' is empty or already used; bone skipped");
    return -1;
  }
  // Only the parent argument counts; an index preset in bone is dropped. As the parent must
  // already exist, its index is lower than the child's, which BuildBones relies on.
  bone.parent = -1;
  if (!parent.empty()) {
    bone.parent = FindBone(parent);
    if (bone.parent < 0) {
      Log("SkeletonData '" + name + "': bone '" + bone.name + "' has unknown parent '" + std::string(parent) +
          "'; bone skipped");
      return -1;
    }
  }
  bones_.push_back(std::move(bone));
  return static_cast<int>(bones_.size()) - 1;
}

AnimationBuilder SkeletonData::AddAnimation(std::string animName, float duration) {
  if (!std::isfinite(duration) || duration < 0) {
    Log("SkeletonData '" + name + "': animation '" + animName + "' has a bad duration; using 0");
    duration = 0;
  }
  auto it = std::find_if(animations_.begin(), animations_.end(),
                         [&](const Animation& a) { return a.name == animName; });
  if (it == animations_.end()) {
    animations_.push_back({std::move(animName), duration, {}});
    it = animations_.end() - 1;
  } else {
    // A reused name keeps its slot and index but starts again with no timelines.
    it->duration = duration;
    it->timelines.clear();
  }
  // The builder gets an index, not a pointer, because a later AddAnimation can reallocate
  // animations_.
  return AnimationBuilder(*this, static_cast<size_t>(it - animations_.begin()));
}

int SkeletonData::FindBone(std::string_view boneName) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == boneName) return static_cast<int>(i);
  return -1;
}

const Animation* SkeletonData::FindAnimation(std::string_view animName) const {
  for (const Animation& a : animations_)
    if (a.name == animName) return &a;
  return nullptr;
}

AnimationBuilder& AnimationBuilder::Add(std::string_view bone, BoneProperty property, std::vector<Keyframe> keys) {
  Animation& anim = data_->animations_[index_];
  const int b = data_->FindBone(bone);
  if (b < 0 || keys.empty()) {
    Log("SkeletonData '" + data_->name + "': animation '" + anim.name + "' keys " +
        (b < 0 ? "unknown bone '" + std::string(bone) + "'" : "no keys for '" + std::string(bone) + "'") +
        "; timeline skipped");
    return *this;
  }
  // Sample needs ascending times. The stable sort keeps keys with equal times in the order given,
  // so a pair of them makes an instant jump from the first to the second.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
  anim.timelines.push_back({b, property, std::move(keys)});
  return *this;
}

AnimationBuilder& AnimationBuilder::Move(std::string_view bone, std::vector<Keyframe> keys) {
  return Add(bone, BoneProperty::Position, std::move(keys));
}
AnimationBuilder& AnimationBuilder::Rotate(std::string_view bone, std::vector<Keyframe> keys) {
  return Add(bone, BoneProperty::Rotation, std::move(keys));
}
AnimationBuilder& AnimationBuilder::Scale(std::string_view bone, std::vector<Keyframe> keys) {
  return Add(bone, BoneProperty::Scale, std::move(keys));
}
// Replaces all four channels, alpha included, whereas Alpha takes its value from the first
// component and leaves the colour alone.
AnimationBuilder& AnimationBuilder::Tint(std::string_view bone, std::vector<Keyframe> keys) {
  return Add(bone, BoneProperty::Color, std::move(keys));
}
AnimationBuilder& AnimationBuilder::Alpha(std::string_view bone, std::vector<Keyframe> keys) {
  return Add(bone, BoneProperty::Alpha, std::move(keys));
}

}  // namespace eng
