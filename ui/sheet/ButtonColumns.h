// Sheet columns whose rows act as small buttons: a toggle shown as an image of a strip, a radio
// option with an icon beside its mark, a toggle with a text per row (a check box with the text,
// or a push button that stays pressed while on), and a cyclic label that advances to the next
// text of a fixed list on each click (rolling half-way while the button is held).
#pragma once

#include <vector>

#include "ui/framework/ResourceCaches.h"
#include "ui/sheet/Toggles.h"

namespace ost {

class CGSTogIconButtons : public CGSToggleButtons {
  CG_CLASS(CGSTogIconButtons, CGSToggleButtons)

 public:
  CGSTogIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                    unsigned titleId, int imageCount, int imageWidth, int imageHeight, int imageId, int maskId);
  CGSTogIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                    const char16_t* title, int imageCount, int imageWidth, int imageHeight, int imageId, int maskId);

  // The image of a row: its value (enabled) or value + 2 (disabled), within the strip.
  int ImageIndex(int64_t row) const;
  CGBitmap* GetImage() const { return image_; }
  CGBitmap* GetMask() const { return mask_; }
  int GetImageWidth() const { return imageWidth_; }
  int GetImageHeight() const { return imageHeight_; }
  // Its face leaves a margin without a frame.
  bool CoversCells() const override { return GetFrameWidth() > 0; }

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

class CGSRadioIconButtons : public CGSRadioButtons {
  CG_CLASS(CGSRadioIconButtons, CGSRadioButtons)

 public:
  CGSRadioIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                      int markStyle, int fontSize, unsigned titleId, int iconId, int maskId);
  CGSRadioIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                      unsigned titleId, int iconId, int maskId);
  CGSRadioIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                      const char16_t* title, int iconId, int maskId);

  CGBitmap* GetIcon() const { return icon_; }
  CGBitmap* GetIconMask() const { return mask_; }

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  void Init(int iconId, int maskId);
  CGBitmap* icon_ = nullptr;
  CGBitmap* mask_ = nullptr;
};

class CGSTogLabelButtons : public CGSToggleButtons {
  CG_CLASS(CGSTogLabelButtons, CGSToggleButtons)

 public:
  CGSTogLabelButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     unsigned titleId, int checkMode, COLORREF offTextColor, COLORREF offBackColor, int count,
                     const int* values);
  CGSTogLabelButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title, int checkMode, COLORREF offTextColor, COLORREF offBackColor, int count = 0,
                     const int* values = nullptr);

  void SetRowText(int64_t row, const CString& text) override;
  // Out of range: an empty text.
  void GetRowText(int64_t row, CString* out) const override;
  int GetCheckMode() const { return checkMode_; }

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  CGRowArray<CString> labels_;
  int checkMode_;
  COLORREF offTextColor_;
  COLORREF offBackColor_;
};

class CGSCyclicLabels : public CGSheetArray {
  CG_CLASS(CGSCyclicLabels, CGSheetArray)

 public:
  // The labels are loaded from the string ids (one that does not load stays empty).
  CGSCyclicLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                  unsigned titleId, int labelCount, const unsigned* labelIds);
  CGSCyclicLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                  const char16_t* title, int labelCount, const unsigned* labelIds);

  virtual void DrawRowLabel(CDC* dc, int64_t row);
  virtual void DrawRowRolling(CDC* dc, int64_t row);

  // The index as given; the label shown is the index taken into [0, label count).
  void SetRowInt(int64_t row, int index) override;
  void GetRowInt(int64_t row, int* out) const override;
  void GetRowValueText(int64_t row, CString* out) const override;
  void GetRowText(int64_t row, CString* out) const override { GetRowValueText(row, out); }
  // The last label equal to the text; none leaves the index.
  void SetRowValueText(int64_t row, const CString& text) override;
  void SetRowValueTextById(int64_t row, unsigned stringId);
  // New label texts (the count stays).
  void SetTexts(const CString* texts, int count) override;
  int GetLabelCount() const { return static_cast<int>(labels_.size()); }
  // The label of the row, or null when there are no labels.
  const CString* LabelOf(int64_t row, int step = 0) const;

  void DrawRow(CDC* dc, int64_t row) override { DrawRowLabel(dc, row); }
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  void Init(int labelCount, const unsigned* labelIds);
  void DrawCell(CDC* dc, const RECT& r, int64_t row);
  void DrawMarkedLabel(CDC* dc, const RECT& r, int64_t row, const CString& label);
  using CGSheetArray::Redraw;
  void Redraw(int64_t row, bool rolling);

  std::vector<CString> labels_;
  CGRowArray<int> indexes_{0};
};

class CGSCheckValues : public CGSGroup {
  CG_CLASS(CGSCheckValues, CGSGroup)

 public:
  CGSCheckValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 unsigned titleId);
  CGSCheckValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 const char16_t* title);

  CGSheetArray* CheckPart() const { return CGCast<CGSheetArray>(GetChild(0)); }
  CGSheetArray* ValuePart() const { return CGCast<CGSheetArray>(GetChild(1)); }

  void GetRowInt(int64_t row, int* out) const override;
  void SetRowInt(int64_t row, int value) override;
  void GetRowDouble(int64_t row, double* out) const override;
  void SetRowDouble(int64_t row, double value) override;
  void SetRowDecimals(int64_t row, int decimals) override;
  void SetRowExpFormat(int64_t row, int exponent) override;
  void GetRowValueText(int64_t row, CString* out) const override;
  void SetRowValueText(int64_t row, const CString& text) override;
  void SetRange(double minimum, double maximum) override;
  void BeginEdit() override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  // A release on the value ticks the row first, then the value part opens its editor.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 protected:
  CGSCheckValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 const char16_t* title, int imageCount, int imageWidth, int imageHeight, int imageId, int maskId);
  // The check part and the value part, once.
  void CreateColumns(bool icons, int imageCount, int imageWidth, int imageHeight, int imageId, int maskId);
};

class CGSCheckIconValues : public CGSCheckValues {
  CG_CLASS(CGSCheckIconValues, CGSCheckValues)

 public:
  CGSCheckIconValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title, int imageCount, int imageWidth, int imageHeight, int imageId, int maskId);
};

}  // namespace ost
