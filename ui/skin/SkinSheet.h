// The skinned sheets: the sheet, footer sheet and dynamic sheet painted in the skin's
// background and frame colours, the skinned sheet screen, and the dynamic sheet's skinned title
// bar with its show buttons and caption. They keep every behaviour of the plain sheets (rows,
// selection, scrolling, printing); the dynamic one also keeps its scroll bars inside its frame.
//
// CGSkSheet also holds the cell drawing every skinned column uses (DrawSkinFrame,
// DrawSkinText, DrawSkinImageCell, DrawShadowText), reading CGSkSheet's own copy of the cell
// record; screens of other parts call them for their own skinned tables.
//
// Each of the three sheets keeps a class-wide copy of the cell and background records.
#pragma once

#include "ui/sheet/DynamicSheet.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/SheetSkins.h"

namespace ost {

// The cell and background records of one skinned sheet class.
#define CG_SHEET_SKIN_STATE                                                                \
 public:                                                                                   \
  static void SetCellSkin(const SSkSheetCellSkin& skin) { CellState().Set(skin); }         \
  static void SetBackSkin(const SSkSheetBackSkin& skin) { BackState().Set(skin); }         \
  static const SSkSheetCellSkin& GetCellSkin() { return CellState().Get(); }               \
  static const SSkSheetBackSkin& GetBackSkin() { return BackState().Get(); }               \
  static void ResetSkin() {                                                                \
    CellState().Reset();                                                                   \
    BackState().Reset();                                                                   \
  }                                                                                        \
                                                                                           \
 private:                                                                                  \
  static ::ost::CGSkinColors<SSkSheetCellSkin>& CellState() {                              \
    static ::ost::CGSkinColors<SSkSheetCellSkin> state;                                    \
    return state;                                                                          \
  }                                                                                        \
  static ::ost::CGSkinColors<SSkSheetBackSkin>& BackState() {                              \
    static ::ost::CGSkinColors<SSkSheetBackSkin> state;                                    \
    return state;                                                                          \
  }                                                                                        \
                                                                                           \
 public:

// The row-state value that draws the enabled look (shown and enabled); anything else is the
// disabled look.
inline bool CGSkRowEnabled(uint32_t rowState) { return rowState == CG_STATE_ACTIVE; }

class CGSkSheet : public CGSheet {
  CG_CLASS(CGSkSheet, CGSheet)
  CG_SHEET_SKIN_STATE

 public:
  using CGSheet::CGSheet;

  // The background colour filled over the whole sheet with a frame of the sheet's frame width
  // in the frame colour; no shading, no 3-D frame, no corner square.
  void Draw(CDC* dc) override;
  COLORREF GetBackColor() const override { return GetBackSkin().BackColor; }

  // ---- Cell drawing (into the context's coordinates)
  // The fill and the four edges of `frameWidth` by selection and row parity; width <= 0 draws
  // no edges. Edge strips that overlap leave the bottom one on top.
  static void DrawSkinFrame(CDC* dc, const RECT& r, bool selected, bool evenRow, int frameWidth);
  // One line in the colour of the selection and row state, within the rectangle less the
  // margin, vertically centred and clipped to the rectangle. Alignment 1 left, 2 right, 3 centre.
  static void DrawSkinText(CDC* dc, const RECT& r, bool selected, uint32_t rowState, int margin, int alignment,
                           CGFont* font, const CString& text);
  // The plain fill of the state, then the framed image (selected ? 2 : 0) + (disabled ? 1 : 0)
  // + (odd row ? 4 : 0) of the entry over the whole rectangle, through its mask when it has one.
  static void DrawSkinImageCell(CDC* dc, const RECT& r, const SSkinFrame& entry, const CGSkinImageBitmaps& bitmaps,
                                bool selected, uint32_t rowState, bool evenRow);
  // The text at the base offset (the selected offset when selected) plus the shadow offset in
  // the shadow colour, unclipped, then at the base offset in the colour of the state.
  static void DrawShadowText(CDC* dc, const RECT& r, const SSkSLineSkin& entry, bool selected, uint32_t rowState,
                             CGFont* font, int margin, int alignment, const CString& text);
  // The text colour of a cell by selection and row state.
  static COLORREF CellTextColor(bool selected, uint32_t rowState);
  // CGDrawNinePatch of strip image `index` over the rectangle. An image without a mask covers
  // its rectangle whole, so each size of it is composed once and then copied (a nine-patch is
  // nine stretched copies); the composed faces are forgotten whenever the skin changes.
  static void DrawNinePatch(CDC* dc, const RECT& r, const SSkinFrame& entry, const CGSkinImageBitmaps& bitmaps,
                            int index);
  static void ForgetComposedFaces();
};

class CGSkResizeSheet : public CGResizeSheet {
  CG_CLASS(CGSkResizeSheet, CGResizeSheet)
  CG_SHEET_SKIN_STATE

 public:
  using CGResizeSheet::CGResizeSheet;
  void Draw(CDC* dc) override;
  COLORREF GetBackColor() const override { return GetBackSkin().BackColor; }
};

class CGSkDynSheet : public CGDynSheet {
  CG_CLASS(CGSkDynSheet, CGDynSheet)
  CG_SHEET_SKIN_STATE

 public:
  using CGDynSheet::CGDynSheet;
  void Draw(CDC* dc) override;
  COLORREF GetBackColor() const override { return GetBackSkin().BackColor; }
  // Everything inside the frame: the title bar on top, the column header right under it, the
  // vertical bar from the header down to the horizontal bar, the footer above the horizontal
  // bar. Hidden bars keep their place; the screen takes their room.
  void Layout() override;
};

// The scroll area of the rows, filled with its parent's background (inside a skinned sheet the
// skin's background), so the room below the last row shows it.
class CGSkSheetScreen : public CGSheetScreen {
  CG_CLASS(CGSkSheetScreen, CGSheetScreen)

 public:
  using CGSheetScreen::CGSheetScreen;
  void Draw(CDC* dc) override;
  COLORREF GetBackColor() const override { return CGPrimitive::GetBackColor(); }
};

// The id of the dynamic title bar's show button of column i is CG_SHOW_BUTTON_ID_BASE + i.
inline constexpr int CG_SHOW_BUTTON_ID_BASE = 2560;

class CGSkDynSTitleBar : public CGDynSTitleBar {
  CG_CLASS(CGSkDynSTitleBar, CGDynSTitleBar)
  CG_SKIN_RECORD(SSkDynSTitleBarSkin)

 public:
  using CGDynSTitleBar::CGDynSTitleBar;

  // One hidden 18 x 18 skinned show button per column (id 2560 + i; its click shows column i
  // again), with texts[i] as hint when texts are given, then the 150 x 18 title label.
  virtual void CreateShowButtons(int count, const CString* hints, int iconWidth, int iconHeight, int imageCount,
                                 int imageId, int disabledImageId);
  // The hint of each show button there is; nothing for count <= 0 or no texts.
  void SetShowButtonHints(int count, const CString* texts);
  // The group colour, then the background image over the whole bar. The strip holds a single
  // image: a bar that is not shown and enabled draws it too.
  void Draw(CDC* dc) override;
};

}  // namespace ost
