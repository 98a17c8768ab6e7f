#pragma once
// Templates: a recipe that builds a fresh object tree. Instantiate makes the root,
// runs the recipe on it, and only then gives the new components Awake and OnEnable, so they
// see the fields the recipe set.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace eng {

struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, Vec3 position, GameObject* parent = nullptr);

// Claims a singleton slot for `self`: the first copy wins (and, when `persistent`, is kept
// alive across scene loads); a later copy destroys its own object and returns false.
template <class T>
bool ClaimSingleton(Ref<T>& slot, T* self, bool persistent) {
  if (slot && slot.Get() != self) {
    Destroy(self->gameObject());
    return false;
  }
  slot = self;
  if (persistent) DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace eng
