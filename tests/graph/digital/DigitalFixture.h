// Stand-ins of the digital view's tests: a channel source and a time source over computed
// samples that count every read, and a root on the headless screen holding one digital view
// built by the extended factory.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "graph/digital/NgDigitalSkins.h"
#include "graph/digital/NgSDigital.h"
#include "graph/digital/NgSheetFactory.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"

namespace ost::test {

// Row r stands at kFirstSecond + r seconds (plus a fixed fraction).
inline constexpr int64_t kFirstSecond = 1700000000;

class CountingTime : public CGNgTime {
 public:
  explicit CountingTime(int64_t count, double fraction = 0.0) : count_(count), fraction_(fraction) {}
  int64_t GetCount() const override { return count_; }
  int64_t GetIndexOf(const SPreciseTime& time) const override {
    const int64_t row = time.seconds - kFirstSecond;
    return row >= 0 && row < count_ ? row : -1;
  }
  SPreciseTime GetTimeAt(int64_t row) const override {
    ++calls;
    return row < 0 ? SPreciseTime{-1, 0.0} : SPreciseTime{kFirstSecond + row, fraction_};
  }
  mutable int64_t calls = 0;

 private:
  int64_t count_;
  double fraction_;
};

// One sample a second from kFirstSecond: value = row / 10, minimum and maximum around it; the
// status word and the value may be overridden for all rows.
class CountingChannel : public CGNgChannel {
 public:
  explicit CountingChannel(int kind = 1, int64_t samples = 1000) : kind_(kind), samples_(samples) {}
  int GetDataKind() const override { return kind_; }
  void GetLabel(int kind, CString* text) const override { *text = label; }
  void GetUnit(CString* text) const override { *text = unit; }
  int GetDecimals() const override { return decimals; }
  int GetNotation() const override { return notation; }
  COLORREF GetColor() const override { return colour; }
  int IsValid() const override { return 1; }
  int IsStepLine() const override { return step; }
  void GetExtraText1(CString* text) const override { *text = zeroText; }
  void GetExtraText2(CString* text) const override { *text = oneText; }
  uint8_t GetValueDisplayKind() const override { return displayKind; }
  double GetSampleInterval() const override { return interval; }
  void GetValueAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& value, uint16_t& word) const override {
    ++calls;
    const int64_t row = time.seconds - kFirstSecond;
    inside = row >= 0 && row < samples_;
    exact = inside;
    if (!inside) {
      word = kNgNoValueWord;
      return;
    }
    value = fixed ? *fixed : static_cast<double>(row) / 10.0;
    word = statusWord;
  }
  void GetMinMaxAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& minimum, double& maximum,
                     uint16_t& word) const override {
    ++calls;
    const int64_t row = time.seconds - kFirstSecond;
    inside = row >= 0 && row < samples_;
    exact = inside;
    if (!inside) {
      word = kNgNoMinMaxWord;
      return;
    }
    minimum = fixed ? *fixed : static_cast<double>(row) / 10.0 - 1.0;
    maximum = fixed ? *fixed : static_cast<double>(row) / 10.0 + 1.0;
    word = statusWord;
  }

  CString label = u"CH001";
  CString unit = u"V";
  int decimals = 2;
  int notation = 0;
  COLORREF colour = 0x020000FF;
  int step = 0;
  CString zeroText, oneText;
  uint8_t displayKind = 0;
  double interval = 1.0;
  uint16_t statusWord = 0;
  std::unique_ptr<double> fixed;
  mutable int64_t calls = 0;

 private:
  int kind_;
  int64_t samples_;
};

class DigitalRoot : public CGRoot {
 public:
  DigitalRoot(CGCore* parent, RECT rect)
      : CGRoot(parent, 0, CG_STATE_ACTIVE, 1, RGB(212, 208, 200), nullptr, 1), rect_(rect) {}
  void Build() override {
    view = new CGNgSDigital(this, 0, CG_STATE_ACTIVE, rect_.left, rect_.top, rect_.right - rect_.left,
                            rect_.bottom - rect_.top, 1, 16, 0, 18);
    CSheetFactoryEx2 factory;
    view->BuildParts(factory);
  }
  void Print(CDC* dc, CPrintInfo* info) override;
  void EndPrint() override { view->SelectPrintPage(0); }

  CGNgSDigital* view = nullptr;

 private:
  RECT rect_;
};

// A view of `columns` channels over `rows` rows on a hosted screen, in the Light style.
class DigitalScreen {
 public:
  DigitalScreen(int64_t rows, int columns, int kind = 1, SIZE client = {640, 400}, bool dark = false);
  ~DigitalScreen();
  // Lays the view out and repaints it.
  void Refresh();
  int64_t ChannelCalls() const;
  void ResetCalls();

  TestScreen screen;
  DigitalRoot* root = nullptr;
  CGNgSDigital* view = nullptr;
  CountingTime time;
  std::vector<std::unique_ptr<CountingChannel>> channels;
  std::vector<CGNgChannel*> pointers;
};

}  // namespace ost::test
