#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>
#include <optional>
#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Store {
  std::vector<std::unique_ptr<TextureData>> slots = std::vector<std::unique_ptr<TextureData>>(1);  // id 0: none
  std::vector<Textures::Maker> makers = std::vector<Textures::Maker>(1);  // by id; empty once made
  // By id: the file a maker only decodes (a plain PNG load), which MakeAhead may decode on
  // another thread; empty for every other maker and once made.
  std::vector<std::string> files = std::vector<std::string>(1);
  std::unordered_map<std::string, TextureId> byPath;
};

Store& S() {
  static Store s;
  return s;
}

// The pixels of a PNG file, or nothing (with one log line when `log`; off the main thread
// nothing is logged, and the main thread decodes the file again to say what failed).
std::optional<std::vector<uint8_t>> Decode(const std::string& path, int& w, int& h, bool log = true) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    if (log) Log("Texture: cannot read '" + path + "': " + IMG_GetError());
    return std::nullopt;
  }
  // Bytes R, G, B, A. A picture with alpha decodes in that order already: it is copied out
  // as it is, not converted into a second picture first (a full-screen backdrop is 10 MB).
  SDL_Surface* conv = raw;
  if (raw->format->format != SDL_PIXELFORMAT_ABGR8888) {
    conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
  }
  if (!conv) {
    if (log) Log("Texture: cannot convert '" + path + "'");
    return std::nullopt;
  }
  std::vector<uint8_t> px(static_cast<size_t>(conv->w) * conv->h * 4);
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * conv->w * 4,
                static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                static_cast<size_t>(conv->w) * 4);
  SDL_UnlockSurface(conv);
  w = conv->w;
  h = conv->h;
  SDL_FreeSurface(conv);
  return px;
}

// The size in a PNG file's header (signature, then the IHDR chunk), or false.
bool PngSize(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  // PNG stores its integers high byte first: the bytes 0, 0, 1, 0 give 256. The width sits at
  // offset 16 and the height at 20.
  auto be = [&](int at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
  };
  const uint32_t pw = be(16), ph = be(20);
  // Sizes outside 1..16384 count as unmeasurable, which sends Load to the immediate decode instead
  // of a deferred one.
  if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

}  // namespace

TextureId Textures::Load(const std::string& path) {
  Store& s = S();
  if (auto it = s.byPath.find(path); it != s.byPath.end()) return it->second;
  int w = 0, h = 0;
  TextureId id = 0;
  if (PngSize(path, w, h)) {
    id = CreateDeferred(w, h, [path] {
      int dw = 0, dh = 0;
      return Decode(path, dw, dh).value_or(std::vector<uint8_t>{});
    });
  } else {
    // Not a PNG we can measure: read it now, so a file that cannot be read is reported here.
    std::optional<std::vector<uint8_t>> px = Decode(path, w, h);
    if (!px) return 0;
    id = Create(w, h, std::move(*px));
  }
  s.slots[id]->path = path;
  if (!s.makers[id]) s.files[id].clear();
  else s.files[id] = path;
  s.byPath[path] = id;
  return id;
}

void Textures::MakeAhead(const std::vector<TextureId>& ids) {
#ifdef __EMSCRIPTEN__
  (void)ids;  // the browser build has no threads: Get decodes each picture when drawn
#else
  Store& s = S();
  std::vector<TextureId> todo;
  for (const TextureId id : ids)
    if (id < s.slots.size() && s.slots[id] && s.makers[id] && !s.files[id].empty() &&
        std::find(todo.begin(), todo.end(), id) == todo.end())
      todo.push_back(id);
  if (todo.size() < 2) return;  // nothing to share out
  // The workers read only their own file name and write only their own result.
  struct Job {
    std::string path;
    std::optional<std::vector<uint8_t>> pixels;
  };
  std::vector<Job> jobs(todo.size());
  for (size_t i = 0; i < todo.size(); ++i) jobs[i].path = s.files[todo[i]];
  IMG_Init(IMG_INIT_PNG);  // the decoder's set-up, once, before any worker uses it
  std::atomic<size_t> next{0};
  const auto work = [&jobs, &next] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      int w = 0, h = 0;
      jobs[i].pixels = Decode(jobs[i].path, w, h, false);
    }
  };
  const size_t helpers = std::min<size_t>(jobs.size() - 1, std::max(1u, std::thread::hardware_concurrency()) - 1);
  std::vector<std::thread> threads;
  // SDL keeps its error text per thread; a thread SDL did not start frees it itself.
  for (size_t t = 0; t < std::min<size_t>(helpers, 3); ++t)
    threads.emplace_back([&work] {
      work();
      SDL_TLSCleanup();
    });
  work();
  for (std::thread& t : threads) t.join();
  // The decoded pixels go in as their makers' answers, checked as Get checks any; a file that
  // failed keeps its maker, which decodes it again when asked for and logs why.
  for (size_t i = 0; i < todo.size(); ++i) {
    if (!jobs[i].pixels || s.files[todo[i]] != jobs[i].path) continue;
    s.makers[todo[i]] = [px = std::move(*jobs[i].pixels)]() mutable { return std::move(px); };
    Get(todo[i]);
  }
#endif
}

TextureId Textures::CreateDeferred(int width, int height, Maker make) {
  const TextureId id = Create(width, height, {});
  S().makers[id] = std::move(make);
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
  s.makers.emplace_back();
  s.files.emplace_back();
  return static_cast<TextureId>(s.slots.size() - 1);
}

void Textures::Update(TextureId id, int width, int height, std::vector<uint8_t> rgba) {
  Store& s = S();
  if (id == 0 || id >= s.slots.size() || !s.slots[id]) return;
  TextureData& t = *s.slots[id];
  s.makers[id] = nullptr;
  s.files[id].clear();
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
  s.makers[id] = nullptr;
  s.files[id].clear();
}

const TextureData* Textures::Get(TextureId id) {
  Store& s = S();
  if (id >= s.slots.size() || !s.slots[id]) return nullptr;
  TextureData& t = *s.slots[id];
  if (s.makers[id]) {
    Maker make = std::move(s.makers[id]);
    s.makers[id] = nullptr;
    s.files[id].clear();
    std::vector<uint8_t> px = make();
    const size_t want = static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    if (px.size() != want) {
      if (!px.empty() || t.path.empty())
        Log("Texture: the pixels made for texture " + std::to_string(id) + " are not " + std::to_string(t.width) +
            " x " + std::to_string(t.height));
      px.assign(want, 0);
    }
    // The slot may have moved while the maker ran (it may make textures of its own).
    s.slots[id]->rgba = std::move(px);
  }
  return s.slots[id].get();
}

const TextureData* Textures::Info(TextureId id) {
  Store& s = S();
  return id < s.slots.size() ? s.slots[id].get() : nullptr;
}

bool Textures::Made(TextureId id) {
  Store& s = S();
  return id < s.slots.size() && s.slots[id] && !s.makers[id];
}

Textures::Figures Textures::Count() {
  const Store& s = S();
  Figures f;
  // Slot 0 is the reserved "none" entry and is left out of the count.
  f.slots = s.slots.size() - 1;
  for (size_t id = 1; id < s.slots.size(); ++id) {
    if (!s.slots[id]) continue;
    ++f.textures;
    if (s.makers[id]) continue;
    ++f.made;
    f.pixelBytes += s.slots[id]->rgba.size();
  }
  return f;
}

void Textures::Clear() {
  Store& s = S();
  s.slots.clear();
  s.slots.push_back(nullptr);
  s.makers.clear();
  s.makers.emplace_back();
  s.files.clear();
  s.files.emplace_back();
  s.byPath.clear();
}

}  // namespace eng
