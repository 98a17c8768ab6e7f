#pragma once
// A named node of a scene: active flag, transform, components and children. A scene owns its
// root objects; an object owns its children and components. Destroy only requests removal;
// the end of the frame carries it out, so code running this frame never sees freed objects.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
 public:
  // Makes an object under parent, or a root of the scene being built (else the active scene).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  ~GameObject() override;

  std::string name;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  // Kept up to date by SetActive and SetParent, since every Update asks it.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  GameObject* parent() const { return parent_; }
  // Moves the object under a new parent (nullptr: a root of its scene).
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // A direct child by name, or a descendant by a path of names such as "Panel/objLeft".
  GameObject* Find(std::string_view path) const;
  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyRequested() const { return destroyRequested_; }

  // Global lookups, like the engine's own: the first active object with this name in any
  // loaded scene, searching roots first and then their descendants in order.
  static GameObject* FindByName(std::string_view name);

 private:
  friend class Scene;
  friend class Lifecycle;
  explicit GameObject(std::string n);
  void Attach(std::unique_ptr<Component> c);
  void SetSceneRecursive(Scene* s);
  void RefreshActiveInHierarchy();  // this object's flag and its descendants', from the parent's

  Transform transform_{this};
  bool active_ = true;
  bool activeInHierarchy_ = true;  // active_ here and on every ancestor
  bool destroyRequested_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

// Requests removal of an object (with its children) or of one component at the end of this
// frame, or once `delay` scaled seconds have passed.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace eng
