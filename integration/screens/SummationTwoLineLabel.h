// The label of every cell of the integration legend and cursor read-out: a skinned label that
// never cuts a text too wide for it, but draws it at half the font size in two lines, the first
// holding as many leading characters as fit, the second the rest. A text that fits is drawn as
// the skinned label draws it.
#pragma once

#include "platform/CString.h"
#include "ui/skin/Labels.h"

namespace ost {

class CGFont;

// The number of leading UTF-16 units of `text` that fit `width` in `font`: the largest prefix,
// grown one character at a time until one is too wide, that never ends inside a surrogate
// pair; 0 when not even the first character fits.
int SummationTwoLineSplit(CGFont* font, const CString& text, int width);

class CGSummationTwoLineLabel : public CGSkLabel {
  CG_CLASS(CGSummationTwoLineLabel, CGSkLabel)

 public:
  using CGSkLabel::CGSkLabel;
  // As the legend makes them: id 0, state 3, no size, not filled, the parent's background,
  // left-aligned, the base font size, no text.
  explicit CGSummationTwoLineLabel(CGCore* parent);

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  void DrawLines(CDC* dc, const RECT& r, int width, CGFont* font, bool print);
};

}  // namespace ost
