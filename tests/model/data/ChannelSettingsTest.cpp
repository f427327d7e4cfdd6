/*
 * Checks how a channel turns stored samples into engineering values, and how a group's display
 * setting is normalised, filled from its record and bound to a channel. The channel tests build
 * settings from a bare record or load a scripted min/max file through the block and channel
 * managers. The group tests work on settings that reach their channel through a source interface,
 * so a setting may be unbound and must still answer. Output variables often start with odd values
 * to show whether a call wrote them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/blocks/FileBlockManager.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/data/RawData.h"
#include "model/memory/MemoryAllocator.h"
#include "tests/support/ScriptedDataFile.h"

namespace ost {
namespace {

// Makes a channel setting without a file or manager. The class follows the range kind: 3 is
// logarithmic, 4 and 5 are line-log, and the rest use the base class. The scale is computed last
// because it depends on the fields filled from the record.
std::unique_ptr<CGKtDefaultChSetting> Setting(int rangeKind, int dataType, int decimals, double low = -10,
                                              double high = 10, int expLow = 0, int expHigh = 0) {
  std::unique_ptr<CGKtDefaultChSetting> s;
  if (rangeKind == 3)
    s = std::make_unique<CGKtDefaultLogChSetting>();
  else if (rangeKind == 4 || rangeKind == 5)
    s = std::make_unique<CGKtDefaultLineLogChSetting>();
  else
    s = std::make_unique<CGKtDefaultChSetting>();
  _SFAChannelInfo r{};
  r.scaleKind = rangeKind;
  r.storageType = dataType;
  r.decimalPlaces = decimals;
  r.spanLower = low;
  r.spanUpper = high;
  r.lowerExponent = expLow;
  r.upperExponent = expHigh;
  s->FillFromRecord(rangeKind >= 2, r);
  s->ComputeScale();
  return s;
}

// With 3 decimals a stored 1250 is 1250 / 1000 = 1.25. On the logarithmic range 500 lies halfway
// through 0 to 1000, so the exponent is halfway from -2 to 3, and 10^0.5 is the square root of 10.
// Line-log ignores the decimals: 2000 thousandths give 10^2 = 100.
TEST(ChannelSetting, ScalesStoredValuesByRangeKind) {
  struct Case {
    int rangeKind, dataType, decimals;
    double low, high;
    int expLow, expHigh;
    double stored, engineering;
  };
  const Case cases[] = {
      {1, 4, 3, -10, 10, 0, 0, 1.25, 1.25},  // a float keeps factor 1
      {1, 2, 3, -10, 10, 0, 0, 1250, 1.25},
      {3, 2, 0, 0, 1000, -2, 3, 0, 0.01},  // decades: the span's ends at 10^-2 and 10^3
      {3, 2, 0, 0, 1000, -2, 3, 1000, 1000},
      {3, 2, 0, 0, 1000, -2, 3, 500, std::sqrt(10.0)},
      {4, 3, 2, 0, 0, 0, 0, 2000, 100},  // line-log: thousandths of a decade
      {5, 3, 7, 0, 0, 0, 0, -1000, 0.1},
  };
  for (const Case& c : cases) {
    auto s = Setting(c.rangeKind, c.dataType, c.decimals, c.low, c.high, c.expLow, c.expHigh);
    // The tolerance is relative, since the expected values run from 0.01 to 1000.
    EXPECT_NEAR(s->ToEngineering(c.stored), c.engineering, 1e-9 * std::fabs(c.engineering)) << c.rangeKind;
  }
  // Without data the fill is scaled.
  double value = 0;
  int status = -1;
  Setting(1, 2, 1)->GetValueAtIndex(0, value, status);
  // The fill of storage type 2 is -32764, and one decimal makes it -3276.4. It looks like an
  // ordinary value, so callers must go by status 3.
  EXPECT_DOUBLE_EQ(value, -3276.4);
  EXPECT_EQ(status, 3);
  Setting(1, 3, 0)->GetValueAtIndex(0, value, status);
  EXPECT_EQ(value, -2147188732.0);
  Setting(1, 4, 2)->GetMinAtIndex(0, value, status);
  EXPECT_EQ(value, 0.0);
}

// Min/max answers of a min/max file: an over-range extreme is the float limit, never a scaled
// value that looks valid.
TEST(ChannelSetting, OverRangeExtremesKeepTheFloatLimit) {
  struct CReader : public CScriptedFileAccess {
    uint16_t SampleStatus(int, int64_t scan, int t) const override {
      // t is 0 for the minimum and 1 for the maximum, so scan 1 gets code 1 on its minimum and
      // code 2 on its maximum; the other scans are valid.
      return scan == 1 ? static_cast<uint16_t>(t + 1) : 0;
    }
  } reader;
  test::SScriptedFileShape shape;
  shape.minMax = true;
  shape.dataCount = 3;
  test::ScriptDataFile(reader, shape);
  // The allocator is installed on the class, not on an object, and has to be there before samples
  // are loaded into blocks.
  CGKtChannelRawData::InstallAllocator(&GetPhysicalMemoryAllocator());
  CGFileBlockManager blocks;
  CGChannelManager channels;
  ASSERT_EQ(channels.Build(reader, &blocks, false), 1);
  CGFileBlock* block = blocks.AddFileBlock(reader, u"x.nkt");
  ASSERT_EQ(channels.LoadFileBlock(reader, *block, 0), 1);
  // The block joins the list only once its samples are in the channels, so the list never holds a
  // block whose load failed.
  blocks.AppendBlock(block);
  const CGKtDefaultChSetting* s = channels.GetChannelSetting(0);
  double low = 0, high = 0;
  int status = -1;
  s->GetMinMaxAtIndex(1, low, high, status);  // min over the range, max under it
  EXPECT_EQ(low, kOverRangeValue);
  EXPECT_EQ(high, -kOverRangeValue);
  EXPECT_EQ(status, 0);
  s->GetMinMaxInRange(1, 1, low, high, status);
  EXPECT_EQ(low, kOverRangeValue);
  EXPECT_EQ(high, -kOverRangeValue);
  EXPECT_EQ(status, 0);
  s->GetMinMaxInRange(0, 2, low, high, status);  // the valid extremes of the range win
  EXPECT_DOUBLE_EQ(low, 0.0);
  // 1.2 is above scan 0's maximum of 1.0, so it comes from scan 2: the limits of scan 1 do not
  // hide valid samples on either side.
  EXPECT_DOUBLE_EQ(high, 1.2);
  s->GetMinMaxAtIndex(0, low, high, status);
  EXPECT_DOUBLE_EQ(low, 0.0);  // channel 0, scan 0: stored 0 and 10, one decimal
  EXPECT_DOUBLE_EQ(high, 1.0);
}

// Kind 0 keeps reversed ends and limits them to 1e16 either way; kind 1 puts them in rising order;
// kind 2 allows only 0 and 1 but keeps the direction. Equal ends of kind 1 spread half a decade
// each way: 10 and 10 become about 3.16 and 31.6. Writing the low end before taking the sum would
// shift the high one.
TEST(GroupChannelSetting, NormaliseMakesTheDisplayStateConsistent) {
  struct Case {
    int kind;
    double low, high;
    double wantLow, wantHigh;
  };
  const Case scales[] = {
      {0, 5, 5, 0, 10},
      {0, 1e20, -1e20, 1e16, -1e16},
      {1, 10, 10, 20 / 6.32455532, 20 * 1.58113883},  // both ends from the sum taken first
      {1, 100, 1, 1, 100},
      {2, 7, -3, 1, 0},
      {2, -3, 7, 0, 1},
  };
  for (const Case& c : scales) {
    CGKtChannelSetting s;
    s.SetScaleKind(c.kind);
    s.SetScaleLow(c.low);
    s.SetScaleHigh(c.high);
    s.Normalise();
    EXPECT_DOUBLE_EQ(s.GetScaleLow(), c.wantLow) << c.kind << " " << c.low;
    EXPECT_DOUBLE_EQ(s.GetScaleHigh(), c.wantHigh) << c.kind << " " << c.low;
  }
  // Each row is low, high, then the two expected. Zones are percentages kept in 0 to 100 and in
  // rising order; an empty zone widens by 1 each way, but not past the limit, so 100 and 100
  // become 99 and 100.
  const double zones[][4] = {{40, 40, 39, 41}, {-5, 150, 0, 100}, {100, 100, 99, 100}, {60, 20, 20, 60}};
  for (const auto& z : zones) {
    CGKtChannelSetting s;
    s.SetZoneLow(z[0]);
    s.SetZoneHigh(z[1]);
    s.Normalise();
    EXPECT_EQ(s.GetZoneLow(), z[2]);
    EXPECT_EQ(s.GetZoneHigh(), z[3]);
  }
  // Each row is scale low, scale high, grid step, then the expected step. A step wider than the
  // span is replaced: a span of 20 gets 5 instead of 30. A step of 2 in a span of 10 fits and
  // stays.
  const double steps[][4] = {{-10, 10, 30, 5}, {0, 7, 10, 1}, {0, 16, 100, 2}, {0, 10, 2, 2}, {0, 2e-16, 5, 1e-16}};
  for (const auto& g : steps) {
    CGKtChannelSetting s;
    s.SetScaleLow(g[0]);
    s.SetScaleHigh(g[1]);
    s.SetGridStep(g[2]);
    s.Normalise();
    EXPECT_DOUBLE_EQ(s.GetGridStep(), g[3]) << g[1];
  }
  CGKtChannelSetting marks;
  marks.SetScaleLow(0);
  marks.SetScaleHigh(8);
  marks.SetOn(1);
  marks.Normalise();
  double values[4];
  marks.GetAlarmMarks(4, nullptr, values, nullptr);
  EXPECT_EQ(values[0], 8);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(values[2], 5);
  EXPECT_EQ(values[3], 0);
  EXPECT_EQ(marks.IsOn(), 0);  // unbound: never shown
}

// A place reads its group record; unbound it answers no data and empty texts.
TEST(GroupChannelSetting, FillsFromTheGroupRecordAndBinds) {
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.storageTypes = {2, 7};
  shape.scaleKinds = {3, 1};
  test::ScriptDataFile(reader, shape);
  // The exponents are set before Build, which makes the channel settings from these records. They
  // become the span's ends below, 10^-1 and 10^2.
  reader.channels.entries[0].lowerExponent = -1;
  reader.channels.entries[0].upperExponent = 2;
  CGFileBlockManager blocks;
  CGChannelManager channels;
  ASSERT_EQ(channels.Build(reader, &blocks, false), 1);
  struct CSource : IChannelSource {
    const CGChannelManager* channels;
    // No samples are loaded here, so a count of 77 can only have come through the source.
    int64_t GetSourceDataCount() const override { return 77; }
    int GetSourceChannelCount() const override { return channels->GetChannelCount(); }
    CGKtDefaultChSetting* GetSourceChannelSetting(int i) const override { return channels->GetChannelSetting(i); }
  } source;
  source.channels = &channels;

  _SFAGroupChannelInfo& place = reader.groupChannels[3];
  place.channelNumber = 0;
  place.placeFlag = 1;
  place.spanLower = -1;
  place.spanUpper = 9;
  place.zoneLower = 10;
  place.zoneUpper = 90;
  place.displayValue = 7;
  place.extraFlag = 1;
  place.extraCode = 5;
  SetWideField(place.extraText, u"note");
  place.displayFactor = 2.5;
  place.twoValuedSetting = -1;  // the log display of the channel
  reader.groupChannels[4] = place;
  reader.groupChannels[4].channelNumber = 1;
  reader.groupChannels[4].twoValuedSetting = 0;
  reader.groupChannels[5].channelNumber = 9;  // no such channel

  CGKtChannelSetting log(nullptr, 0, &source);
  ASSERT_EQ(log.FillFromGroupRecord(reader, 0, 3), 1);
  EXPECT_TRUE(log.IsBound());
  EXPECT_EQ(log.IsLogScale(), 1);
  EXPECT_DOUBLE_EQ(log.GetSpanLow(), 0.1);  // 10^exponents of a logarithmic channel
  EXPECT_DOUBLE_EQ(log.GetSpanHigh(), 100);
  // The scale comes from the place's own record, while the span above comes from the channel.
  EXPECT_EQ(log.GetScaleLow(), -1);
  EXPECT_EQ(log.GetDisplayPlace(), 7);
  EXPECT_EQ(log.GetAttributeD(), 1);
  EXPECT_EQ(log.GetAttributeF(), 1);
  EXPECT_EQ(log.GetCommentText(), CString(u"note"));
  EXPECT_EQ(log.GetGridStep(), 2.5);
  EXPECT_EQ(log.GetDecimals(), 4);  // log display
  EXPECT_EQ(log.GetSampleCount(), 77);
  EXPECT_EQ(log.IsShown(), 1);

  CGKtChannelSetting states(nullptr, 0, &source);
  ASSERT_EQ(states.FillFromGroupRecord(reader, 0, 4), 1);
  // The channel's two-state storage decides the kind; the place's own log setting is 0 here.
  EXPECT_EQ(states.GetScaleKind(), 2);  // two-state channel
  EXPECT_EQ(states.GetLogDisplay(), 0);

  CGKtChannelSetting unbound(nullptr, 0, &source);
  // An unknown channel number is not an error: the fill answers 1 and leaves the setting unbound.
  ASSERT_EQ(unbound.FillFromGroupRecord(reader, 0, 5), 1);
  EXPECT_FALSE(unbound.IsBound());
  CString text = u"old";
  unbound.GetLabel(0, &text);
  EXPECT_EQ(text, CString());
  // Unbound answers differ by output: a value is left as the caller had it and only the status
  // says no data, while label text and alarm bits are cleared.
  double value = 1.5;
  int status = -1;
  unbound.GetValueAtIndex(0, value, status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(value, 1.5);
  uint8_t bits = 9;
  unbound.GetAlarmInRange(0, 5, bits, status);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(unbound.GetIndexInManager(), -1);

  CGKtChannelSetting empty(nullptr, 0, &source);
  ASSERT_EQ(empty.FillFromGroupRecord(reader, 0, 6), 1);  // an empty place changes nothing
  EXPECT_EQ(empty.GetScaleLow(), -10);
  int index = 5;
  EXPECT_EQ(empty.BindToChannelByName(u"CHB0", index), channels.GetChannelSetting(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(empty.BindToChannelByName(u"chb0", index), nullptr);  // names compare exactly
  EXPECT_EQ(index, -1);
  // Calls are counted over the reader's life, so this makes the very next one fail, whatever ran
  // before.
  reader.failingCall = reader.calls + 1;
  EXPECT_EQ(empty.FillFromGroupRecord(reader, 0, 3), 0);
}

}  // namespace
}  // namespace ost
