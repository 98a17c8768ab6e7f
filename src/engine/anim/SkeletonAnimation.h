#pragma once
// Shows a skeleton and plays its animations. Each bone becomes a child object named after it
// (nested as the bones are), with a SpriteRenderer when the bone has a sprite. In Update the
// animation state advances and fires its events; in LateUpdate the pose is written onto the
// bone objects' transforms and renderer colours, so an animation set during any Update shows
// in the same frame.
//
//   auto* anim = go->AddComponent<SkeletonAnimation>(MakeGiftBoxSkeleton());
//   anim->state().SetAnimation(0, "open", false);
//   anim->state().AddAnimation(0, "idle_open", true);
//   anim->state().Complete.Add([](TrackEntry& e) { if (e.animationName == "open") ...; });

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng {

class GameObject;
class SpriteRenderer;

class SkeletonAnimation : public Component {
 public:
  SkeletonAnimation() = default;
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  // Draw settings for the bone sprites; bone i draws at sortingOrder + i. Read when the bones
  // are built (Awake or SetSkeletonData).
  std::string sortingLayerName = "Game";
  int sortingOrder = 0;
  // Animations run on scaled time by default; an interface shown while the game is paused
  // sets this to run on real time.
  bool useUnscaledTime = false;

  // Replaces the skeleton: removes the old bone objects, builds new ones in the setup pose and
  // clears the tracks.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* skeletonData() const { return data_.get(); }

  // Builds the bones on first use, so a scene recipe may start an animation before Awake.
  AnimationState& state() {
    if (!built_ && gameObject()) BuildBones();
    return state_;
  }
  Skeleton& skeleton() { return skeleton_; }
  // The object of a bone, or nullptr.
  GameObject* FindBone(std::string_view name) const;
  // Writes the state's pose onto the bones now (LateUpdate does it every frame).
  void ApplyPose();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void BuildBones();

  std::shared_ptr<const SkeletonData> data_;
  AnimationState state_;
  Skeleton skeleton_;
  std::vector<Ref<GameObject>> bones_;
  std::vector<Ref<SpriteRenderer>> renderers_;
  bool built_ = false;
};

}  // namespace eng
