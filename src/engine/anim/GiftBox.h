#pragma once
// The gift box shown when a reward is handed out, as a skeleton built in code.
//
// Bones (back to front): glow, box (the pivot at the bottom centre, so squash and wobble keep
// the box standing), base and lid under it, then sparkle1..sparkle4. The root sits near the
// middle of the closed box; the whole box is about 2.6 x 2 units at 100 pixels per unit.
//
// Animations:
//   "idle"       loops 1.6 s: a gentle bob with a rocking wobble and a lid that lags behind
//   "open"       0.8 s once: squash, the lid pops up and tilts off to the right, fading, while
//                the glow flashes out of the box and sparkles burst
//   "idle_open"  loops 1.2 s: the open box breathing, the glow pulsing and turning, sparkles
//                twinkling; it starts where "open" ends, so AddAnimation(0, "idle_open", true)
//                after "open" runs on without a jump

#include <memory>

#include "engine/anim/SkeletonData.h"

namespace eng {

std::shared_ptr<const SkeletonData> MakeGiftBoxSkeleton();

}  // namespace eng
