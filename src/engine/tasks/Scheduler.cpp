#include "engine/tasks/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/time/Time.h"

namespace eng {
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
  auto r = std::make_unique<Record>();
  r->id = nextId_++;
  r->owner = owner;
  r->h = h;
  h.promise().id = r->id;
  Record* raw = r.get();
  records_.emplace(raw->id, std::move(r));
  order_.push_back(raw->id);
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
  std::unique_ptr<Record> r = std::move(it->second);
  records_.erase(it);
  r->h.destroy();  // runs the destructors of the task's locals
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
