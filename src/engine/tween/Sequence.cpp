/*
 * Builds a sequence's timeline by adding timed items to its record. Each call looks the record up
 * by id, checks that playback has not begun, and then places a child tween, a gap or a callback.
 * Two fields carry the state between calls: duration is the current end, where appends go, and
 * lastAt is the start time that Join reuses, so the order of calls matters. A refused call returns
 * the same handle, so a chain carries on without that step.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace eng {
namespace {

TweenRecord* Rec(TweenId id) { return TweenManager::Instance().Find(id); }

// The sequence, if it may still be built.
TweenRecord* Building(TweenId id, const char* what) {
  // An ended sequence is skipped without a log. A position of 0 or more marks one that has begun
  // playing.
  TweenRecord* s = Rec(id);
  if (!s) return nullptr;
  if (s->position >= 0) {
    Log(std::string("Sequence: ") + what + " ignored; the sequence has already started");
    return nullptr;
  }
  return s;
}

TweenRecord* Child(Tween tween, const char* what) {
  TweenRecord* c = Rec(tween.Id());
  // The null test must come first because the others read c. A refused tween is left unchanged.
  const char* problem = !c                               ? "a tween that has ended"
                        : c->parent                      ? "a tween already in a sequence"
                        : c->kind == TweenKind::Sequence ? "a sequence (sequences do not nest)"
                                                         : nullptr;
  if (!problem) return c;
  Log(std::string("Sequence: ") + what + " got " + problem + "; ignored");
  return nullptr;
}

float NonNegative(float seconds, const char* what) {
  // NaN fails this comparison too, and so becomes 0.
  if (seconds >= 0) return seconds;
  Log(std::string("Sequence: ") + what + " needs seconds >= 0; using 0");
  return 0;
}

void Place(TweenRecord& s, TweenRecord& c, double at) {
  TweenManager::Instance().Adopt(s, c);
  // This must come before Span is read, since an endless child would give the sequence an infinite
  // duration.
  if (c.Infinite()) {
    Log("Sequence: a tween set to loop forever plays its loop once inside a sequence");
    c.loops = 1;
  }
  SequenceItem item;
  // The child's delay becomes part of its start time. Placed at 2 with delay 0.5 and two loops of
  // 1 second, it starts at 2.5, spans 2 and moves the end to at least 4.5. The max below keeps a
  // shorter child from pulling the end back.
  item.at = at + c.delay;
  item.span = c.Span();
  item.child = TweenId{c.index, c.generation};
  s.items.push_back(std::move(item));
  s.duration = std::max(s.duration, static_cast<float>(at + c.delay + c.Span()));
}

}  // namespace

Sequence Sequence::Append(Tween tween) const {
  TweenRecord* s = Building(id_, "Append");
  if (TweenRecord* c = s ? Child(tween, "Append") : nullptr) {
    // Taken before Place moves the end, so a following Join starts together with this tween. After
    // appending 1 second and then 2 seconds, lastAt is 1 and duration is 3.
    s->lastAt = s->duration;
    Place(*s, *c, s->lastAt);
  }
  return *this;
}

Sequence Sequence::Join(Tween tween) const {
  TweenRecord* s = Building(id_, "Join");
  if (TweenRecord* c = s ? Child(tween, "Join") : nullptr) Place(*s, *c, s->lastAt);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const {
  TweenRecord* s = Building(id_, "Insert");
  if (TweenRecord* c = s ? Child(tween, "Insert") : nullptr) {
    s->lastAt = NonNegative(atSeconds, "Insert");
    Place(*s, *c, s->lastAt);
  }
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (TweenRecord* s = Building(id_, "AppendInterval")) {
    // A Join after the interval starts with the gap, not after it: with an end of 2 and an
    // interval of 1, Join places at 2 and the next Append at 3.
    s->lastAt = s->duration;
    s->duration += NonNegative(seconds, "AppendInterval");
  }
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (TweenRecord* s = Building(id_, "PrependInterval")) {
    const float shift = NonNegative(seconds, "PrependInterval");
    for (SequenceItem& it : s->items) it.at += shift;
    // lastAt moves along with the items, so a later Join still lines up with the same tween.
    s->lastAt += shift;
    s->duration += shift;
  }
  return *this;
}

// Leaves lastAt and duration alone: a Join after the callback still pairs with the last placed
// tween.
Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  if (TweenRecord* s = Building(id_, "AppendCallback")) {
    SequenceItem item;
    item.at = s->duration;
    item.callback = std::move(fn);
    s->items.push_back(std::move(item));
  }
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
  if (TweenRecord* s = Building(id_, "InsertCallback")) {
    SequenceItem item;
    item.at = NonNegative(atSeconds, "InsertCallback");
    item.callback = std::move(fn);
    // A callback set past the end lengthens the sequence, so that its time falls within the
    // timeline.
    s->duration = std::max(s->duration, static_cast<float>(item.at));
    s->items.push_back(std::move(item));
  }
  return *this;
}

}  // namespace eng
