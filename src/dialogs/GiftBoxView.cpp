#include "dialogs/GiftBoxView.h"

#include <algorithm>

#include "engine/anim/GiftBox.h"
#include "engine/render/Sprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

constexpr float kBoxUnits = 2.56f;  // the closed box's height in skeleton units (256 px at 100)

}  // namespace

// The engine's data is copied before "open_idle" is added, so the source skeleton stays as it was.
// The static makes this happen on the first call only.
std::shared_ptr<const eng::SkeletonData> MakeDialogGiftBoxSkeleton() {
  static const std::shared_ptr<const eng::SkeletonData> made = [] {
    auto data = std::make_shared<eng::SkeletonData>(*eng::MakeGiftBoxSkeleton());
    if (const eng::Animation* idle = data->FindAnimation("idle_open")) {
      // A copy by value, so the loop below does not rely on `idle` staying valid once AddAnimation
      // has changed the data.
      const eng::Animation copy = *idle;
      eng::AnimationBuilder open = data->AddAnimation("open_idle", copy.duration);
      for (const eng::Timeline& line : copy.timelines)
        open.Add(data->bones()[static_cast<size_t>(line.bone)].name, line.property, line.keys);
    }
    return std::shared_ptr<const eng::SkeletonData>(data);
  }();
  return made;
}

eng::SkeletonAnimation* MakeGiftBox(eng::GameObject* parent, const std::string& name, eng::Vec2 at,
                                    float height) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  rt->anchoredPosition = at;
  rt->sizeDelta = {0, 0};
  rt->WriteTransform(at);
  // The default height of 260 gives 260 / 2.56 = 101.5625.
  const float scale = height / kBoxUnits;  // canvas units per skeleton unit
  go->transform().SetLocalScale({scale, scale, 1});
  auto* anim = go->AddComponent<eng::SkeletonAnimation>(MakeDialogGiftBoxSkeleton());
  anim->useUnscaledTime = true;
  // The bones are made on first use (a dialog is still hidden here, so Awake has not run).
  anim->state().SetAnimation(0, "idle", true);
  const auto& bones = anim->skeletonData()->bones();
  for (const eng::BoneData& b : bones) {
    eng::GameObject* bone = anim->FindBone(b.name);
    if (!bone) continue;
    eng::RectTransform* brt = eng::RectTransform::Of(bone);
    brt->sizeDelta = {0, 0};
    if (auto* r = bone->GetComponent<eng::SpriteRenderer>()) {
      const eng::Sprite s = r->sprite;
      r->SetEnabled(false);
      // The size stays in skeleton units; the root's scale turns it into canvas units.
      brt->sizeDelta = s.worldSize();
      bone->AddComponent<eng::Image>(s)->raycastTarget = false;
    }
  }
  go->AddComponent<GiftBoxView>()->anim = anim;
  return anim;
}

GiftBoxStyle GiftBoxStyleOfDay(int day) {
  if (day >= 7) return GiftBoxStyle::Grand;
  return day >= 4 ? GiftBoxStyle::Rich : GiftBoxStyle::Plain;
}

float GiftBoxScaleOfDay(int day) { return 0.8f + 0.4f * static_cast<float>(std::clamp(day, 1, 7) - 1) / 6; }

std::string GiftBoxPicture(GiftBoxStyle style, const char* part) {
  std::string path = "Sprites/UI/giftbox";
  if (*part) path += std::string("_") + part;
  if (style == GiftBoxStyle::Rich) path += "_rich";
  if (style == GiftBoxStyle::Grand) path += "_grand";
  return path;
}

void DressGiftBox(eng::SkeletonAnimation* anim, GiftBoxStyle style) {
  if (!anim) return;
  for (const char* part : {"base", "lid"}) {
    eng::GameObject* bone = anim->FindBone(part);
    auto* img = bone ? bone->GetComponent<eng::Image>() : nullptr;
    if (!img) continue;
    const eng::Sprite s = eng::Sprites::Load(GiftBoxPicture(style, part), img->sprite.pixelsPerUnit);
    if (s) img->sprite = s;
  }
}

void GiftBoxView::LateUpdate() {
  eng::SkeletonAnimation* a = anim.Get();
  if (!a || !a->skeletonData()) return;
  a->ApplyPose();
  const auto& pose = a->skeleton().pose();
  const auto& bones = a->skeletonData()->bones();
  // Pose and bones are paired by index, so the loop stops at the shorter of the two.
  for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
    eng::GameObject* bone = a->FindBone(bones[i].name);
    if (auto* img = bone ? bone->GetComponent<eng::Image>() : nullptr) img->color = pose[i].color;
  }
}

}  // namespace game
