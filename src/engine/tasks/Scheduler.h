#pragma once
// Runs the started tasks. Each task belongs to an owner (a component); ending the owner ends
// its tasks. A task is never destroyed while it is running: a kill from inside its own body
// (say it deactivates its own object) marks it, and the frame is freed once it suspends.
// Records and coroutine frames are reused (see Task.h), so a task started in steady play (the
// clock's countdown, say) allocates nothing.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace eng {

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The scheduler of the running engine.
  static Scheduler& Current();
  static void SetCurrent(Scheduler* s);

  TaskHandle Start(Task task, ObjectId owner);
  // Starts `child` for the same owner as `parent` and makes the parent wait for it. Returns
  // false when the child ended at once, so the parent need not suspend.
  bool StartChild(Task child, Task::Handle parent);
  void Stop(TaskHandle t);
  void StopOwner(ObjectId owner);
  void StopAll();

  // Resumes every task whose wait is over. Called once a frame by the engine loop.
  void Tick();

  bool Running(TaskHandle t) const { return records_.count(t.id) != 0; }
  size_t Count() const { return records_.size(); }

 private:
  struct Record {
    uint64_t id = 0;
    ObjectId owner;
    Task::Handle h;
    uint64_t waiter = 0;  // a parent task waiting for this one
    bool running = false;
    bool killed = false;
  };
  Record* Find(uint64_t id);
  Record* NewRecord(Task::Handle h, ObjectId owner);
  void Resume(uint64_t id);
  void Kill(Record& r);
  void Free(uint64_t id);
  static bool Due(const WaitState& w);

  using Records = std::unordered_map<uint64_t, std::unique_ptr<Record>>;
  uint64_t nextId_ = 1;
  Records records_;
  // Entries of ended tasks, kept with their records for the next tasks, so starting a task
  // allocates nothing once as many have run at one time before.
  std::vector<Records::node_type> spare_;
  std::vector<uint64_t> order_;    // start order, which is also the order tasks are resumed in
  std::vector<uint64_t> scratch_;  // reused each tick
};

}  // namespace eng
