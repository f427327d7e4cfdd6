// The statistics panel on scripted data documents: the five statistics of point and min/max
// channels against python3 over the same samples, the section's bounds and their texts, the
// two-state labels, the clipboard text, and the progress dialog with its cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/MainFrameServices.h"
#include "model/data/ChannelData.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "panels/CalculateCtrl.h"
#include "platform/TextCodec.h"
#include "platform/window/Clipboard.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ToolRun.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::SScriptedFileShape;

using test::COpener;
using test::U8;

// Samples by formula: channel c at scan s stores (s * 7 + c * 13) % 101 - 30 (and that plus
// 5 + c for the maximum of a pair); every scan whose number is a multiple of `invalidEvery`
// (when set) has status 10 (no data). A channel in `maxOnly` has only invalid minima.
class CPanelReader : public CScriptedFileAccess {
 public:
  int invalidEvery = 0;
  std::vector<int> maxOnly;
  std::vector<int> allInvalid;
  static double Stored(int channel, int64_t scan, int t) {
    return static_cast<double>((scan * 7 + channel * 13) % 101) - 30 + (t ? 5 + channel : 0);
  }
  bool alternating = false;  // 0, 1, 0, 1, ... for every channel (a two-state channel's states)
  double SampleValue(int channel, int64_t scan, int t) const override {
    return alternating ? static_cast<double>(scan % 2) : Stored(channel, scan, t);
  }
  uint16_t SampleStatus(int channel, int64_t scan, int t) const override {
    if (IsInvalid(channel, scan, t)) return 10;
    return 0;
  }
  bool IsInvalid(int channel, int64_t scan, int t) const {
    for (int c : allInvalid) {
      if (c == channel) return true;
    }
    for (int c : maxOnly) {
      if (c == channel && t == 0) return true;
    }
    return invalidEvery > 0 && scan % invalidEvery == 0;
  }
};


struct Loaded {
  CPanelReader reader;
  std::unique_ptr<COpener> opener;
  CGDataDoc doc;
  CGCalculateCtrl panel{nullptr, 12};
  explicit Loaded(const SScriptedFileShape& shape, const std::function<void(CPanelReader&)>& setup = {}) {
    test::ScriptDataFile(reader, shape);
    if (setup) setup(reader);
    opener = std::make_unique<COpener>(reader);
    doc.NewDocument();
    ok = doc.OpenFile(u"/panels/plant.nkt") != 0;
    panel.Build(696, 400);
  }
  void Cursors(int64_t a, int64_t b) {
    SCursorParam& c = doc.GetDisplayParams().GetCursorParam();
    c.cursorA = a;
    c.cursorB = b;
  }
  std::string Cell(int column, int64_t row) const {
    CString text;
    panel.GetColumn(column)->GetRowValueText(row, &text);
    return U8(text);
  }
  double Value(int column, int64_t row) const {
    double v = 0;
    panel.GetColumn(column)->GetRowDouble(row, &v);
    return v;
  }
  int Status(int column, int64_t row) const { return panel.GetColumn(column)->GetRowStatus(row); }
  bool ok = false;
};

// The five statistics python3 finds over the engineering values (stored / 10) of the valid
// samples of a CSV of "channel,scan,t,stored,valid" lines: per channel min, max, mean, RMS.
std::vector<std::vector<double>> JudgeWithPython(const CPanelReader& reader, int channels, int64_t a, int64_t b,
                                                 bool pairs) {
  test::TempDir dir;
  std::ostringstream csv;
  for (int c = 0; c < channels; ++c) {
    for (int64_t s = a; s <= b; ++s) {
      for (int t = 0; t < (pairs ? 2 : 1); ++t) {
        csv << c << ',' << s << ',' << t << ',' << CPanelReader::Stored(c, s, pairs ? t : 0) << ','
            << (reader.IsInvalid(c, s, t) ? 0 : 1) << '\n';
      }
    }
  }
  const std::string path = dir.path().string() + "/samples.csv";
  std::ofstream(path) << csv.str();
  const std::string program = R"(
import csv, math, sys
rows = {}
for c, s, t, v, ok in csv.reader(open(sys.argv[1])):
    if ok == '1':
        rows.setdefault(int(c), []).append(float(v) / 10)
for c in range(int(sys.argv[2])):
    v = rows.get(c, [])
    if not v:
        print('none')
        continue
    print(repr(min(v)), repr(max(v)), repr(sum(v) / len(v)), repr(math.sqrt(sum(x * x for x in v) / len(v))))
)";
  const test::CommandResult r = test::RunPython(dir.path().string(), program, {path, std::to_string(channels)});
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<std::vector<double>> out;
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::vector<double> values;
    double v;
    while (in >> v) values.push_back(v);
    out.push_back(values);
  }
  return out;
}

void ExpectMatches(const Loaded& t, const std::vector<std::vector<double>>& judged) {
  for (size_t row = 0; row < judged.size(); ++row) {
    SCOPED_TRACE(row);
    const std::vector<double>& j = judged[row];
    if (j.empty()) {
      for (int col = 0; col < 5; ++col) EXPECT_EQ(t.Status(col, static_cast<int64_t>(row)), 3) << col;
      continue;
    }
    ASSERT_EQ(j.size(), 4u);
    const double expected[5] = {j[0], j[1], j[1] - j[0], j[2], j[3]};
    for (int col = 0; col < 5; ++col) {
      EXPECT_EQ(t.Status(col, static_cast<int64_t>(row)), 0) << col;
      EXPECT_NEAR(t.Value(col, static_cast<int64_t>(row)), expected[col], 1e-9 * (1 + std::fabs(expected[col]))) << col;
    }
  }
}

TEST(CalculateCtrl, PointAndMinMaxStatisticsAgreeWithPython) {
  struct Case {
    bool pairs;
    int invalidEvery;
    std::vector<int> maxOnly;
    std::vector<int> allInvalid;
  };
  const Case cases[] = {
      {false, 0, {}, {}},
      {false, 3, {}, {1}},
      {true, 0, {}, {}},
      // Only the maximum stream valid on channel 0; neither on channel 2.
      {true, 4, {0}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs * 10 + c.invalidEvery);
    SScriptedFileShape shape;
    shape.dataCount = 400;
    shape.storageTypes = {2, 2, 2};
    shape.minMax = c.pairs;
    Loaded t(shape, [&](CPanelReader& r) {
      r.invalidEvery = c.invalidEvery;
      r.maxOnly = c.maxOnly;
      r.allInvalid = c.allInvalid;
    });
    ASSERT_TRUE(t.ok);
    t.Cursors(17, 311);
    t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
    ExpectMatches(t, JudgeWithPython(t.reader, 3, 17, 311, c.pairs));
    // Rows past the channels are empty.
    EXPECT_EQ(t.Status(0, 3), 3);
    EXPECT_EQ(t.panel.GetSheet()->GetRowCount(), 3);
  }
}

TEST(CalculateCtrl, SectionBoundsAndTheirTexts) {
  SScriptedFileShape shape;
  shape.dataCount = 100'000;
  shape.intervalMs = 1000;
  shape.storageTypes = {2};
  Loaded t(shape);
  ASSERT_TRUE(t.ok);
  auto shownNumber = [](const CGSkIntDigital* f) {
    int v = 0;
    f->GetValue(&v);
    return f->GetState() == 7 ? -1 : v;
  };
  auto elapsed = [&](bool start) {
    CString s;
    (start ? t.panel.GetStartTimeLabel(true) : t.panel.GetEndTimeLabel(true))->GetText(&s);
    return U8(s);
  };
  // A after B: shown as given, computed over the swapped section.
  t.Cursors(93'784, 59);
  t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
  EXPECT_EQ(shownNumber(t.panel.GetStartNumberField()), 93'784);
  EXPECT_EQ(shownNumber(t.panel.GetEndNumberField()), 59);
  EXPECT_EQ(t.Status(0, 0), 0);
  EXPECT_NEAR(t.Value(0, 0), -3.0, 1e-12);  // the smallest stored value, -30, in the section
  t.doc.GetDisplayParams().GetTimeAxisParam().mode = 0x2000;
  t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
  EXPECT_EQ(elapsed(true), "1 02:03:04.000");
  EXPECT_EQ(elapsed(false), "00:00:59.000");
  EXPECT_EQ(t.panel.GetStartTimeLabel(true)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(t.panel.GetStartTimeLabel(false)->GetState(), 0u);
  EXPECT_EQ(U8(CGCalculateCtrl::FormatElapsed(93'784, 5)), "1 02:03:04.005");
  EXPECT_EQ(U8(CGCalculateCtrl::FormatElapsed(59, 0)), "00:00:59.000");
  // Unset cursors: from 0 to the last data number.
  t.Cursors(-1, -1);
  t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
  EXPECT_EQ(t.panel.GetSectionStart(), 0);
  EXPECT_EQ(t.panel.GetSectionEnd(), 99'999);
}

TEST(CalculateCtrl, TwoStateChannelShowsItsTextsUnderMinAndMax) {
  SScriptedFileShape shape;
  shape.dataCount = 20;
  shape.storageTypes = {7};
  // States 0 and 1 stored without decimals, as a two-state channel has them.
  Loaded t(shape, [](CPanelReader& r) {
    r.alternating = true;
    r.channels.entries[0].decimalPlaces = 0;
    SetWideField(r.channels.entries[0].displayText1, u"Off");
    SetWideField(r.channels.entries[0].displayText2, u"On");
  });
  ASSERT_TRUE(t.ok);
  t.panel.SetLabelMode(1);
  t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
  CString zero;
  CString one;
  const CGKtChannelSetting* setting = t.doc.GetGroupDataManager()->GetCurrentGroup()->GetChannelSetting(0);
  ASSERT_TRUE(setting->IsStepLine());
  setting->GetState0Text(&zero);
  setting->GetState1Text(&one);
  ASSERT_EQ(U8(zero), "Off");
  ASSERT_EQ(U8(one), "On");
  ASSERT_EQ(t.Status(0, 0), 0);
  EXPECT_EQ(t.Value(1, 0), 1.0);
  EXPECT_EQ(t.Cell(0, 0), "Off");
  EXPECT_EQ(t.Cell(1, 0), "On");
  EXPECT_EQ(t.Cell(2, 0), "1");  // P-P keeps numbers, with the channel's decimals
  t.panel.SetLabelMode(0);
  EXPECT_EQ(t.Cell(0, 0), "0");
  EXPECT_EQ(t.Cell(1, 0), "1");
  // The mean with two decimals.
  const std::string mean = t.Cell(3, 0);
  ASSERT_NE(mean.find('.'), std::string::npos);
  EXPECT_EQ(mean.size() - mean.find('.') - 1, 2u);
}

std::vector<std::string> Lines(const std::u16string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find(u"\r\n", from)) != std::u16string::npos; from = at + 2) {
    out.push_back(Utf16ToUtf8(text.substr(from, at - from)));
  }
  EXPECT_EQ(from, text.size()) << "the text ends with CR LF";
  return out;
}

TEST(CalculateCtrl, CopyTextHasOneLinePerChannelAndLeavesHiddenColumnsOut) {
  SScriptedFileShape shape;
  shape.dataCount = 50;
  shape.storageTypes.assign(50, 2);
  Loaded t(shape);
  ASSERT_TRUE(t.ok);
  t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
  CString text;
  t.panel.BuildCopyText(text);
  std::vector<std::string> lines = Lines(text.c_str());
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0].rfind("Section\t0\t49\t", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].back(), '\t');
  EXPECT_EQ(lines[1], "Channel\tMIN\tMAX\tP-P\tMean\tRMS\t");
  // A hidden column: out of the title line and of every row.
  t.panel.GetColumn(2)->SetState(0);
  t.panel.BuildCopyText(text);
  lines = Lines(text.c_str());
  EXPECT_EQ(lines[1], "Channel\tMIN\tMAX\tMean\tRMS\t");
  for (size_t k = 2; k < lines.size(); ++k) {
    EXPECT_EQ(std::count(lines[k].begin(), lines[k].end(), '\t'), 5) << lines[k];
  }
  EXPECT_EQ(lines[2].rfind("CHA0\t", 0), 0u) << lines[2];

  // Through the clipboard, whole.
  MemoryClipboard clipboard;
  IClipboard* previous = &SystemClipboard();
  SetSystemClipboard(&clipboard);
  t.panel.CopyToClipboard();
  SetSystemClipboard(previous == &clipboard ? nullptr : previous);
  const std::optional<std::u16string> copied = clipboard.GetText();
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(*copied, text.str());
}

TEST(CalculateCtrl, ProgressDialogOnlyAboveFiftyThousandSamples) {
  test::FakeProgressDialog dialog;
  {
    SScriptedFileShape shape;
    shape.dataCount = 25'000;
    shape.storageTypes = {2, 2};
    Loaded t(shape);
    ASSERT_TRUE(t.ok);
    t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);  // exactly 50,000 samples
    EXPECT_EQ(dialog.DialogCount(), 0);
    t.Cursors(0, 25'000);  // one more data number than there is still counts the section
    t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
    EXPECT_EQ(dialog.DialogCount(), 1);
    EXPECT_TRUE(dialog.WaitAllClosed());
    const std::vector<test::ProgressSnapshot> seen = dialog.Snapshots();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().title, u"Calculating...");
    EXPECT_EQ(seen.back().maximum, 8.0);
  }
}

// A stream whose maximum pass asks for a cancel, as the dialog's cancel button would while the
// pass runs: the calculation stops at the next step.
class CCancellingStream : public CGKtChannelData {
 public:
  CCancellingStream(const CGFileBlockManager* blocks, CGCalculateCtrl& panel)
      : CGKtChannelData(nullptr, blocks), panel_(panel) {}
  double GetMinValue(int64_t, int64_t, int& status) const override {
    status = 0;
    return 1.0;
  }
  double GetMaxValue(int64_t, int64_t, int& status) const override {
    panel_.OnProgressCancel();
    status = 0;
    return 2.0;
  }

 private:
  CGCalculateCtrl& panel_;
};

TEST(CalculateCtrl, ACancelStopsAtTheNextStep) {
  CGCalculateCtrl panel(nullptr, 12);
  CGFileBlockManager blocks;
  CCancellingStream stream(&blocks, panel);
  SCalcResult result;
  panel.ResetProgressFlags();
  panel.SetProgressPos(0);
  EXPECT_FALSE(panel.CalcPointChannel(stream, 0, 10, result));
  EXPECT_EQ(panel.GetProgressPos(), 2);  // the minimum's step and the maximum's
  panel.ResetProgressFlags();
  EXPECT_FALSE(panel.CalcMinMaxChannel(stream, stream, 0, 10, result));
  // Asked before the start: nothing is computed.
  panel.SetProgressPos(0);
  EXPECT_FALSE(panel.CalcPointChannel(stream, 0, 10, result));
  EXPECT_EQ(panel.GetProgressPos(), 0);
}

// Copy texts beyond fixed blocks of 4,096 and 8,192 characters go whole: 50 channels with
// 200-character tag comments.
TEST(CalculateCtrl, LongCopyTextsGoWhole) {
  SScriptedFileShape shape;
  shape.dataCount = 30;
  shape.storageTypes.assign(50, 2);
  Loaded t(shape);
  ASSERT_TRUE(t.ok);
  const CGZRGroupData* group = t.doc.GetGroupDataManager()->GetCurrentGroup();
  for (int place = 0; place < 50; ++place) {
    CGKtDefaultChSetting* bound = group->GetChannelSetting(place)->GetBoundChannel();
    ASSERT_NE(bound, nullptr);
    bound->SetTagComment(CString(std::u16string(199, u'a' + place % 26) + u"!"));
  }
  t.doc.GetDisplayParams().GetYAxisParam().channelNameMode = CG_LABEL_COMMENT;
  t.panel.OnNotify(kCalcNotifyRecompute, &t.doc);
  MemoryClipboard clipboard;
  IClipboard* previous = &SystemClipboard();
  SetSystemClipboard(&clipboard);
  t.panel.CopyToClipboard();
  SetSystemClipboard(previous == &clipboard ? nullptr : previous);
  const std::optional<std::u16string> copied = clipboard.GetText();
  ASSERT_TRUE(copied.has_value());
  EXPECT_GT(copied->size(), 8192u);
  const std::vector<std::string> lines = Lines(*copied);
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[1].rfind("Tag Comment\t", 0), 0u);
  EXPECT_EQ(lines[51].rfind(std::string(199, 'a' + 49 % 26) + "!\t", 0), 0u);
}

}  // namespace
}  // namespace ost
