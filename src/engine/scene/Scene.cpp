/*
 * Looks scenes up by name and files load requests with the current Lifecycle; nothing is built
 * here. RunDestroys later picks up pendingLoad or pendingAsync and runs the registered builder.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/Lifecycle.h"

namespace eng {

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name == name) return r.get();
  return nullptr;
}

void SceneManager::Register(std::string name, Builder builder) {
  // Registering a name again replaces its builder.
  Lifecycle::Current().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Has(std::string_view name) {
  return Lifecycle::Current().builders.count(std::string(name)) != 0;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    Log("LoadScene: no scene named '" + std::string(name) + "'");
    return false;
  }
  // The last request before RunDestroys wins.
  Lifecycle::Current().pendingLoad = std::string(name);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!Has(name)) {
    Log("LoadSceneAsync: no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  Lifecycle& lc = Lifecycle::Current();
  // A second call before activation replaces the waiting handle, whose isDone then stays false.
  lc.pendingAsync = std::make_shared<AsyncOperation>();
  lc.pendingAsyncName = std::string(name);
  return lc.pendingAsync;
}

Scene* SceneManager::ActiveScene() { return Lifecycle::Current().ActiveScene(); }
Scene* SceneManager::PersistentScene() { return Lifecycle::Current().PersistentScene(); }

}  // namespace eng
