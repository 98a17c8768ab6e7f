/*
 * Turns a string into textured quads in one of two ways. Normally Populate has the whole text
 * rendered as one picture and keeps it until the text or style changes; short numeric text whose
 * contents have changed several times is put together from one kept picture per character instead.
 * Pictures are made and measured in pixels, then divided by pixels per unit for the mesh. The
 * preferred sizes and the best-fit search keep their last result along with the inputs it came
 * from, and measure again only when one of these differs.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {
namespace {

using uidetail::HAlign;
using uidetail::TextStyle;

// A static string lets fontPath() return a reference, so comparing fonts every frame copies
// nothing.
const std::string& DefaultFont() {
  static const std::string s{Fonts::kDefault};
  return s;
}
const std::string& DefaultBoldFont() {
  static const std::string s{Fonts::kDefaultBold};
  return s;
}

// Never below 1, because callers pass 0 for "no wrap" or "no height limit": a rect of no width
// still wraps at 1 pixel. 24 units at 1.5 pixels per unit give 36.
int Pixels(float units, float ppu) { return std::max(1, static_cast<int>(std::lround(units * ppu))); }

// Characters of one width, never kerned against each other in the game's fonts.
constexpr char kCellCharacters[] = "0123456789:.,+-/%";

// The length limit bounds the cost, since each character takes up to three quads where a whole
// line takes three in total.
bool CellText(const std::string& t) {
  if (t.empty() || t.size() > 24) return false;
  return t.find_first_not_of(kCellCharacters) == std::string::npos;
}

}  // namespace

// Bold prefers boldFont, then the default bold font if no font is set at all; a font set without a
// bold partner is used for bold text too.
const std::string& Text::fontPath() const {
  if (fontStyle == FontStyle::Bold) {
    if (!boldFont.empty()) return boldFont;
    if (font.empty()) return DefaultBoldFont();
  }
  return font.empty() ? DefaultFont() : font;
}

// The style FitSize measures with. It sets no height limit, so text too tall for the rect shows
// its full height and is rejected.
TextStyle Text::StyleAt(float size, const Rect& rect, float ppu) const {
  TextStyle s;
  s.font = fontPath();
  s.pixelSize = Pixels(size, ppu);
  s.wrapWidth = horizontalOverflow == HorizontalOverflow::Wrap ? Pixels(rect.w, ppu) : 0;
  s.lineSpacing = lineSpacing;
  return s;
}

// Measured at one pixel per unit and without wrapping, so the result is in canvas units and
// doesn't depend on the window. It goes by fontSize even when bestFit is on.
float Text::preferredWidth() {
  const std::string& path = fontPath();
  const int px = Pixels(fontSize, 1);
  // The cache is shared with preferredHeight(), and prefWrap_ 0 marks an unwrapped measurement.
  // With wrapping on, calling the two in turn measures each time.
  if (prefText_ != text || prefFont_ != path || prefPixels_ != px || prefWrap_ != 0 ||
      prefSpacing_ != lineSpacing) {
    TextStyle s;
    s.font = path;
    s.pixelSize = px;
    s.lineSpacing = lineSpacing;
    const uidetail::TextExtent e = uidetail::MeasureText(s, text);
    prefText_ = text;
    prefFont_ = path;
    prefPixels_ = px;
    prefWrap_ = 0;
    prefSpacing_ = lineSpacing;
    prefSize_ = {static_cast<float>(e.width), static_cast<float>(e.height)};
  }
  return prefSize_.x;
}

float Text::preferredHeight() {
  // Wrapped height depends on the rect's current width, so a caller that changes the width must do
  // so before asking for the height.
  const float wrap =
      horizontalOverflow == HorizontalOverflow::Wrap ? RectTransform::Of(gameObject())->rect().w : 0;
  const std::string& path = fontPath();
  const int px = Pixels(fontSize, 1);
  if (prefText_ != text || prefFont_ != path || prefPixels_ != px || prefWrap_ != wrap ||
      prefSpacing_ != lineSpacing) {
    TextStyle s;
    s.font = path;
    s.pixelSize = px;
    s.wrapWidth = wrap > 0 ? Pixels(wrap, 1) : 0;
    s.lineSpacing = lineSpacing;
    const uidetail::TextExtent e = uidetail::MeasureText(s, text);
    prefText_ = text;
    prefFont_ = path;
    prefPixels_ = px;
    prefWrap_ = wrap;
    prefSpacing_ = lineSpacing;
    prefSize_ = {static_cast<float>(e.width), static_cast<float>(e.height)};
  }
  return prefSize_.y;
}

// Finds the largest whole size that fits by halving the range, which relies on larger sizes taking
// more room. From 10 to 40 it tries 25; if that fits, 33; if that doesn't, 29.
float Text::FitSize(const Rect& rect, float ppu) {
  const bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  const std::string& path = fontPath();
  if (fitText_ == text && fitFont_ == path && fitW_ == rect.w && fitH_ == rect.h && fitPpu_ == ppu &&
      fitMin_ == minSize && fitMax_ == maxSize && fitSpacing_ == lineSpacing && fitWrap_ == wrap)
    return fitSize_;
  // Accepts minSize and maxSize in either order and rounds inward: 10.5 and 20.7 search 11 to 20.
  int lo = std::max(1, static_cast<int>(std::ceil(std::min(minSize, maxSize))));
  int hi = std::max(lo, static_cast<int>(std::floor(std::max(minSize, maxSize))));
  // Half a pixel of slack, so rounding to whole pixels doesn't reject a size that just fits.
  const float roomW = rect.w * ppu + 0.5f, roomH = rect.h * ppu + 0.5f;
  auto fits = [&](int size) {
    const uidetail::TextExtent e = uidetail::MeasureText(StyleAt(static_cast<float>(size), rect, ppu), text);
    // Wrapped text is judged by height alone, as its lines are already broken to the rect's width.
    return e.height <= roomH && (wrap || e.width <= roomW);
  };
  // If nothing fits, the smallest size is used and the text overflows.
  int best = lo;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  fitText_ = text;
  fitFont_ = path;
  fitW_ = rect.w;
  fitH_ = rect.h;
  fitPpu_ = ppu;
  fitMin_ = minSize;
  fitMax_ = maxSize;
  fitSpacing_ = lineSpacing;
  fitWrap_ = wrap;
  fitSize_ = static_cast<float>(best);
  return fitSize_;
}

void Text::Populate(UiMesh& mesh, const UiDrawArgs& args) {
  if (text.empty()) {
    rendered_.reset();
    renderedSize_ = {};
    return;
  }
  // Later sizes are divided by this, so it must not be zero.
  const float ppu = args.pixelsPerUnit > 0 ? args.pixelsPerUnit : 1;
  const Rect& r = args.rect;
  const auto anchor = static_cast<int>(alignment);
  // Alignment counts row by row from the top left: 5 is column 2, row 1, the middle of the right
  // edge.
  const int col = anchor % 3, row = anchor / 3;
  const float size = bestFit ? FitSize(r, ppu) : fontSize;
  usedSize_ = size;

  const std::string& path = fontPath();
  const int px = Pixels(size, ppu);
  const int wrap = horizontalOverflow == HorizontalOverflow::Wrap ? Pixels(r.w, ppu) : 0;
  const int maxHeight = verticalOverflow == VerticalOverflow::Truncate ? Pixels(r.h, ppu) : 0;
  const int outline = outlineWidth > 0 ? Pixels(outlineWidth, ppu) : 0;
  const HAlign align = col == 0 ? HAlign::Left : col == 1 ? HAlign::Center : HAlign::Right;
  // contents_ counts renders with new text, so a label that never changes keeps its single
  // picture. Best-fit text stays out because its size can change with its contents.
  if (contents_ >= 3 && !bestFit && CellText(text)) {
    // Compared field by field: building a style each frame would copy the font's name.
    if (cellStyle_.font != path || cellStyle_.pixelSize != px || cellStyle_.outline != outline ||
        cellStyle_.lineSpacing != lineSpacing) {
      cells_.clear();
      cellStyle_ = TextStyle{};
      cellStyle_.font = path;
      cellStyle_.pixelSize = px;
      cellStyle_.outline = outline;
      cellStyle_.lineSpacing = lineSpacing;
    }
    // On false nothing has been added to the mesh yet, so the whole-line way below can draw
    // without doubling.
    if (PopulateCells(mesh, args, col, row, ppu)) return;
  }
  // A picture that is no longer Valid() is rendered again even if text and style are the same.
  if (!rendered_ || !rendered_->Valid() || renderedText_ != text || style_.font != path ||
      style_.pixelSize != px || style_.wrapWidth != wrap || style_.maxHeight != maxHeight ||
      style_.outline != outline || style_.align != align || style_.lineSpacing != lineSpacing) {
    style_.font = path;
    style_.pixelSize = px;
    style_.wrapWidth = wrap;
    style_.maxHeight = maxHeight;
    style_.outline = outline;
    style_.align = align;
    style_.lineSpacing = lineSpacing;
    // Must come before renderedText_ is overwritten; a change of style alone doesn't count.
    if (renderedText_ != text) ++contents_;
    renderedText_ = text;
    rendered_ = uidetail::RenderText(style_, text);
  }
  if (!rendered_) {
    renderedSize_ = {};
    return;
  }
  uidetail::Touch(*rendered_);

  const float w = static_cast<float>(rendered_->width) / ppu, h = static_cast<float>(rendered_->height) / ppu;
  renderedSize_ = {w, h};
  // Text 80 wide centred in a rect 200 wide starts 60 in. With y up, row 0 sits against the upper
  // edge, r.y + r.h.
  const float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
  const float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
  const Rect whole{0, 0, 1, 1};

  // Shadow, outline and letters are added in this order so that each covers the one before. The
  // shadow reuses the letters' picture in another colour.
  if (shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0)) {
    mesh.Begin(rendered_->texture, text);
    mesh.Quad({x + shadowOffset.x, y + shadowOffset.y, w, h}, whole, uidetail::Mul(shadowColor, args.tint));
  }
  if (rendered_->outlineTexture && outlineColor.a > 0) {
    // The outline picture is larger by its width on each side: for letters 80 wide and an outline
    // of 3, the quad is 86 wide and starts 3 to the left.
    const float o = static_cast<float>(rendered_->outline) / ppu;
    mesh.Begin(rendered_->outlineTexture, text);
    mesh.Quad({x - o, y - o, w + 2 * o, h + 2 * o}, whole, uidetail::Mul(outlineColor, args.tint));
  }
  mesh.Begin(rendered_->texture, text);
  mesh.Quad({x, y, w, h}, whole, uidetail::Mul(color, args.tint));
}

// Gathers and measures every picture first and adds quads only once nothing can fail, so a false
// return leaves the mesh untouched.
bool Text::PopulateCells(UiMesh& mesh, const UiDrawArgs& args, int col, int row, float ppu) {
  // The picture of every character the way can draw, all made at once (a clock would otherwise
  // meet a new digit now and then for a while), kept for the text's life.
  if (cells_.empty()) {
    // Leaves out the terminating zero: 17 characters.
    cells_.reserve(sizeof kCellCharacters - 1);
    for (const char c : std::string_view(kCellCharacters))
      cells_.push_back({c, uidetail::RenderText(cellStyle_, std::string_view(&c, 1))});
  }
  int width = 0, height = 0;
  for (const char c : text) {
    auto it = std::find_if(cells_.begin(), cells_.end(), [c](const CellPicture& p) { return p.c == c; });
    // Only the character whose picture is missing or no longer valid is rendered again.
    if (it == cells_.end() || !it->picture || !it->picture->Valid()) {
      auto made = uidetail::RenderText(cellStyle_, std::string_view(&c, 1));
      if (!made) return false;
      if (it == cells_.end()) {
        cells_.push_back({c, std::move(made)});
        // push_back may move the vector's storage, so the iterator is taken afresh.
        it = cells_.end() - 1;
      } else {
        it->picture = std::move(made);
      }
    }
    uidetail::Touch(*it->picture);
    width += it->picture->width;
    height = std::max(height, it->picture->height);
  }
  const Rect& r = args.rect;
  // One line that fits where the whole line would wrap; otherwise the whole-line way decides.
  if (horizontalOverflow == HorizontalOverflow::Wrap && static_cast<float>(width) > r.w * ppu + 0.5f) return false;
  const float w = static_cast<float>(width) / ppu, h = static_cast<float>(height) / ppu;
  renderedSize_ = {w, h};
  const float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
  const float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
  const Rect whole{0, 0, 1, 1};
  // The same three passes as a whole line: shadow, outline, then the letters.
  const auto pass = [&](int which, Vec2 offset, Color tint) {
    // Each pass restarts at the same left edge and advances by picture widths, so the three line
    // up.
    float x = x0;
    for (const char c : text) {
      // Always found, as the measuring loop above has added every character of the text.
      const auto it = std::find_if(cells_.begin(), cells_.end(), [c](const CellPicture& p) { return p.c == c; });
      const uidetail::RenderedText& g = *it->picture;
      const float gw = static_cast<float>(g.width) / ppu, gh = static_cast<float>(g.height) / ppu;
      if (which == 1 && g.outlineTexture) {
        const float o = static_cast<float>(g.outline) / ppu;
        mesh.Begin(g.outlineTexture, text);
        mesh.Quad({x - o + offset.x, y - o + offset.y, gw + 2 * o, gh + 2 * o}, whole, tint);
      } else if (which != 1) {
        mesh.Begin(g.texture, text);
        mesh.Quad({x + offset.x, y + offset.y, gw, gh}, whole, tint);
      }
      // Advances even when a character has no outline picture, or the outlines after it would
      // slide left.
      x += gw;
    }
  };
  if (shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0))
    pass(0, shadowOffset, uidetail::Mul(shadowColor, args.tint));
  if (cellStyle_.outline > 0 && outlineColor.a > 0) pass(1, {}, uidetail::Mul(outlineColor, args.tint));
  pass(2, {}, uidetail::Mul(color, args.tint));
  return true;
}

}  // namespace eng
