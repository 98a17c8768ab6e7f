/*
 * Builds tile sprites out of loaded pictures: Face lays a numbered picture on its skin's blank
 * face, and Padded centres a picture in a larger frame. Both register a texture of known size with
 * a function that makes its pixels later, and keep the texture id by name in a static map, so a
 * second request gets the same texture back.
 */
#include "tiles/TileFaces.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "game/GameScene.h"

namespace game::tilefaces {
namespace {

eng::Sprite Art(const std::string& path) { return eng::Sprites::Load(path, kTilePixelsPerUnit); }

// The picture over the face at (4, 7), straight alpha "over" per pixel.
std::vector<uint8_t> Compose(const eng::Sprite& face, const eng::Sprite& pic) {
  // Without the face there is nothing to size the result by, so it is empty; without the art the
  // plain face is returned.
  const eng::TextureData* f = eng::Textures::Get(face.texture);
  const eng::TextureData* a = eng::Textures::Get(pic.texture);
  if (!f) return {};
  std::vector<uint8_t> px = f->rgba;
  if (!a) return px;
  constexpr int kArtX = 4, kArtY = 7;
  // Art running past the right or bottom edge is cut off. A 128 x 128 picture at (4, 7) needs a
  // face of at least 132 x 135 to show whole.
  for (int y = 0; y < a->height && y + kArtY < f->height; ++y)
    for (int x = 0; x < a->width && x + kArtX < f->width; ++x) {
      const uint8_t* s = &a->rgba[static_cast<size_t>((y * a->width + x) * 4)];
      uint8_t* d = &px[static_cast<size_t>(((y + kArtY) * f->width + x + kArtX) * 4)];
      const float sa = s[3] / 255.f, da = d[3] / 255.f;
      const float oa = sa + da * (1 - sa);
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(oa > 0 ? (s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5f : 0);
      d[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
    }
  return px;
}

}  // namespace

eng::Sprite Face(const std::string& skin, int id) {
  static std::unordered_map<std::string, eng::TextureId> made;
  const std::string name = "Symbol/" + skin + "/" + std::to_string(id);
  const eng::Sprite face = Art("Symbol/" + skin + "/tileface");
  const eng::TextureData* f = eng::Textures::Info(face.texture);
  // A remembered id counts only while its texture exists, is as wide as the face and has no path;
  // otherwise the face is registered again and the entry replaced.
  if (auto it = made.find(name); it != made.end())
    if (const eng::TextureData* t = eng::Textures::Info(it->second); f && t && t->width == f->width && t->path.empty())
      return eng::Sprites::FromTexture(it->second, name, kTilePixelsPerUnit);
  const eng::Sprite pic = Art(name);
  if (!f || !pic) return pic;  // the loader logged what is missing
  // The sprites are captured by value because Compose runs after this call has returned.
  const eng::TextureId composed =
      eng::Textures::CreateDeferred(f->width, f->height, [face, pic] { return Compose(face, pic); });
  made[name] = composed;
  return eng::Sprites::FromTexture(composed, name, kTilePixelsPerUnit);
}

eng::Sprite Padded(const eng::Sprite& s, int width, int height) {
  static std::unordered_map<std::string, eng::TextureId> made;
  const std::string name = s.name + "@padded";
  if (auto it = made.find(name); it != made.end())
    if (const eng::TextureData* t = eng::Textures::Info(it->second); t && t->width == width && t->path.empty())
      return eng::Sprites::FromTexture(it->second, name, kTilePixelsPerUnit);
  const eng::TextureData* src = eng::Textures::Info(s.texture);
  if (!src) return s;
  const eng::Sprite picture = s;
  const eng::TextureId id = eng::Textures::CreateDeferred(width, height, [picture, width, height] {
    std::vector<uint8_t> px(static_cast<size_t>(width * height * 4), 0);
    const eng::TextureData* from = eng::Textures::Get(picture.texture);
    if (!from) return px;
    // A picture larger than the frame gives a negative offset and is cropped on both sides: 140
    // wide in a frame of 128 gives ox = -6, so columns 6 to 133 are copied.
    const int ox = (width - from->width) / 2, oy = (height - from->height) / 2;
    for (int y = std::max(0, -oy); y < from->height && y + oy < height; ++y)
      for (int x = std::max(0, -ox); x < from->width && x + ox < width; ++x)
        for (int c = 0; c < 4; ++c)
          px[static_cast<size_t>(((y + oy) * width + x + ox) * 4 + c)] =
              from->rgba[static_cast<size_t>((y * from->width + x) * 4 + c)];
    return px;
  });
  made[name] = id;
  return eng::Sprites::FromTexture(id, name, kTilePixelsPerUnit);
}

}  // namespace game::tilefaces
