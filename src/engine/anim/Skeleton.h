#pragma once
// The current pose of a skeleton: each bone's local position, rotation, scale and colour,
// which AnimationState::Apply writes and SkeletonAnimation copies onto the bone objects.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace eng {

struct BonePose {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
  Color color = Color::White();
};

class Skeleton {
 public:
  Skeleton() = default;
  explicit Skeleton(std::shared_ptr<const SkeletonData> data) { SetData(std::move(data)); }
  void SetData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    SetToSetupPose();
  }
  const SkeletonData* data() const { return data_.get(); }

  void SetToSetupPose() {
    pose_.clear();
    if (!data_) return;
    for (const BoneData& b : data_->bones()) pose_.push_back({b.position, b.rotation, b.scale, b.color});
  }
  std::vector<BonePose>& pose() { return pose_; }
  const std::vector<BonePose>& pose() const { return pose_; }
  const BonePose* Find(std::string_view bone) const {
    const int i = data_ ? data_->FindBone(bone) : -1;
    return i >= 0 && static_cast<size_t>(i) < pose_.size() ? &pose_[static_cast<size_t>(i)] : nullptr;
  }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> pose_;
};

}  // namespace eng
