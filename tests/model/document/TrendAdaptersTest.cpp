// The trend engine's sources over a loaded document: status words, exactness to 0.1 ms, the
// range of a min/max query, an unbound place, and the marks of the digital view.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "model/data/ChannelData.h"
#include "model/data/ChannelDataMgr.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

// Time of scan 0. The scripted scans come one second apart, so scan n lies at kStart + n and the
// last of 100 at kStart + 99.
constexpr int64_t kStart = 1700000000;

// Scan 30 of channel 0 has no data.
class CGapReader : public CScriptedFileAccess {
 public:
  // Code 10 is what the place later answers as 3 in the top digit of its status word; code 0 is a
  // normal value.
  uint16_t SampleStatus(int channel, int64_t scan, int) const override { return channel == 0 && scan == 30 ? 10 : 0; }
};

// A document loaded from a scripted reader of 100 scans, for one-value or min/max data. The reader
// is declared before the document, so it is destroyed after it and stays alive for as long as the
// document may read from it.
struct Loaded {
  explicit Loaded(bool minMax) {
    test::SScriptedFileShape shape;
    shape.dataCount = 100;
    shape.minMax = minMax;
    test::ScriptDataFile(reader, shape);
    // The opener is a local, so it covers only the load inside this constructor. The test writes
    // no file at the path below; the samples come from the scripted reader.
    test::CReaderOpenerScope opener(reader);
    doc.NewDocument();
    // A constructor cannot use the fatal ASSERT macros, so the outcome is kept in a flag. Each
    // test must assert it before touching a place.
    ok = doc.LoadDocument(u"/data/plant.nkt") == 1;
  }
  // Places count within group 0. Place 0 has a channel and place 5 has none, yet both answer an
  // adapter rather than null.
  CGNgChannelAdapter* Place(int place) const { return doc.GetGroupDataManager()->GetGroup(0)->GetPlaceAdapter(place); }
  CGapReader reader;
  CGDataDoc doc;
  bool ok = false;
};

// Splits an offset in seconds into whole seconds and a fraction. Floor keeps the fraction in 0 to
// 1 for negative offsets too: -0.25 becomes kStart - 1 and 0.75, where a plain cast would give
// kStart and -0.25.
SPreciseTime At(double secondsAfterStart) {
  const double whole = std::floor(secondsAfterStart);
  return SPreciseTime{kStart + static_cast<int64_t>(whole), secondsAfterStart - whole};
}

// In a status word the top hex digit tells of the value, 0 for a good one and 3 for none. Queries
// for a pair use the top two digits, one for each end. The masks 0xF000 and 0xFF00 pick out just
// these digits.
TEST(TrendAdapters, StatusWordsAndExactness) {
  Loaded d(false);
  ASSERT_TRUE(d.ok);
  CGNgChannelAdapter* place = d.Place(0);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->GetDataKind(), 1);
  double value = -1;
  uint16_t word = 0;
  // Channel 0 rises by 0.1 a scan, so the expected 0.5 names sample 5; sample 6 would give 0.6.
  place->GetValueAt(At(5.5), At(0), At(99), value, word);  // half-way: the earlier sample
  EXPECT_EQ(word & 0xF000, 0);
  EXPECT_DOUBLE_EQ(value, 0.5);
  // Sample 5 exists, but the window starts at 6, so the query answers no value instead of the
  // nearest sample inside.
  place->GetValueAt(At(5), At(6), At(99), value, word);  // outside the window
  EXPECT_EQ(word, 0x3030);
  place->GetValueAt(At(30), At(0), At(99), value, word);
  EXPECT_EQ(word >> 12, 3);  // no data
  // 0.04 ms away from sample 7 is within the 0.1 ms tolerance and counts as that sample; the 0.2
  // ms of the next query is not and gives no value.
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
  // The range widens outward to whole samples: the start goes down to sample 10 (1.0) and the end
  // up to sample 21 (2.1). Rounding both ends down would give a maximum of 2.0.
  EXPECT_EQ(word & 0xFF00, 0);
  EXPECT_DOUBLE_EQ(minimum, 1.0);
  EXPECT_DOUBLE_EQ(maximum, 2.1);
  // A range wholly before or after the data has no samples to widen to. It answers no data, with
  // the minimum set to 0.0 so that no earlier result remains in it.
  place->GetRangeMinMax(At(-50), At(-10), minimum, maximum, word);
  EXPECT_EQ(word, 0x3330);
  EXPECT_EQ(minimum, 0.0);
  place->GetRangeMinMax(At(200), At(300), minimum, maximum, word);
  EXPECT_EQ(word, 0x3330);

  bool inside = false, exact = true;
  // Being inside the data and being on a sample are answered apart: 7.5 is inside but not exact,
  // and then no value is given, whereas GetValueAt takes the earlier sample.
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
  // An index is answered only for a time on a scan. Between scans it is -1, and asking for the
  // time of -1 gives -1 seconds in turn.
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
  // Samples 10 to 19 lie in the range; 19.5 does not reach sample 20, so the count is 10.
  EXPECT_EQ(place->CountSamplesBetween(At(10), At(19.5)), 10);

  // Through the engine's interface, as the engine holds it.
  const CGNgChannel& unbound = *d.Place(5);
  // The text is filled before each call to tell a method that empties it from one that leaves it
  // alone. GetUnit must leave it, while the label and both extra texts must come back empty.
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
  // The same query gives no pair on one-value data; here both status digits must be 0.
  place->GetMinMaxAt(At(7), At(0), At(99), minimum, maximum, word);
  EXPECT_EQ(word & 0xFF00, 0);
  EXPECT_LT(minimum, maximum);
}

TEST(TrendAdapters, MarkAdapterGroupsAndStyleColours) {
  Loaded d(false);
  ASSERT_TRUE(d.ok);
  CGEditMarkDataManager& marks = d.doc.GetEditMarkManager();
  // Three marks on datum 7: two of origin 0 in groups 3 and 2, and one of origin 1 in group -1,
  // which stands for every group.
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
  // Group 3 sees its own mark and the one of group -1, but not that of group 2. An adapter for
  // group -1 sees all three.
  EXPECT_EQ(group3.GetMarkCount(7), 2);
  EXPECT_EQ(CGNgMarkAdapter(&d.doc, -1).GetMarkCount(7), 3);
  EXPECT_EQ(group3.GetMarkCount(8), 0);
  // A datum without marks still answers a default colour and kind, so callers need the count to
  // know whether a mark exists.
  EXPECT_EQ(group3.GetMarkColour(8), 0x0200FF00u);
  EXPECT_EQ(group3.GetMarkKind(8), 1);

  const uint32_t paper[2] = {0x111111, 0x222222};
  d.doc.GetPrintParamRecord().SetMarkColors(2, paper);
  const CGNgMarkAdapter all(&d.doc, 9);  // only the viewer mark of every group
  // The style is shared by the whole program, so it is put back at the end. The checks until then
  // are EXPECT, which carry on after a failure; an ASSERT would return before the style is
  // restored.
  const int oldStyle = GetGuiStyle();
  SetGuiStyle(kGuiStyleDark);
  // In the dark style the viewer's mark shows the second paper colour, not the colour stored in
  // its record.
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

// Random values, statuses (over, under, no data) and alarms by a hash of the scan.
class CRandomReader : public CScriptedFileAccess {
 public:
  explicit CRandomReader(uint32_t seed, int resetOdds) : seed_(seed), resetOdds_(resetOdds) {}
  // Whole numbers from -1000 to 1000; the channel is ignored, so all channels hold the same. The
  // two values of a min/max scan are hashed apart, so the first may exceed the second.
  double SampleValue(int channel, int64_t scan, int t) const override {
    return static_cast<double>(Hash(scan, t, 1) % 2001) - 1000.0;
  }
  uint16_t SampleStatus(int channel, int64_t scan, int t) const override {
    const uint32_t h = Hash(scan, t, 2);
    // Odds of 0 switch over and under off, and testing for that first avoids a division by zero.
    // With odds of 20, a hash of 40 gives 40 / 7 = 5, odd, so code 1; a hash of 20 gives 2, even,
    // so code 2.
    if (resetOdds_ > 0 && h % static_cast<uint32_t>(resetOdds_) == 0) return h / 7 % 2 ? 1 : 2;
    return h % 53 == 1 ? 10 : 0;
  }
  uint8_t SampleAlarm(int channel, int64_t scan) const override {
    const uint32_t h = Hash(scan, 0, 3);
    // About one scan in 300 has one of the four low bits set: a hash of 900 gives 3, so 0x08. The
    // others answer 0x80, the byte without an alarm.
    return h % 300 == 0 ? static_cast<uint8_t>(1u << (h / 300 % 4)) : 0x80;
  }

 private:
  // Depends only on its arguments and the seed, so a scan reads the same however often and in
  // whatever order it is asked for. The salts stay below 16, so t * 16 + salt never coincides for
  // two different uses.
  uint32_t Hash(int64_t scan, int t, int salt) const {
    uint64_t x = static_cast<uint64_t>(scan) * 0x9E3779B97F4A7C15ull +
                 static_cast<uint64_t>(seed_) * 0xBF58476D1CE4E5B9ull + static_cast<uint64_t>(t * 16 + salt);
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    return static_cast<uint32_t>(x >> 29);
  }
  uint32_t seed_;
  int resetOdds_;
};

// Comparing bits is stricter than comparing doubles: 0.0 and -0.0 differ, and a NaN equals an
// identical NaN.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// The visits of every index that the streams' range queries across blocks must equal.
void VisitMinMax(const CGKtChannelData& stream, int64_t from, int64_t to, double& minimum, double& maximum,
                 int& status) {
  // The limits start crossed, so low > high at the end means that no index gave a value or an
  // out-of-range status. An over-range datum raises only high and an under-range one lowers only
  // low; a range of nothing but over-range data therefore ends with both at kOverRangeValue and is
  // valid.
  double low = kOverRangeValue, high = -kOverRangeValue;
  stream.ForEachValue(from, to, [&](double v, int s) {
    if (s == kStatusValid) {
      low = std::min(low, v);
      high = std::max(high, v);
    } else if (s == kStatusOverRange) {
      high = kOverRangeValue;
    } else if (s == kStatusUnderRange) {
      low = -kOverRangeValue;
    }
    return true;
  });
  if (to < from || low > high) {
    minimum = maximum = 0.0;
    status = kStatusNoData;
    return;
  }
  minimum = low;
  maximum = high;
  status = kStatusValid;
}

void VisitRawExtreme(const CGKtChannelData& stream, int64_t from, int64_t to, bool maximum, double& value,
                     int& status) {
  // The start value is also the answer when the range holds only data out of range on the opposite
  // side. For a maximum over under-range, no data, under-range, one index of three is without
  // data, so the result is -kOverRangeValue and valid.
  double extreme = maximum ? -kOverRangeValue : kOverRangeValue;
  int64_t withoutData = 0;
  bool decided = false;
  stream.ForEachValue(from, to, [&](double v, int s) {
    // Out of range on the side sought settles the answer whatever follows, so the visit need not
    // go on.
    if (s == (maximum ? kStatusOverRange : kStatusUnderRange)) {
      decided = true;
      return false;
    }
    if (s == kStatusValid)
      extreme = maximum ? std::max(extreme, v) : std::min(extreme, v);
    else if (s != (maximum ? kStatusUnderRange : kStatusOverRange))
      ++withoutData;
    return true;
  });
  if (decided) {
    value = maximum ? kOverRangeValue : -kOverRangeValue;
    status = kStatusValid;
  } else if (withoutData == to - from + 1) {
    value = 0.0;
    status = kStatusNoData;
  } else {
    value = extreme;
    status = kStatusValid;
  }
}

void VisitAlarms(const CGKtChannel& stream, int64_t from, int64_t to, uint8_t& bits, int& status) {
  bits = 0;
  int64_t withoutData = 0;
  for (int64_t i = from; i <= to; ++i) {
    uint8_t b = 0;
    int s = kStatusNoData;
    stream.GetAlarmAtIndex(i, b, s);
    // The bytes are joined as they are, 0x80 included: 0x01 and 0x80 give 0x81. No data is
    // answered only if every index lacks it.
    bits = static_cast<uint8_t>(bits | b);
    withoutData += s == kStatusNoData;
  }
  status = withoutData == to - from + 1 ? kStatusNoData : kStatusValid;
}

// Across the blocks of a loaded document (8,192 data each), the streams' range queries answer
// as a visit of every index, for one-value and min/max data, on ranges that start and end on
// and around the blocks' edges and the summaries' chunk edges.
TEST(TrendAdapters, RangeQueriesAcrossBlocksAnswerAsAVisitOfEveryIndex) {
  struct SCase {
    uint32_t seed;
    int storageType;
    bool minMax;
    int resetOdds;
  };
  const SCase cases[] = {{1, 2, false, 0}, {2, 2, false, 400}, {3, 4, false, 30},
                         {4, 3, true, 0},  {5, 2, true, 500},  {6, 4, true, 20}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " type " << c.storageType << " min/max " << c.minMax);
    CRandomReader reader(c.seed, c.resetOdds);
    test::SScriptedFileShape shape;
    // Three full blocks of 8,192 and a last one of 5,424, which starts at 24576.
    shape.dataCount = 30000;
    shape.minMax = c.minMax;
    shape.storageTypes = {c.storageType};
    test::ScriptDataFile(reader, shape);
    test::CReaderOpenerScope opener(reader);
    CGDataDoc doc;
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(u"/data/plant.nkt"), 1);
    const CGKtChannelSetting* setting = doc.GetGroupDataManager()->GetGroup(0)->GetChannelSetting(0);
    ASSERT_NE(setting->GetBoundChannel(), nullptr);
    const CGKtChannel* manager = setting->GetBoundChannel()->GetDataManager();
    ASSERT_NE(manager, nullptr);
    const auto* first = CGCast<CGKtChannelData>(c.minMax ? manager->GetMinStream() : manager->GetValueStream());
    // One-value data has a single stream, which then serves both the minimum and the maximum
    // queries.
    const auto* second = c.minMax ? CGCast<CGKtChannelData>(manager->GetMaxStream()) : first;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const CGKtChannel* alarms = manager->GetAlarmStream();

    // Seeded by the case, so a failing range comes up again on the next run.
    std::mt19937 random(c.seed);
    std::vector<std::pair<int64_t, int64_t>> ranges = {{0, 29999}, {8191, 8192},   {8000, 16400},
                                                       {-5, 8200}, {29000, 30010}, {100, 29999}};
    for (int64_t edge : {8192, 16384, 24576}) {
      // The offsets fall just before, on and just after the block edge, and just before and on the
      // multiples of 256 beside it: 8192 - 257 = 7935 is the last index before 7936 = 31 * 256.
      for (int64_t d : {-257, -256, -1, 0, 1, 255, 256}) {
        ranges.push_back({edge + d, edge + 300});
        ranges.push_back({edge - 300, edge + d});
      }
    }
    for (int i = 0; i < 200; ++i) {
      const int64_t k = static_cast<int64_t>(random() % 30000);
      const int64_t m = k + static_cast<int64_t>(random() % 20000);
      // The end can reach 49999, well past the last datum at 29999, so these ranges also cover
      // queries that run off the data.
      ranges.push_back({k, m + 1});
    }
    for (const auto& [from, to] : ranges) {
      SCOPED_TRACE(::testing::Message() << from << ".." << to);
      double low, high, wantLow, wantHigh;
      int status, wantStatus;
      // This query must match the visit on every range, also inside one block, unlike the raw and
      // alarm queries below.
      first->GetMinMaxInRange(from, to, low, high, status);
      VisitMinMax(*first, from, to, wantLow, wantHigh, wantStatus);
      ASSERT_EQ(Bits(low), Bits(wantLow));
      ASSERT_EQ(Bits(high), Bits(wantHigh));
      ASSERT_EQ(status, wantStatus);
      first->GetRawMinInRange(from, to, low, status);
      VisitRawExtreme(*first, from, to, false, wantLow, wantStatus);
      // Inside one block the block's own rule answers; the visit is the rule across blocks.
      if (from / 8192 != to / 8192 || from < 0 || to >= 30000) {
        // The sign and end tests are needed beside the block numbers. -5 / 8192 truncates to 0, so
        // a range from -5 to 100 would pass for one block, and 29000 to 30010 gives 3 at both ends
        // although it runs past the data.
        ASSERT_EQ(Bits(low), Bits(wantLow));
        ASSERT_EQ(status, wantStatus);
      }
      second->GetRawMaxInRange(from, to, high, status);
      VisitRawExtreme(*second, from, to, true, wantHigh, wantStatus);
      if (from / 8192 != to / 8192 || from < 0 || to >= 30000) {
        ASSERT_EQ(Bits(high), Bits(wantHigh));
        ASSERT_EQ(status, wantStatus);
      }
      // The alarm stream may be null; the alarm comparison is then left out for the case.
      if (alarms) {
        uint8_t bits = 0, wantBits = 0;
        alarms->GetAlarmInRange(from, to, bits, status);
        VisitAlarms(*alarms, from, to, wantBits, wantStatus);
        if (from / 8192 != to / 8192 || from < 0 || to >= 30000) {
          ASSERT_EQ(bits, wantBits);
          ASSERT_EQ(status, wantStatus);
        }
      }
    }
  }
}

}  // namespace
}  // namespace ost
