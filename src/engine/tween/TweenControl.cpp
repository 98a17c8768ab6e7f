/*
 * Implements the controls shared by tweens and sequences once, as a template over the handle type.
 * Each call finds the record by id, reads or changes it if it still exists, and setters return a
 * new handle with the same id. Delay, loops, pause, play and kill are refused for a tween inside a
 * sequence, while callbacks, target, ids and the update mode are still stored. The record's
 * position tells progress: negative before playback starts, then seconds played across loops.
 */
#include "engine/tween/TweenControl.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace eng {
namespace {

TweenRecord* Rec(TweenId id) { return TweenManager::Instance().Find(id); }

// A tween inside a sequence keeps the timing it was added with; the sequence is what plays.
bool RefuseNested(const TweenRecord& r, const char* what) {
  if (!r.parent) return false;
  Log(std::string("Tween: ") + what + " ignored on a tween inside a sequence; use the sequence");
  return true;
}

}  // namespace

template <class Self>
Self TweenControl<Self>::SetDelay(float seconds) const {
  TweenRecord* r = Rec(id_);
  if (!r || RefuseNested(*r, "SetDelay")) return Self(id_);
  if (r->position >= 0) {
    Log("Tween: SetDelay ignored; the tween has already started");
  } else if (!(seconds >= 0)) {
    Log("Tween: SetDelay needs seconds >= 0; using 0");
    r->delay = 0;
  } else {
    r->delay = seconds;
  }
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::SetLoops(int count, LoopType type) const {
  TweenRecord* r = Rec(id_);
  if (!r || RefuseNested(*r, "SetLoops")) return Self(id_);
  // Of the values below 1 only -1 passes; 0 and -2 both become 1. Unlike the delay, the count may
  // change after the tween has started.
  if (count == 0 || count < -1) {
    Log("Tween: SetLoops needs a count >= 1, or -1 for forever; using 1");
    count = 1;
  }
  r->loops = count;
  r->loopType = type;
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::SetUpdate(bool unscaled) const {
  if (TweenRecord* r = Rec(id_)) r->unscaled = unscaled;
  return Self(id_);
}

// One callback is held, so a second call replaces the first; OnComplete works the same way.
template <class Self>
Self TweenControl<Self>::OnUpdate(std::function<void()> fn) const {
  if (TweenRecord* r = Rec(id_)) r->onUpdate = std::move(fn);
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::OnComplete(std::function<void()> fn) const {
  if (TweenRecord* r = Rec(id_)) r->onComplete = std::move(fn);
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::SetTarget(ObjectId target) const {
  if (TweenRecord* r = Rec(id_)) r->target = target;
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::SetId(int id) const {
  if (TweenRecord* r = Rec(id_)) {
    // Any int is a valid id, 0 included, so a flag records whether one was set. The string id has
    // its own field, and a tween can carry both.
    r->hasIntId = true;
    r->intId = id;
  }
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::SetId(std::string_view id) const {
  if (TweenRecord* r = Rec(id_)) r->stringId.assign(id);
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::Pause() const {
  TweenRecord* r = Rec(id_);
  if (r && !RefuseNested(*r, "Pause")) r->paused = true;
  return Self(id_);
}

template <class Self>
Self TweenControl<Self>::Play() const {
  TweenRecord* r = Rec(id_);
  if (r && !RefuseNested(*r, "Play")) r->paused = false;
  return Self(id_);
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) const {
  TweenRecord* r = Rec(id_);
  if (r && !RefuseNested(*r, "Kill")) TweenManager::Instance().Kill(*r, complete);
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
  return Rec(id_) != nullptr;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
  const TweenRecord* r = Rec(id_);
  if (!r || r->paused) return false;
  // A tween inside a sequence counts as playing while the sequence is not paused, even before its
  // own turn has come.
  if (!r->parent) return true;
  const TweenRecord* seq = Rec(r->parent);
  return seq && !seq->paused;
}

template <class Self>
float TweenControl<Self>::Elapsed(bool includeLoops) const {
  const TweenRecord* r = Rec(id_);
  // A position of 0 or less covers a tween still waiting out its delay.
  if (!r || r->position <= 0) return 0;
  // A zero duration must leave here, since the code below divides by it.
  if (includeLoops || r->duration <= 0) return static_cast<float>(r->position);
  const double d = r->duration;
  // Takes off the completed loops: with duration 2 and position 5, floor(2.5) * 2 = 4 leaves 1.
  // Exactly on a loop boundary, such as position 4, the result is 0 rather than 2.
  return static_cast<float>(r->position - std::floor(r->position / d) * d);
}

template <class Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
  const TweenRecord* r = Rec(id_);
  if (!r) return 0;
  // Span counts the loops, so it can be infinite; duration is one loop.
  return includeLoops ? static_cast<float>(r->Span()) : r->duration;
}

template <class Self>
ObjectId TweenControl<Self>::Target() const {
  const TweenRecord* r = Rec(id_);
  return r ? r->target : ObjectId{};
}

// The member bodies are defined in this source file, so other files link to these two
// instantiations. Another handle type built on TweenControl needs its own line here.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

}  // namespace eng
