// Labels for long texts of the information views. A text that holds a TAB gets a tabbed label
// (its own line breaking, tab stops at 180, 280 and 300 pixels, a fixed line height); any other
// text gets a normal label, word-wrapped by the context's DrawText. Both draw their text in one
// shared colour of the running GUI style, not in the label's own text colour.
//
// MeasureText answers how tall a text will be in a label of a given width before the caller
// lays itself out. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/LogFont.h"
#include "ui/framework/Label.h"

namespace ost {

// A text given either as a text or as a string-table id; null is an empty text.
struct SOpeLabelText {
  SOpeLabelText(const CString& text) : text(text) {}
  SOpeLabelText(const char16_t* text) : text(text ? CString(text) : CString()) {}
  SOpeLabelText(unsigned stringId) : id(stringId), isId(true) {}
  // The text itself (a string id is read from the loaded language).
  CString Resolve() const;

  CString text;
  unsigned id = 0;
  bool isId = false;
};

class CGOpeMultilineLabel : public CGLabelEx {
  CG_CLASS(CGOpeMultilineLabel, CGLabelEx)

 public:
  using CGLabelEx::CGLabelEx;

  // The height in pixels the text needs at the label's width, drawn with the font selected in
  // the context.
  virtual int Measure(CDC* dc, const CString& text) = 0;

  // The colour every multi-line label draws its text with (the GUI style's text colour).
  static void ApplyTextColor(COLORREF color);
  static COLORREF GetStyleTextColor();

  // The height a text needs in a label of `width` with the font, margin, alignment and line
  // height given: measured by a label of the same kind on a memory context compatible with
  // `dc` (null: the screen), without a frame or a fill.
  static int MeasureText(CDC* dc, const SOpeLabelText& text, int width, const LOGFONTW& logFont, int margin,
                         int alignment, int lineHeight);

 protected:
  // The text alignment of TextOut for the label's alignment (1 left, 2 right, 3 centre); false
  // for other values, which leave the context's alignment.
  bool TextAlignFor(uint32_t* align) const;
};

// Word-wrapped by the context's DrawText with DT_WORDBREAK.
class CGOpeNormalMultilineLabel : public CGOpeMultilineLabel {
  CG_CLASS(CGOpeNormalMultilineLabel, CGOpeMultilineLabel)

 public:
  CGOpeNormalMultilineLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                            int margin, int filled, COLORREF frameColor, COLORREF backColor, int alignment,
                            COLORREF textColor, int fontSize, int fontStyle, int lineHeight);

  // Frame and fill, then the text wrapped within the margin; the drawn height is kept.
  void Draw(CDC* dc) override;
  // Draws the text into the context at an unbounded height and answers the drawn height (the
  // line height while no text was drawn).
  int Measure(CDC* dc, const CString& text) override;
  int GetDrawnHeight() const { return drawnHeight_; }

 private:
  int drawnHeight_;
};

// Lines of its own breaking, each drawn by TabbedTextOut with the tab stops.
class CGOpeTabbedMultilineLabel : public CGOpeMultilineLabel {
  CG_CLASS(CGOpeTabbedMultilineLabel, CGOpeMultilineLabel)

 public:
  CGOpeTabbedMultilineLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                            int margin, int filled, COLORREF frameColor, COLORREF backColor, int alignment,
                            COLORREF textColor, int fontSize, int fontStyle, int lineHeight);
  ~CGOpeTabbedMultilineLabel() override;
  CGOpeTabbedMultilineLabel(const CGOpeTabbedMultilineLabel&) = delete;
  CGOpeTabbedMultilineLabel& operator=(const CGOpeTabbedMultilineLabel&) = delete;

  // Frame and fill, then one line per line height from the top, each centred on its line.
  void Draw(CDC* dc) override;
  // The number of lines the text takes at the label's width times the line height.
  int Measure(CDC* dc, const CString& text) override;

  int GetTabStopCount() const { return tabStopCount_; }
  const int* GetTabStops() const { return tabStops_; }

  // The next line of `remaining` that fits `width` with the context's selected font: up to the
  // first line feed, at least one character (a surrogate pair stays whole), moved back after its
  // last blank when the cut falls inside a word. The line, one line feed after it and the blanks
  // that follow are taken off `remaining`.
  static CString TakeLine(CDC* dc, int width, CString* remaining);

 private:
  int tabStopCount_ = 3;
  int* tabStops_;
};

// A tabbed label for a text holding a TAB, else a normal one, with the layout values given and
// the text set. The label is a child of the parent.
CGOpeMultilineLabel* CreateOpeTabbedMultilineLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                                   int height, int frameWidth, int margin, int filled,
                                                   COLORREF frameColor, COLORREF backColor, int alignment,
                                                   COLORREF textColor, int fontSize, int fontStyle, int lineHeight,
                                                   const SOpeLabelText& text);

}  // namespace ost
