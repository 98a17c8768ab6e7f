#pragma once
// The base of every test that needs a running engine: it owns the engine, builds scenes,
// steps frames of a fixed length and finds objects. Game tests build on it.

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

class TestWorld {
 public:
  explicit TestWorld(float frameSeconds = 1.f / 60.f) : backend_(engine_, frameSeconds) {}
  virtual ~TestWorld() = default;

  Engine& engine() { return engine_; }
  HeadlessBackend& backend() { return backend_; }

  // Registers a scene and loads it at once (the load happens at the end of one frame).
  void LoadScene(const std::string& name, SceneManager::Builder builder) {
    SceneManager::Register(name, std::move(builder));
    SceneManager::LoadScene(name);
    Frame();
  }
  void Frame(int n = 1) { backend_.StepFrames(n); }
  void Step(float seconds) { backend_.StepSeconds(seconds); }

  GameObject* Find(std::string_view name) const { return GameObject::FindByName(name); }
  // "Canvas/Panel/btnOk": a root by name, then a path below it.
  GameObject* FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::FindByName(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
  }

 private:
  Engine engine_;
  HeadlessBackend backend_;
};

}  // namespace eng
