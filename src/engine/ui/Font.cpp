/*
 * Measures styled UTF-8 text and renders it into textures with SDL_ttf. RenderText looks for the
 * style and text in a cache; on a miss, Layout gives each character a font (main, CJK or emoji),
 * breaks the lines and measures them, then Draw renders each stretch of one font into a Bitmap
 * that becomes a texture. An outline is a second, larger picture made from the same layout. Open
 * fonts, cached texts and the use counter that decides what to evict live in one State. Layout
 * holds plain font pointers, so Fonts::Clear must not run while one is in use.
 */
#include "engine/ui/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"

namespace eng {
namespace {

using uidetail::HAlign;
using uidetail::RenderedText;
using uidetail::TextExtent;
using uidetail::TextStyle;

// Must stay above the five fonts one text can need: three held by its Layout and two outlined
// ones. Open closes the least recently used font, and a lower limit could close one the Layout
// still points to.
constexpr size_t kMaxOpenFonts = 48;
constexpr int kMaxTextureSide = 8192;

// The values index the font and ascent arrays in Layout, and kSlots is their size.
enum FontSlot : uint8_t { kMain = 0, kCjk = 1, kEmoji = 2, kSlots = 3 };

// The outline belongs to the key because TTF_SetFontOutline changes the font object itself, so
// plain and outlined text need separate ones. The name is kept as the caller gave it, not as the
// resolved path.
struct FontKey {
  std::string name;
  int pixels;
  int outline;
  bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
  size_t operator()(const FontKey& k) const {
    return std::hash<std::string>()(k.name) ^ (static_cast<size_t>(k.pixels) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<size_t>(k.outline) << 20);
  }
};

// Failures are stored too, so a missing font does not cost a file lookup on every call.
struct OpenFont {
  TTF_Font* font = nullptr;  // nullptr: known not to open
  uint64_t lastUse = 0;
};

struct TextKey {
  TextStyle style;
  std::string text;
  bool operator==(const TextKey&) const = default;
};

// Equality decides whether two keys match; a style field left out here would only cause more
// collisions, not a wrong picture. Each mix depends on the hash so far, so equal values in
// different fields do not cancel out.
struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    const TextStyle& s = k.style;
    size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(s.font));
    mix(static_cast<size_t>(s.pixelSize));
    mix(static_cast<size_t>(s.outline));
    mix(static_cast<size_t>(s.wrapWidth));
    mix(static_cast<size_t>(s.maxHeight));
    mix(static_cast<size_t>(s.align));
    mix(std::hash<float>()(s.lineSpacing));
    return h;
  }
};

struct State {
  State() {
    Textures::Get(0);  // the texture store is made first, so it is still there whenever this is
    // A failed start is only logged: fonts then do not open, and measuring and rendering return
    // empty results.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
      Log(std::string("Fonts: SDL_ttf does not start: ") + TTF_GetError());
  }
  std::string cjk{Fonts::kCjkFallback};
  std::string emoji{Fonts::kEmojiFallback};
  std::unordered_map<FontKey, OpenFont, FontKeyHash> fonts;
  std::unordered_set<std::string> warned;
  std::unordered_map<TextKey, std::shared_ptr<RenderedText>, TextKeyHash> texts;
  // Counts uses, not time; fonts and texts share it, and the smallest lastUse is evicted first.
  uint64_t clock = 0;
  uint64_t renders = 0;
};

// Kept for the life of the program: fonts stay open and rendered textures stay valid until exit.
State& S() {
  static State& s = *new State;
  return s;
}

// Absolute paths are used as they are, others go through the resource lookup. Open treats an empty
// result as not found.
std::string ResolveFontFile(std::string_view name) {
  const std::filesystem::path p{std::string(name)};
  if (p.is_absolute()) return p.string();
  return Resources::ResolveFile(name).string();
}

// `pixels` 0 opens a bitmap font at its first (only) strike.
TTF_Font* Open(std::string_view name, int pixels, int outline) {
  if (name.empty()) return nullptr;
  State& s = S();
  FontKey key{std::string(name), pixels, outline};
  auto it = s.fonts.find(key);
  if (it == s.fonts.end()) {
    OpenFont f;
    const std::string file = ResolveFontFile(name);
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec))
      f.font = TTF_OpenFont(file.c_str(), pixels);
    // Keyed by name alone, so a missing font is logged once and not for each size or outline.
    if (!f.font && s.warned.insert(key.name).second)
      Log("Fonts: cannot open '" + key.name + "'" + (file.empty() ? std::string() : " at " + file));
    if (f.font && outline > 0) TTF_SetFontOutline(f.font, outline);
    // Room is made before the new entry goes in, so the map stays within the limit and the font
    // just opened cannot be the one evicted.
    if (s.fonts.size() >= kMaxOpenFonts) {
      auto oldest = std::min_element(s.fonts.begin(), s.fonts.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
      });
      if (oldest->second.font) TTF_CloseFont(oldest->second.font);
      s.fonts.erase(oldest);
    }
    it = s.fonts.emplace(std::move(key), f).first;
  }
  // Cache hits and remembered failures count as uses too.
  it->second.lastUse = ++s.clock;
  return it->second.font;
}

// ---- UTF-8 ----

void Decode(std::string_view s, std::u32string& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading byte gives the length; a stray continuation byte gives 0 and fails below. For E2
    // 82 AC the length is 3 and the value grows from 0x2 to 0x82 to 0x20AC.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      ok = (cb & 0xC0) == 0x80;
      c = (c << 6) | (cb & 0x3F);
    }
    // A bad sequence gives one replacement character and skips a single byte, so decoding picks up
    // at the next valid start. E2 82 at the end of the text therefore gives two replacements.
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += len;
  }
}

// The reverse of Decode, used to hand code points back to SDL_ttf: 0x20AC becomes E2 82 AC again.
void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Characters that belong to the one before them: joiners, variation selectors, skin tones,
// combining accents, tag characters.
bool Joins(char32_t c) {
  // Font choice and line breaking both ask this, which keeps such a character in the font and on
  // the line of the one it modifies.
  return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0xE0020 && c <= 0xE007F) || c == 0x20E3;
}

// Scripts written without spaces: a line may break on either side of each character.
bool BreaksAround(char32_t c) {
  // The last range is pictographs, so a row of emoji without spaces can wrap too.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x1F300 && c <= 0x1FAFF);
}

// Punctuation that must not start a line.
bool NoBreakBefore(char32_t c) {
  // CanBreakBefore tests this before BreaksAround, so a full stop stays with the ideograph in
  // front of it although both allow breaks around them.
  static constexpr char32_t kClosers[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A,
                                          0xFF1B, 0x300D, 0x300F, 0xFF09, 0x3009, 0x300B, 0x3011,
                                          '.',    ',',    '!',    '?',    ':',    ';',    ')'};
  return std::find(std::begin(kClosers), std::end(kClosers), c) != std::end(kClosers);
}

// ---- layout ----

struct Line {
  // Half-open range of indexes into the decoded characters, not bytes. The width stays 0 until the
  // end of Run.
  size_t begin = 0, end = 0;
  int width = 0;
};

// Check ok() first, then call Run; the characters, lines and widths describe the last text run.
class Layout {
 public:
  explicit Layout(const TextStyle& style) : style_(style) {
    State& s = S();
    // Measuring uses fonts without an outline, so the fill and the outline picture share the same
    // positions.
    fonts_[kMain] = Open(style.font, style.pixelSize, 0);
    fonts_[kCjk] = s.cjk.empty() ? nullptr : Open(s.cjk, style.pixelSize, 0);
    fonts_[kEmoji] = s.emoji.empty() ? nullptr : Open(s.emoji, 0, 0);
    if (!fonts_[kMain]) return;
    ascent_[kMain] = TTF_FontAscent(fonts_[kMain]);
    height_ = TTF_FontHeight(fonts_[kMain]);
    // Kept at 1 or more because Run divides by it. A line skip of 30 with spacing 1.2 gives 36.
    lineStep_ =
        std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(fonts_[kMain]) * style.lineSpacing)));
    if (fonts_[kCjk]) ascent_[kCjk] = TTF_FontAscent(fonts_[kCjk]);
    if (fonts_[kEmoji]) {
      const int h = TTF_FontHeight(fonts_[kEmoji]);
      // Brings the emoji strike to the main font's height: a main height of 32 and an emoji height
      // of 128 give 0.25, and an emoji ascent of 100 becomes 25.
      emojiScale_ = h > 0 ? static_cast<float>(height_) / static_cast<float>(h) : 1.f;
      ascent_[kEmoji] = static_cast<int>(std::lround(TTF_FontAscent(fonts_[kEmoji]) * emojiScale_));
    }
  }

  bool ok() const { return fonts_[kMain] != nullptr; }
  TTF_Font* font(int slot) const { return fonts_[slot]; }
  int ascent(int slot) const { return ascent_[slot]; }
  float emojiScale() const { return emojiScale_; }
  int height() const { return height_; }
  int lineStep() const { return lineStep_; }
  const std::u32string& chars() const { return cps_; }
  const std::vector<uint8_t>& slots() const { return slot_; }
  const std::vector<Line>& lines() const { return lines_; }

  void Run(std::string_view text) {
    Decode(text, cps_);
    // Tabs become spaces; other control characters (except line breaks) are dropped.
    std::erase_if(cps_, [](char32_t c) { return c < 0x20 && c != '\n' && c != '\t'; });
    for (char32_t& c : cps_)
      if (c == '\t') c = ' ';
    // Must follow the removal of control characters, since slots are matched to characters by
    // index, and must come before wrapping, which measures by slot.
    AssignFonts();
    lines_.clear();
    size_t p = 0;
    // A final line break still adds an empty last line: "a" followed by a break gives two lines.
    for (;;) {
      size_t end = cps_.find(U'\n', p);
      if (end == std::u32string::npos) end = cps_.size();
      if (style_.wrapWidth > 0)
        Wrap(p, end);
      else
        lines_.push_back({p, end, 0});
      if (end >= cps_.size()) break;
      p = end + 1;
    }
    if (style_.maxHeight > 0) {
      const int room = style_.maxHeight - height_;
      // The first line needs the full height and each further one a step: for height 20, step 24
      // and maximum 70, 50 / 24 = 2, plus 1, is 3 lines, 68 pixels tall. One line is kept even
      // when it does not fit.
      const size_t fit = room < 0 ? 1 : static_cast<size_t>(room / lineStep_) + 1;
      if (lines_.size() > fit) lines_.resize(std::max<size_t>(fit, 1));
    }
    // Measured after the cut, so dropped lines cost nothing here.
    for (Line& l : lines_) l.width = Width(l.begin, l.end);
  }

  TextExtent Extent() const {
    TextExtent e;
    e.lines = static_cast<int>(lines_.size());
    for (const Line& l : lines_) e.width = std::max(e.width, l.width);
    // The last line counts its full height instead of a step. The outline's margin is not
    // included.
    e.height = e.lines == 0 ? 0 : (e.lines - 1) * lineStep_ + height_;
    return e;
  }

  // The width of the characters [b, e), set in runs of one font each.
  int Width(size_t b, size_t e) {
    int w = 0;
    for (size_t i = b; i < e;) {
      size_t j = i + 1;
      while (j < e && slot_[j] == slot_[i]) ++j;
      w += RunWidth(slot_[i], i, j);
      i = j;
    }
    return w;
  }

  // UTF-8 of the characters [b, e) into the scratch string.
  const std::string& Utf8(size_t b, size_t e) {
    // The returned string is overwritten by the next call, and Width calls this too.
    scratch_.clear();
    for (size_t i = b; i < e; ++i) Encode(cps_[i], scratch_);
    return scratch_;
  }

 private:
  void AssignFonts() {
    // A character that none of the fonts has stays with the main font.
    slot_.assign(cps_.size(), kMain);
    for (size_t i = 0; i < cps_.size(); ++i) {
      const char32_t c = cps_[i];
      const uint8_t prev = i > 0 ? slot_[i - 1] : uint8_t{kMain};
      // Pictographs, and symbols asked for in emoji style, come from the colour font even when
      // the main font has a plain outline for them.
      const bool pictograph =
          (c >= 0x1F000 && c <= 0x1FAFF) || (i + 1 < cps_.size() && cps_[i + 1] == 0xFE0F);
      // Keeping a space after CJK text in that font avoids splitting the run.
      if (Joins(c) || (c == ' ' && prev == kCjk)) {
        slot_[i] = prev;
      } else if (pictograph && fonts_[kEmoji] && TTF_GlyphIsProvided32(fonts_[kEmoji], c)) {
        // A heart, U+2764, followed by U+FE0F comes here when the emoji font has it; without the
        // selector the main font is asked first.
        slot_[i] = kEmoji;
      } else if (c == ' ' || c == '\n' || TTF_GlyphIsProvided32(fonts_[kMain], c)) {
        slot_[i] = kMain;
      } else if (fonts_[kCjk] && TTF_GlyphIsProvided32(fonts_[kCjk], c)) {
        slot_[i] = kCjk;
      } else if (fonts_[kEmoji] && TTF_GlyphIsProvided32(fonts_[kEmoji], c)) {
        slot_[i] = kEmoji;
      }
    }
  }

  int RunWidth(int slot, size_t b, size_t e) {
    TTF_Font* f = fonts_[slot] ? fonts_[slot] : fonts_[kMain];
    int w = 0, h = 0;
    // Text that cannot be measured counts as zero width.
    if (TTF_SizeUTF8(f, Utf8(b, e).c_str(), &w, &h) != 0) return 0;
    if (slot == kEmoji && fonts_[kEmoji]) w = static_cast<int>(std::lround(w * emojiScale_));
    return w;
  }

  bool CanBreakBefore(size_t j, size_t b) const {
    // These refusals come before the permissions below. Refusing j <= b keeps a piece from being
    // empty.
    if (j <= b || Joins(cps_[j]) || NoBreakBefore(cps_[j])) return false;
    // The break falls after a space, which stays at the end of the earlier line and is trimmed
    // there. A change of font also allows one.
    return cps_[j - 1] == ' ' || BreaksAround(cps_[j]) || BreaksAround(cps_[j - 1]) ||
           slot_[j] != slot_[j - 1];
  }

  size_t TrimRight(size_t b, size_t e) const {
    while (e > b && cps_[e - 1] == ' ') --e;
    return e;
  }

  // Greedy wrapping of the paragraph [b, e) at break opportunities; a piece too long for a
  // line on its own is cut between characters.
  void Wrap(size_t b, size_t e) {
    const int limit = style_.wrapWidth;
    size_t start = b;
    // An empty paragraph still gets its line, so blank lines keep their height.
    if (start == e) {
      lines_.push_back({b, e, 0});
      return;
    }
    while (start < e) {
      size_t fit = start;  // the end of the longest prefix known to fit
      size_t j = start;
      while (j < e) {
        size_t k = j + 1;
        while (k < e && !CanBreakBefore(k, start)) ++k;
        // The whole line so far is measured, not the new piece alone, so spacing between pieces
        // counts, while trailing spaces do not. With a limit of 100, if "hello" is 50 wide and
        // "hello world" 105, the line ends after "hello ".
        if (Width(start, TrimRight(start, k)) <= limit) {
          fit = k;
          j = k;
          continue;
        }
        if (fit == start) {
          // Not even the first piece fits: take as many characters as fit, at least one.
          size_t m = start + 1;
          while (m < k && Width(start, m + 1) <= limit) ++m;
          while (m < k && Joins(cps_[m])) ++m;
          // Taking at least one character keeps the loop moving even when the limit is narrower
          // than a glyph. Joining characters follow their base even past the limit.
          fit = m;
        }
        break;
      }
      lines_.push_back({start, TrimRight(start, fit), 0});
      // Spaces at the break are skipped below, so a continued line does not start indented; spaces
      // at the start of the paragraph are kept.
      start = fit;
      while (start < e && cps_[start] == ' ') ++start;
    }
  }

  TextStyle style_;
  TTF_Font* fonts_[kSlots] = {nullptr, nullptr, nullptr};
  int ascent_[kSlots] = {0, 0, 0};
  float emojiScale_ = 1;
  int height_ = 0;
  int lineStep_ = 1;
  std::u32string cps_;
  std::vector<uint8_t> slot_;
  std::vector<Line> lines_;
  std::string scratch_;
};

// ---- drawing into pixels ----

struct Bitmap {
  // RGBA rows from top to bottom with straight alpha, starting fully transparent.
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  Bitmap(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}

  // Straight-alpha "over".
  void Blend(int x, int y, float r, float g, float b, float a) {
    // Clips here, so callers may place glyphs partly outside the picture.
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    uint8_t* d = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    const float da = d[3] / 255.f;
    // Alpha 0.5 over 0.5 gives 0.75, and the new colour then weighs 0.5 / 0.75, two thirds of the
    // result.
    const float oa = a + da * (1 - a);
    if (oa <= 0) return;
    auto ch = [&](float s, uint8_t dc) {
      return static_cast<uint8_t>(std::clamp((s * a + dc / 255.f * da * (1 - a)) / oa, 0.f, 1.f) * 255.f +
                                  0.5f);
    };
    d[0] = ch(r, d[0]);
    d[1] = ch(g, d[1]);
    d[2] = ch(b, d[2]);
    d[3] = static_cast<uint8_t>(std::clamp(oa, 0.f, 1.f) * 255.f + 0.5f);
  }
};

// SDL_ttf's blended output as 32-bit ARGB, whatever it came as.
SDL_Surface* AsArgb(SDL_Surface* s) {
  // Takes over the surface: a conversion frees the original, and the caller frees only what comes
  // back. Null passes through, and a failed conversion gives null.
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

void Blit(Bitmap& dst, SDL_Surface* s, int x0, int y0, float scale) {
  SDL_LockSurface(s);
  const auto* base = static_cast<const uint8_t*>(s->pixels);
  auto px = [&](int x, int y) {
    // The pitch is in bytes and may include padding, so rows cannot be found from the width alone.
    return *reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * s->pitch + x * 4);
  };
  if (scale == 1.f) {
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const uint32_t p = px(x, y);
        dst.Blend(x0 + x, y0 + y, ((p >> 16) & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, (p & 0xFF) / 255.f,
                  (p >> 24) / 255.f);
      }
  } else {
    // Box filter in premultiplied colour over the source pixels each target pixel covers.
    const int w = std::max(1, static_cast<int>(std::lround(s->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(s->h * scale)));
    for (int ty = 0; ty < h; ++ty)
      for (int tx = 0; tx < w; ++tx) {
        // At scale 0.25, target column 2 covers source columns 8 to 11. The clamp below keeps at
        // least one source pixel when enlarging.
        const int sx0 = std::min(s->w - 1, static_cast<int>(tx / scale));
        const int sy0 = std::min(s->h - 1, static_cast<int>(ty / scale));
        const int sx1 = std::clamp(static_cast<int>(std::ceil((tx + 1) / scale)), sx0 + 1, s->w);
        const int sy1 = std::clamp(static_cast<int>(std::ceil((ty + 1) / scale)), sy0 + 1, s->h);
        float r = 0, g = 0, b = 0, a = 0;
        for (int y = sy0; y < sy1; ++y)
          for (int x = sx0; x < sx1; ++x) {
            const uint32_t p = px(x, y);
            const float pa = (p >> 24) / 255.f;
            r += ((p >> 16) & 0xFF) / 255.f * pa;
            g += ((p >> 8) & 0xFF) / 255.f * pa;
            b += (p & 0xFF) / 255.f * pa;
            a += pa;
          }
        const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
        if (a <= 0) continue;
        // Colour is divided by the summed alpha and alpha by the pixel count: one opaque white
        // pixel among four gives white at alpha 0.25, without dark fringes from the clear ones.
        dst.Blend(x0 + tx, y0 + ty, r / a, g / a, b / a, a / n);
      }
  }
  SDL_UnlockSurface(s);
}

// Draws every line's runs; `outline` > 0 draws the outline picture instead (emoji left out).
Bitmap Draw(Layout& layout, const TextStyle& style, const TextExtent& extent, int outline) {
  // The picture grows by the outline on every side, while the pen positions below are the same in
  // both passes.
  Bitmap out(extent.width + 2 * outline, extent.height + 2 * outline);
  const SDL_Color white{255, 255, 255, 255};
  const auto& slots = layout.slots();
  for (size_t li = 0; li < layout.lines().size(); ++li) {
    const Line& line = layout.lines()[li];
    int x = 0;
    // In a text 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned right.
    if (style.align == HAlign::Center) x = (extent.width - line.width) / 2;
    if (style.align == HAlign::Right) x = extent.width - line.width;
    const int top = static_cast<int>(li) * layout.lineStep();
    for (size_t i = line.begin; i < line.end;) {
      size_t j = i + 1;
      while (j < line.end && slots[j] == slots[i]) ++j;
      const int slot = layout.font(slots[i]) ? static_cast<int>(slots[i]) : static_cast<int>(kMain);
      // Must come before Utf8, because measuring overwrites the scratch string that `utf8` refers
      // to.
      const int runWidth = layout.Width(i, j);
      const std::string& utf8 = layout.Utf8(i, j);
      const bool emoji = slot == kEmoji;
      TTF_Font* f = layout.font(slot);
      if (outline > 0 && !emoji) {
        // The Layout's fonts have no outline, so the outlined variant is opened as a separate
        // font; if it does not open, the run is skipped.
        f = Open(slot == kMain ? style.font : S().cjk, style.pixelSize, outline);
      }
      const bool skip = (outline > 0 && emoji) || !f || utf8.find_first_not_of(' ') == std::string::npos;
      if (!skip) {
        if (SDL_Surface* s = AsArgb(TTF_RenderUTF8_Blended(f, utf8.c_str(), white))) {
          // Lines up the baselines: a main ascent of 30 and an emoji ascent of 25 put the emoji 5
          // pixels lower.
          const int y = top + layout.ascent(kMain) - layout.ascent(slot);
          Blit(out, s, x, y, emoji ? layout.emojiScale() : 1.f);
          SDL_FreeSurface(s);
        }
      }
      // Skipped runs advance too, and by the plain font's width in both passes, which keeps the
      // outline under its fill.
      x += runWidth;
      i = j;
    }
  }
  return out;
}

TextureId MakeTexture(Bitmap& c, const void*& data) {
  const TextureId id = Textures::Create(c.w, c.h, std::move(c.rgba));
  // The stored address lets Ours tell later whether the id still leads to this same picture.
  data = Textures::Get(id);
  return id;
}

// Whether a texture id still names the picture made for it (w < 0: any size).
bool Ours(TextureId id, const void* data, int w, int h) {
  // The texture store can be emptied while a text still holds its id, so the id alone proves
  // nothing. The record's address, empty path and, when given, size must all match.
  const TextureData* t = id ? Textures::Get(id) : nullptr;
  return t && t == data && t->path.empty() && (w < 0 || (t->width == w && t->height == h));
}

}  // namespace

namespace uidetail {

bool RenderedText::Valid() const {
  // The outline is checked without a size because its picture is larger than width and height.
  return Ours(texture, textureData, width, height) &&
         (!outlineTexture || Ours(outlineTexture, outlineData, -1, -1));
}

RenderedText::~RenderedText() {
  // A stale id is left alone, so destroying an old text cannot release a texture that now belongs
  // to something else.
  if (Ours(texture, textureData, width, height)) Textures::Release(texture);
  if (Ours(outlineTexture, outlineData, -1, -1)) Textures::Release(outlineTexture);
}

// Lays the text out anew on each call, without the cache or any texture. Empty text, a size of 0
// or less, or a main font that does not open give a zero extent.
TextExtent MeasureText(const TextStyle& style, std::string_view text) {
  if (text.empty() || style.pixelSize <= 0) return {};
  Layout layout(style);
  if (!layout.ok()) return {};
  layout.Run(text);
  return layout.Extent();
}

void Touch(const RenderedText& r) { r.lastUse = ++S().clock; }

std::shared_ptr<const RenderedText> RenderText(const TextStyle& style, std::string_view text) {
  if (text.empty() || style.pixelSize <= 0) return nullptr;
  State& s = S();
  TextKey key{style, std::string(text)};
  if (auto it = s.texts.find(key); it != s.texts.end()) {
    if (it->second->Valid()) {
      Touch(*it->second);
      return it->second;
    }
    // Its textures are gone, so the text is rendered again below; holders of the old result keep
    // their own share of it.
    s.texts.erase(it);
  }
  Layout layout(style);
  if (!layout.ok()) return nullptr;
  layout.Run(text);
  TextExtent extent = layout.Extent();
  // Text with nothing to show, such as a lone line break, returns null and is not cached.
  if (extent.width <= 0 || extent.height <= 0) return nullptr;
  // The outline's margins count: a width of 8190 with an outline of 2 needs 8194 and is refused.
  if (extent.width + 2 * style.outline > kMaxTextureSide ||
      extent.height + 2 * style.outline > kMaxTextureSide) {
    Log("Text: '" + std::string(text.substr(0, 40)) + "' is too large to draw at " +
        std::to_string(style.pixelSize) + " px");
    return nullptr;
  }
  auto r = std::make_shared<RenderedText>();
  Bitmap fill = Draw(layout, style, extent, 0);
  r->width = fill.w;
  r->height = fill.h;
  r->texture = MakeTexture(fill, r->textureData);
  if (style.outline > 0) {
    Bitmap ring = Draw(layout, style, extent, style.outline);
    r->outline = style.outline;
    r->outlineTexture = MakeTexture(ring, r->outlineData);
  }
  r->lines = extent.lines;
  ++s.renders;
  Touch(*r);
  if (s.texts.size() >= Fonts::kCacheSize) {
    auto oldest = std::min_element(s.texts.begin(), s.texts.end(), [](const auto& a, const auto& b) {
      return a.second->lastUse < b.second->lastUse;
    });
    // Drops only the cache's share; the textures are released once the last holder lets go.
    s.texts.erase(oldest);
  }
  s.texts.emplace(std::move(key), r);
  return r;
}

}  // namespace uidetail

void Fonts::SetFallbacks(std::string cjk, std::string emoji) {
  State& s = S();
  s.cjk = std::move(cjk);
  s.emoji = std::move(emoji);
  // The fallback names are not part of TextKey, so cached pictures could still show the old fonts.
  s.texts.clear();
}

// Really opens the font at a sample size, so it takes a place among the open fonts and logs a
// failure like any other use.
bool Fonts::Available(std::string_view font) { return Open(font, 16, 0) != nullptr; }

bool Fonts::HasGlyph(std::string_view font, char32_t ch) {
  TTF_Font* f = Open(font, 16, 0);
  // Asks only the named font; the fallbacks are not consulted.
  return f && TTF_GlyphIsProvided32(f, ch) != 0;
}

Vec2 Fonts::Measure(std::string_view font, int pixelSize, std::string_view text) {
  TextStyle style;
  style.font = std::string(font);
  style.pixelSize = pixelSize;
  const TextExtent e = uidetail::MeasureText(style, text);
  return {static_cast<float>(e.width), static_cast<float>(e.height)};
}

size_t Fonts::cachedTexts() { return S().texts.size(); }

size_t Fonts::cachedTextBytes() {
  size_t bytes = 0;
  for (const auto& [key, r] : S().texts) {
    // Four bytes a pixel: a 100 x 20 text takes 8000, and an outline of 2 adds 104 x 24 x 4 =
    // 9984.
    bytes += static_cast<size_t>(r->width) * static_cast<size_t>(r->height) * 4;
    if (r->outlineTexture)
      bytes += static_cast<size_t>(r->width + 2 * r->outline) *
               static_cast<size_t>(r->height + 2 * r->outline) * 4;
  }
  return bytes;
}
uint64_t Fonts::renderCount() { return S().renders; }

// Forgets known failures too, so a font that was missing is looked up, and if need be logged,
// again. The fallback names and the counters stay.
void Fonts::Clear() {
  State& s = S();
  s.texts.clear();
  for (auto& [key, f] : s.fonts)
    if (f.font) TTF_CloseFont(f.font);
  s.fonts.clear();
  s.warned.clear();
}

}  // namespace eng
