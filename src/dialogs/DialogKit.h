#pragma once
// The pieces every dialog of the game is laid out from, on the 1080 x 1920 canvas: the dimmed
// full-screen backdrop with its sliding panel "obj", the title ribbon, labelled and round
// buttons, texts, the coin balance button, and the small calls the dialogs share (a button
// sound, a text by name, the record and the board when they exist).

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/AudioManager.h"

namespace game {

class Board;
class DataManage;

// A button's idle animation: a slow, gentle breathing of its scale while switched on.
class IdlePulse : public eng::Component {
 public:
  void SetOn(bool on);
  bool IsOn() const { return blOn; }
  void OnDisable() override;
  void OnEnable() override;

 private:
  void Begin();
  bool blOn = false;
  eng::Tween tween;
};

// Keeps a dialog's buttons from taking presses while its panel slides in or out, so a tap
// landing during a slide (a double tap on a buy button) does nothing. On the dialog's root,
// beside its PopDlgBase and a CanvasGroup.
class SlideGuard : public eng::Component {
 public:
  void Update() override;
};

// Draws a count the game keeps as "*N" the way a player reads it, "×N": the value text stops
// drawing and its child "times" draws the same text with the sign, kept in step every frame,
// so whatever writes the value needs to know nothing of it.
class TimesFace : public eng::Component {
 public:
  eng::Ref<eng::Text> source, face;
  std::string prefix;  // said before a plain number ("×" before a balance)
  std::string suffix;  // said after a count ("×20 coins"); nothing while the value is empty
  void LateUpdate() override;
  std::string Shown() const;
};

namespace dlgkit {

// The canvas the dialogs of a scene live on: above the HUD.
inline constexpr int kDialogCanvasOrder = 100;

struct DialogParts {
  eng::GameObject* root = nullptr;   // the backdrop, hidden until its first opening
  eng::GameObject* panel = nullptr;  // "obj"
};

// A hidden backdrop filling `parent` (dimmed, catching every press) with its panel "obj" of
// `size` resting at (0, panelY), drawn with the panel art of the current skin.
DialogParts MakeDialog(eng::GameObject* parent, const std::string& name, eng::Vec2 size, float panelY = 0);
// A ribbon across the panel's top edge carrying `title`.
eng::Text* MakeTitle(eng::GameObject* panel, const std::string& title, float width = 760);
// A widget rectangle of `size` centred at `at` in its parent (centred anchors).
eng::RectTransform* Place(eng::GameObject* go, eng::Vec2 at, eng::Vec2 size);
eng::Image* MakeImage(eng::GameObject* parent, const std::string& name, const eng::Sprite& sprite, eng::Vec2 at,
                      eng::Vec2 size);
eng::Text* MakeText(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 at,
                    eng::Vec2 size, float fontSize, eng::Color color = {1, 1, 1, 1});
// A stretched button picture ("button_green" and the like) with a centred label "Text".
eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const std::string& art,
                        const std::string& label, eng::Vec2 at, eng::Vec2 size = {380, 150});
// A round icon button at its picture's size times `scale`.
eng::Button* MakeRoundButton(eng::GameObject* parent, const std::string& name, const eng::Sprite& art,
                             eng::Vec2 at, float scale = 1);
// The coin balance: a blue button with a coin, the balance in its child "txtGold" and a plus.
eng::Button* MakeCoinButton(eng::GameObject* parent, const std::string& name, eng::Vec2 at);

eng::Sprite UiArt(const std::string& name);    // Sprites/UI/<name>
eng::Sprite GameArt(const std::string& name);  // Sprites/Game/<name>

inline const eng::Color kInk{0.42f, 0.2f, 0.06f, 1};  // brown text on the cream panel
inline const eng::Color kGold{1, 0.86f, 0.3f, 1};     // numbers that count

// Brown text with a light rim, for the panel's sentences.
eng::Text* Ink(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 at,
               eng::Vec2 size, float fontSize);
// The round close button at the panel's top-right corner.
eng::Button* CloseButton(eng::GameObject* panel);
// A labelled button with a small mark (a coin, the video mark) left of the label.
eng::Button* MarkedButton(eng::GameObject* parent, const std::string& name, const std::string& art,
                          const std::string& label, const eng::Sprite& mark, eng::Vec2 markSize, eng::Vec2 at,
                          eng::Vec2 size);
// Gives the button its idle animation (switched off until a dialog switches it on).
eng::Button* Pulsing(eng::Button* bt);

// Calls `fn` on every click of the button (nothing when there is no button).
void Wire(eng::Button* bt, std::function<void()> fn);
void Wire(const eng::Ref<eng::Button>& bt, std::function<void()> fn);
void SetText(const eng::Ref<eng::Text>& txt, const std::string& text);
void SetShown(eng::GameObject* go, bool on);
void SetShown(const eng::Ref<eng::Button>& bt, bool on);
// The text named `name` under go, or none.
eng::Text* FindText(eng::GameObject* go, const std::string& name);
void Play(eAudioType type);
void ResumeMusic();
// "*" followed by the number, the way counts are kept in the value texts.
std::string Count(int n);
// A kept count as shown: "*20" becomes "×20"; any other text is shown as it is.
std::string Times(const std::string& kept);
// Gives the value text its TimesFace; returns the face that draws (none without a value).
eng::Text* ShowTimes(eng::Text* value, const std::string& suffix = "", const std::string& prefix = "");
// A picture of what is counted, of `size`, `gap` units left of the count text's box (so the
// count should start at its box's left edge).
eng::Image* CountIcon(eng::Text* value, const eng::Sprite& icon, eng::Vec2 size, float gap = 8);
// Two-digit fields joined by ":"; negative values read as 0.
std::string MinSec(int seconds);
std::string HourMinSec(int seconds);

}  // namespace dlgkit
}  // namespace game
