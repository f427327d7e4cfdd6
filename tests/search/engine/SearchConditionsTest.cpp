/*
 * Builds found-file records by hand and checks what each kind of search condition answers for
 * them. A test fills a plain condition struct, wraps it in its condition class and compares the 1
 * or 0 from Matches with a table, most rows of which sit at an edge: a bound, an empty pattern, an
 * absent lot or an unknown mode. The last test hangs counting conditions under a compound one to
 * see the order in which they are asked and where the asking stops.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string_view>

#include "search/engine/SearchConditions.h"

namespace ost {
namespace {

// timegm reads the fields as UTC whatever the machine's own zone is, so the expected seconds hold
// everywhere. Years count from 1900 and months from 0, hence the subtractions; Utc(2024, 5, 1, 10,
// 0, 0) gives 1714557600.
int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

// N comes from the array itself, so a long text is cut to leave the last unit alone. copy writes
// no terminator: the field has to be zero behind the text, and a shorter text put over a longer
// one would keep the old tail.
template <size_t N>
void Put(char16_t (&field)[N], std::u16string_view text) {
  text.copy(field, N - 1);
}

// A found file with a record of room for a few messages and channels.
struct File {
  File() {
    info.AllocateRecord(found_record::RecordSize(4, 4));
    // With bias 0 local time equals UTC, so tests that set no zone can compare period fields with
    // Utc values directly.
    SetZone(0);
  }
  void SetSpan(SFATime start, SFATime stop) {
    info.SetStartTime(start);
    info.SetStopTime(stop);
  }
  // A zone of fixed offset (bias in minutes, Windows sign) without daylight time.
  void SetZone(int32_t bias) {
    _SFATimeZone zone{};
    // The bias is what is added to local time to reach UTC: -540 turns 10:00 into 01:00 UTC.
    zone.bias = bias;
    info.SetTimeZoneRecord(0, zone);
  }
  CGFileInfo info;
};

// The 2024 period is carried by the calendar fields alone. A 2024 file matches although the from
// and to seconds stay at zero, and in zone mode 1 the fields are read in the file's own zone.
SFSTimeCond Period(int y, int mo, int d, int h, int mi, int y2, int mo2, int d2, int h2, int mi2, bool exclude) {
  SFSTimeCond c{};
  c.kind = kCondTime;
  c.zoneMode = 1;
  // Equal times with a denominator other than zero pass the condition's check of from and to, so
  // the fields decide the result.
  c.from = SFATime{0, 0, 1000};
  c.to = SFATime{0, 0, 1000};
  // The order is year, month, day, hour, minute, then zeros. The casts are needed because brace
  // initialisation refuses to narrow an int.
  const uint16_t from[8] = {uint16_t(y), uint16_t(mo), uint16_t(d), uint16_t(h), uint16_t(mi), 0, 0, 0};
  const uint16_t to[8] = {uint16_t(y2), uint16_t(mo2), uint16_t(d2), uint16_t(h2), uint16_t(mi2), 0, 0, 0};
  std::copy(from, from + 8, c.fromFields);
  std::copy(to, to + 8, c.toFields);
  c.excludeBounds = exclude ? 1 : 0;
  return c;
}

TEST(SearchConditions, TimePeriods) {
  const int64_t ten = Utc(2024, 5, 1, 10, 0, 0);
  struct Case {
    const char* what;
    // The parts are seconds, numerator and denominator, so {ten + 59, 999, 1000} is 10:00:59.999.
    SFATime start, stop;
    SFSTimeCond cond;
    int expected;
  };
  // A file matches when its span shares at least one instant with the period. The last minute
  // counts in full, so 10:00 to 10:00 reaches 10:00:59.999. With bounds excluded, 10:05 becomes
  // 10:05:00.001, and a file that stops at 10:05:00.000 falls outside.
  const Case cases[] = {
      {"ends exactly at the period's start",
       {ten, 0, 1},
       {ten + 300, 0, 1},
       Period(2024, 5, 1, 10, 5, 2024, 5, 1, 10, 10, false),
       1},
      {"the same, bounds excluded: the period starts 1 ms later",
       {ten, 0, 1},
       {ten + 300, 0, 1},
       Period(2024, 5, 1, 10, 5, 2024, 5, 1, 10, 10, true),
       0},
      {"10:00 to 10:00 covers 10:00:59.999",
       {ten + 59, 999, 1000},
       {ten + 90, 0, 1},
       Period(2024, 5, 1, 10, 0, 2024, 5, 1, 10, 0, false),
       1},
      {"but not 10:01:00.000",
       {ten + 60, 0, 1},
       {ten + 90, 0, 1},
       Period(2024, 5, 1, 10, 0, 2024, 5, 1, 10, 0, false),
       0},
      {"fields reversed are used the right way round",
       {ten + 1800, 0, 1},
       {ten + 1900, 0, 1},
       Period(2024, 5, 1, 11, 0, 2024, 5, 1, 10, 0, false),
       1},
      {"a file around the whole period",
       {ten - 3600, 0, 1},
       {ten + 7200, 0, 1},
       Period(2024, 5, 1, 10, 0, 2024, 5, 1, 10, 30, true),
       1},
      {"a file after the period",
       {ten + 3600, 0, 1},
       {ten + 7200, 0, 1},
       Period(2024, 5, 1, 10, 0, 2024, 5, 1, 10, 30, false),
       0},
  };
  for (const Case& c : cases) {
    File file;
    file.SetSpan(c.start, c.stop);
    CGTimeCond cond(nullptr, c.cond);
    EXPECT_EQ(cond.Matches(&file.info), c.expected) << c.what;
  }

  // A record whose from lies after its to, or with a zero denominator, accepts nothing.
  File file;
  file.SetSpan({ten, 0, 1}, {ten + 60, 0, 1});
  SFSTimeCond all = Period(2024, 5, 1, 9, 0, 2024, 5, 1, 11, 0, false);
  // This match is the baseline: the refusals below then come from the one value each of them
  // changes.
  EXPECT_EQ(CGTimeCond(nullptr, all).Matches(&file.info), 1);
  SFSTimeCond reversed = all;
  // Here from is 10 seconds after to while the fields still run from 9:00 to 11:00. Reversed
  // fields are exchanged, as the table shows, but a reversed from and to is refused.
  reversed.from = SFATime{10, 0, 1000};
  EXPECT_EQ(CGTimeCond(nullptr, reversed).Matches(&file.info), 0);
  SFSTimeCond zero = all;
  zero.to.denominator = 0;
  EXPECT_EQ(CGTimeCond(nullptr, zero).Matches(&file.info), 0);
  EXPECT_EQ(CGTimeCond(nullptr, all).Matches(nullptr), 0);
}

TEST(SearchConditions, TimeInTheFilesOwnZone) {
  // 10:00 local is 01:00 UTC at +09:00 and 15:00 UTC at -05:00.
  const SFSTimeCond cond = Period(2024, 1, 1, 10, 0, 2024, 1, 1, 10, 0, false);
  const int64_t one = Utc(2024, 1, 1, 1, 0, 30);
  const int64_t fifteen = Utc(2024, 1, 1, 15, 0, 30);
  // Each instant is tried in both zones. 01:00:30 UTC is 10:00:30 at +09:00 but 20:00:30 of the
  // day before at -05:00.
  for (int32_t bias : {-540, 300}) {
    File file;
    file.SetZone(bias);
    // Start and stop are equal, so the file is a single instant and the zone alone decides the
    // match.
    file.SetSpan({one, 0, 1}, {one, 0, 1});
    EXPECT_EQ(CGTimeCond(nullptr, cond).Matches(&file.info), bias == -540 ? 1 : 0) << bias;
    file.SetSpan({fifteen, 0, 1}, {fifteen, 0, 1});
    EXPECT_EQ(CGTimeCond(nullptr, cond).Matches(&file.info), bias == 300 ? 1 : 0) << bias;
  }

  // The local hour at which daylight time begins does not exist: 02:30 on the last Sunday of
  // March in a central European zone is taken as 03:30 summer time, 01:30 UTC.
  File berlin;
  _SFATimeZone zone{};
  zone.bias = -60;
  zone.standardMonth = 10;
  zone.standardWeek = 5;
  zone.standardHour = 3;
  zone.daylightMonth = 3;
  zone.daylightWeek = 5;
  zone.daylightHour = 2;
  berlin.info.SetTimeZoneRecord(0, zone);
  const int64_t at = Utc(2024, 3, 31, 1, 30, 0);
  berlin.SetSpan({at, 0, 1}, {at, 0, 1});
  SFSTimeCond dst = Period(2024, 3, 31, 2, 30, 2024, 3, 31, 2, 30, false);
  EXPECT_EQ(CGTimeCond(nullptr, dst).Matches(&berlin.info), 1);
  // 00:30 UTC is what 02:30 would give if it were read with the two-hour summer offset.
  berlin.SetSpan({at - 3600, 0, 1}, {at - 3600, 0, 1});
  EXPECT_EQ(CGTimeCond(nullptr, dst).Matches(&berlin.info), 0);
}

// The struct starts zeroed, and the zero left behind each copied text is what ends it.
SFoundChannel Channel(std::u16string_view name, std::u16string_view tag, std::u16string_view comment) {
  SFoundChannel c{};
  name.copy(c.name, 79);
  tag.copy(c.tag, 79);
  comment.copy(c.comment, 79);
  return c;
}

TEST(SearchConditions, ChannelTexts) {
  File file;
  file.info.SetChannelCount(2);
  file.info.SetChannel(Channel(u"Temp", u"TI-101", u"Ofen"), 0);
  file.info.SetChannel(Channel(u"Druck", u"PI-7", u"ÄBC Привет"), 1);
  File none;
  struct Case {
    int choice;
    std::u16string_view pattern;
    int expected;
  };
  // Choice 0 searches names, 1 tags and 2 comments, for a part of the text in any channel and
  // without regard to case, also beyond ASCII. "ofen" stands only in a comment, so a name search
  // misses it. Choice 3 refuses even the empty pattern.
  const Case cases[] = {
      {0, u"temp", 1}, {0, u"ofen", 0}, {1, u"pi-", 1}, {2, u"äbc", 1}, {2, u"привет", 1}, {2, u"", 1}, {3, u"", 0},
  };
  for (const Case& c : cases) {
    SFSChannelCond cond{};
    cond.kind = kCondChannel;
    cond.textChoice = c.choice;
    c.pattern.copy(cond.pattern, 79);
    EXPECT_EQ(CGChannelCond(nullptr, cond).Matches(&file.info), c.expected) << c.choice;
    EXPECT_EQ(CGChannelCond(nullptr, cond).Matches(&none.info), 0) << "no channels never match";
  }
}

TEST(SearchConditions, BatchNameLotAndComments) {
  File lots;
  lots.info.SetBatchUsed(1);
  lots.info.SetBatchName(u"Charge ABC");
  lots.info.SetLotNo(0);
  lots.info.SetLotDigits(4);
  lots.info.SetBatchComment(2, u"third comment");
  File noLots;
  noLots.info.SetBatchUsed(1);
  noLots.info.SetBatchName(u"Charge ABC");
  // Both files hold lot number 0, but only the first has lot digits. A search for lot 0 must
  // therefore find that one alone, while kAnyLot accepts both.
  noLots.info.SetLotNo(0);
  File noBatch;
  struct Case {
    int32_t kind, lot;
    std::u16string_view name, comment;
    int withLots, withoutLots;
  };
  // An empty pattern accepts any text, yet an invalid lot or the unknown kind 0x304 still refuses.
  // kCondBatchBoth needs name and comment to match, and a comment may match at any index, here 2.
  const Case cases[] = {
      {kCondBatchName, kAnyLot, u"", u"", 1, 1},
      {kCondBatchName, kAnyLot, u"abc", u"", 1, 1},
      {kCondBatchName, kAnyLot, u"xyz", u"", 0, 0},
      {kCondBatchName, kInvalidLot, u"", u"", 0, 0},
      {kCondBatchName, 0, u"", u"", 1, 0},
      {kCondBatchName, 1, u"", u"", 0, 0},
      {kCondBatchComment, kAnyLot, u"", u"THIRD", 1, 0},
      {kCondBatchBoth, 0, u"charge", u"third", 1, 0},
      {0x304, kAnyLot, u"", u"", 0, 0},
  };
  for (const Case& c : cases) {
    SFSBatchCond cond{};
    cond.kind = c.kind;
    cond.lotNumber = c.lot;
    c.name.copy(cond.namePattern, 47);
    c.comment.copy(cond.commentPattern, 103);
    CGBatchCond batch(nullptr, cond);
    EXPECT_EQ(batch.Matches(&lots.info), c.withLots) << c.kind << " " << c.lot;
    EXPECT_EQ(batch.Matches(&noLots.info), c.withoutLots) << c.kind << " " << c.lot;
    EXPECT_EQ(batch.Matches(&noBatch.info), 0);
  }
}

TEST(SearchConditions, SigninModes) {
  // A result of -1 is a level not signed; 0 and 1 both count as signed.
  auto file = [](int levels, std::initializer_list<int> results) {
    auto f = std::make_unique<File>();
    int i = 0;
    for (int r : results) f->info.SetSignature(SFoundSignature{i, r, u"", u"", {}}, i), ++i;
    f->info.SetSignatureCount(levels);
    return f;
  };
  const auto none = file(3, {-1, -1, -1});
  const auto some = file(3, {0, -1, 1});
  const auto all = file(3, {0, 1, 0});
  const auto zero = file(0, {});
  // The rows fit this reading: modes 0 to 2 want the level of that index unsigned, 3 wants at
  // least one unsigned, 4 at least one signed and 5 all signed. The middle file, signed at levels
  // 0 and 2, tells 0, 1 and 2 apart.
  const int expected[6][3] = {
      // none, some, all
      {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 0, 1},
  };
  for (int mode = 0; mode < 6; ++mode) {
    CGSigninCond cond(nullptr, SFSSigninCond{kCondSignin, mode});
    EXPECT_EQ(cond.Matches(&none->info), expected[mode][0]) << mode;
    EXPECT_EQ(cond.Matches(&some->info), expected[mode][1]) << mode;
    EXPECT_EQ(cond.Matches(&all->info), expected[mode][2]) << mode;
    // With no levels, "all signed" would hold trivially, so this case needs its own refusal.
    EXPECT_EQ(cond.Matches(&zero->info), 0) << "no levels match no mode";
  }
  EXPECT_EQ(CGSigninCond(nullptr, SFSSigninCond{kCondSignin, 6}).Matches(&none->info), 0);
}

TEST(SearchConditions, BatchTextsAndMessages) {
  File file;
  file.info.SetBatchUsed(1);
  file.info.SetTextFieldCount(2);
  file.info.SetTextField(0, u"Operator", u"nobody");
  file.info.SetTextField(1, u"Product", u"Widget 7");
  SFSBatchTextCond text{};
  text.kind = kCondBatchText;
  // The title is found in field 0 and the text in field 1: the two patterns need not meet in the
  // same field.
  Put(text.titlePattern, u"operator");
  Put(text.textPattern, u"WIDGET");
  EXPECT_EQ(CGBatchTextCond(nullptr, text).Matches(&file.info), 1) << "met by two fields";
  Put(text.textPattern, u"gadget");
  EXPECT_EQ(CGBatchTextCond(nullptr, text).Matches(&file.info), 0);
  // The text fields stay in place; clearing the flag alone makes even empty patterns fail.
  file.info.SetBatchUsed(0);
  SFSBatchTextCond empty{};
  empty.kind = kCondBatchText;
  EXPECT_EQ(CGBatchTextCond(nullptr, empty).Matches(&file.info), 0) << "no batch information";

  File messages;
  messages.info.SetMessageCount(2);
  messages.info.SetMessage(1, u"Pump STOPPED");
  SFSMessageCond message{};
  message.kind = kCondMessage;
  // This file has no messages at all, and still the empty pattern matches. Channels differ:
  // without any, they never match.
  EXPECT_EQ(CGMessageCond(nullptr, message).Matches(&file.info), 1) << "an empty pattern matches";
  Put(message.pattern, u"stopped");
  EXPECT_EQ(CGMessageCond(nullptr, message).Matches(&messages.info), 1);
  EXPECT_EQ(CGMessageCond(nullptr, message).Matches(&file.info), 0);
}

// Counts how often it is asked.
class CountingCond : public CGCondCore {
 public:
  CountingCond(CGCore* parent, int answer) : CGCondCore(parent, 0), answer_(answer) {}
  int Matches(const IFileInfo*) const override {
    ++asked;
    return answer_;
  }
  // Matches is const, so the counter has to be mutable.
  mutable int asked = 0;

 private:
  int answer_;
};

TEST(SearchConditions, CompoundStopsAtTheFirstRefusal) {
  File file;
  CGCompondCond compound;
  EXPECT_EQ(compound.Matches(&file.info), 1) << "no children accept every file";
  auto* yes = new CountingCond(&compound, 1);
  new CGCore(&compound, 0);  // not a condition: skipped
  auto* no = new CountingCond(&compound, 0);
  auto* later = new CountingCond(&compound, 1);
  // Children are asked in the order they were added, and the first 0 ends the round, which leaves
  // the third condition unasked.
  EXPECT_EQ(compound.Matches(&file.info), 0);
  EXPECT_EQ(yes->asked, 1);
  EXPECT_EQ(no->asked, 1);
  EXPECT_EQ(later->asked, 0);
}

}  // namespace
}  // namespace ost
