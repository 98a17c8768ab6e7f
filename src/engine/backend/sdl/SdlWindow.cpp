#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace eng {
namespace {

struct Uploaded {
  SDL_Texture* texture = nullptr;
  const TextureData* data = nullptr;  // with the version: a texture store cleared meanwhile reads as new
  uint32_t version = 0;
  int width = 0, height = 0;
  Uint32 format = SDL_PIXELFORMAT_ABGR8888;  // the texture's pixels as SDL keeps them
  bool opaque = false;                       // every pixel's alpha is 255
};

// RGBA bytes to the B, G, R, A bytes of SDL's 32-bit ARGB and XRGB formats (a loop the
// compiler turns into vector code: the conversion is on the way of every first frame).
void SwapRedAndBlue(const uint8_t* rgba, int width, int height, uint8_t* out, int pitch) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    uint8_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < width * 4; x += 4) {
      uint32_t p;
      std::memcpy(&p, from + x, 4);
      p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
      std::memcpy(to + x, &p, 4);
    }
  }
}

// Whether every pixel of straight RGBA bytes is opaque.
bool Opaque(const std::vector<uint8_t>& rgba) {
  uint8_t all = 255;
  for (size_t a = 3; a < rgba.size(); a += 4) all &= rgba[a];
  return all == 255;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

constexpr int kSweepFrames = 300;

// The video driver draws into memory: nothing reaches a screen (screenshots, tests, no display).
bool InMemory() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}  // how often textures released by the engine are let go here

}  // namespace

struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  // SDL's software renderer draws each axis-aligned quad as a blit of a rectangle rounded on its
  // own, so the pieces of a sliced picture at a fractional size leave one-pixel seams between
  // them; whole-pixel vertices make neighbouring pieces meet exactly.
  bool snapToPixels = false;
  bool copyOpaque = true;
  // The format opaque pictures are kept in: the window surface's for the software renderer
  // (its scaled copy between equal formats needs no intermediate picture), else the engine's.
  Uint32 opaqueFormat = SDL_PIXELFORMAT_ABGR8888;
  std::vector<Uploaded> textures;    // by TextureId
  std::vector<SDL_Vertex> vertices;  // the batch being gathered
  std::vector<TextureId> ahead;      // pictures of this frame not decoded yet
  int uploads = 0;
  int draws = 0;
  int framesSinceSweep = 0;
  // TILELINK_MEMORY_LOG set: a line of memory figures at every sweep (the soak script reads it).
  bool memoryLog = std::getenv("TILELINK_MEMORY_LOG") != nullptr;
  // What the last Draw drew, to tell an unchanged frame (buffers kept between frames).
  struct DrawnItem {
    TextureId texture;
    uint32_t firstVertex, vertexCount;
    bool operator==(const DrawnItem&) const = default;
  };
  std::vector<Vertex> drawnVertices;
  std::vector<DrawnItem> drawnItems;
  Color drawnClear, drawnBar;
  ScreenRect drawnGame;
  int drawnWidth = -1, drawnHeight = -1;

  void Release(Uploaded& u) {
    if (u.texture) SDL_DestroyTexture(u.texture);
    u = Uploaded{};
  }

  SDL_Texture* TextureFor(TextureId id) {
    if (id == 0) return nullptr;
    if (id >= textures.size()) textures.resize(id + 1);
    Uploaded& u = textures[id];
    const TextureData* d = Textures::Get(id);
    if (!d || d->width <= 0 || d->height <= 0 ||
        d->rgba.size() < static_cast<size_t>(d->width) * static_cast<size_t>(d->height) * 4) {
      Release(u);
      return nullptr;
    }
    if (u.texture && u.data == d && u.version == d->version) return u.texture;
    const bool opaque = copyOpaque && Opaque(d->rgba);
    const Uint32 format = opaque ? opaqueFormat : Uint32{SDL_PIXELFORMAT_ABGR8888};
    if (!u.texture || u.width != d->width || u.height != d->height || u.format != format) {
      Release(u);
      // Pictures that have changed before (text) will likely change again: streaming suits them.
      // A picture in another format is converted straight into a locked texture.
      const int access = d->version > 1 || format != SDL_PIXELFORMAT_ABGR8888 ? SDL_TEXTUREACCESS_STREAMING
                                                                             : SDL_TEXTUREACCESS_STATIC;
      u.texture = SDL_CreateTexture(renderer, format, access, d->width, d->height);
      if (!u.texture) {
        Log(std::string("SdlWindow: cannot create a texture: ") + SDL_GetError());
        return nullptr;
      }
      SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
      u.width = d->width;
      u.height = d->height;
      u.format = format;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (format == SDL_PIXELFORMAT_ABGR8888) {
      SDL_UpdateTexture(u.texture, nullptr, d->rgba.data(), d->width * 4);
    } else if (SDL_LockTexture(u.texture, nullptr, &pixels, &pitch) == 0) {
      // Straight into the software renderer's own copy of the picture.
      if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
        SwapRedAndBlue(d->rgba.data(), d->width, d->height, static_cast<uint8_t*>(pixels), pitch);
      else
        SDL_ConvertPixels(d->width, d->height, SDL_PIXELFORMAT_ABGR8888, d->rgba.data(), d->width * 4, format,
                          pixels, pitch);
      SDL_UnlockTexture(u.texture);
    }
    u.opaque = opaque;
    u.data = d;
    u.version = d->version;
    ++uploads;
    return u.texture;
  }

  // Whether the list's first item is an opaque picture at full alpha on a rectangle, square to
  // the window, that covers the whole game rectangle: it then overwrites every pixel there.
  bool CoversOpaquely(const DrawList& list, const SDL_Rect& game) {
    if (list.items.empty()) return false;
    const DrawItem& item = list.items.front();
    if (item.vertexCount != 6 || item.firstVertex + 6 > list.vertices.size() || item.texture == 0) return false;
    if (!TextureFor(item.texture) || !textures[item.texture].opaque) return false;
    const Vertex* v = &list.vertices[item.firstVertex];
    for (int i = 0; i < 6; ++i)
      if (Channel(v[i].color.a) != 255) return false;
    // A quad's two triangles, (0 1 2) and (0 2 3), share the diagonal from corner 0 to 2.
    const auto same = [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; };
    if (!same(v[0].pos, v[3].pos) || !same(v[2].pos, v[4].pos)) return false;
    const Vec2 a = v[0].pos, b = v[1].pos, c = v[2].pos, d = v[5].pos;
    const bool square = (a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y) ||
                        (a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x);
    if (!square) return false;
    const float left = std::min(a.x, c.x), right = std::max(a.x, c.x);
    const float top = std::min(a.y, c.y), bottom = std::max(a.y, c.y);
    return left <= static_cast<float>(game.x) && top <= static_cast<float>(game.y) &&
           right >= static_cast<float>(game.x + game.w) && bottom >= static_cast<float>(game.y + game.h);
  }

  void Sweep() {
    for (size_t id = 1; id < textures.size(); ++id)
      if (textures[id].texture && Textures::Info(static_cast<TextureId>(id)) != textures[id].data)
        Release(textures[id]);
  }

  void LogMemory() const {
    const Textures::Figures f = Textures::Count();
    size_t cards = 0, cardBytes = 0;
    for (const Uploaded& u : textures)
      if (u.texture) {
        ++cards;
        cardBytes += static_cast<size_t>(u.width) * static_cast<size_t>(u.height) * 4;
      }
    char line[320];
    std::snprintf(line, sizeof line,
                  "memory: textures %zu (%zu with pixels, %.1f MB; %zu ids), uploaded %zu (%.1f MB), "
                  "texts %zu cached (%.1f MB) of %llu rendered, sounds %.1f MB",
                  f.textures, f.made, static_cast<double>(f.pixelBytes) / 1048576.0, f.slots, cards,
                  static_cast<double>(cardBytes) / 1048576.0, Fonts::cachedTexts(),
                  static_cast<double>(Fonts::cachedTextBytes()) / 1048576.0,
                  static_cast<unsigned long long>(Fonts::renderCount()),
                  static_cast<double>(AudioClip::TotalDecodedBytes()) / 1048576.0);
    std::string text = line;
#ifdef __GLIBC__
    const struct mallinfo2 mi = mallinfo2();  // all zero under a sanitizer's allocator
    if (mi.uordblks + mi.hblkhd > 0) {
      std::snprintf(line, sizeof line,
                    ", heap %.1f MB in use (%.1f MB of it in blocks of their own), %.1f MB free",
                    static_cast<double>(mi.uordblks + mi.hblkhd) / 1048576.0,
                    static_cast<double>(mi.hblkhd) / 1048576.0, static_cast<double>(mi.fordblks) / 1048576.0);
      text += line;
    }
#endif
    Log(text);
  }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
  for (Uploaded& u : impl_->textures) impl_->Release(u);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  // SDL video stays up until the process ends (see Open).
}

bool SdlWindow::Open(const SdlWindowOptions& o) {
  Impl& m = *impl_;
  if (m.window) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log(std::string("SdlWindow: cannot start video: ") + SDL_GetError());
      return false;
    }
    // Video and the GL library stay loaded for the life of the process: unloading the GL
    // driver orphans memory it keeps, which leak checkers then report against every run.
    if (!InMemory() && SDL_GL_LoadLibrary(nullptr) != 0) SDL_ClearError();  // no GL: the software renderer still works
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Nor should the window's own pixels go through an emulated card (SDL would load a GL driver
  // for them, which costs most of the start-up).
  if (InMemory()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : 0);
  m.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(o.width, 1), std::max(o.height, 1), flags);
  if (!m.window) {
    Log(std::string("SdlWindow: cannot open a window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(m.window, 90, 160);
  // A window drawn into memory (no display) gains nothing from a graphics card emulated in
  // software; SDL's own software renderer starts far sooner.
  if (!InMemory())
    m.renderer =
        SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer) {
    Log(std::string("SdlWindow: no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(m.window);
    m.window = nullptr;
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(m.renderer, &info);
  m.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  m.snapToPixels = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  m.copyOpaque = o.copyOpaque;
  const Uint32 surface = SDL_GetWindowPixelFormat(m.window);
  if (m.snapToPixels && SDL_BYTESPERPIXEL(surface) == 4 && !SDL_ISPIXELFORMAT_INDEXED(surface) &&
      !SDL_ISPIXELFORMAT_FOURCC(surface))
    m.opaqueFormat = surface;
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  return true;
}

bool SdlWindow::isOpen() const { return impl_->renderer != nullptr; }

void SdlWindow::PixelSize(int& w, int& h) const {
  w = h = 0;
  if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
}

void SdlWindow::PointSize(int& w, int& h) const {
  w = h = 0;
  if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
}

bool SdlWindow::hasVsync() const { return impl_->vsync; }

const char* SdlWindow::rendererName() const {
  SDL_RendererInfo info{};
  if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
  return info.name;
}

bool SdlWindow::SameAsDrawn(const DrawList& list) const {
  const Impl& m = *impl_;
  const auto same = [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  if (!m.renderer || m.draws == 0 || list.width != m.drawnWidth || list.height != m.drawnHeight ||
      !(list.game == m.drawnGame) || !same(list.clearColor, m.drawnClear) || !same(list.barColor, m.drawnBar) ||
      list.vertices.size() != m.drawnVertices.size() || list.items.size() != m.drawnItems.size())
    return false;
  static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices compare as plain bytes");
  const bool sameBytes =
      list.vertices.empty() ||
      std::memcmp(list.vertices.data(), m.drawnVertices.data(), list.vertices.size() * sizeof(Vertex)) == 0;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    if (!(Impl::DrawnItem{item.texture, item.firstVertex, item.vertexCount} == m.drawnItems[i])) return false;
    const TextureData* d = item.texture ? Textures::Info(item.texture) : nullptr;
    if (item.texture != 0) {
      // A texture drawn then is still the same picture (text re-rendered into it is not).
      if (item.texture >= m.textures.size()) return false;
      const Uploaded& u = m.textures[item.texture];
      if (d && (u.data != d || u.version != d->version)) return false;
      if (!d && u.texture) return false;
    }
    if (sameBytes || item.firstVertex + item.vertexCount > list.vertices.size()) continue;
    // Moved by less than a pixel (a clock bar shrinking a little each frame): every pixel
    // centre lies on the same side of each edge, so no pixel changes. Texture coordinates
    // count by the texel and colours by the 8-bit value, for the same reason.
    const float tw = d ? static_cast<float>(d->width) : 1.f, th = d ? static_cast<float>(d->height) : 1.f;
    const auto level = [](float v, float scale) { return std::lround(static_cast<double>(v) * scale); };
    for (uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
      const Vertex& a = list.vertices[v];
      const Vertex& b = m.drawnVertices[v];
      if (level(a.pos.x, 1) != level(b.pos.x, 1) || level(a.pos.y, 1) != level(b.pos.y, 1) ||
          level(a.uv.x, tw) != level(b.uv.x, tw) || level(a.uv.y, th) != level(b.uv.y, th) ||
          level(a.color.r, 255) != level(b.color.r, 255) || level(a.color.g, 255) != level(b.color.g, 255) ||
          level(a.color.b, 255) != level(b.color.b, 255) || level(a.color.a, 255) != level(b.color.a, 255))
        return false;
    }
  }
  return true;
}

int SdlWindow::draws() const { return impl_->draws; }

void SdlWindow::Draw(const DrawList& list) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  ++m.draws;
  m.drawnVertices.assign(list.vertices.begin(), list.vertices.end());
  m.drawnItems.clear();
  for (const DrawItem& item : list.items) m.drawnItems.push_back({item.texture, item.firstVertex, item.vertexCount});
  m.drawnClear = list.clearColor;
  m.drawnBar = list.barColor;
  m.drawnGame = list.game;
  m.drawnWidth = list.width;
  m.drawnHeight = list.height;
  // A frame with new pictures (the first of a scene) decodes them side by side first.
  m.ahead.clear();
  for (const DrawItem& item : list.items)
    if (item.texture != 0 && !Textures::Made(item.texture)) m.ahead.push_back(item.texture);
  if (m.ahead.size() > 1) Textures::MakeAhead(m.ahead);

  SDL_Renderer* r = m.renderer;
  SDL_RenderSetClipRect(r, nullptr);
  const SDL_Rect game{static_cast<int>(list.game.x), static_cast<int>(list.game.y),
                      static_cast<int>(list.game.w), static_cast<int>(list.game.h)};
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(r, &outW, &outH);
  // The bars' colour only where the game rectangle leaves bars (a full-window fill a frame in
  // the software renderer otherwise), and the background only where the first picture, opaque,
  // does not cover it.
  if (game.x > 0 || game.y > 0 || game.x + game.w < outW || game.y + game.h < outH || game.w <= 0 || game.h <= 0) {
    SDL_SetRenderDrawColor(r, Channel(list.barColor.r), Channel(list.barColor.g), Channel(list.barColor.b),
                           255);
    SDL_RenderClear(r);
  }
  if (game.w <= 0 || game.h <= 0) return;
  if (!m.CoversOpaquely(list, game)) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Channel(list.clearColor.r), Channel(list.clearColor.g),
                           Channel(list.clearColor.b), 255);
    SDL_RenderFillRect(r, &game);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }
  // Nothing the game draws may spill into the letterbox bars.
  SDL_RenderSetClipRect(r, &game);

  // Consecutive items on the same texture go to the card in one call, their vertices copied
  // out in drawing order.
  m.vertices.clear();
  SDL_Texture* batch = nullptr;
  // An opaque picture drawn at full alpha covers what is under it, so it is copied instead of
  // blended: the same pixels, and the software renderer's copy is several times cheaper.
  bool batchOpaque = false;
  auto flush = [&] {
    if (!m.vertices.empty()) {
      if (batch) SDL_SetTextureBlendMode(batch, batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(r, batch, m.vertices.data(), static_cast<int>(m.vertices.size()), nullptr, 0);
    }
    m.vertices.clear();
  };
  for (const DrawItem& item : list.items) {
    if (item.vertexCount == 0 || item.firstVertex + item.vertexCount > list.vertices.size()) continue;
    SDL_Texture* tex = m.TextureFor(item.texture);
    if (item.texture != 0 && !tex) continue;  // a picture that is gone draws nothing, not a white block
    if (tex != batch) {
      flush();
      batch = tex;
      batchOpaque = tex && m.textures[item.texture].opaque;
    }
    for (uint32_t i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
      const Vertex& v = list.vertices[i];
      const SDL_FPoint pos = m.snapToPixels ? SDL_FPoint{std::round(v.pos.x), std::round(v.pos.y)}
                                            : SDL_FPoint{v.pos.x, v.pos.y};
      batchOpaque = batchOpaque && Channel(v.color.a) == 255;
      m.vertices.push_back(
          SDL_Vertex{pos,
                     {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
                     {v.uv.x, v.uv.y}});
    }
  }
  flush();
  SDL_RenderSetClipRect(r, nullptr);
  if (++m.framesSinceSweep >= kSweepFrames) {
    m.framesSinceSweep = 0;
    m.Sweep();
    if (m.memoryLog) m.LogMemory();
  }
}

void SdlWindow::Present() {
  if (impl_->renderer) SDL_RenderPresent(impl_->renderer);
}

bool SdlWindow::SavePng(const std::string& path) {
  int w = 0, h = 0;
  PixelSize(w, h);
  if (w <= 0 || h <= 0) {
    Log("SdlWindow: no picture to save to '" + path + "'");
    return false;
  }
  // Read without alpha: a window's back buffer alpha is meaningless and would make the PNG
  // see-through.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    Log(std::string("SdlWindow: cannot make a surface: ") + SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  if (!ok) Log(std::string("SdlWindow: cannot read the window: ") + SDL_GetError());
  if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
    Log("SdlWindow: cannot write '" + path + "': " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(s);
  return ok;
}

int SdlWindow::uploads() const { return impl_->uploads; }

void SdlWindow::ForgetTextures() {
  for (Uploaded& u : impl_->textures) impl_->Release(u);
}

}  // namespace eng
