#pragma once
// Textures as the engine keeps them: straight-alpha RGBA pixels in memory, one id each. Files
// load once per path; pictures made at run time (text glyphs) are created from pixels. The
// window backend uploads a texture to the graphics card on first use and again whenever its
// version changes; the headless backend never does, but sizes are real in both.

#include <cstdint>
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
  // Loads a PNG (cached by path). Returns 0 and logs one line when it cannot be read.
  static TextureId Load(const std::string& path);
  static TextureId Create(int width, int height, std::vector<uint8_t> rgba);
  static void Update(TextureId id, int width, int height, std::vector<uint8_t> rgba);
  static void Release(TextureId id);
  static const TextureData* Get(TextureId id);
  static void Clear();  // forgets every texture (tests, shutdown)
};

}  // namespace eng
