#pragma once
// Timed sequences as C++20 coroutines.
//
// A coroutine returning Task is started by Component::StartCoroutine: it runs at once up to its
// first co_await, and from then on the scheduler resumes it in the task phase of each frame
// whose condition holds:
//   co_await Wait(0.2f);             // 0.2 scaled seconds (stops while the time scale is 0)
//   co_await WaitRealtime(1.f);      // 1 real second
//   co_await NextFrame();            // the next frame
//   co_await WaitFrames(3);          // three frames on
//   co_await WaitUntil(pred);        // pred() is true (checked at once, then once a frame)
//   co_await OtherTask(args);        // another Task, run to its end by the same owner
//   co_await handle;                 // a task started earlier with StartCoroutine
// A task ends when its owner is destroyed or deactivated, or when stopped; its frame and
// locals are then destroyed and it never runs again.
//
// Rules that keep this safe: a coroutine takes what it needs as parameters, never as lambda
// captures (a capturing coroutine lambda outlives its captures); keep Ref<T> rather than raw
// pointers to other objects across a co_await, since they may be destroyed meanwhile.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct TaskHandle {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator==(const TaskHandle&) const = default;
  bool Running() const;  // not yet ended
};

// What a suspended task waits for.
struct WaitState {
  enum class Kind { None, Seconds, Realtime, Frame, Until, Task };
  Kind kind = Kind::None;
  double until = 0;          // Seconds/Realtime: the clock reading to reach
  int64_t frame = 0;         // Frame: the frame count to reach
  std::function<bool()> pred;
  uint64_t task = 0;         // Task: the id of the task waited on
};

// Coroutine frames come from here: each size (64 bytes doubled up to 4 KB) keeps the frames of
// ended tasks for the next one, per thread, for the life of the program. Under a sanitizer
// every frame is a plain allocation, so a frame used after its end is still caught.
struct TaskFrames {
  static void* Take(std::size_t bytes);
  static void Give(void* frame, std::size_t bytes) noexcept;
};

class Task {
 public:
  struct promise_type {
    static void* operator new(std::size_t bytes) { return TaskFrames::Take(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { TaskFrames::Give(frame, bytes); }
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    WaitState wait;
    uint64_t id = 0;  // the scheduler's id of this task once started
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  Handle Release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // Awaiting a Task runs it as a child of the awaiting task, with the same owner.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  Handle h_;
};

struct Task::Awaiter {
  Task child;
  bool await_ready() const noexcept { return !child; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Task::Awaiter Task::operator co_await() && { return Awaiter{std::move(*this)}; }

struct Wait {
  explicit Wait(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

struct WaitRealtime {
  explicit WaitRealtime(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

struct WaitFrames {
  explicit WaitFrames(int frames) : frames_(frames) {}
  bool await_ready() const noexcept { return frames_ <= 0; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}

 private:
  int frames_;
};

struct NextFrame : WaitFrames {
  NextFrame() : WaitFrames(1) {}
};

// g++ 12 may destroy a temporary in a co_await expression twice. Every awaitable here is
// trivially destructible, so that is harmless for them; WaitUntil keeps its predicate on the heap
// and hands it to the waiting task. Lambdas given to WaitUntil should capture only pointers, Refs
// and plain values (no shared_ptr or std::string), since the lambda temporary itself may be
// destroyed twice too.
struct WaitUntil {
  template <class F>
  explicit WaitUntil(F&& pred) : pred_(new std::function<bool()>(std::forward<F>(pred))) {}
  bool await_ready() {
    if (*pred_ && !(*pred_)()) return false;
    delete std::exchange(pred_, nullptr);
    return true;
  }
  void await_suspend(Task::Handle h) {
    h.promise().wait = {WaitState::Kind::Until, 0, 0, std::move(*pred_), 0};
    delete std::exchange(pred_, nullptr);
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()>* pred_;
};

// Waits for a task started earlier to end.
struct WaitTask {
  explicit WaitTask(TaskHandle t) : task_(t) {}
  bool await_ready() const { return !task_.Running(); }
  void await_suspend(Task::Handle h) const { h.promise().wait = {WaitState::Kind::Task, 0, 0, {}, task_.id}; }
  void await_resume() const noexcept {}

 private:
  TaskHandle task_;
};
inline WaitTask operator co_await(TaskHandle t) { return WaitTask(t); }

}  // namespace eng
