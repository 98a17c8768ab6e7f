/*
 * Plays tweens and sequences kept in a pool of records addressed by index and generation. Update
 * steps the entries of active_ that no sequence owns; a plain tween sets its value directly, while
 * a sequence moves its children along a timeline through SeqAdvance and SeqPass. Getters, setters
 * and callbacks may call back in, so death has two stages: MarkDead makes a record unfindable at
 * once, and Compact returns its slot to free_ after the last Guard goes. The stepping code
 * therefore checks Survives after user code has run.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRecord.h"

namespace eng {

// Fills slot 0 with a record that is never handed out, because index 0 means no tween.
TweenManager::TweenManager() { slots_.push_back(std::make_unique<TweenRecord>()); }
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

// Only the outermost Guard compacts, so records and active_ entries in use further up the call
// stack stay in place.
TweenManager::Guard::~Guard() {
  if (--m_.busy_ == 0 && m_.dirty_) m_.Compact();
}

TweenRecord* TweenManager::Find(TweenId id) {
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  TweenRecord& r = *slots_[id.index];
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

const TweenRecord* TweenManager::Find(TweenId id) const { return const_cast<TweenManager*>(this)->Find(id); }

// The reference stays valid while slots_ grows, since the vector holds pointers. The generation is
// left as it stands, which keeps ids from the slot's earlier use stale.
TweenRecord& TweenManager::Create(TweenKind kind) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<TweenRecord>());
    slots_.back()->index = index;
  }
  TweenRecord& r = *slots_[index];
  r.inUse = true;
  r.alive = true;
  r.kind = kind;
  active_.push_back(index);
  return r;
}

void TweenManager::Adopt(const TweenRecord& seq, TweenRecord& child) {
  child.parent = TweenId{seq.index, seq.generation};
  if (child.position >= 0) {
    // It already played on its own; the sequence plays it afresh from where the value is then.
    child.started = false;
    child.elapsed = 0;
    child.position = -1;
  }
  dirty_ = true;  // so the next compaction drops it from the manager's own list
}

void TweenManager::Update() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  if (busy_ > 0) {
    Log("TweenManager: Update called from inside tween code; ignored");
    return;
  }
  Guard guard(*this);
  const double scaled = std::max(0.f, deltaTime);
  const double real = std::max(0.f, unscaledDeltaTime);
  // Tweens made by callbacks during this loop land past `n` and wait for the next frame.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = *slots_[active_[i]];
    if (!r.alive || r.parent) continue;
    if (!Survives(r) || r.paused) continue;
    Step(r, r.unscaled ? real : scaled);
  }
}

bool TweenManager::Survives(TweenRecord& r) {
  if (!r.alive) return false;
  if (r.target && !Object::Alive(r.target)) {
    MarkDead(r);
    return false;
  }
  return true;
}

// Places the tween at its local time, delay excluded. With delay 0.5, duration 1 and 2 loops the
// span is 2; at elapsed 3 local is 2.5, gets cut to 2 and the tween ends. An endless tween has an
// infinite span, so it does not end here.
void TweenManager::Step(TweenRecord& r, double dt) {
  r.elapsed += dt;
  if (r.elapsed < r.delay) return;
  const double span = r.Span();
  double local = r.elapsed - r.delay;
  const bool ends = local >= span;
  if (ends) local = span;
  if (r.kind == TweenKind::Sequence) {
    SeqAdvance(r, r.position, local, true);
  } else {
    r.Start();
    if (!Survives(r)) return;
    r.ApplyAt(local);
    r.position = local;
  }
  if (!Survives(r)) return;
  if (r.onUpdate) {
    r.onUpdate();
    if (!Survives(r)) return;
  }
  if (ends) {
    // Dies before onComplete runs, so the callback cannot complete it a second time. Update's
    // Guard keeps the record, and the function being run, from being cleared meanwhile.
    MarkDead(r);
    if (r.onComplete) r.onComplete();
  }
}

// Sets the final values without running onUpdate or sequence callbacks. An endless sequence
// finishes the loop it is in: at position 2.5 with duration 1 the end is (2 + 1) * 1 = 3. An
// endless plain tween goes to the end of its first loop.
void TweenManager::JumpToEnd(TweenRecord& r) {
  if (r.kind == TweenKind::Sequence) {
    double end = r.Span();
    if (r.Infinite()) {
      const double d = r.duration;
      end = d > 0 ? (std::floor(std::max(r.position, 0.0) / d) + 1) * d : 0;
    }
    SeqAdvance(r, r.position, end, false);
    return;
  }
  r.Start();
  if (!Survives(r)) return;
  const double end = r.Infinite() ? r.duration : r.Span();
  r.ApplyAt(end);
  r.position = end;
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
  if (!r.alive) return;
  Guard guard(*this);
  if (complete && Survives(r)) {
    JumpToEnd(r);
    if (!Survives(r)) return;
    MarkDead(r);
    if (r.onComplete) r.onComplete();
    return;
  }
  MarkDead(r);
}

// Raising the generation makes the ids held for this tween stale, and a sequence takes its
// children with it. Nothing is cleared here, since the record may still be in use up the stack.
void TweenManager::MarkDead(TweenRecord& r) {
  if (!r.alive) return;
  r.alive = false;
  ++r.generation;
  dirty_ = true;
  if (r.kind != TweenKind::Sequence) return;
  for (const SequenceItem& it : r.items)
    if (TweenRecord* c = Find(it.child)) MarkDead(*c);
}

void TweenManager::SeqAdvance(TweenRecord& s, double from, double to, bool callbacks) {
  if (from < 0) {
    // SeqPass stops at the first item that lies ahead, so items must be in time order. Stable
    // sorting keeps items with equal times in their existing order.
    std::stable_sort(s.items.begin(), s.items.end(),
                     [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
    from = 0;
    s.position = 0;  // marks it started, so a callback re-entering here never sorts again
  }
  const double d = s.duration;
  if (d <= 0) {
    SeqPass(s, 0, true, callbacks);
    if (s.alive) s.position = to;
    return;
  }
  struct At {
    int64_t loop;
    double pos;
  };
  // Turns total time into a loop number and a position in that loop. A boundary belongs to the
  // loop just finished: with d = 2, x = 4 gives loop 1 at 2, not loop 2 at 0.
  auto split = [&](double x) {
    At at{static_cast<int64_t>(std::floor(x / d)), 0};
    at.pos = x - static_cast<double>(at.loop) * d;
    if (at.loop > 0 && at.pos <= 0) {
      --at.loop;
      at.pos = d;
    }
    if (!s.Infinite() && at.loop >= s.loops) {
      at.loop = s.loops - 1;
      at.pos = d;
    }
    if (at.loop < 0) at = {0, 0};
    return at;
  };
  const bool yoyo = s.loopType == LoopType::Yoyo;
  // Items remember whether they were passed, so a pass needs only where it ends.
  auto pass = [&](int64_t loop, double b) {
    if (yoyo && (loop & 1))
      SeqPass(s, d - b, false, callbacks);
    else
      SeqPass(s, b, true, callbacks);
  };
  At cur = split(from);
  const At end = split(to);
  while (cur.loop < end.loop) {
    pass(cur.loop, d);
    if (!Survives(s)) return;
    ++cur.loop;
    // A huge step over a very short looping sequence skips whole loops (keeping the Yoyo
    // direction) instead of replaying each of them.
    const int64_t remaining = end.loop - cur.loop;
    // The number skipped is even and leaves 2 or 3 loops to play: 100 remaining skips 98, 65
    // remaining skips 62.
    if (remaining > 64) cur.loop += (remaining - 2) & ~int64_t{1};
    SeqBeginLoop(s);
    if (!Survives(s)) return;
  }
  pass(end.loop, end.pos);
  if (s.alive) s.position = to;
}

void TweenManager::SeqBeginLoop(TweenRecord& s) {
  for (SequenceItem& it : s.items) it.done = false;
  if (s.loopType == LoopType::Yoyo) return;
  // Restart: put every tween back to its start, latest first, so that for tweens sharing a
  // value the earliest one's start wins.
  for (size_t i = s.items.size(); i-- > 0;) {
    TweenRecord* c = Find(s.items[i].child);
    if (!c || !c->started || !Survives(*c)) continue;
    c->ApplyAt(0);
    c->position = 0;
    if (!Survives(s)) return;
  }
}

// Without callbacks the values are still set, but item callbacks, onUpdate and onComplete are held
// back.
void TweenManager::SeqPass(TweenRecord& s, double b, bool forward, bool callbacks) {
  if (forward) {
    for (size_t i = 0; i < s.items.size(); ++i) {
      SequenceItem& it = s.items[i];
      if (it.done) continue;
      if (it.at > b) break;
      if (!it.child) {
        // Marked before the call, so a callback that re-enters this sequence does not fire itself
        // again.
        it.done = true;
        if (callbacks && it.callback) {
          it.callback();
          if (!Survives(s)) return;
        }
        continue;
      }
      TweenRecord* c = Find(it.child);
      if (!c || !Survives(*c)) {
        it.done = true;
        continue;
      }
      c->Start();
      // An item at 1 with span 2 gets local 1.5 when b is 2.5; from b = 3 on it finishes at
      // exactly 2.
      const bool finished = b >= it.at + it.span;
      const double local = finished ? it.span : b - it.at;
      if (Survives(*c)) {
        c->ApplyAt(local);
        c->position = local;
      }
      if (!Survives(s)) return;
      if (callbacks && c->onUpdate) {
        c->onUpdate();
        if (!Survives(s)) return;
      }
      if (finished) {
        it.done = true;
        if (callbacks && c->onComplete) {
          c->onComplete();
          if (!Survives(s)) return;
        }
      }
    }
    return;
  }
  for (size_t i = s.items.size(); i-- > 0;) {
    SequenceItem& it = s.items[i];
    if (it.done) continue;
    if (!it.child) {
      // Callback items do not fire on the way back; they are only marked.
      if (it.at >= b) it.done = true;
      continue;
    }
    // Not reached yet on the way down. The walk goes on instead of stopping because items are
    // ordered by start, and an earlier, longer one may still reach past b.
    if (it.at + it.span < b) continue;
    TweenRecord* c = Find(it.child);
    if (!c || !c->started || !Survives(*c)) {
      it.done = true;
      continue;
    }
    const bool finished = b <= it.at;
    const double local = finished ? 0 : b - it.at;
    c->ApplyAt(local);
    c->position = local;
    if (!Survives(s)) return;
    if (callbacks && c->onUpdate) {
      c->onUpdate();
      if (!Survives(s)) return;
    }
    if (finished) it.done = true;
  }
}

// Shifts the live, unowned entries down over the dropped ones, which keeps creation order. It
// repeats if freeing a record killed another.
void TweenManager::Compact() {
  ++busy_;  // destructors of freed callbacks may call back in; their kills wait for the next pass
  while (dirty_) {
    dirty_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      const uint32_t index = active_[i];
      const TweenRecord& r = *slots_[index];
      if (!r.inUse) continue;  // freed with its sequence earlier in this pass: free it only once
      if (r.parent) continue;  // its sequence frees it
      if (!r.alive) {
        FreeTree(index);
        continue;
      }
      active_[kept++] = index;
    }
    active_.resize(kept);
  }
  --busy_;
}

// Only the parent's index is compared, since the sequence's generation moved on when it died. The
// test spares a child slot that now belongs to something else.
void TweenManager::FreeTree(uint32_t index) {
  TweenRecord& r = *slots_[index];
  for (const SequenceItem& it : r.items) {
    if (!it.child || it.child.index >= slots_.size()) continue;
    TweenRecord& c = *slots_[it.child.index];
    if (c.inUse && c.parent.index == index) {
      c.Clear();
      free_.push_back(it.child.index);
    }
  }
  r.Clear();
  free_.push_back(index);
}

void TweenManager::Reset() {
  if (busy_ > 0) {
    Log("TweenManager: Reset called from inside tween code; killing everything instead");
    KillAll(false);
    return;
  }
  // Keeps a Guard taken inside a destructor from compacting halfway through the clearing.
  ++busy_;
  for (size_t i = 1; i < slots_.size(); ++i) {
    TweenRecord& r = *slots_[i];
    if (!r.inUse) continue;
    if (r.alive) ++r.generation;
    r.Clear();
  }
  --busy_;
  active_.clear();
  free_.clear();
  for (size_t i = slots_.size(); i-- > 1;) free_.push_back(static_cast<uint32_t>(i));
  dirty_ = false;
}

// One Guard spans the loop, so active_ is not compacted between kills. Fixing n first spares
// tweens made by onComplete callbacks, and a tween that an earlier callback killed is not counted.
template <class Match>
int TweenManager::KillMatching(Match match, bool complete) {
  Guard guard(*this);
  int count = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = *slots_[active_[i]];
    if (!r.alive || r.parent || !match(r)) continue;
    ++count;
    Kill(r, complete);
  }
  return count;
}

// Counts only tweens whose paused state changes. No getter, setter or callback runs here, so no
// Guard is needed.
template <class Match>
int TweenManager::PauseMatching(Match match, bool pause) {
  int count = 0;
  for (uint32_t index : active_) {
    TweenRecord& r = *slots_[index];
    if (!r.alive || r.parent || r.paused == pause || !match(r)) continue;
    r.paused = pause;
    ++count;
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  return KillMatching([](const TweenRecord&) { return true; }, complete);
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  // An empty target must stop here, or it would match the tweens that have none.
  if (!target) return 0;
  return KillMatching([target](const TweenRecord& r) { return r.target == target; }, complete);
}

int TweenManager::PauseTarget(ObjectId target) {
  if (!target) return 0;
  return PauseMatching([target](const TweenRecord& r) { return r.target == target; }, true);
}

int TweenManager::PlayTarget(ObjectId target) {
  if (!target) return 0;
  return PauseMatching([target](const TweenRecord& r) { return r.target == target; }, false);
}

// hasIntId makes 0 a usable id, since records without an id also hold 0 in intId.
int TweenManager::KillById(int id, bool complete) {
  return KillMatching([id](const TweenRecord& r) { return r.hasIntId && r.intId == id; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return KillMatching([id](const TweenRecord& r) { return r.stringId == id; }, complete);
}

bool TweenManager::IsTweening(ObjectId target) const {
  if (!target) return false;
  return std::any_of(active_.begin(), active_.end(), [&](uint32_t index) {
    const TweenRecord& r = *slots_[index];
    return r.alive && !r.parent && r.target == target;
  });
}

// Filters because dead and adopted entries can stay in active_ until the next compaction.
int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), [&](uint32_t index) {
    const TweenRecord& r = *slots_[index];
    return r.alive && !r.parent;
  }));
}

}  // namespace eng
