#pragma once
// The dialogs of the menu scene, on their own canvas above the menus, with the scene's dialog
// registry: the daily gift and the lives dialog, and the dialogs of the other screens the menus open by kind (a
// kind the scene does not carry opens nothing).

namespace game {

class DlgManage;
class MenuSceneUI;

void BuildMenuDialogs(DlgManage* registry, MenuSceneUI* menu);

}  // namespace game
