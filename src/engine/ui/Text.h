#pragma once
// A UTF-8 label drawn in its rect. fontSize is in canvas units; the text is rendered at the
// pixel size it covers on screen (fontSize x the canvas scale) so it stays sharp, again when
// the window's scale changes, and never again while nothing changes. The object's own scale
// (a button's pop) stretches the rendered picture instead. Characters the font lacks come
// from the CJK and emoji fallback fonts (see Fonts).
//
// Lines wrap at the rect's width (horizontalOverflow Wrap) and lines below its bottom are
// dropped (verticalOverflow Truncate; one line always stays). With bestFit the size shrinks
// from maxSize towards minSize until the text fits the rect.
//
// A text whose content keeps changing (a clock, a score: it has been drawn with three different
// contents) and holds only digits and a few signs on one line is drawn from one picture per
// character, each rendered once, so a new value costs no rendering and no allocation. Digits
// are all one width and never kerned, so it looks as the whole line would.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
 public:
  using Anchor = TextAnchor;
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };
  enum class FontStyle { Normal, Bold };

  Text() = default;
  explicit Text(std::string s) : text(std::move(s)) {}

  std::string text;
  std::string font;      // a resource path; empty: Fonts::kDefault
  std::string boldFont;  // used for FontStyle::Bold; empty: Fonts::kDefaultBold
  FontStyle fontStyle = FontStyle::Normal;
  float fontSize = 32;
  Anchor alignment = Anchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;
  bool bestFit = false;
  float minSize = 10, maxSize = 40;  // the bestFit range
  float outlineWidth = 0;            // canvas units; 0: none
  Color outlineColor = Color::Black();
  Vec2 shadowOffset{};  // canvas units, y up; (0, 0): none
  Color shadowColor{0, 0, 0, 0.5f};

  // The font file this text uses now (its style applied).
  const std::string& fontPath() const;
  // Size in canvas units at fontSize: the widest paragraph on one line, and the height when
  // wrapped at the current rect width.
  float preferredWidth();
  float preferredHeight();
  // The size the rendered text covers in canvas units (zero before it is first drawn).
  Vec2 renderedSize() const { return renderedSize_; }
  // The font size used at the last draw (differs from fontSize with bestFit).
  float usedFontSize() const { return usedSize_; }

  void Populate(UiMesh& mesh, const UiDrawArgs& args) override;
  void OnDestroy() override { rendered_.reset(); }

 private:
  float FitSize(const Rect& rect, float pixelsPerUnit);
  uidetail::TextStyle StyleAt(float size, const Rect& rect, float pixelsPerUnit) const;

  // The text drawn from per-character pictures (see the top); false: go the whole-line way.
  bool PopulateCells(UiMesh& mesh, const UiDrawArgs& args, int col, int row, float ppu);

  // The per-character pictures, for the style they were made in.
  struct CellPicture {
    char c;
    std::shared_ptr<const uidetail::RenderedText> picture;
  };
  std::vector<CellPicture> cells_;
  uidetail::TextStyle cellStyle_;
  int contents_ = 0;  // how many different contents the whole-line way has rendered

  // What was last rendered; compared field by field each frame so an unchanged text costs no
  // allocation.
  std::shared_ptr<const uidetail::RenderedText> rendered_;
  uidetail::TextStyle style_;
  std::string renderedText_;
  // The last best-fit search, by its inputs.
  std::string fitText_, fitFont_;
  float fitW_ = -1, fitH_ = -1, fitPpu_ = 0, fitMin_ = 0, fitMax_ = 0, fitSpacing_ = 0;
  bool fitWrap_ = false;
  float fitSize_ = 0;
  // The last preferred-size measure, by its inputs.
  std::string prefText_, prefFont_;
  int prefPixels_ = 0;
  float prefWrap_ = -1, prefSpacing_ = 0;
  Vec2 prefSize_{};
  Vec2 renderedSize_{};
  float usedSize_ = 0;
};

}  // namespace eng
