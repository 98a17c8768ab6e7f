#pragma once
// Shortcuts that build the usual widgets the way a scene recipe would: each object gets its
// RectTransform (centred anchors, the given size) and the components it needs.
//
//   Canvas* hud = ui::CreateCanvas("HUD");
//   Image* panel = ui::CreateImage("Panel", hud->gameObject(), Sprites::Load("Sprites/UI/panel"), {900,
//   600}); panel->type = Image::Type::Sliced; panel->border = {40, 40, 40, 40}; Button* ok =
//   ui::CreateButton("btnOk", panel->gameObject(), Sprites::Load("Sprites/UI/button"), "OK");
//   ok->onClick.AddListener([] { ... });

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace eng::ui {

// A root object (of the scene being built, else the active one) holding a Canvas.
Canvas* CreateCanvas(std::string name, int sortingOrder = 0);
RectTransform* CreateRect(std::string name, GameObject* parent, Vec2 size = {100, 100});
// Without a sprite the image is a solid rectangle of its colour.
Image* CreateImage(std::string name, GameObject* parent, Sprite sprite = {}, Vec2 size = {100, 100});
Text* CreateText(std::string name, GameObject* parent, std::string text, float fontSize = 32,
                 Vec2 size = {400, 80});
// An image with a Button and, when `label` is not empty, a centred child Text named "Text"
// filling it (not a raycast target, so presses reach the button's image).
Button* CreateButton(std::string name, GameObject* parent, Sprite sprite, std::string label = {},
                     Vec2 size = {300, 120});
// A viewport (an image, clear by default, with a RectMask2D and the ScrollRect) holding a
// child "Content" of `contentSize` anchored to the viewport's left edge, centred vertically.
ScrollRect* CreateScrollView(std::string name, GameObject* parent, Vec2 viewSize, Vec2 contentSize);
// A background image with the field, a child "Text" and a child "Placeholder".
InputField* CreateInputField(std::string name, GameObject* parent, std::string placeholder,
                             Vec2 size = {600, 100}, float fontSize = 40);

}  // namespace eng::ui
