// The gadgets of the manual-sample sheet: one row per sample. CGSkManualSDateTimeLine is the
// first column (the sample's date and time), CGSkManualSChannel one channel's values with the
// channel's label and unit as its title. Unlike the report gadgets, row 0 has the even-row look.
#pragma once

#include <cstdint>
#include <vector>

#include "reports/widgets/ReportWidgetSkins.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/SkinLines.h"

namespace ost {

// Replaces the row painting of its base line with a date and time text per row. The texts come
// from the caller through the setters; nothing here computes them from a time value.
class CGSkManualSDateTimeLine : public CGSkSLine {
  CG_CLASS(CGSkManualSDateTimeLine, CGSkSLine)

 public:
  CGSkManualSDateTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                          int fontSize, const char16_t* title, int alignment, int numberOffset, const char16_t* format);

  // Ignored unless 0 <= row < R.
  void SetDateText(int64_t row, const CString& text);
  // Date and time of a row are set separately, and a row with only one of them set still shows
  // that one.
  void SetTimeText(int64_t row, const CString& text);
  const CString& GetDateText(int64_t row) const;
  const CString& GetTimeText(int64_t row) const;

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawRow(CDC* dc, int64_t row) override;

 private:
  // Shared by Draw and DrawRow; expects a valid context and a row of the sheet.
  void DrawDateRow(CDC* dc, const RECT& r, int64_t row);

  // One entry per row as counted at construction, or both arrays empty if memory ran out.
  std::vector<CString> dates_;
  std::vector<CString> times_;
};

// Stores ready-made value texts and draws them right-aligned. Label and unit belong to the title
// only and don't affect the rows.
class CGSkManualSChannel : public CGSheetArray {
  CG_CLASS(CGSkManualSChannel, CGSheetArray)

 public:
  CGSkManualSChannel(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title);

  void SetTitleText(const CString& text) { label_ = text; }
  void SetUnitText(const CString& text) { unit_ = text; }
  const CString& GetTitleText() const { return label_; }
  const CString& GetUnitText() const { return unit_; }
  // Ignored unless 0 <= row < R.
  void SetValueText(int64_t row, const CString& text);
  const CString& GetValueText(int64_t row) const;

  // The title skin is shared by every column of this class, so applying or resetting it changes
  // them all at their next drawing.
  static void ApplySkin(const SReportSTitleSkin& skin) { TitleState().Set(skin); }
  static const SReportSTitleSkin& GetTitleSkin() { return TitleState().Get(); }
  static void ResetTitleSkin() { TitleState().Reset(); }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawTitle(CDC* dc, int top, int bottom) override;
  // Pressed and hover titles look the same as the normal one.
  void DrawTitlePressed(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawTitleHover(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintTitle(CDC* dc, int top, int bottom) override;
  // Without stored values Draw paints nothing, so the column must not claim to cover its cells.
  bool CoversCells() const override { return !values_.empty(); }

 private:
  // A static inside a function is built at first use, so the skin can be applied before any column
  // exists.
  static CGSkinState<SReportSTitleSkin>& TitleState() {
    static CGSkinState<SReportSTitleSkin> state;
    return state;
  }
  void DrawValueRow(CDC* dc, const RECT& r, int64_t row);

  CString label_;
  CString unit_;
  std::vector<CString> values_;
};

}  // namespace ost
