#pragma once
// A showcase of the engine's pieces (sprites in both layers, a button, Latin and CJK text, a
// particle burst, the gift box, tweens and sounds), opened with `tilelink --demo`.

namespace game {

void RegisterDemoScene();
inline constexpr const char* kDemoScene = "DemoScene";

}  // namespace game
