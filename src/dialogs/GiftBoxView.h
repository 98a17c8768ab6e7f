#pragma once
// The gift box of the win and reward dialogs. It is the engine's gift-box skeleton, with the
// dialogs' animation names: "open" (once, the lid flies off) and "open_idle" (the open box
// breathing, looped). A dialog lives on a canvas, which draws interface images only, so each
// bone that shows a picture draws it as an Image on the bone's object; the skeleton still
// moves the bones, and this component carries each bone's colour over to its image.

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

// The gift-box skeleton with "open" and "open_idle" (and its closed "idle").
std::shared_ptr<const eng::SkeletonData> MakeDialogGiftBoxSkeleton();

class GiftBoxView : public eng::Component {
 public:
  eng::Ref<eng::SkeletonAnimation> anim;

  void LateUpdate() override;
};

// The week's boxes grow and grow richer towards day 7: the plain box on days 1-3, a rich one
// (purple, gold studs) on days 4-6 and a grand one (gold, red ribbon, a gem, sparkles) on day 7.
enum class GiftBoxStyle { Plain, Rich, Grand };
GiftBoxStyle GiftBoxStyleOfDay(int day);
// The box's size on day `day` relative to the layout's: 0.8 on day 1 up to 1.2 on day 7.
float GiftBoxScaleOfDay(int day);
// The closed box's picture of a style ("Sprites/UI/giftbox..."), and the base and lid parts.
std::string GiftBoxPicture(GiftBoxStyle style, const char* part = "");
// Puts the style's base and lid pictures on an animated box made by MakeGiftBox.
void DressGiftBox(eng::SkeletonAnimation* anim, GiftBoxStyle style);

// A gift box centred at `at` in `parent`; `height` is the closed box's height in canvas units.
// The returned object carries the SkeletonAnimation (running on real time) and the view.
eng::SkeletonAnimation* MakeGiftBox(eng::GameObject* parent, const std::string& name, eng::Vec2 at,
                                    float height = 260);

}  // namespace game
