/*
 * Builds the records that the manager plays. The typed factories check their input, take a record
 * from the pool through Make, fill in what its kind needs and return a handle that carries only an
 * id. No value is read at this point; the getter is first called when the tween starts. A shake is
 * the exception in how much is settled early: its random offsets and their timing are worked out
 * in full here.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace eng::Tweens {
namespace {

constexpr float kMaxJolts = 10000;

Tween Handle(const TweenRecord* r) { return r ? Tween(TweenId{r->index, r->generation}) : Tween(); }

// Moves the getter and setter out of the caller's variables when it succeeds, so they must not be
// used afterwards. Returns null without taking a slot if either is empty. The negated duration
// test also catches NaN.
template <class T>
TweenRecord* Make(TweenKind kind, std::function<T()>& getter, std::function<void(T)>& setter, float duration,
                  const char* what) {
  if (!getter || !setter) {
    Log(std::string("Tweens::") + what + ": needs both a getter and a setter; no tween made");
    return nullptr;
  }
  if (!(duration >= 0)) {
    Log(std::string("Tweens::") + what + ": needs a duration >= 0; using 0");
    duration = 0;
  }
  TweenRecord& r = TweenManager::Instance().Create(kind);
  r.access = TweenAccess<T>{std::move(getter), std::move(setter)};
  r.duration = duration;
  return &r;
}

template <class T>
Tween MakeTo(std::function<T()>& getter, std::function<void(T)>& setter, T end, float duration) {
  TweenRecord* r = Make<T>(TweenKind::Value, getter, setter, duration, "To");
  if (r) r->to = Pack(end);
  return Handle(r);
}

template <class T>
Tween MakePath(std::function<T()>& getter, std::function<void(T)>& setter, const std::vector<T>& points,
               float duration, PathTiming timing) {
  TweenRecord* r = Make<T>(TweenKind::Path, getter, setter, duration, "ToPath");
  if (!r) return {};
  if (points.empty()) Log("Tweens::ToPath: no points given; the value stays where it is");
  r->points.reserve(points.size() + 1);
  // Start overwrites this first point, so it must be present even when no points are given.
  r->points.push_back({});  // the start, read when the tween starts
  for (const T& p : points) r->points.push_back(Pack(p));
  r->stops.reserve(r->points.size());
  r->pathByLength = timing == PathTiming::Total;
  // The duration is per point here: 3 points at 0.5 seconds make a path of 1.5 seconds.
  if (timing == PathTiming::PerPoint) r->duration *= static_cast<float>(points.size());
  return Handle(r);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return MakeTo(getter, setter, end, duration);
}
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration) {
  return MakeTo(getter, setter, end, duration);
}
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
  return MakeTo(getter, setter, end, duration);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return MakeTo(getter, setter, end, duration);
}

Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
  // Checked here because the wrappers below are never empty themselves, so the test in Make would
  // let an empty getter or setter through.
  if (!getter || !setter) {
    Log("Tweens::Fade: needs both a getter and a setter; no tween made");
    return {};
  }
  std::function<float()> alpha = [getter] { return getter().a; };
  // Reads the colour again at each write, so changes that other code makes to red, green and blue
  // during the fade are kept.
  std::function<void(float)> setAlpha = [getter, setter](float a) {
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return MakeTo(alpha, setAlpha, endAlpha, duration);
}

Tween ToPath(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const std::vector<Vec3>& points,
             float duration, PathTiming timing) {
  return MakePath(getter, setter, points, duration, timing);
}

Tween ToPath(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const std::vector<Vec2>& points,
             float duration, PathTiming timing) {
  return MakePath(getter, setter, points, duration, timing);
}

Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, float strength,
            int vibrato, float randomness, bool snapping, bool fadeOut, Random* random) {
  return Shake(std::move(getter), std::move(setter), duration, Vec3{strength, strength, 0}, vibrato,
               randomness, snapping, fadeOut, random);
}

Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
            int vibrato, float randomness, bool snapping, bool fadeOut, Random* random) {
  TweenRecord* r = Make<Vec3>(TweenKind::Shake, getter, setter, duration, "Shake");
  if (!r) return {};
  if (vibrato <= 0) {
    Log("Tweens::Shake: needs a vibrato >= 1; using 10");
    vibrato = 10;
  }
  if (!(randomness >= 0 && randomness <= 180)) {
    Log("Tweens::Shake: randomness must be 0..180 degrees; clamping");
    randomness = std::isnan(randomness) ? 90 : std::clamp(randomness, 0.f, 180.f);
  }
  // Used only during this call; the finished offsets are stored, so a looping shake repeats the
  // same motion.
  Random& rng = random ? *random : Random::Global();
  auto next = [&rng] { return rng.Value(); };
  float wanted = static_cast<float>(vibrato) * r->duration;
  // Capped before the cast, because a float too large for int has no defined conversion. This also
  // bounds the size of the point list.
  if (wanted > kMaxJolts) {
    Log("Tweens::Shake: too many jolts for its duration and vibrato; capping at 10000");
    wanted = kMaxJolts;
  }
  // Counts segments, the return included: vibrato 10 over 0.5 seconds gives 5 segments, so 4
  // offsets and the way back. Two is the least that can go out and return.
  const int jolts = std::max(2, static_cast<int>(wanted));
  // Offsets from the start: 0, a jolt each, and 0 again so the shake ends where it began.
  r->points.assign(static_cast<size_t>(jolts) + 1, TweenValues{});
  float angle = next() * 360;
  for (int i = 0; i + 1 < jolts; ++i) {
    // Each jolt heads roughly back the way the last one came, strayed by up to `randomness`.
    if (i > 0) angle = std::fmod(angle - 180 + (next() * 2 - 1) * randomness, 360.f);
    // With 5 segments the four offsets are scaled by 1, 0.8, 0.6 and 0.4.
    const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(jolts) : 1;
    const float rad = angle * std::numbers::pi_v<float> / 180;
    // A flat shake draws no number for z, so setting strength.z changes the sequence of draws that
    // follow.
    const float z = strength.z != 0 ? (next() * 2 - 1) * strength.z : 0;
    r->points[static_cast<size_t>(i) + 1] =
        Pack(Vec3{std::cos(rad) * strength.x, std::sin(rad) * strength.y, z} * fade);
  }
  // A fading shake also slows down: later jolts get longer.
  r->stops.assign(r->points.size(), 0.f);
  // With 4 fading segments the weights 1, 2, 3 and 4 add up to 10, which puts the stops at 0, 0.1,
  // 0.3, 0.6 and 1.
  float total = 0;
  for (int i = 0; i < jolts; ++i) total += fadeOut ? static_cast<float>(i + 1) : 1.f;
  float run = 0;
  for (int i = 0; i < jolts; ++i) {
    run += fadeOut ? static_cast<float>(i + 1) : 1.f;
    r->stops[static_cast<size_t>(i) + 1] = i + 1 == jolts ? 1.f : run / total;
  }
  r->snapping = snapping;
  return Handle(r);
}

Tween DelayedCall(float seconds, std::function<void()> fn) {
  if (!(seconds >= 0)) {
    Log("Tweens::DelayedCall: needs seconds >= 0; using 0");
    seconds = 0;
  }
  // The wait is the duration of a tween with no accessor: ApplyAt returns at once, and fn runs as
  // onComplete when the time is up. Killing it with complete set therefore runs fn early, while a
  // plain kill drops it.
  TweenRecord& r = TweenManager::Instance().Create(TweenKind::Value);
  r.duration = seconds;
  r.onComplete = std::move(fn);
  return Handle(&r);
}

// Starts with a timeline of length 0, so if nothing is added before the next Update steps it, the
// sequence ends there.
Sequence NewSequence() {
  const TweenRecord& r = TweenManager::Instance().Create(TweenKind::Sequence);
  return Sequence(TweenId{r.index, r.generation});
}

}  // namespace eng::Tweens
