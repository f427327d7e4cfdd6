// The clipboard copies of a data document, each figure beside its floor in the same run:
// - the sheet's Copy of 1,000 rows x 50 display channels (a minimum and a maximum each; target
//   100 ms), beside the same numbers formatted with std::to_chars (the time texts digit by
//   digit) into one buffer and one memcpy of the result;
// - the alarm list's Copy of 100,000 rows (target 1 s, memory linear in the rows), beside the
//   same five cells of each row formatted with snprintf into one buffer and one memcpy. The
//   copy runs at 10,000 and 100,000 rows; its counters give the text's characters per row and
//   the growth of the peak resident memory per row.
// Each floor writes the same text with the least formatting work that makes it; a copy must at
// least write its text.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "model/data/KtChannel.h"
#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"
#include "model/transfer/CursorDataCopy.h"
#include "model/transfer/ListCopy.h"
#include "platform/window/Clipboard.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;

constexpr int64_t kStart = 1700000000;

class MinMaxChannel : public CGKtChannel {
 public:
  explicit MinMaxChannel(int n) : n_(n) { name_.Format(u"CH%03d", n + 1); }
  void GetLabel(int, CString* text) const override { *text = name_; }
  void GetUnit(CString* text) const override { *text = u"mV"; }
  int GetDecimals() const override { return 2; }
  void GetMinAtIndex(int64_t i, double& v, int& s) const override {
    v = Value(i) - 0.25;
    s = 0;
  }
  void GetMaxAtIndex(int64_t i, double& v, int& s) const override {
    v = Value(i) + 0.25;
    s = 0;
  }
  double Value(int64_t i) const { return static_cast<double>((i * 7 + n_ * 13) % 2000) / 4.0 - 100.0; }

 private:
  int n_;
  CString name_;
};

struct SheetFixture {
  SheetFixture() {
    doc.Script().fileKindCode = 0x01010002;
    doc.Script().triggerSeconds = static_cast<double>(kStart);
    doc.Script().timeAxis.mode = 0x1023;
    for (int i = 0; i < 50; ++i) {
      channels.push_back(std::make_unique<MinMaxChannel>(i));
      shown.push_back(channels.back().get());
    }
    doc.GetDisplayParams().GetCursorParam().SetCursorA(0);
    doc.GetDisplayParams().GetCursorParam().SetCursorB(999);
    SetSystemClipboard(&clipboard);
  }
  ~SheetFixture() { SetSystemClipboard(nullptr); }
  CGDataDoc doc;
  std::vector<std::unique_ptr<MinMaxChannel>> channels;
  std::vector<const CGKtChannel*> shown;
  MemoryClipboard clipboard;
};

void BM_SheetCopy1000x50(benchmark::State& state) {
  SheetFixture f;
  for (auto _ : state) {
    const EClipboardCopy r = CopyCursorDataToClipboard(f.doc, f.shown);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SheetCopy1000x50)->Unit(benchmark::kMillisecond);

// Writes `n` decimal digits of v, zero-padded.
char* Digits(char* out, int v, int n) {
  for (int i = n - 1; i >= 0; --i, v /= 10) out[i] = static_cast<char>('0' + v % 10);
  return out + n;
}

// Floor: the same 100,000 numbers with std::to_chars and the 1,000 time texts digit by digit
// into one buffer, then one memcpy of the result.
void BM_SheetFloorToChars(benchmark::State& state) {
  SheetFixture f;
  std::vector<char> buffer(1000 * (50 * 26 + 25) + 4096), copy(buffer.size());
  for (auto _ : state) {
    char* at = buffer.data();
    char* const end = buffer.data() + buffer.size();
    for (int64_t d = 0; d < 1000; ++d) {
      const std::time_t t = static_cast<std::time_t>(kStart + d);
      std::tm tm{};
      gmtime_r(&t, &tm);
      at = Digits(at, tm.tm_year + 1900, 4);
      *at++ = '/';
      at = Digits(at, tm.tm_mon + 1, 2);
      *at++ = '/';
      at = Digits(at, tm.tm_mday, 2);
      *at++ = ' ';
      at = Digits(at, tm.tm_hour, 2);
      *at++ = ':';
      at = Digits(at, tm.tm_min, 2);
      *at++ = ':';
      at = Digits(at, tm.tm_sec, 2);
      std::memcpy(at, ".000", 4);
      at += 4;
      for (const auto& c : f.channels) {
        *at++ = '\t';
        at = std::to_chars(at, end, c->Value(d) - 0.25, std::chars_format::fixed, 2).ptr;
        *at++ = '\t';
        at = std::to_chars(at, end, c->Value(d) + 0.25, std::chars_format::fixed, 2).ptr;
      }
      *at++ = '\r';
      *at++ = '\n';
    }
    std::memcpy(copy.data(), buffer.data(), static_cast<size_t>(at - buffer.data()));
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_SheetFloorToChars)->Unit(benchmark::kMillisecond);

class LabelChannel : public CGChannel {
 public:
  explicit LabelChannel(int n) { label_.Format(u"CH%03d", n + 1); }
  void GetLabel(int, CString* text) const override { *text = label_; }

 private:
  CString label_;
};

struct AlarmFixture {
  explicit AlarmFixture(int rows) {
    master = std::make_unique<CGRootMaster>(nullptr, 0);
    master->CreateManagers();
    doc = new CGDataDoc(master.get(), 0);
    SDataDocScript& s = doc->Script();
    s.hasFileBlocks = true;
    s.fileKindCode = 0x01010001;
    s.triggerSeconds = static_cast<double>(kStart);
    s.timeAxis.mode = 0x1023;
    s.channelCounts = {100, -1, -1, -1, -1, -1};
    for (int i = 0; i < 100; ++i) {
      channels.push_back(std::make_unique<LabelChannel>(i));
      s.channels.push_back(channels.back().get());
    }
    for (int n = 0; n < rows; ++n) {
      SDocAlarm a;
      a.record.channelIndex = n % 100;
      a.record.state = 1 + (n / 100) % 2;
      a.record.alarmBit = 1 << (n % 4);
      a.record.alarmType = 1 + n % 4;
      a.record.time = {kStart + n, (n % 10) * 100, 1000};
      a.alarmNumber = n;
      a.dataPosition = n;
      a.positionKind = kPositionFromRecord;
      s.alarms.push_back(a);
    }
    list = new CGSingleAlarmListManager(doc, 0, doc);
    list->Build();
  }
  std::unique_ptr<CGRootMaster> master;
  CGDataDoc* doc = nullptr;
  CGSingleAlarmListManager* list = nullptr;
  std::vector<std::unique_ptr<LabelChannel>> channels;
};

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_AlarmListCopy(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  AlarmFixture f(rows);
  const long before = PeakKilobytes();
  size_t units = 0;
  for (auto _ : state) {
    CString text;
    CopyAlarmListText(*f.doc, 0, rows - 1, text);
    units = static_cast<size_t>(text.GetLength());
    benchmark::DoNotOptimize(text.c_str());
  }
  state.counters["chars_per_row"] = static_cast<double>(units) / rows;
  state.counters["peak_growth_bytes_per_row"] = static_cast<double>(PeakKilobytes() - before) * 1024.0 / rows;
}
BENCHMARK(BM_AlarmListCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: the five cells of each row with snprintf into one buffer, then one memcpy.
void BM_AlarmListFloorSnprintf(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<char> buffer(static_cast<size_t>(rows) * 81 + 4096), copy(buffer.size());
  static const char* const kStates[] = {"ON", "OFF"};
  for (auto _ : state) {
    size_t at = 0;
    for (int n = 0; n < rows; ++n) {
      const std::time_t t = static_cast<std::time_t>(kStart + n);
      std::tm tm{};
      gmtime_r(&t, &tm);
      at += std::snprintf(buffer.data() + at, buffer.size() - at,
                          "%s\tCH%03d\tL%d\tType%d\t%04d/%02d/%02d %02d:%02d:%02d.%03d\r\n", kStates[(n / 100) % 2],
                          n % 100 + 1, n % 4 + 1, 1 + n % 4, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                          tm.tm_min, tm.tm_sec, (n % 10) * 100);
    }
    std::memcpy(copy.data(), buffer.data(), at);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_AlarmListFloorSnprintf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
