// A numeric sheet column that can show a label in place of a number: each row keeps two
// reference values, each with a text, and a label flag. With the column's label switch on, a
// valid cell (status 0) whose row has the flag and whose value equals a reference value to four
// decimal places shows that reference's text, when the text is not empty. Every other cell
// shows as the base column shows it. Drawing, printing and copying all read the cell text
// through GetRowValueText, so they agree.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/CString.h"
#include "ui/framework/Core.h"
#include "ui/sheet/RowArray.h"

namespace ost {

template <class Base>
class CZRSLabelDigitalsTmpl : public Base {
 public:
  static constexpr ::ost::CGClassDesc kClassDesc{"CZRSLabelDigitalsTmpl", &Base::kClassDesc};
  const ::ost::CGClassDesc* GetClassDesc() const override { return &kClassDesc; }

  template <class... Args>
  explicit CZRSLabelDigitalsTmpl(Args&&... args) : Base(std::forward<Args>(args)...) {
    this->RegisterRowArray(&refs_[0]);
    this->RegisterRowArray(&refs_[1]);
    this->RegisterRowArray(&texts_[0]);
    this->RegisterRowArray(&texts_[1]);
    this->RegisterRowArray(&flags_);
  }

  void SetLabelSwitch(int on) { labelSwitch_ = on; }
  int GetLabelSwitch() const { return labelSwitch_; }

  // Reference value `which` (0 or 1) of a row and its text; rows outside the column are ignored.
  void SetRowReference(int64_t row, int which, double value, const CString& text) {
    if (row < 0 || row >= this->GetRowCount() || (which != 0 && which != 1)) return;
    refs_[which].Set(row, value);
    texts_[which].Set(row, text);
  }
  void SetRowLabelFlag(int64_t row, int flag) {
    if (row < 0 || row >= this->GetRowCount()) return;
    flags_.Set(row, flag);
  }
  int GetRowLabelFlag(int64_t row) const { return flags_.At(row); }

  void GetRowValueText(int64_t row, CString* out) const override {
    if (labelSwitch_ && row >= 0 && row < this->GetRowCount() && flags_.At(row) && this->GetRowStatus(row) == 0) {
      double value = 0.0;
      this->GetRowDouble(row, &value);
      for (int which = 0; which < 2; ++which) {
        const CString& text = texts_[which].At(row);
        if (!text.IsEmpty() && SameToFourPlaces(value, refs_[which].At(row))) {
          *out = text;
          return;
        }
      }
    }
    Base::GetRowValueText(row, out);
  }

 private:
  static bool SameToFourPlaces(double a, double b) {
    return std::llround(a * 10000.0) == std::llround(b * 10000.0);
  }

  int labelSwitch_ = 0;
  CGRowArray<double> refs_[2]{CGRowArray<double>{0.0}, CGRowArray<double>{0.0}};
  CGRowArray<CString> texts_[2]{CGRowArray<CString>{CString()}, CGRowArray<CString>{CString()}};
  CGRowArray<int> flags_{0};
};

}  // namespace ost
