#pragma once
// The engine loop. One frame, in order:
//   1. the clock is sampled (Time)
//   2. input hooks, in three steps: Input (the backend moves queued events into this frame's
//      input), Ui (the interface's event system takes the events that land on widgets), World
//      (the rest reach objects with a collider: tiles)
//   3. Start of components that have not started and are active and enabled
//   4. Update, then LateUpdate, of the started components that are active and enabled (the
//      engine keeps that list as components come and go; it visits no other)
//   5. tweens
//   6. tasks (coroutines)
//   7. messages by name posted in earlier frames
//   8. requested destroys that are due, then a pending scene load
//   9. render hooks (the backend draws the state components left behind)
// The headless backend and the window run this same function; only the source of the frame
// duration and of input differ. Headless frames have no render hook unless a test or a tool
// asks for the draw list (RecordingRenderer), so no frame builds a list that nobody reads.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Lifecycle.h"
#include "engine/tasks/Scheduler.h"

namespace eng {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Running();

  void Step(float unscaledSeconds);

  enum class Hook { Input, Ui, World, Render };
  // Hooks run in the order added; each returns an id to remove it with.
  int AddHook(Hook when, std::function<void()> fn);
  void RemoveHook(int id);

  void PostMessage(std::string objectName, std::string method, std::string arg);
  size_t PendingMessages() const { return messages_.size(); }

  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  void DeliverMessages();
  void RunHooks(Hook when);

  Scheduler scheduler_;
  std::unique_ptr<Lifecycle> lifecycle_;
  struct HookEntry {
    int id;
    Hook when;
    std::function<void()> fn;
    bool removed = false;
  };
  // A deque, so a hook may add hooks while hooks run; removals are compacted once none runs.
  std::deque<HookEntry> hooks_;
  int runningHooks_ = 0;
  int nextHook_ = 1;
  struct Message {
    std::string object, method, arg;
    int64_t frame;
  };
  std::vector<Message> messages_;
  std::vector<Message> delivering_;
  bool quit_ = false;
};

}  // namespace eng
