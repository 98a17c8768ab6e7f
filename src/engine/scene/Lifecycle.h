#pragma once
// The engine's bookkeeping of object and component lifetimes: which components wait for
// Awake, Start and Update, which objects wait for destruction, which scene is being built.
// Engine-internal: game code uses GameObject, Component, Destroy and SceneManager.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

class Lifecycle {
 public:
  Lifecycle();
  ~Lifecycle();
  static Lifecycle& Current();

  // While at least one construction scope is open (a scene builder or a template recipe is
  // running), Awake and OnEnable wait, so they see the fields the recipe set.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  void Attached(Component* c);
  void ActiveChanged(GameObject* go, bool nowActive);
  void EnabledChanged(Component* c);
  void RequestDestroy(Object* obj, float delay);

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDestroys();  // due requests, then a pending scene load
  // A component whose Update (late: LateUpdate) is the empty default leaves that pass for good.
  void DropDefaultPass(Component* c, bool late);

  Scene* BuildingScene() const { return building_; }
  Scene* ActiveScene() const { return active_.get(); }
  Scene* PersistentScene() const { return persistent_.get(); }
  void MoveToPersistent(GameObject* root);

  std::unordered_map<std::string, SceneManager::Builder> builders;
  std::string pendingLoad;
  std::shared_ptr<AsyncOperation> pendingAsync;
  std::string pendingAsyncName;

  void LoadNow(const std::string& name);
  void DestroyEverything();
  size_t ComponentCount() const { return all_.size(); }

 private:
  void Awaken(Component* c);
  void Enable(Component* c);
  void Disable(Component* c);
  void DestroyTree(GameObject* go);
  void DetachAndDelete(GameObject* go);
  void DeleteComponent(Component* c);
  void ForEachComponent(GameObject* go, bool recurse, const std::function<void(Component*)>& fn);

  int constructionDepth_ = 0;
  std::vector<ObjectId> pendingAwake_;
  void QueueStart(Component* c);
  void AddRunning(Component* c);
  void RemoveRunning(Component* c);
  void RunPass(bool late);

  std::vector<ObjectId> all_;        // every component, in creation order
  // Components that were active and enabled when last seen and have not started; one that is
  // inactive leaves the list and joins it again when it is enabled.
  std::vector<ObjectId> unstarted_;
  // The started components that are active and enabled, in creation order: the only ones
  // Update and LateUpdate visit, each pass its own list, which leaves out the components whose
  // method for it is the empty default (most renderers, colliders and layout parts). While a
  // pass walks its list, `cursor_` is the entry being updated, kept on it when entries come and
  // go before it, and the one after it next when the entry itself goes.
  struct RunningEntry {
    uint64_t order;
    ObjectId id;
  };
  std::vector<RunningEntry> updating_, lateUpdating_;
  std::vector<RunningEntry>* walking_ = nullptr;
  size_t cursor_ = 0;
  void Insert(std::vector<RunningEntry>& list, Component* c);
  void Erase(std::vector<RunningEntry>& list, Component* c);
  uint64_t nextOrder_ = 0;
  std::vector<ObjectId> starting_;   // the batch RunStarts walks (kept, so a frame allocates nothing)
  std::vector<ObjectId> scratch_;
  struct DestroyRequest {
    ObjectId id;
    double at;  // scaled time at which it is due
  };
  std::vector<DestroyRequest> destroys_;
  std::vector<DestroyRequest> dueScratch_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
};

// Opens a construction scope for as long as it lives (see Lifecycle::BeginConstruction).
class ConstructionScope {
 public:
  ConstructionScope() { Lifecycle::Current().BeginConstruction(); }
  ~ConstructionScope() { Lifecycle::Current().EndConstruction(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace eng
