#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/tasks/Scheduler.h"

namespace eng {

// gameObject_ is null until GameObject::Attach sets it, so this and name() must not be used in a
// component's constructor.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Lifecycle::Current().EnabledChanged(this);
}

void Component::Update() { Lifecycle::Current().DropDefaultPass(this, false); }
void Component::LateUpdate() { Lifecycle::Current().DropDefaultPass(this, true); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && !destroyRequested_ && gameObject_->activeInHierarchy();
}

TaskHandle Component::StartCoroutine(Task task) {
  // enabled_ is not checked, so a disabled component on an active object can still start
  // coroutines.
  if (!gameObject_->activeInHierarchy() || destroyRequested_) {
    Log("StartCoroutine: '" + gameObject_->name + "' is inactive; the coroutine does not run");
    return {};
  }
  return Scheduler::Current().Start(std::move(task), Id());
}

void Component::StopCoroutine(TaskHandle handle) { Scheduler::Current().Stop(handle); }
void Component::StopAllCoroutines() { Scheduler::Current().StopOwner(Id()); }

// The first method registered under a name wins. The pointer refers into messages_, so a later
// RegisterMessage may invalidate it.
const Component::MessageMethod* Component::FindMessage(std::string_view method) const {
  for (auto& [name, fn] : messages_)
    if (name == method) return &fn;
  return nullptr;
}

}  // namespace eng
