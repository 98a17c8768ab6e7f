#pragma once
// Scenes: named collections of root objects. A scene is built in code, by a builder function
// registered under its name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string n) : name_(std::move(n)) {}
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class SceneManager;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Background load handle: the scene is built once progress reaches 0.9 and activation is
// allowed; isDone turns true on the frame it becomes the active scene.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);
  // Replaces the active scene at the end of this frame. An unknown name logs and does nothing.
  static bool LoadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static Scene* ActiveScene();
  // The scene holding the objects kept alive across loads.
  static Scene* PersistentScene();
};

}  // namespace eng
