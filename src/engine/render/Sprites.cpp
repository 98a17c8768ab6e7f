/*
 * Builds sprites over textures and caches those made from files by path and scale. Load resolves
 * the path through Resources, gets a texture id from Textures and wraps it with FromTexture. An
 * entry holds an id rather than pixels, so a cached sprite with a texture is checked against the
 * texture store before it is returned.
 */
#include "engine/render/Sprites.h"

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"

namespace eng {
namespace {

struct Entry {
  Sprite sprite;
  std::string file;  // the resolved file, to notice a texture store that was cleared meanwhile
};

std::unordered_map<std::string, Entry>& Cache() {
  static std::unordered_map<std::string, Entry> c;
  return c;
}

}  // namespace

Sprite Sprites::FromTexture(TextureId texture, std::string name, float pixelsPerUnit) {
  Sprite s;
  s.name = std::move(name);
  s.texture = texture;
  if (const TextureData* t = Textures::Info(texture))
    s.rect = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
  s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
  return s;
}

Sprite Sprites::Solid(float pixels, float pixelsPerUnit) {
  Sprite s;
  s.name = "solid";
  s.rect = {0, 0, pixels, pixels};
  s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
  return s;
}

Sprite Sprites::Load(std::string_view path, float pixelsPerUnit) {
  auto& cache = Cache();
  std::string key(path);
  if (pixelsPerUnit != kDefaultPixelsPerUnit) key += "@" + std::to_string(pixelsPerUnit);
  if (auto it = cache.find(key); it != cache.end()) {
    const Entry& e = it->second;
    if (!e.sprite) return e.sprite;  // known to be missing; already logged
    const TextureData* t = Textures::Info(e.sprite.texture);
    // After Textures::Clear the ids start again from 1, so this id may now belong to another
    // picture. A missing texture or a different path falls through to a fresh load, which
    // overwrites the entry.
    if (t && t->path == e.file) return e.sprite;
  }
  Entry e;
  const std::filesystem::path file = Resources::ResolveFile(std::string(path) + ".png");
  if (!file.empty()) {
    e.file = file.string();
    const TextureId tex = Textures::Load(e.file);  // logs when the file cannot be read
    if (tex) e.sprite = FromTexture(tex, std::string(path), pixelsPerUnit);
  }
  // The empty sprite is cached too, so a missing file is not looked for again until Clear.
  if (!e.sprite) e.sprite.name = std::string(path);
  return (cache[key] = std::move(e)).sprite;
}

void Sprites::Clear() { Cache().clear(); }

}  // namespace eng
