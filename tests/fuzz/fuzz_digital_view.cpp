// Random doubles and settings through the digital view: the value columns' texts of every
// display kind, notation, decimals and status, and a whole view (time column of a random format
// code and zone offset, value columns of both data kinds, random status words, row counts up to
// the 64-bit limit, far times and fractions that are not numbers) laid out, painted, printed
// with random print rows and intervals, scrolled by keys and clicked. Nothing may crash, hang,
// trip the sanitizers or allocate by a row count.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graph/digital/NgDigitalSkins.h"
#include "graph/digital/NgSDigital.h"
#include "graph/digital/NgSheetFactory.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/VirtualKeys.h"

namespace {

using namespace ost;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  T Take() {
    T value{};
    if (pos_ + sizeof(T) <= size_) {
      std::memcpy(&value, data_ + pos_, sizeof(T));
      pos_ += sizeof(T);
    } else {
      pos_ = size_;
    }
    return value;
  }
  bool Done() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class FuzzTime : public CGNgTime {
 public:
  int64_t GetCount() const override { return count; }
  int64_t GetIndexOf(const SPreciseTime& t) const override { return t.seconds - first; }
  SPreciseTime GetTimeAt(int64_t row) const override {
    return SPreciseTime{static_cast<int64_t>(static_cast<uint64_t>(first) + static_cast<uint64_t>(row) * step),
                        fraction};
  }
  int64_t count = 0;
  int64_t first = 0;
  uint64_t step = 1;
  double fraction = 0;
};

class FuzzMarks : public CGNgSMark {
 public:
  int GetMarkCount(int64_t row) const override { return static_cast<int>(row % 4) - 1; }
  int GetMarkKind(int64_t row) const override { return static_cast<int>(row % 3); }
};

class FuzzChannel : public CGNgChannel {
 public:
  int GetDataKind() const override { return kind; }
  int GetDecimals() const override { return decimals; }
  int GetNotation() const override { return notation; }
  int IsValid() const override { return 1; }
  int IsStepLine() const override { return step; }
  uint8_t GetValueDisplayKind() const override { return displayKind; }
  double GetSampleInterval() const override { return interval; }
  void GetLabel(int, CString* text) const override { *text = u"Temperature"; }
  void GetUnit(CString* text) const override { *text = u"degC"; }
  void GetExtraText2(CString* text) const override { *text = u"On"; }
  void GetValueAtEx(const SPreciseTime& t, bool& inside, bool& exact, double& value, uint16_t& word) const override {
    const size_t i = static_cast<size_t>(static_cast<uint64_t>(t.seconds) % values->size());
    inside = (i & 1) == 0;
    exact = (i & 2) == 0;
    value = (*values)[i];
    word = (*words)[i % words->size()];
  }
  void GetMinMaxAtEx(const SPreciseTime& t, bool& inside, bool& exact, double& minimum, double& maximum,
                     uint16_t& word) const override {
    GetValueAtEx(t, inside, exact, minimum, word);
    maximum = (*values)[(static_cast<size_t>(static_cast<uint64_t>(t.seconds)) + 1) % values->size()];
  }
  int kind = 1;
  int decimals = 2;
  int notation = 0;
  int step = 0;
  uint8_t displayKind = 0;
  double interval = 1;
  const std::vector<double>* values = nullptr;
  const std::vector<uint16_t>* words = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  std::vector<double> values;
  std::vector<uint16_t> words;
  const int valueCount = 1 + in.Take<uint8_t>() % 32;
  for (int i = 0; i < valueCount; ++i) {
    values.push_back(in.Take<double>());
    words.push_back(in.Take<uint16_t>());
  }
  const uint8_t kinds[] = {0, 128, 129, 130, 131, 255};

  // The cell texts of single columns.
  for (int i = 0; i < 4; ++i) {
    FuzzChannel channel;
    channel.values = &values;
    channel.words = &words;
    channel.decimals = in.Take<int8_t>();
    channel.notation = in.Take<uint8_t>() & 1;
    channel.step = in.Take<uint8_t>() & 1;
    channel.displayKind = kinds[in.Take<uint8_t>() % 6];
    CGNgSNormalData column(nullptr, 0, CG_STATE_ACTIVE, 0, 100, 1, 12);
    column.SetChannel(&channel);
    column.SetStateTextsUsed(in.Take<uint8_t>() & 1);
    column.Bind();
    for (size_t k = 0; k < values.size(); ++k) {
      CString text;
      column.FormatValue(words[k] >> 12, values[k], text);
      column.FormatNumber(values[k], text);
    }
  }

  // A whole view.
  NgApplyDigitalStyle((in.Take<uint8_t>() & 1) ? NgDigitalLightStyle() : NgDigitalDarkStyle());
  const int width = 50 + in.Take<uint8_t>() * 4, height = 50 + in.Take<uint8_t>() * 2;
  CGNgSDigital view(nullptr, 0, CG_STATE_ACTIVE, 0, 0, width, height, in.Take<uint8_t>() % 4, 16, 0,
                    1 + in.Take<uint8_t>() % 40);
  const int factory = in.Take<uint8_t>() % 3;
  CSheetFactory plain;
  CSheetFactoryEx ex;
  CSheetFactoryEx2 ex2;
  view.BuildParts(factory == 0   ? static_cast<ISheetFactory&>(plain)
                  : factory == 1 ? static_cast<ISheetFactory&>(ex)
                                 : static_cast<ISheetFactory&>(ex2));
  std::vector<std::unique_ptr<FuzzChannel>> channels;
  std::vector<CGNgChannel*> pointers;
  const int columns = in.Take<uint8_t>() % 12;
  for (int i = 0; i < columns; ++i) {
    auto c = std::make_unique<FuzzChannel>();
    c->values = &values;
    c->words = &words;
    c->kind = in.Take<uint8_t>() % 4;
    c->decimals = in.Take<int8_t>();
    c->notation = in.Take<uint8_t>() & 1;
    c->displayKind = kinds[in.Take<uint8_t>() % 6];
    c->interval = in.Take<double>();
    pointers.push_back(in.Take<uint8_t>() == 255 ? nullptr : c.get());
    channels.push_back(std::move(c));
  }
  FuzzTime time;
  time.count = in.Take<int64_t>();
  if (time.count < 0) time.count = -(time.count + 1);
  time.first = in.Take<int64_t>();
  time.step = in.Take<uint32_t>();
  time.fraction = in.Take<double>();
  FuzzMarks marks;
  view.SetChannels(static_cast<int>(pointers.size()), pointers.data());
  view.SetTimeSource(&time);
  view.SetMarkSource(&marks);
  view.SetRowCount(time.count);
  view.SetCurrentColumn(in.Take<int8_t>());
  view.SetLabelKind(in.Take<int8_t>());
  view.SetAlarmMarksShown(in.Take<uint8_t>() & 1);
  view.SetValuesShown(in.Take<uint8_t>() & 1);
  if (view.GetDigitalScreen()) view.GetDigitalScreen()->SetStateTextsUsed(in.Take<uint8_t>() & 1);
  if (auto* line = CGCast<CGNgSTimeLineEx>(view.GetTimeLine())) {
    line->SetTimeFormat(in.Take<uint16_t>());
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = in.Take<int16_t>();
    line->SetTimeZone(zone);
  }
  view.SetSelection(in.Take<int64_t>(), in.Take<int64_t>());
  view.SetPrintRows(in.Take<int64_t>(), in.Take<int64_t>());
  if (view.GetDigitalScreen()) view.GetDigitalScreen()->SetPrintRowInterval(1 + in.Take<uint8_t>() % 5);

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(width, height, 24);
  CBitmap* old = dc.SelectObject(&bitmap);
  view.LayoutAll();
  view.SyncScrollBars();
  view.ScrollRowToCentre(in.Take<int64_t>());
  view.Paint(&dc);
  view.SetPrintRect(view.Rect());
  view.ScalePrintLayoutAll(1 + in.Take<uint8_t>() % 3);
  view.PrintPaint(&dc, nullptr);
  const int keys[] = {VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME};
  for (int i = 0; i < 16 && !in.Done(); ++i) {
    view.OnKeyDown(keys[in.Take<uint8_t>() % 7], 1, 0);
    const CGPoint64 p(in.Take<int16_t>(), in.Take<int16_t>());
    if (CGNgSTimeLine* line = view.GetTimeLine()) {
      line->OnLButtonDown(in.Take<uint8_t>() & 4, p);
      line->OnLButtonUp(0, p);
    }
    if (CGNgSColumn* header = view.GetColumnHeader()) {
      header->OnLButtonDown(0, p);
      header->OnLButtonUp(0, p);
    }
    view.Paint(&dc);
  }
  dc.SelectObject(old);
  NgResetDigitalSkins();
  return 0;
}
