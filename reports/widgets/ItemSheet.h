// The item sheet: a skinned sheet whose rows come in items of a fixed number of rows, so that a
// printed page holds only whole items. And the TLOG value column: one TLOG channel's values with
// the channel's name, unit line and colour bar as its title.
#pragma once

#include <cstdint>
#include <vector>

#include "reports/widgets/ReportWidgetSkins.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

class CGSkItemSheet : public CGSkSheet {
  CG_CLASS(CGSkItemSheet, CGSkSheet)

 public:
  using CGSkSheet::CGSkSheet;

  // Set to at least 1 before printing; every creator sets it right after construction.
  void SetRowsPerItem(int count) { rowsPerItem_ = count; }
  int GetRowsPerItem() const { return rowsPerItem_; }

  // The sheet's print layout, with rows per page ((H / h) - 1) / k * k: one row for the title,
  // the rest whole items. A page that holds no whole item gives 0 pages.
  void ScalePrintLayoutAll(int scale) override;

 private:
  int rowsPerItem_ = 0;
};

class CGSkTLogSNums : public CGSheetArray {
  CG_CLASS(CGSkTLogSNums, CGSheetArray)

 public:
  CGSkTLogSNums(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                const char16_t* title);

  void SetBarColour(COLORREF colour) { barColour_ = colour; }
  COLORREF GetBarColour() const { return barColour_; }
  void SetSubTitle(const CString& text) { subTitle_ = text; }
  const CString& GetSubTitle() const { return subTitle_; }
  // Rows outside the column are ignored.
  void SetValueText(int64_t row, const CString& text);
  const CString& GetValueText(int64_t row) const;

  static void ApplySkin(const SReportSTitleSkin& skin) { TitleState().Set(skin); }
  static const SReportSTitleSkin& GetTitleSkin() { return TitleState().Get(); }
  static void ResetTitleSkin() { TitleState().Reset(); }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawTitle(CDC* dc, int top, int bottom) override;
  void DrawTitlePressed(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintTitle(CDC* dc, int top, int bottom) override;
  bool CoversCells() const override { return !values_.empty(); }

 private:
  static CGSkinState<SReportSTitleSkin>& TitleState() {
    static CGSkinState<SReportSTitleSkin> state;
    return state;
  }
  void DrawValueRow(CDC* dc, const RECT& r, int64_t row);

  // R entries, R the sheet's row count at construction.
  std::vector<CString> values_;
  CString subTitle_;
  COLORREF barColour_ = 0x02000000;
};

}  // namespace ost
