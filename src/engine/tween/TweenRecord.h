#pragma once
// The state of one tween or sequence. TweenManager keeps every record in a pool and reuses
// them; handles find theirs by TweenId. Only the tween module itself includes this header.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenControl.h"
#include "engine/tween/TweenId.h"

namespace eng {

// Every tweened type fits in four floats, so one set of arithmetic serves them all.
using TweenValues = std::array<float, 4>;

inline TweenValues Pack(float v) { return {v, 0, 0, 0}; }
inline TweenValues Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
inline TweenValues Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
inline TweenValues Pack(Color v) { return {v.r, v.g, v.b, v.a}; }

template <class T>
T Unpack(const TweenValues& v) {
  if constexpr (std::is_same_v<T, float>)
    return v[0];
  else if constexpr (std::is_same_v<T, Vec2>)
    return Vec2{v[0], v[1]};
  else if constexpr (std::is_same_v<T, Vec3>)
    return Vec3{v[0], v[1], v[2]};
  else
    return Color{v[0], v[1], v[2], v[3]};
}

template <class T>
struct TweenAccess {
  std::function<T()> get;
  std::function<void(T)> set;
};
// monostate: a tween with no value (a delayed call).
using TweenAccessor = std::variant<std::monostate, TweenAccess<float>, TweenAccess<Vec2>, TweenAccess<Vec3>,
                                   TweenAccess<Color>>;

enum class TweenKind : uint8_t { Value, Path, Shake, Sequence };

struct SequenceItem {
  double at = 0;    // when the child starts playing (its own delay included) or the callback fires
  double span = 0;  // the child's length, loops included
  TweenId child;    // none for a callback
  std::function<void()> callback;
  bool done = false;  // passed in the current loop of the sequence
};

struct TweenRecord {
  // Pool bookkeeping.
  uint32_t index = 0;
  uint32_t generation = 1;
  bool inUse = false;  // taken from the pool; stays so after death until the manager frees it
  bool alive = false;
  TweenKind kind = TweenKind::Value;
  TweenId parent;  // the sequence that plays this tween

  ObjectId target;
  bool hasIntId = false;
  int intId = 0;
  std::string stringId;

  float duration = 0;  // one loop; for a sequence, the length of its timeline
  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kBackOvershoot;
  bool unscaled = false;
  bool paused = false;
  bool started = false;  // the start value has been read
  bool relative = false;
  bool snapping = false;
  bool pathByLength = false;  // Path: time split by segment length rather than evenly
  double elapsed = 0;         // seconds advanced while driven by the manager, delay included
  double position = -1;       // local time reached, delay excluded; -1 before the first step

  TweenAccessor access;
  TweenValues from{}, to{};
  std::vector<TweenValues> points;  // Path: waypoints, the first being the start; Shake: offsets
  std::vector<float> stops;         // Path/Shake: the timeline fraction at each point

  std::vector<SequenceItem> items;  // kept in time order once the sequence starts
  double lastAt = 0;                // where Join places the next tween

  std::function<void()> onUpdate, onComplete;

  bool Infinite() const { return loops < 0; }
  // The length with loops, delay excluded; infinity when looping forever.
  double Span() const;
  TweenValues Read() const;
  void Write(const TweenValues& v, bool snap) const;
  // Reads the start value (once).
  void Start();
  // Sets the value for a local time in [0, Span()].
  void ApplyAt(double local);
  // Back to an unused pool slot; keeps index and generation.
  void Clear();

 private:
  TweenValues PathAt(float e) const;
  TweenValues ShakeAt(float t) const;
};

}  // namespace eng
