#include "engine/scene/GameObject.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // Children first, then components, so nothing outlives what it is attached to.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  if (parent) {
    go->parent_ = parent;
    go->activeInHierarchy_ = parent->activeInHierarchy_;
    go->scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
  } else {
    Lifecycle& lc = Lifecycle::Current();
    Scene* s = lc.BuildingScene() ? lc.BuildingScene() : lc.ActiveScene();
    go->scene_ = s;
    s->roots_.push_back(std::move(owned));
  }
  return go;
}

void GameObject::RefreshActiveInHierarchy() {
  const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the descendants already agree
  activeInHierarchy_ = now;
  for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  const bool was = activeInHierarchy();
  active_ = on;
  RefreshActiveInHierarchy();
  const bool now = activeInHierarchy();
  if (was != now) Lifecycle::Current().ActiveChanged(this, now);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* g = newParent; g; g = g->parent_)
    if (g == this) {
      Log("SetParent: refusing to put '" + name + "' under its own descendant");
      return;
    }
  const Vec3 worldPos = transform_.position();
  const Vec3 worldScale = transform_.lossyScale();
  const float worldRot = transform_.rotationZ();
  const bool was = activeInHierarchy();

  std::vector<std::unique_ptr<GameObject>>& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  assert(it != from.end());
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);

  parent_ = newParent;
  RefreshActiveInHierarchy();
  if (newParent) {
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotationZ(worldRot);
    const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  const bool now = activeInHierarchy();
  if (was != now) Lifecycle::Current().ActiveChanged(this, now);
}

// Goes down one direct child per '/' part, so "a/b" is child b of child a, and inactive children
// match too. An empty path gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before Lifecycle is told, so the component can already reach its object and
  // transform.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Lifecycle::Current().Attached(raw);
}

namespace {
GameObject* FindActiveIn(const std::vector<std::unique_ptr<GameObject>>& v, std::string_view name) {
  // This level is checked in full before any child is searched, so a sibling beats a deeper match.
  // An inactive object hides its whole subtree.
  for (auto& g : v)
    if (g->activeSelf() && g->name == name) return g.get();
  for (auto& g : v)
    if (g->activeSelf())
      if (GameObject* f = FindActiveIn(g->children(), name)) return f;
  return nullptr;
}
}  // namespace

GameObject* GameObject::FindByName(std::string_view name) {
  Lifecycle& lc = Lifecycle::Current();
  // The active scene is searched first, so its object wins over one of the same name in the
  // persistent scene.
  for (Scene* s : {lc.ActiveScene(), lc.PersistentScene()})
    if (s)
      if (GameObject* g = FindActiveIn(s->roots(), name)) return g;
  return nullptr;
}

void Destroy(GameObject* obj, float delay) { Lifecycle::Current().RequestDestroy(obj, delay); }
void Destroy(Component* c, float delay) { Lifecycle::Current().RequestDestroy(c, delay); }
void DontDestroyOnLoad(GameObject* obj) {
  if (obj) Lifecycle::Current().MoveToPersistent(obj);
}

}  // namespace eng
