#pragma once
// What a skeleton is made of, built in code: named bones in a tree (each may show a sprite) and
// named animations of keyframed bone properties.
//
// Keyed values are relative to the bone's setup pose, the way animation tools key them: a
// position is an offset from the setup position, a rotation (degrees around z) is added to the
// setup rotation, a scale multiplies the setup scale. Colour and alpha replace the setup
// colour's. Each key's curve shapes the way from it to the next key.
//
//   auto data = std::make_shared<SkeletonData>();
//   data->AddBone({.name = "lid", .sprite = "Sprites/UI/giftbox_lid"}, "box");
//   data->AddAnimation("open", 0.8f)
//       .Move("lid", {{0, {0, 0}}, {0.3f, {0, 1.2f}, Ease::OutBack}})
//       .Alpha("lid", {{0.5f, 1.f}, {0.8f, 0.f}});

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace eng {

// How a key moves on to the next one: eased (linear by default), or held until the next key.
struct Curve {
  bool stepped = false;
  Ease ease = Ease::Linear;
  constexpr Curve() = default;
  constexpr Curve(Ease e) : ease(e) {}  // NOLINT: an ease reads naturally as a curve
  static constexpr Curve Stepped() {
    Curve c;
    c.stepped = true;
    return c;
  }
  float Apply(float t) const;  // 0..1 along the segment -> 0..1 (or past it for Back curves)
};

struct Keyframe {
  float time = 0;
  float v[4] = {0, 0, 0, 0};
  Curve curve;
  Keyframe(float t, float value, Curve c = {}) : time(t), v{value, 0, 0, 0}, curve(c) {}
  Keyframe(float t, Vec2 value, Curve c = {}) : time(t), v{value.x, value.y, 0, 0}, curve(c) {}
  Keyframe(float t, Color value, Curve c = {}) : time(t), v{value.r, value.g, value.b, value.a}, curve(c) {}
};

enum class BoneProperty : uint8_t { Position, Rotation, Scale, Color, Alpha };

struct Timeline {
  int bone = -1;
  BoneProperty property = BoneProperty::Position;
  std::vector<Keyframe> keys;  // sorted by time
  // The keyed value at `time`: the first key's before it, the last key's after it.
  void Sample(float time, float out[4]) const;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
};

struct BoneData {
  std::string name{};
  std::string sprite{};  // a sprite resource path (no extension); empty: the bone only moves others
  Vec2 position{};       // setup pose, relative to the parent bone
  float rotation = 0;
  Vec2 scale{1, 1};
  Color color = Color::White();
  int parent = -1;  // set by AddBone
};

class SkeletonData;

// Adds timelines to one animation of a SkeletonData; each call returns the builder again.
class AnimationBuilder {
 public:
  AnimationBuilder(SkeletonData& data, size_t animation) : data_(&data), index_(animation) {}
  AnimationBuilder& Move(std::string_view bone, std::vector<Keyframe> keys);
  AnimationBuilder& Rotate(std::string_view bone, std::vector<Keyframe> keys);
  AnimationBuilder& Scale(std::string_view bone, std::vector<Keyframe> keys);
  AnimationBuilder& Tint(std::string_view bone, std::vector<Keyframe> keys);
  AnimationBuilder& Alpha(std::string_view bone, std::vector<Keyframe> keys);
  AnimationBuilder& Add(std::string_view bone, BoneProperty property, std::vector<Keyframe> keys);

 private:
  SkeletonData* data_;
  size_t index_;
};

class SkeletonData {
 public:
  std::string name;

  // Adds a bone under `parent` (empty: a root bone) and returns its index. Bones draw in the
  // order they are added: later bones on top. A repeated name or an unknown parent logs and
  // returns -1.
  int AddBone(BoneData bone, std::string_view parent = {});
  // Adds an animation (replacing one of the same name) lasting `duration` seconds.
  AnimationBuilder AddAnimation(std::string name, float duration);

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<Animation>& animations() const { return animations_; }
  int FindBone(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  friend class AnimationBuilder;
  std::vector<BoneData> bones_;
  std::vector<Animation> animations_;
};

}  // namespace eng
