// Column kinds holding one text per row: read-only labels, editable texts (the in-place editor
// opens on a released press or by keyboard navigation, and the committed text is cut to a
// length limit in characters or in code-page bytes), and push buttons whose click fires event 2
// for the sheet's current row.
#pragma once

#include "ui/sheet/SheetArray.h"

namespace ost {

// The face of a plain cell: filled (selected or not) inside `frameWidth` rings of the cell
// edges, or, without a frame, filled inside a 1-pixel margin.
void CGDrawSheetCellFace(CDC* dc, const RECT& r, int frameWidth, bool selected);
COLORREF CGSheetCellFill(bool selected);

class CGSLabels : public CGSheetArray {
  CG_CLASS(CGSLabels, CGSheetArray)

 public:
  bool CoversCells() const override { return GetFrameWidth() > 0; }
  CGSLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int alignment,
            int fontSize, unsigned titleId);
  // Left aligned.
  CGSLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
            const char16_t* title);

  void SetRowText(int64_t row, const CString& text) override;
  void GetRowText(int64_t row, CString* out) const override;
  int SetAlignment(int alignment) override;
  int GetAlignment() const { return alignment_; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 protected:
  virtual void DrawCell(CDC* dc, const RECT& r, int64_t row);
  const CString& Label(int64_t row) const { return labels_.At(row); }

 private:
  CGRowArray<CString> labels_;
  int alignment_;
};

class CGSTexts : public CGSKeyGadget {
  CG_CLASS(CGSTexts, CGSKeyGadget)

 public:
  bool CoversCells() const override { return GetFrameWidth() > 0; }
  CGSTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
           unsigned titleId, int maxLength);
  CGSTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
           const char16_t* title, int maxLength);

  void SetRowText(int64_t row, const CString& text) override { SetRowValueText(row, text); }
  void GetRowText(int64_t row, CString* out) const override { GetRowValueText(row, out); }
  void GetRowValueText(int64_t row, CString* out) const override;
  // Stored cut to the maximum length; rows outside the column are ignored.
  void SetRowValueText(int64_t row, const CString& text) override;
  void SetLengthInCharacters(int inCharacters) override { inCharacters_ = inCharacters; }
  int GetLengthInCharacters() const override { return inCharacters_; }
  int GetMaxLength() const { return maxLength_; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // An armed press opens the editor over the current row.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  void DrawCell(CDC* dc, const RECT& r, int64_t row);
  CString Shown(int64_t row) const;

  CGRowArray<CString> texts_;
  int maxLength_;
  int inCharacters_ = 1;
};

class CGSPushButtons : public CGSLabels {
  CG_CLASS(CGSPushButtons, CGSLabels)

 public:
  CGSPushButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int bevelWidth,
                 int alignment, int fontSize, unsigned titleId);
  CGSPushButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int bevelWidth,
                 int fontSize, const char16_t* title);

  virtual void DrawRowNormal(CDC* dc, int64_t row);
  virtual void DrawRowPressed(CDC* dc, int64_t row);
  void DrawRow(CDC* dc, int64_t row) override { DrawRowNormal(dc, row); }
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // Event 2 (the handler reads the sheet's current row).
  void OnAction() override { FireEvent(CG_EVENT_CLICKED); }

 private:
  // The row painted into the back buffer in the look, then shown.
  void ShowLook(int64_t row, bool pressed);
  int bevelWidth_;
};

}  // namespace ost
