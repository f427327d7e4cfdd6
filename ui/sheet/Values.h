// The value entry column: one editable floating-point value per row with its own decimals and
// notation, drawn right-aligned; a released press opens the in-place editor, and the edited text
// is read back as a number limited to the column's range.
//
// Typed text is read in the C locale whatever the process locale is: full-width digits and
// signs become ASCII, a comma becomes the point, then the longest leading decimal number is
// taken (no "inf", "nan" or hexadecimal forms; no number gives 0), then it is limited to the
// range, so a stored value is never NaN.
#pragma once

#include "ui/sheet/SheetArray.h"

namespace ost {

// The number a typed text gives, limited to [minimum, maximum] (the maximum first, then the
// minimum, so a range with minimum > maximum gives the minimum).
double CGSheetReadNumber(const CString& text, double minimum, double maximum);
// The display text of a value: fixed or exponent notation with `decimals` digits (none for a
// negative count), the configured decimal separator, the exponent compacted ("1.23E3").
void CGSheetFormatNumber(double value, int decimals, int exponent, CString* out);

class CGSValues : public CGSKeyGadget {
  CG_CLASS(CGSValues, CGSKeyGadget)

 public:
  bool CoversCells() const override { return GetFrameWidth() > 0; }
  // The first min(count, rows) rows take the values and decimals; the others 0.0 and 3.
  CGSValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
            unsigned titleId, double minimum, double maximum, int count, const double* values, const int* decimals);
  CGSValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
            const char16_t* title, double minimum, double maximum, int count = 0, const double* values = nullptr,
            const int* decimals = nullptr);

  void SetRowDouble(int64_t row, double value) override;
  void GetRowDouble(int64_t row, double* out) const override;
  void SetRowDecimals(int64_t row, int decimals) override;
  void SetRowExpFormat(int64_t row, int exponent) override;
  void GetRowValueText(int64_t row, CString* out) const override;
  void SetRowValueText(int64_t row, const CString& text) override;
  void GetRowText(int64_t row, CString* out) const override { GetRowValueText(row, out); }
  void SetRange(double minimum, double maximum) override {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  double GetMinimum() const { return minimum_; }
  double GetMaximum() const { return maximum_; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  void Init(int count, const double* values, const int* decimals);
  void DrawCell(CDC* dc, const RECT& r, int64_t row);

  double minimum_;
  double maximum_;
  CGRowArray<double> values_{0.0};
  CGRowArray<int> decimals_{0};
  CGRowArray<int> exponents_{0};
};

}  // namespace ost
