#pragma once
// The pieces the menu screens are laid out from on the 1080 x 1920 canvas (images, texts,
// labelled and round buttons placed by their centre), and the small calls they share: the
// button sound, showing and hiding, and the texts of counts and times.

#include <functional>
#include <string>

#include "dialogs/DlgType.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::menukit {

eng::Sprite MenuArt(const std::string& name);  // Sprites/Menu/<name>
eng::Sprite UiArt(const std::string& name);    // Sprites/UI/<name>

// A rectangle of `size` whose centre sits `at` from the centre of its parent.
eng::RectTransform* Place(eng::GameObject* go, eng::Vec2 at, eng::Vec2 size);
eng::GameObject* MakeNode(eng::GameObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size);
// Not a raycast target unless `blocks` is set.
eng::Image* MakeImage(eng::GameObject* parent, const std::string& name, const eng::Sprite& sprite, eng::Vec2 at,
                      eng::Vec2 size, bool blocks = false);
// Centred, outlined, never a raycast target.
eng::Text* MakeText(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 at,
                    eng::Vec2 size, float fontSize, eng::Color color = {1, 1, 1, 1});
// A 9-slice button picture of Sprites/UI ("button_green" and the like) with a label "Text".
eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const std::string& art,
                        const std::string& label, eng::Vec2 at, eng::Vec2 size);
// A button showing one picture at `size` (a round icon button, a level face).
eng::Button* MakePictureButton(eng::GameObject* parent, const std::string& name, const eng::Sprite& art,
                               eng::Vec2 at, eng::Vec2 size);

void Wire(eng::Button* bt, std::function<void()> fn);
// Opens a dialog of the scene by kind, with the slide. A kind the scene does not carry is not
// asked for at all, so the registry never names a dialog that is not there (which would keep
// the back key waiting for a dialog that never closes). False when nothing opened.
bool OpenDialog(DlgType type);
// Whether the dialog the registry names as current is there and showing. A kind asked for that
// the scene lacks (a header button whose dialog is not in this scene) names nothing open.
bool DialogShowing();
void SetShown(eng::GameObject* go, bool on);
void ButtonSound();
void GiftSound();

// "*" followed by the number.
std::string Count(int n);
// Hours, minutes and seconds, two digits each joined by ":"; a negative value reads as 0.
std::string HourMinSec(int seconds);

}  // namespace game::menukit

namespace game::menukit {

// A tile of the current skin: the blank face with picture `id` laid on it, `scale` times its
// 136 x 160 size, for the menus' decoration.
eng::GameObject* MakeSkinTile(eng::GameObject* parent, const std::string& name, int id, eng::Vec2 at,
                              float scale = 1);
// A backdrop picture covering `parent` (cropped rather than stretched, within limits).
eng::Image* MakeBackdrop(eng::GameObject* parent, const eng::Sprite& art);
// A short message over the lower part of `parent` ("Win level 4 to open"), named "Toast"; it
// replaces the one shown before and goes by itself after kToastSeconds.
inline constexpr float kToastSeconds = 1.8f;
eng::Text* ShowToast(eng::GameObject* parent, const std::string& text);
// The title ribbon with a text across it.
eng::Text* MakeRibbon(eng::GameObject* parent, const std::string& name, const std::string& title, eng::Vec2 at,
                      float width);

}  // namespace game::menukit
