// The skinned line columns: the row-number line, the check-icon line, the label line and the
// channel line keep their bases' behaviour and data and paint each cell from the line skin, a
// framed image per row (even or odd, selected, disabled) with a shadowed text. The channel line
// never looks selected and shrinks its font to fit, down to height 4.
//
// The min/max channel line is the row-title column of a cursor readout: for min/max data it
// draws each pair of rows (maximum above, minimum below) as one double cell with the channel
// name, a second text, the channel colour as a bar and "Max"/"Min" labels at the right; with the
// single-row flag it is a plain skinned channel line.
#pragma once

#include "ui/sheet/Lines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

class CGSkSLine : public CGSLine {
  CG_CLASS(CGSkSLine, CGSLine)
  CG_SKIN_RECORD(SSkSLineSkin)

 public:
  using CGSLine::CGSLine;
  // Clipped to the column's visible rectangle.
  void DrawRow(CDC* dc, int64_t row) override;

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
};

// The line-number column of sheets whose rows are picked one at a time by their number: a press
// selects its row alone (below the last row: none), the pointer is not followed while the
// button is held, there is no title cell, and the rows appear only when the column is painted
// whole.
class CGSkSSingleSelLine : public CGSkSLine {
  CG_CLASS(CGSkSSingleSelLine, CGSkSLine)

 public:
  CGSkSSingleSelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title, int alignment, int numberOffset, const char16_t* format)
      : CGSkSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, alignment, numberOffset,
                  format) {}

  // A title-look cell: the title colour inside a raised (selected: sunken) 1-pixel frame and the
  // text centred; engraved for a title button not shown and enabled along its path.
  virtual void DrawCellFace(CDC* dc, const RECT& r, bool selected, CGFont* font, const CString& text);

  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}
  void DrawTitle(CDC* dc, int top, int bottom) override {}
  void DrawTitlePressed(CDC* dc, int top, int bottom) override {}
  void DrawTitleHover(CDC* dc, int top, int bottom) override {}
  void DrawRow(CDC* dc, int64_t row) override {}
  // The row at the point's height whatever its x; -1 above the first row or below the last.
  int64_t RowFromPoint(const CGPoint64& point) const override;
};

class CGSkSCheckIconLine : public CGSCheckIconLine {
  CG_CLASS(CGSkSCheckIconLine, CGSCheckIconLine)
  CG_SKIN_RECORD(SSkSLineSkin)

 public:
  using CGSCheckIconLine::CGSCheckIconLine;
  static void SetCheckSkin(const SSkSCheckIconLineSkin& skin) { CheckState().Set(skin); }
  static const SSkSCheckIconLineSkin& GetCheckSkin() { return CheckState().Get(); }
  static void ResetCheckSkin() { CheckState().Reset(); }
  void DrawRow(CDC* dc, int64_t row) override;

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  static CGSkinState<SSkSCheckIconLineSkin>& CheckState() {
    static CGSkinState<SSkSCheckIconLineSkin> state;
    return state;
  }
};

class CGSkSLabelLine : public CGSLabelLine {
  CG_CLASS(CGSkSLabelLine, CGSLabelLine)
  CG_SKIN_RECORD(SSkSLineSkin)

 public:
  using CGSLabelLine::CGSLabelLine;
  void DrawRow(CDC* dc, int64_t row) override;

 protected:
  // The cell image, and the label when it is not empty.
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
};

class CGSkSChannelLine : public CGSChannelLine {
  CG_CLASS(CGSkSChannelLine, CGSChannelLine)
  CG_SKIN_RECORD(SSkSLineSkin)

 public:
  using CGSChannelLine::CGSChannelLine;
  static void SetFrameSkin(const SSkSChannelLineSkin& skin) { FrameState().Set(skin); }
  static const SSkSChannelLineSkin& GetFrameSkin() { return FrameState().Get(); }
  static void ResetFrameSkin() { FrameState().Reset(); }

  void DrawRow(CDC* dc, int64_t row) override;
  // The line skin's font style, one height smaller at a time down to 4 until the text fits the
  // cell less its image edges, 5 pixels and, for the colour square, the square.
  CGFont* GetFittingFont(CDC* dc, const CString& text) override;

 protected:
  // Never selected: the cell image, the colour bar (style 0) or square (style 1) framed in the
  // frame colour, and the label; other styles draw nothing.
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  static CGSkinColors<SSkSChannelLineSkin>& FrameState() {
    static CGSkinColors<SSkSChannelLineSkin> state;
    return state;
  }
};

class CGSkSMinMaxChannelLine : public CGSkSChannelLine {
  CG_CLASS(CGSkSMinMaxChannelLine, CGSkSChannelLine)

 public:
  // The channel line with a title text and a colour bar.
  CGSkSMinMaxChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                         int fontSize, const char16_t* title);

  // Bit 0 set: one row per channel, drawn and printed as the skinned channel line.
  void SetSingleRow(int single) { singleRow_ = single; }
  int GetSingleRow() const { return singleRow_; }
  // The lower text of a row's pair (read from the even row); rows outside the column are ignored.
  void SetRowSecondText(int64_t row, const CString& text);
  const CString& GetRowSecondText(int64_t row) const { return secondTexts_.At(row); }

  void Draw(CDC* dc) override;
  // The pair of the row (rounded down to even) in the even row's rectangle made twice as tall.
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  bool MinMax() const { return (singleRow_ & 1) == 0; }
  void DrawPair(CDC* dc, const RECT& r, int64_t even);
  void PrintPair(CDC* dc, const RECT& r, int64_t even);

  int singleRow_ = 0;
  // One per row, moved with every row operation like the labels and colours.
  CGRowArray<CString> secondTexts_;
};

}  // namespace ost
