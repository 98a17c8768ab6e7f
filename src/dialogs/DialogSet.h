#pragma once
// A scene's dialogs made by one builder (the game scene's set, the shop and settings set): each
// dialog's root object by its kind, handed to the scene's registry when the set starts (the
// registry may be made after the set) or at once with FillRegistry. A registry field already
// set is left alone, so a scene's own dialog of a kind wins over the set's.

#include <utility>
#include <vector>

#include "dialogs/DlgType.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class DlgManage;

class DialogSet : public eng::Component {
 public:
  void Start() override;  // fills the live registry

  // Adds `dlg`, a dialog's root object, as the set's dialog of `type` (nothing for no object).
  void Add(DlgType type, eng::GameObject* dlg);
  // The set's dialog of `type`, or nullptr.
  eng::GameObject* Dialog(DlgType type) const;
  // Puts the set's dialogs in `registry`'s empty fields.
  void FillRegistry(DlgManage& registry) const;

 private:
  std::vector<std::pair<DlgType, eng::Ref<eng::GameObject>>> dialogs;
};

}  // namespace game
