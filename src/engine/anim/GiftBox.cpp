/*
 * Builds the gift box data in code: bones first, then the three animations, because a timeline
 * that names an unknown bone is skipped. Move and rotate keys are offsets from the setup pose and
 * scale keys are factors of it, while alpha keys are absolute. The glow's final values in "open"
 * are constants that "idle_open" starts from, so the two animations meet without a jump. Each call
 * builds a new, independent skeleton.
 */
#include "engine/anim/GiftBox.h"

#include <string>

namespace eng {
namespace {

// The base picture's bottom edge lies this far below its centre: the box bone sits there.
constexpr float kBaseBottom = 1.12f;
// The sparkles have to fit in too: the last one starts at 0.23 and has faded by 0.78.
constexpr float kOpenDuration = 0.8f;

// Where the glow and the sparkles sit once the box is open; "open" ends on these.
constexpr Vec2 kGlowOpen{0, 0.3f};
constexpr float kGlowOpenAlpha = 0.75f;
// This is the final scale of the bone, not a key value. The glow's setup scale is 0.3, so the keys
// divide by it: 1.1 / 0.3 is about 3.67.
constexpr float kGlowOpenScale = 1.1f;
constexpr float kGlowOpenTurn = 30;

}  // namespace

std::shared_ptr<const SkeletonData> MakeGiftBoxSkeleton() {
  auto d = std::make_shared<SkeletonData>();
  d->name = "giftbox";
  // Sparkles rest at zero alpha, so they stay unseen in "idle", which does not key them.
  const Color hidden{1, 1, 1, 0};
  // The glow is added first because SkeletonAnimation sorts sprites by bone index, which puts it
  // behind the box.
  d->AddBone({.name = "glow",
              .sprite = "Sprites/UI/giftbox_glow",
              .position = {0, 0.15f},
              .scale = {0.3f, 0.3f},
              .color = {1, 0.95f, 0.7f, 0}});
  // A pivot without a sprite. Its children sit kBaseBottom above it, so their pictures are centred
  // on the root again (-1.12 + 1.12 = 0), while turning or scaling the pivot works about the
  // bottom edge.
  d->AddBone({.name = "box", .position = {0, -kBaseBottom}});
  d->AddBone({.name = "base", .sprite = "Sprites/UI/giftbox_base", .position = {0, kBaseBottom}}, "box");
  d->AddBone({.name = "lid", .sprite = "Sprites/UI/giftbox_lid", .position = {0, kBaseBottom}}, "box");
  for (int i = 1; i <= 4; ++i)
    d->AddBone({.name = "sparkle" + std::to_string(i),
                .sprite = "Sprites/UI/particle",
                .position = {0, 0.1f},
                .color = hidden});

  // Rocks on its bottom edge while bobbing; the lid follows a beat late, as if loose.
  d->AddAnimation("idle", 1.6f)
      .Move("box",
            {{0, Vec2{0, 0}, Ease::InOutSine}, {0.8f, Vec2{0, 0.06f}, Ease::InOutSine}, {1.6f, Vec2{0, 0}}})
      .Rotate("box", {{0, 0.f, Ease::InOutSine},
                      {0.4f, 2.5f, Ease::InOutSine},
                      {0.8f, 0.f, Ease::InOutSine},
                      {1.2f, -2.5f, Ease::InOutSine},
                      {1.6f, 0.f}})
      .Scale("box", {{0, Vec2{1.02f, 0.98f}, Ease::InOutSine},
                     {0.8f, Vec2{0.99f, 1.02f}, Ease::InOutSine},
                     {1.6f, Vec2{1.02f, 0.98f}}})
      .Move("lid",
            {{0, Vec2{0, 0}, Ease::InOutSine}, {0.95f, Vec2{0, 0.04f}, Ease::InOutSine}, {1.6f, Vec2{0, 0}}})
      .Rotate("lid", {{0, 0.f, Ease::InOutSine},
                      {0.6f, -1.5f, Ease::InOutSine},
                      {1.4f, 1.f, Ease::InOutSine},
                      {1.6f, 0.f}});

  // Anticipation squash, release stretch, settle; the lid leaves on the stretch.
  AnimationBuilder open = d->AddAnimation("open", kOpenDuration);
  // Times before a timeline's first key hold that key's value, so the lid stays put until 0.12,
  // when the squash is deepest. The glow rests at y 0.15, hence the subtraction in its move key:
  // an offset of 0.15 brings it to 0.3. Its scale flashes at 5.2 * 0.3 = 1.56 before settling at
  // 1.1.
  open.Scale("box", {{0, Vec2{1, 1}, Ease::OutQuad},
                     {0.12f, Vec2{1.12f, 0.86f}, Ease::OutQuad},
                     {0.26f, Vec2{0.94f, 1.08f}, Ease::InOutSine},
                     {0.42f, Vec2{1.03f, 0.98f}, Ease::InOutSine},
                     {0.56f, Vec2{1, 1}}})
      .Move("lid", {{0.12f, Vec2{0, 0}, Ease::OutQuad},
                    {0.34f, Vec2{0.15f, 1.3f}, Ease::OutSine},
                    {0.55f, Vec2{0.75f, 1.55f}, Ease::InQuad},
                    {kOpenDuration, Vec2{1.4f, 0.85f}}})
      .Rotate("lid", {{0.12f, 0.f, Ease::OutQuad}, {0.34f, -18.f, Ease::InQuad}, {kOpenDuration, -55.f}})
      .Scale("lid", {{0.12f, Vec2{1, 1}, Ease::OutQuad}, {0.34f, Vec2{1.06f, 1.06f}}})
      .Alpha("lid", {{0.5f, 1.f, Ease::InQuad}, {kOpenDuration, 0.f}})
      .Move("glow", {{0.1f, Vec2{0, 0}, Ease::OutCubic}, {0.36f, kGlowOpen - Vec2{0, 0.15f}}})
      .Alpha("glow",
             {{0.1f, 0.f, Ease::OutQuad}, {0.3f, 1.f, Ease::InOutSine}, {kOpenDuration, kGlowOpenAlpha}})
      .Scale("glow", {{0.1f, Vec2{1, 1}, Ease::OutBack},
                      {0.34f, Vec2{5.2f, 5.2f}, Ease::InOutSine},
                      {kOpenDuration, Vec2{kGlowOpenScale / 0.3f, kGlowOpenScale / 0.3f}}})
      .Rotate("glow", {{0.1f, 0.f}, {kOpenDuration, kGlowOpenTurn}});
  // Targets in root space; the loop takes off the sparkles' resting height of 0.1, so the first
  // one gets the offset 0.9 to reach y 1.0.
  const Vec2 burst[4] = {{-1.3f, 1.0f}, {1.25f, 1.2f}, {-0.45f, 1.75f}, {0.6f, 1.55f}};
  for (int i = 0; i < 4; ++i) {
    const std::string bone = "sparkle" + std::to_string(i + 1);
    const float start = 0.14f + 0.03f * static_cast<float>(i);  // a ripple rather than one pop
    // Each sparkle fades to 0 before "open" ends. That hides its move to a different place when
    // "idle_open" takes over.
    open.Move(bone, {{start, Vec2{0, 0}, Ease::OutCubic}, {start + 0.5f, burst[i] - Vec2{0, 0.1f}}})
        .Alpha(bone, {{start, 0.f, Ease::OutQuad}, {start + 0.08f, 1.f, Ease::InQuad}, {start + 0.55f, 0.f}})
        .Scale(bone, {{start, Vec2{0.4f, 0.4f}, Ease::OutBack},
                      {start + 0.2f, Vec2{1.7f, 1.7f}, Ease::InQuad},
                      {start + 0.55f, Vec2{0.5f, 0.5f}}})
        .Rotate(bone, {{start, 0.f}, {start + 0.55f, i % 2 ? 120.f : -120.f}});
  }

  // The glow's rays repeat every 45 degrees, so turning it by 45 per loop wraps seamlessly.
  AnimationBuilder idleOpen = d->AddAnimation("idle_open", 1.2f);
  // The factor for a final scale of 1.1; the pulse's extra 1.1 takes it to about 1.21 halfway
  // through the loop.
  const Vec2 glowScale{kGlowOpenScale / 0.3f, kGlowOpenScale / 0.3f};
  // The lid has to be keyed to 0 here: a bone left unkeyed returns to its setup pose, and the
  // closed lid would reappear. Its position needs no key while it is invisible.
  idleOpen.Alpha("lid", {{0, 0.f}})
      .Move("glow", {{0, kGlowOpen - Vec2{0, 0.15f}}})
      .Alpha("glow",
             {{0, kGlowOpenAlpha, Ease::InOutSine}, {0.6f, 0.95f, Ease::InOutSine}, {1.2f, kGlowOpenAlpha}})
      .Scale("glow",
             {{0, glowScale, Ease::InOutSine}, {0.6f, glowScale * 1.1f, Ease::InOutSine}, {1.2f, glowScale}})
      .Rotate("glow", {{0, kGlowOpenTurn}, {1.2f, kGlowOpenTurn + 45}})
      .Move("box",
            {{0, Vec2{0, 0}, Ease::InOutSine}, {0.6f, Vec2{0, 0.03f}, Ease::InOutSine}, {1.2f, Vec2{0, 0}}})
      .Scale("box", {{0, Vec2{1, 1}, Ease::InOutSine},
                     {0.6f, Vec2{1.015f, 0.985f}, Ease::InOutSine},
                     {1.2f, Vec2{1, 1}}});
  const Vec2 twinkle[4] = {{-0.75f, 0.55f}, {0.8f, 0.8f}, {-0.25f, 1.15f}, {0.35f, 1.4f}};
  for (int i = 0; i < 4; ++i) {
    const std::string bone = "sparkle" + std::to_string(i + 1);
    // Starts are 0, 0.3, 0.6 and 0.9, and each twinkle lasts 0.3, so one sparkle shows at a time
    // and the last is dark again at 1.2, where the loop wraps.
    const float start = 0.3f * static_cast<float>(i);
    // A single key holds for the whole animation, which parks the sparkle at its place.
    idleOpen.Move(bone, {{0, twinkle[i] - Vec2{0, 0.1f}}})
        .Alpha(bone, {{start, 0.f, Ease::OutSine}, {start + 0.15f, 1.f, Ease::InSine}, {start + 0.3f, 0.f}})
        .Scale(bone, {{start, Vec2{0.3f, 0.3f}, Ease::OutSine},
                      {start + 0.15f, Vec2{1.5f, 1.5f}, Ease::InSine},
                      {start + 0.3f, Vec2{0.3f, 0.3f}}});
  }
  return d;
}

}  // namespace eng
