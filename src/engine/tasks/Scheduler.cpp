#include "engine/tasks/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/time/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#define TILELINK_PLAIN_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILELINK_PLAIN_FRAMES 1
#endif
#endif

namespace eng {
namespace {

// Frames come in sizes of 64 bytes doubled up to 4 KB (k = 1 .. kFrameSizes), so a task
// finds a frame an earlier task of a nearby size left.
constexpr std::size_t kFrameSizes = 7;
// Per size, the kept frames, each holding the next one's address in its first bytes. Never
// destroyed: a frame may end after the thread's objects are gone (a scheduler at exit).
[[maybe_unused]] thread_local void* tFreeFrames[kFrameSizes] = {};

[[maybe_unused]] std::size_t FrameBytes(std::size_t k) { return std::size_t{32} << k; }
// The size a frame of `bytes` takes, 0 for a frame larger than the largest.
[[maybe_unused]] std::size_t FrameSize(std::size_t bytes) {
  for (std::size_t k = 1; k <= kFrameSizes; ++k)
    if (bytes <= FrameBytes(k)) return k;
  return 0;
}

}  // namespace

void* TaskFrames::Take(std::size_t bytes) {
#ifndef TILELINK_PLAIN_FRAMES
  const std::size_t k = FrameSize(bytes);
  if (k >= 1 && k <= kFrameSizes) {
    void*& head = tFreeFrames[k - 1];
    if (void* frame = head) {
      head = *static_cast<void**>(frame);
      return frame;
    }
    return ::operator new(FrameBytes(k));
  }
#endif
  return ::operator new(bytes);
}

void TaskFrames::Give(void* frame, [[maybe_unused]] std::size_t bytes) noexcept {
  if (!frame) return;
#ifndef TILELINK_PLAIN_FRAMES
  const std::size_t k = FrameSize(bytes);
  if (k >= 1 && k <= kFrameSizes) {
    void*& head = tFreeFrames[k - 1];
    *static_cast<void**>(frame) = head;
    head = frame;
    return;
  }
#endif
  ::operator delete(frame);
}

namespace {
Scheduler* gCurrent = nullptr;
constexpr double kTimeSlack = 1e-5;  // fixed steps summed in floating point land a hair short
}  // namespace

Scheduler& Scheduler::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}
void Scheduler::SetCurrent(Scheduler* s) { gCurrent = s; }

bool TaskHandle::Running() const { return gCurrent && gCurrent->Running(*this); }

Scheduler::~Scheduler() {
  StopAll();
  if (gCurrent == this) gCurrent = nullptr;
}

Scheduler::Record* Scheduler::Find(uint64_t id) {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : it->second.get();
}

Scheduler::Record* Scheduler::NewRecord(Task::Handle h, ObjectId owner) {
  const uint64_t id = nextId_++;
  Record* raw = nullptr;
  if (!spare_.empty()) {
    Records::node_type node = std::move(spare_.back());
    spare_.pop_back();
    raw = node.mapped().get();
    node.key() = id;
    records_.insert(std::move(node));
  } else {
    auto r = std::make_unique<Record>();
    raw = r.get();
    records_.emplace(id, std::move(r));
  }
  *raw = Record{};
  raw->id = id;
  raw->owner = owner;
  raw->h = h;
  h.promise().id = id;
  order_.push_back(id);
  return raw;
}

TaskHandle Scheduler::Start(Task task, ObjectId owner) {
  Task::Handle h = task.Release();
  if (!h) return {};
  const uint64_t id = NewRecord(h, owner)->id;
  Resume(id);
  return Running(TaskHandle{id}) ? TaskHandle{id} : TaskHandle{};
}

bool Scheduler::StartChild(Task child, Task::Handle parent) {
  Record* p = Find(parent.promise().id);
  Task::Handle h = child.Release();
  if (!p || !h) {
    if (h) h.destroy();
    return false;
  }
  Record* c = NewRecord(h, p->owner);
  c->waiter = p->id;
  const uint64_t cid = c->id;
  parent.promise().wait = {WaitState::Kind::Task, 0, 0, {}, cid};
  Resume(cid);
  if (Running(TaskHandle{cid})) return true;
  parent.promise().wait = {};
  return false;
}

bool Task::Awaiter::await_suspend(Handle parent) { return Scheduler::Current().StartChild(std::move(child), parent); }

void Wait::await_suspend(Task::Handle h) const {
  if (seconds_ <= 0) {
    h.promise().wait = {WaitState::Kind::Frame, 0, Time::frameCount() + 1, {}, 0};
    return;
  }
  h.promise().wait = {WaitState::Kind::Seconds, Time::time() + seconds_, 0, {}, 0};
}

void WaitRealtime::await_suspend(Task::Handle h) const {
  if (seconds_ <= 0) {
    h.promise().wait = {WaitState::Kind::Frame, 0, Time::frameCount() + 1, {}, 0};
    return;
  }
  h.promise().wait = {WaitState::Kind::Realtime, Time::unscaledTime() + seconds_, 0, {}, 0};
}

void WaitFrames::await_suspend(Task::Handle h) const {
  h.promise().wait = {WaitState::Kind::Frame, 0, Time::frameCount() + frames_, {}, 0};
}

void Scheduler::Resume(uint64_t id) {
  // A finished child hands control straight back to the task that awaited it, so a chain of
  // nested tasks continues within the same frame.
  while (id != 0) {
    Record* r = Find(id);
    if (!r || r->killed) return;
    r->h.promise().wait = {};
    r->running = true;
    r->h.resume();
    r = Find(id);
    if (!r) return;  // cannot happen: a running task is never freed
    r->running = false;
    if (r->killed) {
      Free(id);
      return;
    }
    if (!r->h.done()) return;
    const uint64_t waiter = r->waiter;
    Free(id);
    Record* w = Find(waiter);
    if (!w || w->killed || w->running || w->h.promise().wait.kind != WaitState::Kind::Task || w->h.promise().wait.task != id)
      return;
    id = waiter;
  }
}

void Scheduler::Kill(Record& r) {
  if (r.killed) return;
  r.killed = true;
  // A task waiting on a child takes the child with it.
  const WaitState& w = r.h.promise().wait;
  if (w.kind == WaitState::Kind::Task)
    if (Record* c = Find(w.task); c && c->waiter == r.id) Kill(*c);
  if (!r.running) Free(r.id);
}

void Scheduler::Free(uint64_t id) {
  auto it = records_.find(id);
  if (it == records_.end()) return;
  Records::node_type node = records_.extract(it);
  const Task::Handle h = node.mapped()->h;
  spare_.push_back(std::move(node));
  h.destroy();  // runs the destructors of the task's locals (which may start or stop tasks)
}

void Scheduler::Stop(TaskHandle t) {
  if (Record* r = Find(t.id)) Kill(*r);
}

void Scheduler::StopOwner(ObjectId owner) {
  for (uint64_t id : order_)
    if (Record* r = Find(id); r && r->owner == owner) Kill(*r);
}

void Scheduler::StopAll() {
  for (uint64_t id : order_)
    if (Record* r = Find(id)) Kill(*r);
  order_.clear();
}

bool Scheduler::Due(const WaitState& w) {
  switch (w.kind) {
    case WaitState::Kind::None: return true;
    case WaitState::Kind::Seconds: return Time::time() + kTimeSlack >= w.until;
    case WaitState::Kind::Realtime: return Time::unscaledTime() + kTimeSlack >= w.until;
    case WaitState::Kind::Frame: return Time::frameCount() >= w.frame;
    case WaitState::Kind::Until: return !w.pred || w.pred();
    case WaitState::Kind::Task: return !gCurrent || !gCurrent->Running(TaskHandle{w.task});
  }
  return true;
}

void Scheduler::Tick() {
  scratch_.assign(order_.begin(), order_.end());
  for (uint64_t id : scratch_) {
    Record* r = Find(id);
    if (!r || r->killed || r->running) continue;
    if (!Object::Alive(r->owner)) {
      Kill(*r);
      continue;
    }
    // A child's parent is resumed by the child's end, not polled.
    const WaitState& w = r->h.promise().wait;
    if (w.kind == WaitState::Kind::Task) {
      if (Record* c = Find(w.task); c && c->waiter == id) continue;
    }
    if (Due(w)) Resume(id);
  }
  std::erase_if(order_, [this](uint64_t id) { return records_.count(id) == 0; });
}

}  // namespace eng
