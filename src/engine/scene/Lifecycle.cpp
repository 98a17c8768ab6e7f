#include "engine/scene/Lifecycle.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
Lifecycle* gLifecycle = nullptr;
// A request counts as due up to this much early: with time at 2.0, one stored for 2.000005 still
// runs this frame.
constexpr double kTimeSlack = 1e-5;
constexpr int kMaxDestroyPasses = 8;  // OnDestroy may destroy more; bounded so a cycle cannot hang a frame
}  // namespace

Lifecycle::Lifecycle() {
  assert(!gLifecycle && "only one engine may run at a time");
  gLifecycle = this;
  active_ = std::make_unique<Scene>("Untitled");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

Lifecycle::~Lifecycle() {
  DestroyEverything();
  gLifecycle = nullptr;
}

Lifecycle& Lifecycle::Current() {
  assert(gLifecycle && "no engine is running");
  return *gLifecycle;
}

void Lifecycle::ForEachComponent(GameObject* go, bool recurse, const std::function<void(Component*)>& fn) {
  // Index loops: a callback may add components or children while we walk.
  for (size_t i = 0; i < go->components_.size(); ++i) fn(go->components_[i].get());
  if (!recurse) return;
  for (size_t i = 0; i < go->children_.size(); ++i) ForEachComponent(go->children_[i].get(), true, fn);
}

void Lifecycle::EndConstruction() {
  assert(constructionDepth_ > 0);
  // Only the outermost scope wakes components; a nested one just takes the depth from 2 to 1.
  if (--constructionDepth_ > 0) return;
  std::vector<ObjectId> pending;
  // Swapped out first, since an Awake may open a scope of its own and refill pendingAwake_ during
  // the walk. Components on inactive objects are dropped here and get Awake from ActiveChanged
  // later.
  pending.swap(pendingAwake_);
  for (ObjectId id : pending)
    if (auto* c = static_cast<Component*>(Object::Find(id)); c && c->gameObject_->activeInHierarchy()) {
      Awaken(c);
      Enable(c);
    }
}

void Lifecycle::Attached(Component* c) {
  c->order_ = ++nextOrder_;
  all_.push_back(c->Id());
  QueueStart(c);
  if (constructionDepth_ > 0) {
    pendingAwake_.push_back(c->Id());
    return;
  }
  if (c->gameObject_->activeInHierarchy()) {
    Awaken(c);
    Enable(c);
  }
}

void Lifecycle::Awaken(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so an Awake that switches its object off and on does not run twice.
  c->awoken_ = true;
  c->Awake();
}

void Lifecycle::Enable(Component* c) {
  if (!c->awoken_ || !c->enabled_ || c->enabledCalled_ || c->destroyRequested_) return;
  if (!c->gameObject_->activeInHierarchy()) return;
  c->enabledCalled_ = true;
  if (c->started_)
    AddRunning(c);
  else
    QueueStart(c);
  c->OnEnable();
}

void Lifecycle::Disable(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  RemoveRunning(c);
  c->OnDisable();
}

void Lifecycle::QueueStart(Component* c) {
  if (c->started_ || c->queuedStart_) return;
  c->queuedStart_ = true;
  unstarted_.push_back(c->Id());
}

void Lifecycle::AddRunning(Component* c) {
  if (c->running_) return;
  c->running_ = true;
  if (!c->noUpdate_) Insert(updating_, c);
  if (!c->noLateUpdate_) Insert(lateUpdating_, c);
}

void Lifecycle::RemoveRunning(Component* c) {
  if (!c->running_) return;
  c->running_ = false;
  Erase(updating_, c);
  Erase(lateUpdating_, c);
}

void Lifecycle::DropDefaultPass(Component* c, bool late) {
  bool& dropped = late ? c->noLateUpdate_ : c->noUpdate_;
  if (dropped) return;
  dropped = true;
  Erase(late ? lateUpdating_ : updating_, c);
}

void Lifecycle::Insert(std::vector<RunningEntry>& list, Component* c) {
  const auto at = std::lower_bound(list.begin(), list.end(), c->order_,
                                   [](const RunningEntry& e, uint64_t order) { return e.order < order; });
  const auto index = static_cast<size_t>(at - list.begin());
  list.insert(at, {c->order_, c->Id()});
  if (walking_ == &list && index <= cursor_) ++cursor_;
}

void Lifecycle::Erase(std::vector<RunningEntry>& list, Component* c) {
  const auto at = std::lower_bound(list.begin(), list.end(), c->order_,
                                   [](const RunningEntry& e, uint64_t order) { return e.order < order; });
  if (at == list.end() || at->order != c->order_) return;
  const auto index = static_cast<size_t>(at - list.begin());
  list.erase(at);
  // The entry being updated going (it switched itself off) leaves the next one at the cursor:
  // step back so the pass still reaches it (unsigned, so 0 wraps and the pass's step returns it).
  if (walking_ == &list && index <= cursor_) --cursor_;
}

void Lifecycle::ActiveChanged(GameObject* go, bool nowActive) {
  // Only the part of the subtree whose own flags are on follows the change. The walk passes
  // itself along rather than living in a std::function, whose captures would be a heap
  // allocation on every SetActive.
  const auto walk = [this, nowActive](const auto& self, GameObject* g) -> void {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (nowActive) {
        // During construction Awake is left to EndConstruction, and Enable then does nothing for a
        // component not yet awoken.
        if (constructionDepth_ == 0) Awaken(c);
        Enable(c);
      } else {
        Disable(c);
        Scheduler::Current().StopOwner(c->Id());
      }
    }
    for (size_t i = 0; i < g->children_.size(); ++i)
      if (g->children_[i]->active_) self(self, g->children_[i].get());
  };
  walk(walk, go);
}

void Lifecycle::EnabledChanged(Component* c) {
  if (c->enabled_)
    Enable(c);
  else
    Disable(c);
}

// A negative delay counts as zero; at time 10 a delay of 0.5 is due at 10.5. A repeated request
// finds no object once the first has run.
void Lifecycle::RequestDestroy(Object* obj, float delay) {
  if (!obj) return;
  destroys_.push_back({obj->Id(), Time::time() + std::max(0.f, delay)});
}

void Lifecycle::RunStarts() {
  // Components made by a Start join unstarted_ and start next frame. The two lists trade
  // places, so both keep their buffers.
  // A component that is not active and enabled leaves the list until Enable queues it again.
  std::vector<ObjectId>& batch = starting_;
  batch.clear();
  batch.swap(unstarted_);
  for (ObjectId id : batch) {
    auto* c = static_cast<Component*>(Object::Find(id));
    if (!c || c->started_) continue;
    c->queuedStart_ = false;
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
    if (c == Object::Find(id) && c->isActiveAndEnabled()) AddRunning(c);
  }
}

void Lifecycle::RunPass(bool late) {
  // Components made during the pass have not started, so they wait for the next frame.
  std::vector<RunningEntry>& list = late ? lateUpdating_ : updating_;
  walking_ = &list;
  for (cursor_ = 0; cursor_ < list.size(); ++cursor_) {
    auto* c = static_cast<Component*>(Object::Find(list[cursor_].id));
    if (!c || !c->isActiveAndEnabled()) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
  walking_ = nullptr;
}

void Lifecycle::RunUpdates() { RunPass(false); }
void Lifecycle::RunLateUpdates() { RunPass(true); }

void Lifecycle::DestroyTree(GameObject* go) {
  go->destroyRequested_ = true;
  ForEachComponent(go, true, [this](Component* c) {
    c->destroyRequested_ = true;
    RemoveRunning(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    Scheduler::Current().StopOwner(c->Id());
  });
  ForEachComponent(go, true, [](Component* c) {
    if (c->awoken_) c->OnDestroy();
  });
}

void Lifecycle::DetachAndDelete(GameObject* go) {
  auto take = [go](std::vector<std::unique_ptr<GameObject>>& v) {
    auto it = std::find_if(v.begin(), v.end(), [go](auto& p) { return p.get() == go; });
    if (it == v.end()) return std::unique_ptr<GameObject>{};
    std::unique_ptr<GameObject> owned = std::move(*it);
    v.erase(it);
    return owned;
  };
  std::unique_ptr<GameObject> owned;
  if (go->parent_)
    owned = take(go->parent_->children_);
  else if (go->scene_)
    owned = take(go->scene_->roots_);
  assert(owned && "an object is always owned by its parent or its scene");
  owned.reset();
}

void Lifecycle::DeleteComponent(Component* c) {
  GameObject* go = c->gameObject_;
  c->destroyRequested_ = true;
  RemoveRunning(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  Scheduler::Current().StopOwner(c->Id());
  if (c->awoken_) c->OnDestroy();
  auto& v = go->components_;
  auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
  if (it != v.end()) v.erase(it);
}

void Lifecycle::RunDestroys() {
  bool any = false;
  for (int pass = 0; pass < kMaxDestroyPasses && !destroys_.empty(); ++pass) {
    dueScratch_.clear();
    const double now = Time::time() + kTimeSlack;
    auto notDue = std::partition(destroys_.begin(), destroys_.end(), [now](auto& r) { return r.at > now; });
    dueScratch_.assign(notDue, destroys_.end());
    destroys_.erase(notDue, destroys_.end());
    if (dueScratch_.empty()) break;
    for (const DestroyRequest& r : dueScratch_) {
      Object* o = Object::Find(r.id);
      if (!o) continue;
      any = true;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyTree(go);
        if (Object::Find(r.id)) DetachAndDelete(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DeleteComponent(c);
      }
    }
  }
  if (pendingAsync) {
    if (pendingAsync->allowSceneActivation && pendingAsync->progress >= 0.9f) {
      auto op = std::move(pendingAsync);
      LoadNow(pendingAsyncName);
      op->progress = 1;
      op->isDone = true;
      any = true;
    } else {
      pendingAsync->progress = 0.9f;
    }
  }
  if (!pendingLoad.empty()) {
    std::string name = std::move(pendingLoad);
    pendingLoad.clear();
    LoadNow(name);
    any = true;
  }
  if (any) {
    auto dead = [](ObjectId id) { return !Object::Alive(id); };
    std::erase_if(all_, dead);
    std::erase_if(unstarted_, dead);
    std::erase_if(updating_, [](const RunningEntry& e) { return !Object::Alive(e.id); });
    std::erase_if(lateUpdating_, [](const RunningEntry& e) { return !Object::Alive(e.id); });
  }
}

void Lifecycle::LoadNow(const std::string& name) {
  auto it = builders.find(name);
  if (it == builders.end()) return;
  for (auto& root : active_->roots_) DestroyTree(root.get());
  active_->roots_.clear();
  active_ = std::make_unique<Scene>(name);
  // Stays set until the scope below has closed, so Awake calls also run with the new scene as the
  // one being built.
  building_ = active_.get();
  {
    ConstructionScope scope;
    it->second(*active_);
  }
  building_ = nullptr;
}

void Lifecycle::MoveToPersistent(GameObject* go) {
  while (go->parent_) go = go->parent_;
  Scene* from = go->scene_;
  if (!from || from == persistent_.get()) return;
  auto& v = from->roots_;
  auto it = std::find_if(v.begin(), v.end(), [go](auto& p) { return p.get() == go; });
  if (it == v.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  v.erase(it);
  // scene_ must agree with the list that owns the root, because DetachAndDelete searches
  // scene_->roots_.
  owned->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

void Lifecycle::DestroyEverything() {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (size_t i = 0; i < s->roots_.size(); ++i) DestroyTree(s->roots_[i].get());
    s->roots_.clear();
  }
  destroys_.clear();
  all_.clear();
  unstarted_.clear();
  updating_.clear();
  lateUpdating_.clear();
  pendingAwake_.clear();
}

}  // namespace eng
