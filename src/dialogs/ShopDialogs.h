#pragma once
// The dialogs of spending and of the settings, laid out on a scene's dialog canvas: the shop
// (with its failure dialogs), the discount offer, the settings, the help pages and the rating
// prompt; in the game scene also the pause dialog, in the menu scene the level preview;
// with --editor, the level editor in the game scene. They are handed to the live registry when
// the set starts (fields already set are left alone).

#include "dialogs/DialogSet.h"

namespace game {

class ShopDialogs final : public DialogSet {};

// The set under `canvas`; `blInGame` adds the pause dialog and picks the game's help pages.
ShopDialogs* BuildShopDialogs(eng::GameObject* canvas, bool blInGame);

}  // namespace game
