#pragma once
// Plays a skeleton's animations on numbered tracks. Each track runs one entry at a time, with
// more queued behind it; tracks apply in index order, so a higher track overrides the bone
// properties it keys and leaves the others to the tracks below. Bones no track keys rest in
// their setup pose.
//
// Events, per entry and for the whole state:
//   Start     an entry becomes current on its track
//   Complete  an entry reaches its animation's end; a looping entry at the end of each loop
//   End       an entry leaves its track (replaced, cleared, or followed by a queued entry)
// They are delivered after the state has advanced, so a listener may set, add or clear
// animations (the usual "open, then idle_open" chain) without disturbing the update.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace eng {

class Skeleton;
struct TrackEntry;

using TrackListener = std::function<void(TrackEntry&)>;

struct TrackEntry {
  int trackIndex = 0;
  std::string animationName;
  bool loop = false;
  float timeScale = 1;
  float trackTime = 0;  // seconds this entry has played, times its time scale
  TrackListener onStart, onComplete, onEnd;

  float duration() const { return duration_; }
  // Where the animation is: wraps when looping, holds at the end otherwise.
  float animationTime() const;
  // The entry has been shown to its end at least once.
  bool isComplete() const;

 private:
  friend class AnimationState;
  size_t animation = 0;  // index into the skeleton data's animations
  float duration_ = 0;
  float delay = 0;    // queued: starts when the previous entry's trackTime reaches this
  float waiting = 0;  // current but not started yet (added to an empty track with a delay)
  bool completed = false;
  bool ended = false;
};

// Listeners on an AnimationState, called for every entry of every track.
class TrackEvents {
 public:
  int Add(TrackListener fn);
  void Remove(int id);
  void Emit(TrackEntry& e) const;

 private:
  std::vector<std::pair<int, TrackListener>> listeners_;
  int next_ = 1;
};

class AnimationState {
 public:
  AnimationState() = default;
  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  void SetData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* data() const { return data_.get(); }

  // Plays `name` on the track now, replacing what it played and dropping its queue. nullptr,
  // with one log line, for an unknown animation or a negative track.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  // Queues `name` after the last entry of the track: it starts `delay` seconds after that
  // entry ends (a looping one: at the end of the loop it is in when its turn comes), or earlier
  // for a negative delay. On an empty track it starts after `delay` seconds.
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Advances every track by `delta` seconds (times the state's and each entry's time scale),
  // then delivers the events it raised.
  void Update(float delta);
  // Poses the skeleton: setup pose, then each track's current animation in index order.
  void Apply(Skeleton& skeleton) const;

  float timeScale = 1;
  TrackEvents Start, Complete, End;

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;
  };
  enum class EventKind { Start, Complete, End };
  struct Event {
    EventKind kind;
    std::shared_ptr<TrackEntry> entry;
  };

  std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop, const char* what);
  Track* TrackAt(int track, bool create);
  void Advance(const std::shared_ptr<TrackEntry>& e, float delta);
  void SetCurrent(Track& t, std::shared_ptr<TrackEntry> e);
  void EndEntry(const std::shared_ptr<TrackEntry>& e);
  void Queue(EventKind kind, const std::shared_ptr<TrackEntry>& e) { events_.push_back({kind, e}); }
  void Drain();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<Event> events_;
  bool draining_ = false;
};

}  // namespace eng
