// The time column: decimals of seconds from the channels' intervals, the plain line's local
// time, the format codes of the extended line (zones judged by Python's zoneinfo), rounding
// before the split, 64-bit row numbers, widths, titles, mark frames and the row selection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <string>

#include "foundation/ZoneTime.h"
#include "graph/digital/NgSTimeLine.h"
#include "platform/window/WindowMessages.h"
#include "tests/graph/digital/DigitalFixture.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Labels.h"

namespace ost {
namespace {

using test::CountingChannel;

// Rows at given times.
class ListedTime : public CGNgTime {
 public:
  // The count is the number of listed entries, not the highest row plus one: with rows 0, 5, 6 and
  // 5000000000 listed it is 4. Tests can therefore place a time at a far row without filling the
  // gap before it.
  int64_t GetCount() const override { return static_cast<int64_t>(times.size()); }
  SPreciseTime GetTimeAt(int64_t row) const override {
    // find instead of operator[], which is not const and would add an entry for each row asked
    // about. An unlisted row gives a value-initialised time.
    auto it = times.find(row);
    return it == times.end() ? SPreciseTime{} : it->second;
  }
  std::map<int64_t, SPreciseTime> times;
};

// Sets TZ for the whole process and puts the former setting back at the end of the scope. Scopes
// may be nested, the inner one ending first: a New York scope inside a UTC scope returns to UTC.
struct ZoneScope {
  explicit ZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    had = old != nullptr;
    // The value is copied before setenv, which may invalidate the pointer getenv returned. The
    // flag keeps an unset TZ apart from one set to an empty text, so the destructor knows whether
    // to set or to unset it.
    if (had) previous = old;
    setenv("TZ", zone, 1);
    // The C library takes over the changed TZ here; the destructor needs the same call after
    // restoring it.
    tzset();
  }
  ~ZoneScope() {
    if (had) {
      setenv("TZ", previous.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  bool had = false;
  std::string previous;
};

// Casts each UTF-16 unit to one char, so the result is right for ASCII only. That is enough for
// the digits and punctuation of the date texts compared here.
std::string Utf8(const CString& s) {
  std::string out;
  for (char16_t c : std::u16string_view(s.c_str(), s.GetLength())) out += static_cast<char>(c);
  return out;
}

// Python's answer for a program that prints one line.
std::string Python(const std::string& program) {
  test::TempDir dir;
  test::CommandResult r = test::RunPython(dir.path().string(), program);
  // A failing script is reported with its source but does not stop the test; whatever it printed
  // is still returned. A caller that passes the answer to std::stoll gets an exception if it is no
  // number.
  EXPECT_EQ(r.status, 0) << program;
  while (!r.output.empty() && (r.output.back() == '\n' || r.output.back() == '\r')) r.output.pop_back();
  return r.output;
}

// Owns one time column without a parent, fed from its own list of times. The destructor body
// deletes the column before the member `time` is destroyed, so the source outlives the column that
// points to it.
struct Line {
  explicit Line(bool extended) {
    if (extended) {
      line = new CGNgSTimeLineEx(nullptr, 0, CG_STATE_ACTIVE, 0, 125, 1, 14, nullptr);
    } else {
      line = new CGNgSTimeLine(nullptr, 0, CG_STATE_ACTIVE, 0, 125, 1, 14, nullptr);
    }
    line->SetTimeSource(&time);
  }
  ~Line() { delete line; }
  CString Text(int64_t row) const {
    CString text;
    line->GetTimeText(row, text);
    return text;
  }
  // Valid only for a Line built with true: the static_cast is unchecked, and a plain line is not a
  // CGNgSTimeLineEx.
  CGNgSTimeLineEx* Ex() const { return static_cast<CGNgSTimeLineEx*>(line); }
  CGNgSTimeLine* line;
  ListedTime time;
};

TEST(TimeLine, DecimalsOfSecondsFollowTheShortestInterval) {
  // The decimals are as many as the interval needs to be written out: 0.05 takes two and 0.125
  // three. Whole seconds, NaN and infinity take none.
  const struct {
    double interval;
    int decimals;
  } rows[] = {{1.0, 0},    {0.1, 1},  {0.05, 2},         {0.125, 3},
              {0.0001, 4}, {60.0, 0}, {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
  for (const auto& row : rows) {
    Line l(false);
    CountingChannel channel;
    channel.interval = row.interval;
    // The null entry is counted in the 2 passed below, so SetChannels has to skip channels that
    // are not there.
    CGNgChannel* channels[] = {&channel, nullptr};
    l.line->SetChannels(2, channels);
    EXPECT_EQ(l.line->GetSecondDecimals(), row.decimals) << row.interval;
  }
  Line none(false);
  EXPECT_EQ(none.line->GetSecondDecimals(), 0);
  EXPECT_EQ(none.line->GetMinimumInterval(), kNgNoInterval);

  // 1 s and 0.1 s: one decimal, the line widened by (font size + 2) / 2.
  const int oldFont = CGGetBaseFontSize();
  // The base font size is shared by the whole process and enters the width: with 14 one decimal
  // adds (14 + 2) / 2 = 8, giving 133. The old size is put back at the end for the tests that
  // follow.
  CGSetBaseFontSize(14);
  CountingChannel slow, fast;
  fast.interval = 0.1;
  CGNgChannel* two[] = {&slow, &fast};
  none.line->SetChannels(2, two);
  none.line->FitWidth();
  EXPECT_EQ(none.line->GetWidth(), 125 + 8);
  CGSetBaseFontSize(oldFont);
}

TEST(TimeLine, PlainLineShowsThePcLocalTimeRoundedBeforeTheSplit) {
  const ZoneScope zone("Europe/Berlin");
  Line l(false);
  CountingChannel fast;
  fast.interval = 0.1;
  CGNgChannel* channels[] = {&fast};
  l.line->SetChannels(1, channels);
  // The date order is a shared setting as well. Order 0 gives year/month/day, which the strftime
  // pattern below matches.
  const int order = CGGetDateOrder();
  CGSetDateOrder(0);
  l.time.times[0] = SPreciseTime{1700000000, 0.25};
  l.time.times[1] = SPreciseTime{1700000059, 0.96};  // rounds to the next minute, not "60.0"
  // Python formats whole seconds only, so the decimal is appended by hand: 0.25 at one decimal
  // shows as .3.
  const std::string expected0 = Python(
      "import datetime, zoneinfo\n"
      "t = datetime.datetime.fromtimestamp(1700000000, zoneinfo.ZoneInfo('Europe/Berlin'))\n"
      "print(t.strftime('%Y/%m/%d %H:%M:%S') + '.3')\n");
  // Second 1700000060 is expected for a time in second 1700000059, because .96 at one decimal
  // carries over: 23:14:19.96 in Berlin shows as 23:14:20.0.
  const std::string expected1 = Python(
      "import datetime, zoneinfo\n"
      "t = datetime.datetime.fromtimestamp(1700000060, zoneinfo.ZoneInfo('Europe/Berlin'))\n"
      "print(t.strftime('%Y/%m/%d %H:%M:%S') + '.0')\n");
  EXPECT_EQ(Utf8(l.Text(0)), expected0);
  EXPECT_EQ(Utf8(l.Text(1)), expected1);
  CGSetDateOrder(order);
  l.line->SetTimeSource(nullptr);
  EXPECT_TRUE(l.Text(0).IsEmpty());
}

TEST(TimeLine, ExtendedFormatCodesInTheDataZone) {
  // The PC's zone differs from the data's on purpose. Noon data in New York's summer time is 16:34
  // in UTC, so a text made with the PC's zone would not match 12:34.
  const ZoneScope pc("UTC");
  Line l(true);
  // The data file's zone, with its daylight rule, as the PC would give it.
  TIME_ZONE_INFORMATION dataZone{};
  {
    // TZ names New York only while its rules are read; the closing brace brings UTC back before
    // any text is made.
    const ZoneScope data("America/New_York");
    ASSERT_TRUE(PcTimeZoneForYear(2023, dataZone));
  }
  l.Ex()->SetTimeZone(dataZone);
  const int64_t noon =
      std::stoll(Python("import datetime, zoneinfo\n"
                        "t = datetime.datetime(2023, 7, 1, 12, 34, 56, tzinfo=zoneinfo.ZoneInfo('America/New_York'))\n"
                        "print(int(t.timestamp()))\n"));
  // Row 0 is the origin of the relative times. 93784 s = 86400 + 2 * 3600 + 3 * 60 + 4, so row 5
  // lies 1 day 02:03:04 after it.
  l.time.times[0] = SPreciseTime{noon - 93784, 0.0};
  l.time.times[5] = SPreciseTime{noon, 0.789};
  l.time.times[6] = SPreciseTime{noon, 0.9996};  // 56.9996 shows 57.000, never 56.1000
  l.time.times[5000000000] = SPreciseTime{noon, 0.5};

  EXPECT_EQ(l.Ex()->GetTimeFormat(), 0x1123);
  CString title;
  l.line->GetText(&title);
  EXPECT_EQ(title, CString(u"Absolute Time[No.]"));
  l.Ex()->SetTimeFormat(0x1103);
  EXPECT_EQ(l.Text(5), CString(u"12:34:56.789[00000005]"));
  EXPECT_EQ(l.Text(6), CString(u"12:34:57.000[00000006]"));
  // The number is padded to eight digits but grows beyond them. Cut to 32 bits, row 5000000000
  // would show as 705032704.
  EXPECT_EQ(l.Text(5000000000), CString(u"12:34:56.500[5000000000]"));
  l.Ex()->SetTimeFormat(0x1001);
  EXPECT_EQ(l.Text(5), CString(u"12:34"));
  l.Ex()->SetTimeFormat(0x1032);  // the day count has no meaning for an absolute time
  EXPECT_EQ(l.Text(5), CString(u"12:34:56"));
  const int order = CGGetDateOrder();
  CGSetDateOrder(0);
  l.Ex()->SetTimeFormat(0x1022);
  EXPECT_EQ(l.Text(5), CString(u"2023/07/01 12:34:56"));
  CGSetDateOrder(order);

  l.Ex()->SetTimeFormat(0x0032);
  l.line->GetText(&title);
  EXPECT_EQ(title, CString(u"Relative Time"));
  // Without decimals the fraction is dropped, not rounded: 93784.789 s still shows second 04. With
  // three decimals, as in the next format, .9996 carries into second 05.
  EXPECT_EQ(l.Text(5), CString(u"1 02:03:04"));
  l.Ex()->SetTimeFormat(0x0033);
  EXPECT_EQ(l.Text(6), CString(u"1 02:03:05.000"));
  EXPECT_EQ(l.Text(0), CString(u"0 00:00:00.000"));
  l.Ex()->SetTimeFormat(0x0012);  // a calendar date has no meaning for an elapsed time
  // With no day count the hours stay within the day: 26 hours show as 02.
  EXPECT_EQ(l.Text(5), CString(u"02:03:04"));
  // The span agrees with the time labels' span text where both apply.
  EXPECT_EQ(CString(NgFormatSpan(93785, u"%D %H:%M:%S") + u".000"), CGTimeLabelManager::FormatSpan(93785, 0));
}

TEST(TimeLine, ExtendedWidthsFollowTheCode) {
  const int oldFont = CGGetBaseFontSize();
  CGSetBaseFontSize(14);
  Line l(true);
  // At base size 14 a width is 7 per character plus 35. For 0x1123 the 33 characters of
  // "2023/07/01 12:34:56.789[00000005]" give 7 * 33 + 35 = 266.
  const struct {
    int code;
    int width;
  } rows[] = {{0x1123, 266}, {0x1103, 7 * 22 + 35}, {0x0032, 7 * 12 + 35}, {0x1011, 7 * 11 + 35}, {0x1000, 35}};
  for (const auto& row : rows) {
    l.Ex()->SetTimeFormat(row.code);
    l.line->FitWidth();
    EXPECT_EQ(l.line->GetWidth(), row.width) << std::hex << row.code;
  }
  CGSetBaseFontSize(oldFont);
}

// Marks at a row: `count` marks of `kind`.
class RowMarks : public CGNgSMark {
 public:
  int GetMarkCount(int64_t row) const override { return row == markedRow ? count : 0; }
  // The kind is the same for any row, so the count alone decides whether a row has a mark: row 4
  // reports kind 1 too and still gets no frame.
  int GetMarkKind(int64_t row) const override { return kind; }
  int64_t markedRow = 3;
  int count = 3;
  int kind = 1;
};

int g_selects = 0;
void CountSelect(CGSheet*) { ++g_selects; }
int g_doubles = 0;
void CountDouble(CGNgSTimeLine*) { ++g_doubles; }

TEST(TimeLine, MarkFramesAndRowSelection) {
  test::DigitalScreen s(100, 3);
  CGNgSTimeLine* line = s.view->GetTimeLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->MarkFrameOf(3), -1);  // no mark source
  RowMarks marks;
  s.view->SetMarkSource(&marks);
  EXPECT_EQ(line->MarkFrameOf(3), 6);
  EXPECT_EQ(line->MarkFrameOf(4), -1);
  // The source is changed in place without being set again; the next MarkFrameOf has to ask it
  // anew and not use a remembered frame.
  marks.count = 1;
  marks.kind = 2;
  EXPECT_EQ(line->MarkFrameOf(3), 0);
  CGNgSMark base;
  s.view->SetMarkSource(&base);
  EXPECT_EQ(line->MarkFrameOf(3), -1);

  g_selects = g_doubles = 0;
  CGNgSTimeLine::SetRowSelectHook(&CountSelect);
  CGNgSTimeLine::SetTimeDoubleClickHook(&CountDouble);
  RECT r;
  line->GetRowRect(2, &r);
  s.screen.Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  int64_t start, end;
  s.view->GetSelection(&start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  EXPECT_GE(g_selects, 1);
  line->GetRowRect(6, &r);
  // Row 6's centre in the line's parent coordinates (the sheet's).
  CGRect64 inRoot;
  line->GetRectInRoot(&inRoot);
  // GetRowRect gives root coordinates, while the handlers called directly below take the parent's.
  // The parent's origin is the line's root position less its position in the parent: 45 in the
  // root and 5 in the parent put it at 40.
  const CGPoint64 inParent{(r.left + r.right) / 2 - (inRoot.left - line->Rect().left),
                           (r.top + r.bottom) / 2 - (inRoot.top - line->Rect().top)};
  // Shift keeps row 2 from the click before as the anchor and moves only the other end, giving 2
  // to 6.
  line->OnLButtonDown(MK_SHIFT, inParent);
  line->OnLButtonUp(MK_SHIFT, inParent);
  s.view->GetSelection(&start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 6);
  // The plain press alone moves both ends to row 6; the selection is read before any release.
  line->OnLButtonDown(0, inParent);
  s.view->GetSelection(&start, &end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 6);
  // The double click stays pending until the button is released, and by then the hook has been
  // called once.
  line->OnLButtonDblClk(0, inParent);
  EXPECT_TRUE(line->IsDoubleClickPending());
  line->OnLButtonUp(0, inParent);
  EXPECT_EQ(g_doubles, 1);
  EXPECT_FALSE(line->IsDoubleClickPending());
}

}  // namespace
}  // namespace ost
