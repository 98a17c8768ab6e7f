/*
 * Draws small debug texts with a built-in pixel font, above the overlay canvas. Draw stores a
 * label for the current frame and, on its first call, registers a render source that runs Collect.
 * Collect builds the glyph atlas when needed and has AddLabel turn each label into a backdrop quad
 * and one item holding its glyphs. The labels live in one shared state and last a single frame:
 * Draw, Collect and Count each drop older ones first, so a text must be drawn again every frame to
 * stay visible.
 */
#include "engine/ui/DebugLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

namespace eng {
namespace {

// Rows top to bottom; bit 4 is the leftmost pixel. Characters ' ' (0x20) to '_' (0x5F).
// clang-format off
constexpr uint8_t kFont[64][7] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},  // !
    {0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00},  // "
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A},  // #
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04},  // $
    {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03},  // %
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D},  // &
    {0x04, 0x04, 0x04, 0x00, 0x00, 0x00, 0x00},  // quote
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},  // (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08},  // )
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00},  // *
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},  // +
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08},  // ,
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},  // .
    {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00},  // /
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},  // :
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08},  // ;
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},  // <
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00},  // =
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},  // >
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},  // ?
    {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E},  // @
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},  // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},  // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},  // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},  // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},  // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // X
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04},  // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Z
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E},  // [
    {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00},  // backslash
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E},  // ]
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00},  // ^
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F},  // _
};
// clang-format on
constexpr uint8_t kBox[7] = {0x00, 0x1F, 0x11, 0x11, 0x11, 0x1F, 0x00};  // characters the font lacks
// The box follows the font's 64 glyphs (0 to 63) in the atlas, which puts it at column 0 of row 4.
constexpr int kBoxGlyph = 64;
static_assert(DebugLabel::kCameraDepth > RenderSystem::kOverlayDepth, "labels draw over the overlay canvas");

// The atlas: 16 glyphs a row in cells one pixel wider and taller than a glyph, so filtering
// at the edge of one never picks up its neighbour.
constexpr int kCellW = DebugLabel::kGlyphWidth + 1, kCellH = DebugLabel::kGlyphHeight + 1;
// 65 glyphs at 16 a row need 5 rows; a larger font needs more, or its last glyphs would be written
// past the pixel buffer.
constexpr int kColumns = 16, kRows = 5;
constexpr int kAtlasW = kColumns * kCellW, kAtlasH = kRows * kCellH;

// Owns a copy of the text, because the caller's string_view may be gone by the time Collect runs.
struct Label {
  ScreenRect rect;
  std::string text;
  Color color, background;
};

struct State {
  std::vector<Label> labels;
  // The frame the labels belong to; -1 stands for none, so the next Expire clears the list and
  // stamps it anew.
  int64_t frame = -1;
  TextureId atlas = 0;
  bool registered = false;
};

State& S() {
  static State s;
  return s;
}

// Drops labels of earlier frames.
void Expire(State& s) {
  if (s.frame == Time::frameCount()) return;
  s.labels.clear();
  s.frame = Time::frameCount();
}

TextureId Atlas() {
  State& s = S();
  // The texture store may have been cleared (tests do) and the id handed to another picture.
  const TextureData* t = s.atlas ? Textures::Get(s.atlas) : nullptr;
  // The size and the empty path serve as the atlas's signature. If either differs, or the texture
  // is gone, a new atlas is built and its id remembered.
  if (t && t->width == kAtlasW && t->height == kAtlasH && t->path.empty()) return s.atlas;
  std::vector<uint8_t> px(static_cast<size_t>(kAtlasW) * kAtlasH * 4, 0);
  for (int g = 0; g <= kBoxGlyph; ++g) {
    const uint8_t* rows = g < kBoxGlyph ? kFont[g] : kBox;
    // Glyph 33, the letter A, goes to column 33 % 16 = 1 and row 33 / 16 = 2. AddLabel uses the
    // same arithmetic for its texture coordinates, so the two must change together.
    const int x0 = (g % kColumns) * kCellW, y0 = (g / kColumns) * kCellH;
    for (int y = 0; y < DebugLabel::kGlyphHeight; ++y)
      for (int x = 0; x < DebugLabel::kGlyphWidth; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y0 + y) * kAtlasW + x0 + x) * 4];
        // Transparent pixels are white as well, so filtering at a glyph's edge does not mix in
        // black.
        p[0] = p[1] = p[2] = 255;  // white, tinted by the vertex colour
        p[3] = (rows[y] >> (DebugLabel::kGlyphWidth - 1 - x)) & 1 ? 255 : 0;
      }
  }
  s.atlas = Textures::Create(kAtlasW, kAtlasH, std::move(px));
  return s.atlas;
}

// The atlas glyph for a byte of text, or -1 for none (a UTF-8 continuation byte: a character
// made of several bytes shows as one box).
int GlyphOf(unsigned char c) {
  // The font stops at 0x5F, so small letters are shown as capitals, and the few signs above that
  // range borrow a similar glyph below.
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case '{':
      c = '(';
      break;
    case '}':
      c = ')';
      break;
    case '`':
      c = '\'';
      break;
    case '~':
      c = '-';
      break;
    case '\t':
      c = ' ';
      break;
    default:
      break;
  }
  // The lead byte of a multi-byte character falls through to the box and its continuation bytes
  // are skipped: the bytes C3 A9 give one box, not two.
  if (c >= 0x80 && c < 0xC0) return -1;
  if (c >= 0x20 && c < 0x60) return c - 0x20;
  return kBoxGlyph;
}

void AddLabel(DrawList& out, TextureId atlas, const Label& l) {
  const int lines = 1 + static_cast<int>(std::count(l.text.begin(), l.text.end(), '\n'));
  // The largest whole scale at which all lines fit the rect's height, so font pixels keep an even
  // size. With cells 8 pixels high, two lines in a rect 50 high give floor(50 / 16) = 3. The scale
  // never drops below 1; text that is still too tall is clipped. The width plays no part.
  const float scale = std::max(1.f, std::floor(l.rect.h / (static_cast<float>(lines) * kCellH)));
  const float advance = kCellW * scale, lineHeight = kCellH * scale;
  const float gw = DebugLabel::kGlyphWidth * scale, gh = DebugLabel::kGlyphHeight * scale;
  const float right = l.rect.x + l.rect.w, bottom = l.rect.y + l.rect.h;

  const auto first = static_cast<uint32_t>(out.vertices.size());
  float x = l.rect.x + scale, y = l.rect.y + scale, widest = 0;
  int line = 0;
  for (unsigned char c : l.text) {
    if (c == '\n') {
      ++line;
      x = l.rect.x + scale;
      y += lineHeight;
      continue;
    }
    const int g = GlyphOf(c);
    if (g < 0) continue;
    // Goes on to the next character instead of stopping, because a later newline may start a line
    // that fits again.
    if (x + gw > right || y + gh > bottom) {
      x += advance;  // clipped: the rest of the line is cut off
      continue;
    }
    // A space needs no quad but still advances and counts towards the backdrop's width.
    if (g != 0) {
      const Vec2 q[4] = {{x, y}, {x + gw, y}, {x + gw, y + gh}, {x, y + gh}};
      const Rect uv{static_cast<float>((g % kColumns) * kCellW) / kAtlasW,
                    static_cast<float>((g / kColumns) * kCellH) / kAtlasH,
                    static_cast<float>(DebugLabel::kGlyphWidth) / kAtlasW,
                    static_cast<float>(DebugLabel::kGlyphHeight) / kAtlasH};
      out.PushQuad(q, uv, l.color);
    }
    x += advance;
    widest = std::max(widest, x - l.rect.x);
  }
  // Counted before the backdrop is added, so the backdrop's vertices stay out of the glyph item's
  // range.
  const auto count = static_cast<uint32_t>(out.vertices.size()) - first;
  // widest stays 0 when the text is empty or no character fits, and then there is no backdrop.
  if (l.background.a > 0 && widest > 0) {
    // The extra scale leaves a margin of one font pixel below the last line, like the one above
    // the first. Two lines at scale 3 with 8-pixel cells need 2 * 24 + 3 = 51, cut to 50 in a rect
    // of that height.
    const float h = std::min(static_cast<float>(line + 1) * lineHeight + scale, l.rect.h);
    const float w = std::min(widest + scale, l.rect.w);
    const Vec2 q[4] = {{l.rect.x, l.rect.y},
                       {l.rect.x + w, l.rect.y},
                       {l.rect.x + w, l.rect.y + h},
                       {l.rect.x, l.rect.y + h}};
    // The backdrop goes after the glyphs in the vertex buffer but sorts under them by order.
    DrawItem& back = out.AddQuad(0, q, {0, 0, 1, 1}, l.background);
    back.camera = DebugLabel::kCameraDepth;
    back.order = 0;
    back.label = "DebugLabel backdrop";
  }
  // Text made only of spaces may have a backdrop but has no glyphs to draw.
  if (count == 0) return;
  DrawItem& item = out.AddItem(atlas, first, count);
  item.camera = DebugLabel::kCameraDepth;
  item.order = 1;
  item.label = l.text;
}

}  // namespace

void DebugLabel::Draw(ScreenRect rect, std::string_view text, Color color, Color background) {
  State& s = S();
  // The source is added once and stays; Clear leaves this flag alone, so a later Draw does not
  // register a second source and draw every label twice.
  if (!s.registered) {
    s.registered = true;
    RenderSystem::AddSource([](DrawList& out) { DebugLabel::Collect(out); });
  }
  // Must come before the push: with an old frame number still in place, the next Expire would
  // throw the new label away.
  Expire(s);
  // NaN passes the `<= 0` tests below, since comparisons with it are false, so it has to be caught
  // here, along with infinite sizes that would give an infinite scale.
  const bool finite =
      std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.w) && std::isfinite(rect.h);
  if (!finite || rect.w <= 0 || rect.h <= 0) return;
  s.labels.push_back({rect, std::string(text), color, background});
}

// Leaves the labels in place, so collecting twice within a frame gives the same items. The atlas
// is not created until there is a label to draw.
void DebugLabel::Collect(DrawList& out) {
  State& s = S();
  Expire(s);
  if (s.labels.empty()) return;
  const TextureId atlas = Atlas();
  for (const Label& l : s.labels) AddLabel(out, atlas, l);
}

size_t DebugLabel::Count() {
  State& s = S();
  Expire(s);
  return s.labels.size();
}

// Forgets the labels but keeps the atlas and the registered source for the next Draw.
void DebugLabel::Clear() {
  State& s = S();
  s.labels.clear();
  s.frame = -1;
}

}  // namespace eng
