#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Store {
  std::vector<std::unique_ptr<TextureData>> slots = std::vector<std::unique_ptr<TextureData>>(1);  // id 0: none
  std::unordered_map<std::string, TextureId> byPath;
};

Store& S() {
  static Store s;
  return s;
}

}  // namespace

TextureId Textures::Load(const std::string& path) {
  Store& s = S();
  if (auto it = s.byPath.find(path); it != s.byPath.end()) return it->second;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    Log("Texture: cannot read '" + path + "': " + IMG_GetError());
    return 0;
  }
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
  SDL_FreeSurface(raw);
  if (!conv) {
    Log("Texture: cannot convert '" + path + "'");
    return 0;
  }
  std::vector<uint8_t> px(static_cast<size_t>(conv->w) * conv->h * 4);
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * conv->w * 4,
                static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                static_cast<size_t>(conv->w) * 4);
  SDL_UnlockSurface(conv);
  const int w = conv->w, h = conv->h;
  SDL_FreeSurface(conv);
  const TextureId id = Create(w, h, std::move(px));
  s.slots[id]->path = path;
  s.byPath[path] = id;
  return id;
}

TextureId Textures::Create(int width, int height, std::vector<uint8_t> rgba) {
  Store& s = S();
  auto t = std::make_unique<TextureData>();
  t->width = width;
  t->height = height;
  t->rgba = std::move(rgba);
  t->version = 1;
  s.slots.push_back(std::move(t));
  return static_cast<TextureId>(s.slots.size() - 1);
}

void Textures::Update(TextureId id, int width, int height, std::vector<uint8_t> rgba) {
  Store& s = S();
  if (id == 0 || id >= s.slots.size() || !s.slots[id]) return;
  TextureData& t = *s.slots[id];
  t.width = width;
  t.height = height;
  t.rgba = std::move(rgba);
  ++t.version;
}

void Textures::Release(TextureId id) {
  Store& s = S();
  if (id == 0 || id >= s.slots.size() || !s.slots[id]) return;
  if (!s.slots[id]->path.empty()) s.byPath.erase(s.slots[id]->path);
  s.slots[id].reset();
}

const TextureData* Textures::Get(TextureId id) {
  Store& s = S();
  return id < s.slots.size() ? s.slots[id].get() : nullptr;
}

void Textures::Clear() {
  Store& s = S();
  s.slots.clear();
  s.slots.push_back(nullptr);
  s.byPath.clear();
}

}  // namespace eng
