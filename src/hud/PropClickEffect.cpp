/*
 * Builds a short burst under its own object: one glow that swells and fades, and a ring of sparks
 * that fly outwards, shrink and fade. Start creates the images and hands the motion to tweens, so
 * no per-frame code is needed.
 */
#include "hud/PropClickEffect.h"

#include <cmath>
#include <string>

#include "engine/render/Sprites.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PropClickEffect::Start() {
  const eng::Sprite spark = eng::Sprites::Load("Sprites/UI/particle");
  eng::GameObject* flash = eng::GameObject::Create("flash", gameObject());
  eng::RectTransform::Of(flash)->sizeDelta = {180, 180};
  auto* glow = flash->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/giftbox_glow"));
  // Keeps the burst, which lies over the button, from catching presses meant for it.
  glow->raycastTarget = false;
  glow->color = {1, 0.9f, 0.5f, 0.9f};
  flash->transform().SetLocalScale({0.4f, 0.4f, 1});
  eng::Tweens::Scale(*flash, eng::Vec3{1.6f, 1.6f, 1}, 0.45f).SetEase(eng::Ease::OutCubic);
  eng::Tweens::Fade(*glow, 0, 0.45f);
  for (int i = 0; i < kSparks; ++i) {
    // Twelve sparks stand 30 degrees apart; spark 3 flies straight up.
    const float a = 6.2831853f * static_cast<float>(i) / kSparks;
    eng::GameObject* go = eng::GameObject::Create("spark" + std::to_string(i), gameObject());
    eng::RectTransform::Of(go)->sizeDelta = {34, 34};
    auto* img = go->AddComponent<eng::Image>(spark);
    img->raycastTarget = false;
    img->color = i % 2 ? eng::Color{1, 0.85f, 0.3f, 1} : eng::Color{1, 1, 0.85f, 1};
    // Odd sparks fly further than even ones, which gives two staggered rings.
    const float r = i % 2 ? 130.f : 105.f;
    eng::Tweens::LocalMove(*go, {std::cos(a) * r, std::sin(a) * r, 0}, 0.55f).SetEase(eng::Ease::OutCubic);
    eng::Tweens::Scale(*go, eng::Vec3{0.3f, 0.3f, 1}, 0.6f).SetEase(eng::Ease::InQuad);
    eng::Tweens::Fade(*img, 0, 0.6f).SetEase(eng::Ease::InQuad);
  }
}

}  // namespace game
