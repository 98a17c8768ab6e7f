#pragma once
// Owns and plays every tween and sequence of the engine. There is one, TweenManager::Instance();
// the engine loop calls its Update() once a frame, after the components' Update. Tweens are made
// with the factories in engine/tween/Tweens.h and held through Tween/Sequence handles.
//
// Timing: a tween made before this frame's Update (say in a component's Update) is advanced by
// this frame's delta in it, so it moves on the frame it was made. One made inside a tween
// callback during Update waits for the next frame. Its start value is read at its first step
// once the delay is over.
//
// Callbacks (and setters) may make, kill or complete any tween, the running one included: dead
// tweens are only unlinked and their pool slots freed once no tween code is running.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/TweenId.h"

namespace eng {

struct TweenRecord;
enum class TweenKind : uint8_t;

class TweenManager {
 public:
  static TweenManager& Instance();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every playing tween by Time::deltaTime(), or by Time::unscaledDeltaTime() for
  // those set to SetUpdate(true). The second form takes the deltas directly.
  void Update();
  void Update(float deltaTime, float unscaledDeltaTime);

  // Kills everything at once without callbacks (for tests and scene teardown).
  void Reset();

  // Each returns how many tweens and sequences it affected. Tweens inside a sequence are not
  // matched on their own; give the sequence the target or id.
  int KillAll(bool complete = false);
  int KillTarget(ObjectId target, bool complete = false);
  int PauseTarget(ObjectId target);
  int PlayTarget(ObjectId target);
  int KillById(int id, bool complete = false);
  int KillById(std::string_view id, bool complete = false);

  bool IsTweening(ObjectId target) const;
  // Tweens and sequences alive and driven by the manager (those inside a sequence count with it).
  int ActiveCount() const;

  // For the tween module's handles and factories.
  TweenRecord* Find(TweenId id);
  const TweenRecord* Find(TweenId id) const;
  TweenRecord& Create(TweenKind kind);
  void Kill(TweenRecord& r, bool complete);
  // Hands `child` to the sequence `seq`, which plays it from then on.
  void Adopt(const TweenRecord& seq, TweenRecord& child);
  // Holds off freeing of dead tweens while user code (setters, getters, callbacks) runs.
  class Guard {
   public:
    explicit Guard(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    TweenManager& m_;
  };

 private:
  TweenManager();

  template <class Match>
  int KillMatching(Match match, bool complete);
  template <class Match>
  int PauseMatching(Match match, bool pause);
  void Step(TweenRecord& r, double dt);
  void JumpToEnd(TweenRecord& r);
  void MarkDead(TweenRecord& r);
  bool Survives(TweenRecord& r);
  void Compact();
  void FreeTree(uint32_t index);
  void SeqAdvance(TweenRecord& s, double from, double to, bool callbacks);
  // Plays the timeline up to (forward) or back down to (backward) position b.
  void SeqPass(TweenRecord& s, double b, bool forward, bool callbacks);
  void SeqBeginLoop(TweenRecord& s);

  std::vector<std::unique_ptr<TweenRecord>> slots_;  // slot 0 stays unused
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // slots driven by Update, in creation order
  int busy_ = 0;
  bool dirty_ = false;  // something died since the last compaction
};

}  // namespace eng
