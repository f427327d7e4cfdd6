#include <gtest/gtest.h>

#include "fileaccess/FileAccessRecords.h"
#include "model/document/DataDoc.h"

namespace ost {
namespace {

SYSTEMTIME Local(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  return t;
}

TEST(DataDoc, TimeTextsFollowTheTimeAxisFormats) {
  CGDataDoc doc;
  const SYSTEMTIME t = Local(2024, 3, 9, 13, 5, 7);
  struct Case {
    uint32_t mode;
    const char16_t* byMode;
  };
  const Case cases[] = {
      {0x1001, u" 13:05"},          // no date: the text begins with the blank
      {0x1012, u"03/09 13:05:07"},  // month and day
      {0x1023, u"2024/03/09 13:05:07.045"},
      {0x1030, u"2024/03/09 13:05:07.045"},  // time format none: the full time
  };
  for (const Case& c : cases) {
    doc.Script().timeAxis.mode = c.mode;
    CString text = u"old";
    doc.FormatTimeByMode(0, 0, t, 45, text);
    EXPECT_EQ(text, CString(c.byMode)) << std::hex << c.mode;
  }
  CString full;
  doc.FormatTimeFull(2, 1, t, 45, full);
  EXPECT_EQ(full, CString(u"09/MAR/2024 13:05:07.045"));
}

TEST(DataDoc, SpansWithDaysAndMilliseconds) {
  CGDataDoc doc;
  CString text;
  doc.FormatDateTimeMs(90061, 500, false, text);
  EXPECT_EQ(text, CString(u"1 01:01:01.500"));
  doc.FormatDateTimeMs(1, 250, true, text);
  EXPECT_EQ(text, CString(u"-0 00:00:01.250"));
  doc.Script().timeAxis.mode = 0x2002;  // date hidden, HH:MM:SS
  doc.FormatTimeValueByMode(90061, 500, false, text);
  EXPECT_EQ(text, CString(u"01:01:01"));
  doc.Script().timeAxis.mode = 0x2031;
  doc.FormatTimeValueByMode(90061, 500, true, text);
  EXPECT_EQ(text, CString(u"-1 01:01"));
  doc.Script().timeAxis.mode = 0x2033;
  doc.FormatTimeValueByMode(59, 999, false, text);
  EXPECT_EQ(text, CString(u"0 00:00:59.999"));
}

TEST(DataDoc, LoopNamesFallBackToTheirNumbers) {
  CGDataDoc doc;
  _SFAPlListCItem entry{};
  entry.loopNumber = 2;
  entry.loopKind = 1;                                                       // external
  for (int i = 0; i < 16; ++i) entry.loopName[i] = u"EXTERNAL-LOOP-16"[i];  // no terminating zero
  entry.loopComment[0] = u'c';
  doc.Script().loopNames.push_back(entry);

  CString name = u"x", comment = u"x";
  doc.GetLoopName(2, 0, name);
  EXPECT_EQ(name, CString(u"EXTERNAL-LOOP-16"));
  doc.GetLoopComment(2, 0, comment);
  EXPECT_EQ(comment, CString(u"c"));
  doc.GetLoopName(2, 1, name);  // no internal entry 2
  EXPECT_EQ(name, CString(u"INT.LP03"));
  doc.GetLoopComment(2, 1, comment);
  EXPECT_EQ(comment, CString());
  doc.GetLoopName(0, 0, name);
  EXPECT_EQ(name, CString(u"EXT.LP01"));
  doc.GetLoopName(-1, 1, name);
  EXPECT_EQ(name, CString());
}

TEST(DataDoc, ChannelCountFamilyAndDataTimes) {
  CGDataDoc doc;
  SDataDocScript& s = doc.Script();
  s.channelCounts = {3, -1, 2, 0, -5, 1};
  EXPECT_EQ(doc.GetTotalChannelCount(), 6);
  CGChannel channel;
  s.channels = {&channel, nullptr};
  EXPECT_EQ(doc.GetChannelSetting(0), &channel);
  EXPECT_EQ(doc.GetChannelSetting(1), nullptr);
  EXPECT_EQ(doc.GetChannelSetting(5), nullptr);  // within the count, without a setting
  EXPECT_EQ(doc.GetChannelSetting(-1), nullptr);
  EXPECT_EQ(doc.GetGroup(199)->GetChannelCount(), 0);
  EXPECT_EQ(doc.GetGroup(200), nullptr);
  s.groups[4].SetChannelSetting(49, &channel);
  s.groups[4].SetChannelSetting(50, &channel);
  EXPECT_EQ(doc.GetGroup(4)->GetChannelCount(), 1);

  struct Family {
    uint32_t code;
    bool link;
    bool zoneFamily;
  };
  for (const Family f :
       {Family{0x11040000, false, true}, Family{0x16000000, false, true}, Family{0x15000000, false, false},
        Family{0x12000000, true, false}, Family{0x0A040000, false, false}}) {
    s.fileKindCode = f.code;
    s.isWirelessLink = f.link;
    EXPECT_EQ(doc.IsTimeZoneFamily(), f.zoneFamily) << std::hex << f.code;
  }

  s.triggerPosition = 10;
  s.samplingInterval = 0.5;
  s.triggerSeconds = 1000.0;
  EXPECT_DOUBLE_EQ(doc.GetTimeOfDataPosition(14), 1002.0);
  s.samplingInterval = 0.0999999;
  int64_t seconds = 0;
  int ms = 0;
  doc.GetTimeOfDataNoParts(20, seconds, ms);  // 1000.999999: the milliseconds carry
  EXPECT_EQ(seconds, 1001);
  EXPECT_EQ(ms, 0);
}

}  // namespace
}  // namespace ost
