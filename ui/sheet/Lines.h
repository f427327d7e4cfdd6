// Variants of the line-number column: a check box before the number (clicking the box toggles
// the row's check state, as a toggle does: dragging off the row undoes it), the same with an
// image of a strip instead of the box, a text per row instead of the number, and a channel line
// that shows each row's text with the row's channel colour (a bar under the text or a square
// before it) and ignores the mouse.
#pragma once

#include "ui/framework/ResourceCaches.h"
#include "ui/sheet/Line.h"

namespace ost {

class CGSCheckLine : public CGSLine {
  CG_CLASS(CGSCheckLine, CGSLine)

 public:
  CGSCheckLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               unsigned titleId, int numberOffset, unsigned formatId);
  CGSCheckLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               const char16_t* title, int numberOffset, const char16_t* format);

  void SetRowInt(int64_t row, int value) override;
  void GetRowInt(int64_t row, int* out) const override;
  int GetCheck(int64_t row) const { return checks_.At(row); }
  // The program's press mode: set while a press that began in a check box lasts.
  static bool PressMode();
  static void SetPressMode(bool on);

  // A press within the row height of the left edge is in the box; others select rows.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnTimer(int id) override;

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
  void RedrawRow(int64_t row);

 private:
  CGRowArray<int> checks_{0};
};

class CGSCheckIconLine : public CGSCheckLine {
  CG_CLASS(CGSCheckIconLine, CGSCheckLine)

 public:
  CGSCheckIconLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   unsigned titleId, int numberOffset, unsigned formatId, int imageCount, int imageWidth,
                   int imageHeight, int imageId, int maskId);
  CGSCheckIconLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   const char16_t* title, int numberOffset, const char16_t* format, int imageCount, int imageWidth,
                   int imageHeight, int imageId, int maskId);

  int GetImageCount() const { return imageCount_; }
  int GetImageWidth() const { return imageWidth_; }
  int GetImageHeight() const { return imageHeight_; }
  CGBitmap* GetImage() const { return image_; }
  CGBitmap* GetMask() const { return mask_; }

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  void Init(int imageId, int maskId);
  int imageCount_;
  int imageWidth_;
  int imageHeight_;
  CGBitmap* image_ = nullptr;
  CGBitmap* mask_ = nullptr;
};

class CGSLabelLine : public CGSLine {
  CG_CLASS(CGSLabelLine, CGSLine)

 public:
  CGSLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               unsigned titleId, int alignment);
  CGSLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               const char16_t* title, int alignment);

  void SetRowText(int64_t row, const CString& text) override;
  void GetRowText(int64_t row, CString* out) const override;
  const CString& Label(int64_t row) const { return labels_.At(row); }
  // No clipping: the cell is drawn while the column is shown.
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  CGRowArray<CString> labels_;
};

class CGSChannelLine : public CGSLabelLine {
  CG_CLASS(CGSChannelLine, CGSLabelLine)

 public:
  CGSChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int style,
                 int fontSize, unsigned titleId);
  CGSChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 unsigned titleId);
  CGSChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 const char16_t* title);

  virtual void SetRowColor(int64_t row, COLORREF color);
  // The column font, or the largest smaller one (down to 4) in which the text fits the room.
  virtual CGFont* GetFittingFont(CDC* dc, const CString& text);
  virtual CGFont* GetFittingPrintFont(CDC* dc, const CString& text);
  COLORREF GetRowColor(int64_t row) const { return colors_.At(row); }
  int GetStyle() const { return style_; }

  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // No selection from this column.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override {}
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override {}
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { SetCurrentRow(RowFromPoint(point)); }

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  void Init();
  CGRowArray<COLORREF> colors_{0};
  int style_ = 0;
};

}  // namespace ost
