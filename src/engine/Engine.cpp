/*
 * Keeps the one running engine behind a global pointer and drives it a frame at a time through
 * Step. The constructor resets time and tweens before it creates the lifecycle, and the destructor
 * starts with the lifecycle. Hooks and posted messages are taken in at any point but worked off at
 * fixed places in the frame.
 */
#include "engine/Engine.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {
Engine* gEngine = nullptr;
}

Engine::Engine() {
  assert(!gEngine && "only one engine may run at a time");
  gEngine = this;
  Time::Reset();
  TweenManager::Instance().Reset();
  Scheduler::SetCurrent(&scheduler_);
  lifecycle_ = std::make_unique<Lifecycle>();
}

Engine::~Engine() {
  lifecycle_.reset();  // OnDisable and OnDestroy still see a working engine
  scheduler_.StopAll();
  TweenManager::Instance().Reset();
  Scheduler::SetCurrent(nullptr);
  Time::Reset();
  gEngine = nullptr;
}

Engine& Engine::Get() {
  assert(gEngine && "no engine is running");
  return *gEngine;
}
bool Engine::Running() { return gEngine != nullptr; }

int Engine::AddHook(Hook when, std::function<void()> fn) {
  hooks_.push_back({nextHook_, when, std::move(fn)});
  return nextHook_++;
}

void Engine::RemoveHook(int id) {
  // The entry is only marked while hooks run, since erasing it would shift the entries RunHooks is
  // stepping through by index.
  for (HookEntry& h : hooks_)
    if (h.id == id) h.removed = true;
  if (runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

void Engine::PostMessage(std::string objectName, std::string method, std::string arg) {
  messages_.push_back({std::move(objectName), std::move(method), std::move(arg), Time::frameCount()});
}

void Engine::DeliverMessages() {
  if (messages_.empty()) return;
  delivering_.clear();
  const int64_t now = Time::frameCount();
  // A message posted in frame 12 is delivered in frame 13 at the earliest. The stable partition
  // keeps the posting order, and taking the due ones out first lets a handler post new messages
  // without touching this loop.
  auto later = std::stable_partition(messages_.begin(), messages_.end(), [now](const Message& m) { return m.frame >= now; });
  std::move(later, messages_.end(), std::back_inserter(delivering_));
  messages_.erase(later, messages_.end());
  for (const Message& m : delivering_) {
    GameObject* go = GameObject::FindByName(m.object);
    if (!go) {
      Log("SendMessage: no active object named '" + m.object + "'; " + m.method + " dropped");
      continue;
    }
    bool delivered = false;
    for (size_t i = 0; i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (const Component::MessageMethod* fn = c->FindMessage(m.method)) {
        delivered = true;
        // The handler may destroy its own component, perhaps with the whole object, so the loop
        // goes on only if the component is still there.
        Ref<Component> keep = c;
        (*fn)(m.arg);
        if (!keep) break;
      }
    }
    if (!delivered) Log("SendMessage: '" + m.object + "' has no method " + m.method + "; dropped");
  }
}

void Engine::Step(float unscaledSeconds) {
  Time::BeginFrame(unscaledSeconds);
  RunHooks(Hook::Input);
  RunHooks(Hook::Ui);
  RunHooks(Hook::World);
  lifecycle_->RunStarts();
  lifecycle_->RunUpdates();
  lifecycle_->RunLateUpdates();
  TweenManager::Instance().Update();
  scheduler_.Tick();
  DeliverMessages();
  lifecycle_->RunDestroys();
  RunHooks(Hook::Render);
}

void Engine::RunHooks(Hook when) {
  ++runningHooks_;
  // The size is read anew on each turn, so a hook added for this phase by a running hook still
  // runs in this pass.
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].when == when && !hooks_[i].removed) hooks_[i].fn();
  if (--runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

}  // namespace eng
