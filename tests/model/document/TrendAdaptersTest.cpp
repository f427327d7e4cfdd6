// The trend engine's sources over a loaded document: status words, exactness to 0.1 ms, the
// range of a min/max query, an unbound place, and the marks of the digital view.
#include <gtest/gtest.h>

#include <cmath>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

constexpr int64_t kStart = 1700000000;

class COpener : public IReaderOpener {
 public:
  explicit COpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~COpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(IFileAccess*) override {}

 private:
  CScriptedFileAccess& reader_;
};

// Scan 30 of channel 0 has no data.
class CGapReader : public CScriptedFileAccess {
 public:
  uint16_t SampleStatus(int channel, int64_t scan, int) const override { return channel == 0 && scan == 30 ? 10 : 0; }
};

struct Loaded {
  explicit Loaded(bool minMax) {
    test::SScriptedFileShape shape;
    shape.dataCount = 100;
    shape.minMax = minMax;
    test::ScriptDataFile(reader, shape);
    COpener opener(reader);
    doc.NewDocument();
    ok = doc.LoadDocument(u"/data/plant.nkt") == 1;
  }
  CGNgChannelAdapter* Place(int place) const { return doc.GetGroupDataManager()->GetGroup(0)->GetPlaceAdapter(place); }
  CGapReader reader;
  CGDataDoc doc;
  bool ok = false;
};

SPreciseTime At(double secondsAfterStart) {
  const double whole = std::floor(secondsAfterStart);
  return SPreciseTime{kStart + static_cast<int64_t>(whole), secondsAfterStart - whole};
}

TEST(TrendAdapters, StatusWordsAndExactness) {
  Loaded d(false);
  ASSERT_TRUE(d.ok);
  CGNgChannelAdapter* place = d.Place(0);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->GetDataKind(), 1);
  double value = -1;
  uint16_t word = 0;
  place->GetValueAt(At(5.5), At(0), At(99), value, word);  // half-way: the earlier sample
  EXPECT_EQ(word & 0xF000, 0);
  EXPECT_DOUBLE_EQ(value, 0.5);
  place->GetValueAt(At(5), At(6), At(99), value, word);  // outside the window
  EXPECT_EQ(word, 0x3030);
  place->GetValueAt(At(30), At(0), At(99), value, word);
  EXPECT_EQ(word >> 12, 3);  // no data
  place->GetValueExact(At(7.00004), value, word);
  EXPECT_EQ(word & 0xF000, 0);
  EXPECT_DOUBLE_EQ(value, 0.7);
  place->GetValueExact(At(7.0002), value, word);
  EXPECT_EQ(word, 0x3030);
  double minimum = -1, maximum = -1;
  place->GetMinMaxAt(At(7), At(0), At(99), minimum, maximum, word);
  EXPECT_EQ(word & 0xFF00, 0x3300);  // one-value data has no min/max pair

  // From between samples 10 and 11 to between 20 and 21: samples 10 to 21.
  place->GetRangeMinMax(At(10.5), At(20.5), minimum, maximum, word);
  EXPECT_EQ(word & 0xFF00, 0);
  EXPECT_DOUBLE_EQ(minimum, 1.0);
  EXPECT_DOUBLE_EQ(maximum, 2.1);
  place->GetRangeMinMax(At(-50), At(-10), minimum, maximum, word);
  EXPECT_EQ(word, 0x3330);
  EXPECT_EQ(minimum, 0.0);
  place->GetRangeMinMax(At(200), At(300), minimum, maximum, word);
  EXPECT_EQ(word, 0x3330);

  bool inside = false, exact = true;
  place->GetValueAtEx(At(7.5), inside, exact, value, word);
  EXPECT_TRUE(inside);
  EXPECT_FALSE(exact);
  EXPECT_EQ(word, 0x3030);

  CGNgChannelAdapter* unbound = d.Place(5);
  ASSERT_NE(unbound, nullptr);
  unbound->GetValueAt(At(7), At(0), At(99), value, word);
  EXPECT_EQ(word >> 12, 3);
  EXPECT_EQ(unbound->IsStepLine(), 0);
  EXPECT_EQ(unbound->GetValueDisplayKind(), 0);

  const CGNgTimeAdapter time(&d.doc);
  EXPECT_EQ(time.GetIndexOf(At(9)), 9);
  EXPECT_EQ(time.GetIndexOf(At(9.5)), -1);
  EXPECT_EQ(time.GetTimeAt(-1).seconds, -1);
}

// The description answers come from the place's setting; an unbound place answers an empty
// label and empty state texts, leaves the unit, is not shown and has no data anywhere.
TEST(TrendAdapters, DescriptionFromTheSettingAndAnUnboundPlace) {
  Loaded d(false);
  ASSERT_TRUE(d.ok);
  CGNgChannelAdapter* place = d.Place(0);
  const CGKtChannelSetting* setting = place->GetChannelSetting();
  CString text;
  place->GetLabel(CG_LABEL_NAME, &text);
  EXPECT_EQ(text, u"CHA0");
  place->GetLabel(CG_LABEL_TAG_NO, &text);
  EXPECT_EQ(text, u"TCHA0");
  place->GetLabel(CG_LABEL_COMMENT, &text);
  EXPECT_EQ(text, u"Comment CHA0");
  CString unit, expectedUnit;
  place->GetUnit(&unit);
  setting->GetUnit(&expectedUnit);
  EXPECT_EQ(unit, expectedUnit);
  EXPECT_EQ(place->IsValid(), setting->IsShown());
  EXPECT_NE(place->IsValid(), 0);
  EXPECT_EQ(place->GetColor(), setting->GetColour());
  EXPECT_EQ(place->GetDecimals(), setting->GetDecimals());
  EXPECT_EQ(place->IsLogScale(), setting->IsLogScale());
  EXPECT_EQ(place->GetSampleCount(), 100);
  EXPECT_DOUBLE_EQ(place->GetSampleInterval(), 1.0);
  SPreciseTime first, last;
  place->GetTimeRange(first, last);
  EXPECT_EQ(first.seconds, kStart);
  EXPECT_EQ(last.seconds, kStart + 99);
  EXPECT_EQ(place->CountSamplesBetween(At(10), At(19.5)), 10);

  // Through the engine's interface, as the engine holds it.
  const CGNgChannel& unbound = *d.Place(5);
  text = u"kept";
  unbound.GetLabel(CG_LABEL_NAME, &text);
  EXPECT_TRUE(text.IsEmpty());
  text = u"kept";
  unbound.GetUnit(&text);
  EXPECT_EQ(text, u"kept");
  text = u"kept";
  unbound.GetExtraText1(&text);
  EXPECT_TRUE(text.IsEmpty());
  text = u"kept";
  unbound.GetExtraText2(&text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(unbound.IsValid(), 0);
  EXPECT_EQ(unbound.IsStepLine(), 0);
  EXPECT_EQ(unbound.GetValueDisplayKind(), 0);
  double value = -1, minimum = -1, maximum = -1;
  uint16_t word = 0;
  unbound.GetValueExact(At(7), value, word);
  EXPECT_EQ(word, 0x3030);
  unbound.GetMinMaxExact(At(7), minimum, maximum, word);
  EXPECT_EQ(word, 0x3330);
  unbound.GetRangeMinMax(At(0), At(99), minimum, maximum, word);
  EXPECT_EQ(word, 0x3330);
  EXPECT_EQ(minimum, 0.0);
  EXPECT_EQ(maximum, 0.0);
}

TEST(TrendAdapters, MinMaxDataUsesPairs) {
  Loaded d(true);
  ASSERT_TRUE(d.ok);
  CGNgChannelAdapter* place = d.Place(0);
  EXPECT_EQ(place->GetDataKind(), 2);
  double minimum = -1, maximum = -1;
  uint16_t word = 0;
  place->GetMinMaxAt(At(7), At(0), At(99), minimum, maximum, word);
  EXPECT_EQ(word & 0xFF00, 0);
  EXPECT_LT(minimum, maximum);
}

TEST(TrendAdapters, MarkAdapterGroupsAndStyleColours) {
  Loaded d(false);
  ASSERT_TRUE(d.ok);
  CGEditMarkDataManager& marks = d.doc.GetEditMarkManager();
  for (int group : {3, 2, -1}) {
    SMarkRecord r;
    r.dataNumber = 7;
    r.group = group;
    r.sourceIndex = group + 10;
    r.origin = group == -1 ? 1 : 0;
    r.colour = group == -1 ? kViewerMarkColourDark : kFileMarkColour;
    marks.AddMark(r, 0);
  }
  const CGNgMarkAdapter group3(&d.doc, 3);
  EXPECT_EQ(group3.GetMarkCount(7), 2);
  EXPECT_EQ(CGNgMarkAdapter(&d.doc, -1).GetMarkCount(7), 3);
  EXPECT_EQ(group3.GetMarkCount(8), 0);
  EXPECT_EQ(group3.GetMarkColour(8), 0x0200FF00u);
  EXPECT_EQ(group3.GetMarkKind(8), 1);

  const uint32_t paper[2] = {0x111111, 0x222222};
  d.doc.GetPrintParamRecord().SetMarkColors(2, paper);
  const CGNgMarkAdapter all(&d.doc, 9);  // only the viewer mark of every group
  const int oldStyle = GetGuiStyle();
  SetGuiStyle(kGuiStyleDark);
  EXPECT_EQ(all.GetMarkDisplayColour(7), 0x222222u);
  SetGuiStyle(kGuiStyleLight);
  EXPECT_EQ(all.GetMarkDisplayColour(7), kViewerMarkColourDark);  // the light style keeps it
  SMarkRecord recorder;
  recorder.dataNumber = 20;
  recorder.group = 2;
  marks.AddMark(recorder, 0);  // the recorder's colour: always the paper's record colour
  const CGNgMarkAdapter file(&d.doc, 2);
  EXPECT_EQ(file.GetMarkDisplayColour(20), 0x111111u);
  SetGuiStyle(kGuiStyleDark);
  EXPECT_EQ(file.GetMarkDisplayColour(20), 0x111111u);
  SetGuiStyle(oldStyle);
}

}  // namespace
}  // namespace ost
