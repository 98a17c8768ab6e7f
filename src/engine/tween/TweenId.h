#pragma once
// Names one tween or sequence in the TweenManager's pool. The generation moves on when the tween
// ends, so an id kept past that end finds nothing instead of a newer tween in the same slot.

#include <cstdint>

namespace eng {

struct TweenId {
  uint32_t index = 0;  // 0 is never used, so TweenId{} is "none"
  uint32_t generation = 0;
  constexpr bool operator==(const TweenId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

}  // namespace eng
