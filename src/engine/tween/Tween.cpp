/*
 * Edits the settings of a single tween through its record, found by id; once the tween has ended
 * the calls do nothing. From and SetRelative depend on order: From turns a relative end into an
 * absolute value and marks the tween started, after which SetRelative is refused.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace eng {
namespace {
TweenRecord* Rec(TweenId id) { return TweenManager::Instance().Find(id); }
}  // namespace

Tween Tween::SetEase(Ease ease, float overshoot) const {
  if (TweenRecord* r = Rec(id_)) {
    r->ease = ease;
    r->overshoot = overshoot;
  }
  return *this;
}

Tween Tween::From() const {
  TweenRecord* r = Rec(id_);
  if (!r) return *this;
  if (r->kind != TweenKind::Value || std::holds_alternative<std::monostate>(r->access)) {
    Log("Tween: From() works on value tweens only; ignored");
    return *this;
  }
  if (r->started) {
    Log("Tween: From() ignored; the tween has already started");
    return *this;
  }
  TweenManager::Guard guard(TweenManager::Instance());  // the getter and setter may kill tweens
  const TweenValues now = r->Read();
  // Read runs the caller's getter, which may have killed this very tween, so the id is looked up
  // again.
  if (!Rec(id_)) return *this;
  // With a current value of 2 and a given end of 5, it plays from 5 to 2; if relative, from 7 to
  // 2.
  TweenValues start = r->to;
  if (r->relative)
    for (size_t i = 0; i < start.size(); ++i) start[i] += now[i];
  r->from = start;
  r->to = now;
  r->relative = false;
  // The start value counts as read from here on; reading it again later would pick up the jumped
  // value written below.
  r->started = true;
  r->Write(r->from, false);
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  TweenRecord* r = Rec(id_);
  if (!r) return *this;
  if (r->started) {
    Log("Tween: SetRelative ignored; the start value has already been read");
    return *this;
  }
  r->relative = relative;
  return *this;
}

Tween Tween::SetSnapping(bool snapping) const {
  if (TweenRecord* r = Rec(id_)) r->snapping = snapping;
  return *this;
}

}  // namespace eng
