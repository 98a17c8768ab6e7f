#pragma once
// Sprites made from whole PNG files under the resources folder, or from textures made at run
// time. Sprites::Load("Sprites/UI/coin") reads <resources>/Sprites/UI/coin.png once; later
// calls return the cached sprite.

#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace eng {

class Sprites {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  // The whole picture as a sprite with a centred pivot. A missing or unreadable file gives an
  // empty sprite (draws nothing) and one log line per path.
  static Sprite Load(std::string_view path, float pixelsPerUnit = kDefaultPixelsPerUnit);
  // A sprite covering an existing texture, centred pivot.
  static Sprite FromTexture(TextureId texture, std::string name, float pixelsPerUnit = kDefaultPixelsPerUnit);
  // A solid-colour square of `pixels` on each side: no texture, tinted by the renderer's colour.
  static Sprite Solid(float pixels = 1, float pixelsPerUnit = kDefaultPixelsPerUnit);
  // Forgets the cache (tests that clear the texture store call this too).
  static void Clear();
};

}  // namespace eng
