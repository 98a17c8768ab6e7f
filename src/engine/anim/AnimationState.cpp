/*
 * Plays entries on tracks and turns the current ones into bone poses. Track changes go through
 * SetCurrent, EndEntry and Advance, which run no listeners and only append to events_. A public
 * call that raises events ends with Drain, which hands them to the entry's own callbacks and then
 * to the state-wide listeners, once the tracks are consistent. Apply only reads the tracks, so a
 * frame calls Update first and Apply afterwards to show the new time.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// More loop ends than this in one update (a huge step over a tiny loop) report once each up to
// the cap; nothing watches a thousand completes in a frame.
constexpr int64_t kMaxCompletesPerUpdate = 100;

}  // namespace

float TrackEntry::animationTime() const {
  // A zero-length animation is pinned to 0, because fmod by zero would give NaN. With a duration
  // of 1.6, a trackTime of 4 reads as 0.8 when looping and as 1.6 when not.
  if (duration_ <= 0) return 0;
  if (loop) return std::fmod(trackTime, duration_);
  return std::min(trackTime, duration_);
}

bool TrackEntry::isComplete() const { return completed; }

int TrackEvents::Add(TrackListener fn) {
  // Ids count up from 1 and are not reused, so removing an id twice cannot take out a later
  // listener.
  listeners_.emplace_back(next_, std::move(fn));
  return next_++;
}

void TrackEvents::Remove(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// A listener removed during an Emit is still called by that Emit, and one added during it waits
// for the next event.
void TrackEvents::Emit(TrackEntry& e) const {
  // A copy: a listener may add or remove listeners while being called.
  const auto listeners = listeners_;
  for (const auto& l : listeners)
    if (l.second) l.second(e);
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  // The tracks go first, because an entry's animation index has meaning only for the data it was
  // made from.
  ClearTracks();
  data_ = std::move(data);
}

// Touches no track, so when it returns nullptr the callers leave the track playing what it had.
std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop,
                                                      const char* what) {
  const std::string who = "AnimationState" + (data_ && !data_->name.empty() ? " '" + data_->name + "'" : "");
  if (track < 0) {
    Log(who + ": " + what + " on negative track " + std::to_string(track) + "; ignored");
    return nullptr;
  }
  const Animation* anim = data_ ? data_->FindAnimation(name) : nullptr;
  if (!anim) {
    Log(who + ": " + what + ": no animation '" + std::string(name) + "'");
    return nullptr;
  }
  auto e = std::make_shared<TrackEntry>();
  e->trackIndex = track;
  e->animationName = anim->name;
  e->loop = loop;
  e->animation = static_cast<size_t>(anim - data_->animations().data());
  e->duration_ = anim->duration;
  return e;
}

// With create, any gap is filled with empty tracks: track 2 on a new state makes 0, 1 and 2. The
// pointer leads into tracks_ and holds only until the vector grows again.
AnimationState::Track* AnimationState::TrackAt(int track, bool create) {
  if (track < 0) return nullptr;
  if (static_cast<size_t>(track) >= tracks_.size()) {
    if (!create) return nullptr;
    tracks_.resize(static_cast<size_t>(track) + 1);
  }
  return &tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  std::shared_ptr<TrackEntry> e = MakeEntry(track, name, loop, "SetAnimation");
  if (!e) return nullptr;
  Track& t = *TrackAt(track, true);
  // Queued entries leave silently: having never been current, they get neither Start nor End.
  t.queue.clear();
  SetCurrent(t, e);
  Drain();
  return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
  std::shared_ptr<TrackEntry> e = MakeEntry(track, name, loop, "AddAnimation");
  if (!e) return nullptr;
  Track& t = *TrackAt(track, true);
  if (!t.current) {
    // The entry becomes current and raises Start at once; only its playback waits, and Apply
    // leaves it out until then.
    e->waiting = std::max(delay, 0.f);
    SetCurrent(t, e);
    Drain();
    return e;
  }
  const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
  // The handover time is measured on the previous entry's trackTime, so that entry's time scale
  // stretches it. A 1.6 s loop at trackTime 2.0 ends at 1.6 * (floor(1.25) + 1) = 3.2; one still
  // queued is at 0, so it ends after its first loop. A 0.8 s one-shot already held until 2.0 ends
  // at 2.0, which makes the next entry due on the next update.
  const float d = last.duration_;
  float end;
  if (d <= 0)
    end = last.trackTime;
  else if (last.loop)
    end = d * (std::floor(last.trackTime / d) + 1);
  else
    end = std::max(d, last.trackTime);
  e->delay = std::max(end + delay, 0.f);
  t.queue.push_back(e);
  return e;
}

void AnimationState::ClearTrack(int track) {
  Track* t = TrackAt(track, false);
  if (!t) return;
  t->queue.clear();
  if (t->current) EndEntry(t->current);
  t->current.reset();
  Drain();
}

void AnimationState::ClearTracks() {
  for (Track& t : tracks_) {
    t.queue.clear();
    if (t.current) EndEntry(t.current);
    t.current.reset();
  }
  // Events wait until the loop is over: a listener that starts an animation on a new track would
  // resize tracks_ in the middle of the iteration.
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current;
}

void AnimationState::SetCurrent(Track& t, std::shared_ptr<TrackEntry> e) {
  // End of the old entry is queued before Start of the new one, and listeners see them in that
  // order.
  if (t.current) EndEntry(t.current);
  t.current = std::move(e);
  Queue(EventKind::Start, t.current);
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& e) {
  if (e->ended) return;
  e->ended = true;
  Queue(EventKind::End, e);
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, float delta) {
  TrackEntry& e = *entry;
  const float last = e.trackTime;
  e.trackTime += delta;
  const float d = e.duration_;
  if (e.loop && d > 0) {
    // Counts the loop boundaries crossed. With d = 1.6, going from 1.5 to 3.3 moves the floor from
    // 0 to 2, so two Completes are queued.
    const auto before = static_cast<int64_t>(std::floor(last / d));
    const auto after = static_cast<int64_t>(std::floor(e.trackTime / d));
    const int64_t loops = std::min(after - before, kMaxCompletesPerUpdate);
    for (int64_t i = 0; i < loops; ++i) Queue(EventKind::Complete, entry);
    if (loops > 0) e.completed = true;
    return;
  }
  // One-shots complete once. A zero-length entry, looping or not, also lands here and completes on
  // its first advance, even with a delta of 0.
  if (!e.completed && e.trackTime >= d) {
    e.completed = true;
    Queue(EventKind::Complete, entry);
  }
}

void AnimationState::Update(float delta) {
  // A bad step becomes 0 instead of returning early, so a handover that is already due still
  // happens.
  if (!std::isfinite(delta) || delta < 0) delta = 0;
  const float scaled = delta * std::max(timeScale, 0.f);
  for (Track& t : tracks_) {
    if (!t.current) continue;
    float real = scaled;  // this update's seconds, before the entry's own time scale
    if (t.current->waiting > 0) {
      t.current->waiting -= real;
      if (t.current->waiting > 0) continue;
      // The overshoot past the delay is played in this same update: waiting 0.1 with a step of
      // 0.25 leaves 0.15 for the entry.
      real = -t.current->waiting;
      t.current->waiting = 0;
    }
    // Play the current entry up to the moment the next queued one takes over, then carry the
    // rest of the step into that one, so a handover lands on the exact time whatever the
    // frame length.
    for (;;) {
      TrackEntry& cur = *t.current;
      const float rate = std::max(cur.timeScale, 0.f);
      const float step = real * rate;
      if (!t.queue.empty()) {
        const float toSwitch = t.queue.front()->delay - cur.trackTime;
        // Example: trackTime 0.7, next due at 0.8, real 0.25 and rate 2 give step 0.5. The current
        // entry uses 0.1, and the other 0.4 is divided by the rate, giving 0.2 s for the next
        // entry to scale by its own rate. An overdue switch has a negative toSwitch and uses 0.
        // Each pass removes a queued entry, so the loop ends.
        if (step >= toSwitch) {
          const float used = std::max(toSwitch, 0.f);
          Advance(t.current, used);
          real = rate > 0 ? (step - used) / rate : 0;
          std::shared_ptr<TrackEntry> next = t.queue.front();
          t.queue.erase(t.queue.begin());
          SetCurrent(t, std::move(next));
          continue;
        }
      }
      Advance(t.current, step);
      break;
    }
  }
  Drain();
}

void AnimationState::Drain() {
  if (draining_) return;  // the outer drain delivers events raised by listeners too
  draining_ = true;
  // Indexed, with the size read again each time, because listeners can append to events_ and
  // reallocate it.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event ev = events_[i];  // a copy: listeners may queue more events
    TrackEntry& e = *ev.entry;
    switch (ev.kind) {
      case EventKind::Start:
        if (e.onStart) e.onStart(e);
        Start.Emit(e);
        break;
      case EventKind::Complete:
        if (e.onComplete) e.onComplete(e);
        Complete.Emit(e);
        break;
      case EventKind::End:
        if (e.onEnd) e.onEnd(e);
        End.Emit(e);
        break;
    }
  }
  events_.clear();
  draining_ = false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Starting from the setup pose each time keeps offsets from piling up over frames.
  skeleton.SetToSetupPose();
  if (!data_) return;
  const std::vector<BoneData>& bones = data_->bones();
  std::vector<BonePose>& pose = skeleton.pose();
  for (const Track& t : tracks_) {
    const TrackEntry* e = t.current.get();
    if (!e || e->waiting > 0 || e->animation >= data_->animations().size()) continue;
    const Animation& anim = data_->animations()[e->animation];
    const float time = e->animationTime();
    for (const Timeline& tl : anim.timelines) {
      if (tl.bone < 0 || static_cast<size_t>(tl.bone) >= pose.size() ||
          static_cast<size_t>(tl.bone) >= bones.size())
        continue;
      const BoneData& setup = bones[static_cast<size_t>(tl.bone)];
      BonePose& p = pose[static_cast<size_t>(tl.bone)];
      float v[4] = {0, 0, 0, 0};
      tl.Sample(time, v);
      // Position and rotation keys are offsets added to the setup pose, scale keys multiply it,
      // and colour keys replace it. A setup scale of 0.3 with a key of 5.2 gives 1.56. Results are
      // written, not blended, so the last timeline to key a property wins.
      switch (tl.property) {
        case BoneProperty::Position:
          p.position = setup.position + Vec2{v[0], v[1]};
          break;
        case BoneProperty::Rotation:
          p.rotation = setup.rotation + v[0];
          break;
        case BoneProperty::Scale:
          p.scale = {setup.scale.x * v[0], setup.scale.y * v[1]};
          break;
        case BoneProperty::Color:
          p.color = {v[0], v[1], v[2], v[3]};
          break;
        case BoneProperty::Alpha:
          p.color.a = v[0];
          break;
      }
    }
  }
}

}  // namespace eng
