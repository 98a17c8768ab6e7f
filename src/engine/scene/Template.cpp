/*
 * Builds an object tree from a recipe inside a construction scope, so waking waits until the
 * outermost scope closes.
 */
#include "engine/scene/Template.h"

#include "engine/core/Log.h"
#include "engine/scene/Lifecycle.h"

namespace eng {

GameObject* Instantiate(const Template& t, GameObject* parent) {
  if (!t.build) {
    Log("Instantiate: template '" + t.name + "' has no recipe");
    return nullptr;
  }
  ConstructionScope scope;
  GameObject* root = GameObject::Create(t.name, parent);
  t.build(*root);
  return root;
}

GameObject* Instantiate(const Template& t, Vec3 position, GameObject* parent) {
  ConstructionScope scope;  // Awake waits until the position is set too
  // This call's own scope closes at depth 1 or more, so it wakes nothing yet.
  GameObject* root = Instantiate(t, parent);
  if (root) root->transform().SetPosition(position);
  return root;
}

}  // namespace eng
