// Column kinds for on/off and one-of-n values: toggles (a check mark per row), groups (child
// columns side by side under one title, sharing the group's rows, whose row state gates
// theirs), radio boxes (a group of radio-button columns that keeps the chosen option per row)
// and radio buttons (one option of a radio box, elsewhere a toggle with a round mark).
//
// A toggle flips on the press and flips back when the pointer leaves the row before the
// release, so a press dragged off changes nothing; the release over the row fires event 1.
// Under a root with keyboard navigation (a dialog's) a toggle column is one stop of the Tab
// order: the focus lies on the sheet's current row (the dotted mark inside its cell), Up and
// Down move it over the enabled rows, and Space flips the row as a click does. An option column
// is a stop of its own the same way, Space choosing its option for the row.
#pragma once

#include "ui/sheet/SheetArray.h"

namespace ost {

class CGSToggleButtons : public CGSheetArray {
  CG_CLASS(CGSToggleButtons, CGSheetArray)

 public:
  // Inside the screen every cell gets its framed face.
  bool CoversCells() const override { return true; }
  // The first min(count, rows) rows take the values, the others 0 (null values: all 0).
  CGSToggleButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   unsigned titleId, int count, const int* values);
  CGSToggleButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   const char16_t* title, int count = 0, const int* values = nullptr);

  void GetRowInt(int64_t row, int* out) const override;
  void SetRowInt(int64_t row, int value) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // Event 1.
  void OnAction() override { FireEvent(CG_EVENT_VALUE_CHANGED); }
  // ---- Keyboard focus
  bool IsFocusable() const override;
  CGPrimitive* FirstFocusable() override { return IsFocusable() ? this : nullptr; }
  CGPrimitive* LastFocusable() override { return IsFocusable() ? this : nullptr; }
  // The current row (the first one when there is none) is scrolled into view and the column
  // takes its root's focus.
  void TakeFocus(CGPrimitive* previous) override;
  bool OnFocusKey(uint32_t key) override;
  void DrawFocusMark(CDC* dc) override;

 protected:
  virtual void DrawCell(CDC* dc, const RECT& r, int64_t row);
  int Value(int64_t row) const { return values_.At(row); }
  void Flip(int64_t row);
  // The row painted into the back buffer and shown.
  void RedrawRow(int64_t row);

 private:
  void Init(int count, const int* values);
  CGRowArray<int> values_;
};

class CGSGroup : public CGSheetArray {
  CG_CLASS(CGSGroup, CGSheetArray)

 public:
  CGSGroup(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
           unsigned titleId, int groupTitle);
  CGSGroup(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
           const char16_t* title, int groupTitle);

  int HasGroupTitle() const { return groupTitle_; }
  // The visible children side by side, each as tall as all rows.
  void Layout() override;
  void ScalePrintLayout(int scale) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  int GetTitleDepth() const override;
  void DrawTitle(CDC* dc, int top, int bottom) override;
  void DrawTitlePressed(CDC* dc, int top, int bottom) override;
  void DrawTitleHover(CDC* dc, int top, int bottom) override;
  void PrintTitle(CDC* dc, int top, int bottom) override;
  // Passed to every child column first.
  void InsertRows(int64_t at, int64_t count) override;
  void DeleteRows(int64_t at, int64_t count) override;
  void SetRowCount(int64_t count) override;

 private:
  void DrawGroupTitle(CDC* dc, int top, int bottom, int look);
  int groupTitle_;
};

class CGSRadioBoxs : public CGSGroup {
  CG_CLASS(CGSRadioBoxs, CGSGroup)

 public:
  // The first min(count, rows) rows take the options, the others 0.
  CGSRadioBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               unsigned titleId, int count, const int* options);
  CGSRadioBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               const char16_t* title, int count = 0, const int* options = nullptr);

  // The chosen option.
  void GetRowInt(int64_t row, int* out) const override;
  // Stores the option; every option column gets 0 for the row and the chosen one 1.
  void SetRowInt(int64_t row, int option) override;
  int Option(int64_t row) const { return options_.At(row); }

 private:
  void Init(int count, const int* options);
  CGRowArray<int> options_;
};

class CGSRadioButtons : public CGSToggleButtons {
  CG_CLASS(CGSRadioButtons, CGSToggleButtons)

 public:
  CGSRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int markStyle,
                  int fontSize, unsigned titleId);
  CGSRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                  unsigned titleId);
  CGSRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                  const char16_t* title);

  virtual void SetMarkStyle(int style) { markStyle_ = style; }
  // A stop of the Tab order as a check-box column is; Space chooses the column's option for the
  // focused row as a click does (in a box, every other column of the row is cleared).
  bool OnFocusKey(uint32_t key) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override { DrawRadioCell(dc, r, row, true); }
  // The face and the mark; with `label`, the title beside the mark of a frameless column.
  void DrawRadioCell(CDC* dc, const RECT& r, int64_t row, bool label);

 private:
  CGSRadioBoxs* Box() const { return CGCast<CGSRadioBoxs>(GetParent()); }
  void InitFromBox();
  int markStyle_ = 0;
};

}  // namespace ost
