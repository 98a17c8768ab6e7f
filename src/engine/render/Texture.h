#pragma once
// Textures as the engine keeps them: straight-alpha RGBA pixels in memory, one id each. Files
// load once per path; pictures made at run time (text glyphs) are created from pixels. The
// window backend uploads a texture to the graphics card on first use and again whenever its
// version changes; the headless backend never does, but sizes are real in both.
//
// Pixels are made when first asked for. A PNG file is measured from its header when loaded and
// decoded on the first Get; a deferred texture (CreateDeferred) runs its maker then. Info
// gives the size and path without making the pixels, so sprites, layout and culling never
// decode a picture; only drawing it in the window (or code that reads pixels) does. A program
// that shows one skin of tiles therefore never decodes the other.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

struct TextureData {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
  uint32_t version = 0;       // bumped by UpdateTexture
  std::string path;           // empty for textures made from pixels
};

class Textures {
 public:
  // Loads a PNG (cached by path). Returns 0 and logs one line when it cannot be read (a file
  // whose header reads but whose pixels do not is logged when they are first asked for, and
  // then reads as transparent).
  static TextureId Load(const std::string& path);
  static TextureId Create(int width, int height, std::vector<uint8_t> rgba);
  // A texture of the given size whose pixels `make` returns when first asked for (a result of
  // the wrong size is logged and replaced by transparent pixels).
  using Maker = std::function<std::vector<uint8_t>()>;
  static TextureId CreateDeferred(int width, int height, Maker make);
  static void Update(TextureId id, int width, int height, std::vector<uint8_t> rgba);
  static void Release(TextureId id);
  // The texture with its pixels (made now if they were not yet).
  static const TextureData* Get(TextureId id);
  // Makes the pixels of those of the textures that are PNG files not yet decoded, decoding
  // them side by side on a few threads (the window calls it before drawing a frame whose
  // pictures are new, such as the first); the rest are left to Get.
  static void MakeAhead(const std::vector<TextureId>& ids);
  // The texture's size, version and path; `rgba` may still be empty.
  static const TextureData* Info(TextureId id);
  // Whether the pixels have been made (tests, the start-up figures).
  static bool Made(TextureId id);
  static void Clear();  // forgets every texture (tests, shutdown)

  // What the store holds now: textures alive, how many of them have their pixels made and the
  // bytes of those pixels, and the id slots (alive or released) it keeps.
  struct Figures {
    size_t textures = 0, made = 0, pixelBytes = 0, slots = 0;
  };
  static Figures Count();
};

}  // namespace eng
