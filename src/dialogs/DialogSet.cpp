/*
 * Keeps a scene's dialogs as pairs of kind and root object and copies them into the registry's
 * empty fields.
 */
#include "dialogs/DialogSet.h"

#include "dialogs/DlgManage.h"

namespace game {

void DialogSet::Start() {
  if (DlgManage* registry = DlgManage::Instance()) FillRegistry(*registry);
}

void DialogSet::Add(DlgType type, eng::GameObject* dlg) {
  if (dlg) dialogs.emplace_back(type, dlg);
}

eng::GameObject* DialogSet::Dialog(DlgType type) const {
  for (const auto& [kind, dlg] : dialogs)
    if (kind == type) return dlg.Get();
  return nullptr;
}

void DialogSet::FillRegistry(DlgManage& registry) const {
  for (const auto& [kind, dlg] : dialogs) {
    // If a kind was added twice, the first fills the field and the second finds it taken.
    eng::Ref<eng::GameObject>* field = registry.Field(kind);
    if (field && !*field && dlg) *field = dlg;
  }
}

}  // namespace game
