#pragma once
// A behaviour attached to a GameObject. The engine calls, in this order:
//   Awake      once, when the object is first active (after a template or scene recipe finishes
//              building, so fields set by the recipe are already in place)
//   OnEnable   each time the component becomes enabled and its object active
//   Start      once, before the component's first Update
//   Update     every frame while enabled and active, then LateUpdate
//   OnDisable  each time it stops being enabled and active (also just before destruction)
//   OnDestroy  once, when the frame that destroyed it ends

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults do nothing, and the first call of one tells the engine not to call it again.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // Runs a coroutine owned by this component: it runs at once up to its first wait, and ends
  // when this component is destroyed or its object deactivated, or when stopped.
  TaskHandle StartCoroutine(Task task);
  void StopCoroutine(TaskHandle handle);
  void StopAllCoroutines();

  // Methods that messages by name may call on this component (see Messages.h).
  using MessageMethod = std::function<void(const std::string&)>;
  void RegisterMessage(std::string method, MessageMethod fn) {
    messages_.emplace_back(std::move(method), std::move(fn));
  }
  const MessageMethod* FindMessage(std::string_view method) const;

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Lifecycle;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
  bool queuedStart_ = false;  // waits in the lifecycle's list of components to start
  bool running_ = false;      // in the lifecycle's lists of components to update
  bool noUpdate_ = false;     // its Update is the empty default: left out of the Update pass
  bool noLateUpdate_ = false;  // likewise its LateUpdate
  uint64_t order_ = 0;        // creation order, which Update follows
  std::vector<std::pair<std::string, MessageMethod>> messages_;
};

}  // namespace eng
