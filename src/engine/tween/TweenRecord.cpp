/*
 * Turns a local time into a value and writes it through the tween's accessor. Start must come
 * first: it reads the start value, makes relative ends absolute and lays out the timeline of a
 * path. ApplyAt then finds the loop and the fraction within it, eases, mixes and calls Write, and
 * it can be called for times in either direction because it keeps no state between calls. The
 * arithmetic works on four floats whatever the tweened type is.
 */
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// e is not clamped, so an ease that goes past 1 carries the value beyond b.
TweenValues Mix(const TweenValues& a, const TweenValues& b, float e) {
  if (e == 1) return b;  // the end value exactly, not a + (b - a) rounded
  TweenValues r;
  for (size_t i = 0; i < r.size(); ++i) r[i] = a[i] + (b[i] - a[i]) * e;
  return r;
}

TweenValues Add(TweenValues a, const TweenValues& b, float scale = 1) {
  for (size_t i = 0; i < a.size(); ++i) a[i] += b[i] * scale;
  return a;
}

TweenValues Sub(TweenValues a, const TweenValues& b) { return Add(a, b, -1); }

float Distance(const TweenValues& a, const TweenValues& b) {
  float sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

// Index of the segment of `stops` that holds fraction f; out-of-range f uses the end segments.
size_t SegmentAt(const std::vector<float>& stops, float f) {
  // Stops {0, 0.25, 1} with f = 0.5 give segment 1; f = 0.25 still gives segment 0.
  size_t k = 0;
  while (k + 2 < stops.size() && stops[k + 1] < f) ++k;
  return k;
}

}  // namespace

double TweenRecord::Span() const {
  if (Infinite()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * loops;
}

TweenValues TweenRecord::Read() const {
  return std::visit(
      [](const auto& a) -> TweenValues {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
          return {};
        else
          return Pack(a.get());
      },
      access);
}

void TweenRecord::Write(const TweenValues& v, bool snap) const {
  TweenValues out = v;
  if (snap)
    for (float& c : out) c = std::round(c);
  std::visit(
      [&out](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
          a.set(Unpack<std::decay_t<decltype(a.get())>>(out));
        }
      },
      access);
}

void TweenRecord::Start() {
  if (started) return;
  // Set before Read, so a getter that re-enters does not start the tween twice.
  started = true;
  from = Read();
  if (kind == TweenKind::Value) {
    if (relative) to = Add(to, from);
  } else if (kind == TweenKind::Path && !points.empty()) {
    // Relative points are each measured from the start value, not from the point before.
    if (relative)
      for (size_t i = 1; i < points.size(); ++i) points[i] = Add(points[i], from);
    points[0] = from;
    const size_t segments = points.size() - 1;
    float total = 0;
    if (pathByLength)
      for (size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1], points[i]);
    // A path of no length at all falls back to an even split, which still ends on the last point.
    const bool byLength = pathByLength && total > 0;
    stops.assign(points.size(), 0.f);
    float run = 0;
    for (size_t i = 1; i < points.size(); ++i) {
      run += byLength ? Distance(points[i - 1], points[i]) : 1.f;
      // Segments of length 1 and 3 give stops 0, 0.25 and 1. The last stop is set to 1 outright,
      // so rounding in run cannot leave the path short of its end.
      stops[i] = i == segments ? 1.f : run / (byLength ? total : static_cast<float>(segments));
    }
  }
}

TweenValues TweenRecord::PathAt(float e) const {
  if (points.size() < 2) return from;
  const size_t k = SegmentAt(stops, e);
  const float width = stops[k + 1] - stops[k];
  // A segment of no width shows its far point, which avoids a division by zero. Here f may leave
  // 0..1, so an overshooting ease runs past the end segments.
  const float f = width > 0 ? (e - stops[k]) / width : 1.f;
  return Mix(points[k], points[k + 1], f);
}

TweenValues TweenRecord::ShakeAt(float t) const {
  if (points.size() < 2) return from;
  const size_t k = SegmentAt(stops, t);
  const float width = stops[k + 1] - stops[k];
  const float f = width > 0 ? Clamp01((t - stops[k]) / width) : 1.f;
  // The ease shapes each jolt rather than the whole shake.
  return Add(from, Mix(points[k], points[k + 1], EaseValue(ease, f, overshoot)));
}

void TweenRecord::ApplyAt(double local) {
  if (std::holds_alternative<std::monostate>(access)) return;
  int64_t loop = 0;
  double t = 1;
  // With duration 2 and local 4, floor gives loop 2 at 0, which becomes loop 1 at 2 and so t = 1.
  // A tween of no duration goes straight to t = 1 of its last loop.
  if (duration > 0) {
    loop = static_cast<int64_t>(std::floor(local / duration));
    double in = local - static_cast<double>(loop) * duration;
    // A loop boundary shows the end of the loop just finished, not the start of the next.
    if (loop > 0 && in <= 0) {
      --loop;
      in = duration;
    }
    if (!Infinite() && loop >= loops) {
      loop = loops - 1;
      in = duration;
    }
    if (loop < 0) loop = 0;
    t = std::clamp(in / duration, 0.0, 1.0);
  } else if (!Infinite()) {
    loop = loops - 1;
  }
  if (loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
  const float ft = static_cast<float>(t);

  TweenValues v{};
  TweenValues step{};  // how far one Incremental loop moves
  switch (kind) {
    case TweenKind::Value:
      v = Mix(from, to, EaseValue(ease, ft, overshoot));
      step = Sub(to, from);
      break;
    case TweenKind::Path:
      v = PathAt(EaseValue(ease, ft, overshoot));
      if (!points.empty()) step = Sub(points.back(), points.front());
      break;
    case TweenKind::Shake:
      v = ShakeAt(ft);
      break;
    case TweenKind::Sequence:
      return;
  }
  // From 0 to 10 with a linear ease, halfway through loop 2 gives 5 + 2 * 10 = 25.
  if (loopType == LoopType::Incremental && loop > 0) v = Add(v, step, static_cast<float>(loop));
  // The two ends of a loop are written unrounded, so a fractional end value is still reached
  // exactly.
  Write(v, snapping && ft > 0 && ft < 1);
}

// A reused slot starts from what is set here, so a field added to the record has to be reset here
// too. Emptying the accessor and callbacks also destroys what they captured, which can run user
// destructors.
void TweenRecord::Clear() {
  inUse = false;
  alive = false;
  kind = TweenKind::Value;
  parent = {};
  target = {};
  hasIntId = false;
  intId = 0;
  stringId.clear();
  duration = delay = 0;
  loops = 1;
  loopType = LoopType::Restart;
  ease = Ease::OutQuad;
  overshoot = kBackOvershoot;
  unscaled = paused = started = relative = snapping = pathByLength = false;
  elapsed = 0;
  position = -1;
  access = std::monostate{};
  from = to = {};
  points.clear();
  stops.clear();
  items.clear();
  lastAt = 0;
  onUpdate = nullptr;
  onComplete = nullptr;
}

}  // namespace eng
