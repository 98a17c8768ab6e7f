#pragma once
// Fonts for the interface through SDL_ttf. A font is named by its path under the resources
// folder ("Fonts/DejaVuSans.ttf"; an absolute path works too) and opened once per pixel size.
// Text is drawn in runs: each character uses the main font when it has the glyph, else the CJK
// fallback, else the colour-emoji fallback (which has a single bitmap size, so it is drawn at
// that size and scaled down to the line). Measuring needs no window.
//
// Rendered text is kept as one texture per (font, pixel size, outline, wrap width, alignment,
// text), shared by every Text showing the same thing and bounded: past kCacheSize entries the
// least recently drawn one is dropped (a Text still showing it keeps its own reference).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Fonts {
 public:
  static constexpr std::string_view kDefault = "Fonts/DejaVuSans.ttf";
  static constexpr std::string_view kDefaultBold = "Fonts/DejaVuSans-Bold.ttf";
  static constexpr std::string_view kCjkFallback = "Fonts/wqy-microhei.ttc";
  static constexpr std::string_view kEmojiFallback = "Fonts/NotoColorEmoji.ttf";
  static constexpr size_t kCacheSize = 256;

  // Replaces the fallback fonts (empty: none).
  static void SetFallbacks(std::string cjk, std::string emoji);
  // Whether the font opens (logs once per path when it does not).
  static bool Available(std::string_view font);
  // Whether the font itself (no fallback) has a glyph for the character.
  static bool HasGlyph(std::string_view font, char32_t ch);
  // The size in pixels of `text` set on one line per paragraph at `pixelSize`, fallbacks
  // included.
  static Vec2 Measure(std::string_view font, int pixelSize, std::string_view text);

  // Rendered texts in the cache now, and how many were ever rendered (tests use the count to
  // see that unchanged text is not rendered again).
  static size_t cachedTexts();
  static uint64_t renderCount();
  // The bytes of pixels the cached renderings hold (fill and outline pictures).
  static size_t cachedTextBytes();
  // Closes every font and forgets rendered text.
  static void Clear();
};

namespace uidetail {

enum class HAlign { Left, Center, Right };

struct TextStyle {
  std::string font;  // as named by the caller
  int pixelSize = 32;
  int outline = 0;    // pixels; 0: no outline picture
  int wrapWidth = 0;  // pixels; 0: no wrapping
  int maxHeight = 0;  // pixels; lines below it are dropped (one line always stays); 0: any
  HAlign align = HAlign::Left;
  float lineSpacing = 1;
  bool operator==(const TextStyle&) const = default;
};

// Text as laid out and drawn into textures (white, tinted when drawn; emoji keep their colours).
struct RenderedText {
  RenderedText() = default;
  ~RenderedText();
  RenderedText(const RenderedText&) = delete;
  RenderedText& operator=(const RenderedText&) = delete;

  TextureId texture = 0;
  int width = 0, height = 0;  // pixels
  TextureId outlineTexture = 0;
  int outline = 0;  // the outline picture is `outline` pixels larger on every side
  int lines = 0;
  mutable uint64_t lastUse = 0;
  const void* textureData = nullptr;  // to notice a texture store cleared meanwhile
  const void* outlineData = nullptr;

  // Whether the textures are still the ones made for this text (Textures::Clear forgets them).
  bool Valid() const;
};

// Lays out and measures without drawing: the size in pixels and the number of lines.
struct TextExtent {
  int width = 0, height = 0, lines = 0;
};
TextExtent MeasureText(const TextStyle& style, std::string_view text);

// The cached rendering of `text`, rendering it when it is not cached. Empty text or a font that
// cannot be opened give nullptr.
std::shared_ptr<const RenderedText> RenderText(const TextStyle& style, std::string_view text);
// Marks a rendering as drawn now, for the cache's least-recently-drawn order.
void Touch(const RenderedText& r);

}  // namespace uidetail
}  // namespace eng
