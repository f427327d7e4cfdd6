// The display texts of TQ-family detail lines: the field table, the preparation of labels and
// display lines, every kind of value-text rule, recorder error messages under each thread
// locale, and message times in the document's zone judged by Python's zoneinfo.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/opelog/SubLogErrorTable.h"
#include "model/opelog/TqDetailFields.h"
#include "model/opelog/TqDetailRules.h"
#include "model/opelog/TqLog.h"
#include "platform/Locale.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// Runs raw detail lines, each a field name, a tab and a value, through the preparation and
// compares the display text and the display lines with what is expected. The field table supplies
// a label and perhaps a rule that turns the value into words. Rules for times also need a document
// for the zone and date format, and without one they leave the time as read or the date empty.
// Prepared fills its result with stale text beforehand, so anything the preparation fails to
// overwrite is seen. Tests that change the locale, language, TZ or date order put them back,
// because later tests read the same settings.
STqDetailText Prepared(const CString& raw, const ITqDetailDocument* document = nullptr) {
  STqDetailText t;
  t.display = u"stale";
  t.lines = {u"stale"};
  t.document = document;
  PrepareTqDetail(raw, t);
  return t;
}

std::vector<CString> Lines(std::initializer_list<const char16_t*> lines) { return {lines.begin(), lines.end()}; }

TEST(TqDetailFields, TheTable) {
  const auto table = TqDetailFieldTable();
  EXPECT_EQ(table.size(), 151u);
  std::set<std::u16string_view> names;
  std::set<TqDetailRule> rules;
  size_t withRule = 0;
  for (const STqDetailFieldRow& row : table) {
    names.insert(row.name);
    if (row.rule) {
      ++withRule;
      rules.insert(row.rule);
    }
    // Compares addresses, so a name that occurred twice would fail here: the lookup returns one
    // row for it.
    EXPECT_EQ(FindTqDetailField(row.name), &row);
    // A row may have no label; its display text is then the value alone, as for fileName2 in the
    // next test.
    if (row.labelId) {
      EXPECT_FALSE(LoadLangString(row.labelId).IsEmpty()) << row.labelId;
    }
  }
  EXPECT_EQ(names.size(), table.size());
  EXPECT_EQ(withRule, 53u);
  // Fewer rules than the 53 rows that have one, because several fields share a rule.
  EXPECT_EQ(rules.size(), 42u);
  // Names are matched with their case.
  EXPECT_EQ(FindTqDetailField(u"snktopedetailerror::errno"), nullptr);
}

TEST(TqDetailFields, Preparation) {
  STqDetailText t = Prepared(u"SNKTOpeDetailADCalib::unitNo\t3");
  EXPECT_EQ(t.display, CString(u"Unit\t3"));
  EXPECT_EQ(t.lines, Lines({u"Unit\t3"}));
  t = Prepared(u"SNKTOpeDetailSetDiff::fileName2\tb.vkt");
  EXPECT_EQ(t.display, CString(u"b.vkt"));
  EXPECT_EQ(t.lines, Lines({u"b.vkt"}));
  // Whatever cannot be matched to a row is shown raw and gets no display lines at all, not even
  // one holding the raw text.
  for (const char16_t* raw : {u"no tab here", u"SNKTOpeDetailADCalib::UNITNO\t3", u"Unknown::field\t1", u""}) {
    t = Prepared(raw);
    EXPECT_EQ(t.display, CString(raw));
    EXPECT_TRUE(t.lines.empty()) << t.lines.size();
  }
  // The tabs around the ">" become line feeds followed by a tab, so one change of folder takes
  // three display lines, the last two without a label.
  t = Prepared(u"SNKTOpeDetailFolderChange::chgFolder\t/old\t>\t/new");
  EXPECT_EQ(t.display, CString(u"Save directory\t/old\n\t>\n\t/new"));
  EXPECT_EQ(t.lines, Lines({u"Save directory\t/old", u"\t>", u"\t/new"}));
  // A value ending in a line feed gives an empty last line.
  t = Prepared(u"SNKTOpeDetailSetComment::comment\tfirst\n");
  EXPECT_EQ(t.lines, Lines({u"Comment\tfirst", u""}));
}

// The count a list asks for without preparing the texts is the count of the prepared lines.
void ExpectCountsAgree(const ITqDetailDocument* document) {
  // Picked to reach different branches of the rules: plain codes, an error number, bit lists with
  // a second part, a change of state, line feeds, an empty value and the word All. Each is tried
  // on each row of the table, whether it suits the field or not.
  const char16_t* values[] = {u"0", u"1", u"3", u"202", u"129/6", u"65535/1", u"0\t>\t1", u"a\nb\n", u"", u"All"};
  for (const STqDetailFieldRow& row : TqDetailFieldTable())
    for (const char16_t* v : values) {
      const CString raw = CString(row.name) + u'\t' + v;
      STqDetailText t;
      // The document has to be in place before the preparation, since time rules read it there.
      t.document = document;
      PrepareTqDetail(raw, t);
      EXPECT_EQ(CountTqDetailLines(raw, document), static_cast<int>(t.lines.size())) << ::testing::PrintToString(raw);
    }
  for (const char16_t* raw : {u"", u"no tab", u"Unknown::x\t1"}) EXPECT_EQ(CountTqDetailLines(raw, document), 0);
}

TEST(TqDetailFields, LineCountsWithoutPreparing) {
  ExpectCountsAgree(nullptr);
  // A translated label holding a line feed adds a line.
  const test::LanguageFileScope language(u"IDS_NKT_OPEDETAIL_UNITNO\t\tstring (x-stringtable)\tUnit\tUn\\nit\n",
                                         0x0411);
  ASSERT_TRUE(language.started());
  // The label becomes "Un", a line feed and "it", so the display splits into "Un" and "it\t3". The
  // count has to look at the translated label and not just at the value.
  EXPECT_EQ(CountTqDetailLines(u"SNKTOpeDetailADCalib::unitNo\t3", nullptr), 2);
  ExpectCountsAgree(nullptr);
}

TEST(TqDetailFields, SplitDetailLines) {
  STqDetailText t;
  SplitDetailLines(t);
  // An empty text still splits into one empty line. The empty list for unknown fields therefore
  // comes from the preparation, which does not split them.
  EXPECT_EQ(t.lines, Lines({u""}));
  t.display = u"a\n\nb\tc";
  t.lines.clear();
  SplitDetailLines(t);
  // Two line feeds in a row keep an empty line between them, and a tab does not split.
  EXPECT_EQ(t.lines, Lines({u"a", u"", u"b\tc"}));
}

TEST(TqDetailFields, ValueTexts) {
  // What an unknown code shows depends on the rule: a mode or report type falls back to the
  // number, a state such as type 12 to an empty side, and WUnitChange::kind 5 empties the whole
  // display, label included. Text without digits reads as 0, hence "x" shows Normal.
  struct Case {
    const char16_t* raw;
    const char16_t* display;
  };
  // Bit lists by example: in 129/6 the first number is 128 + 1, giving Other and Security, and the
  // 6 selects the details in the brackets. In 2/6 the 128 is missing, so the 6 is not shown. 385/1
  // is 256 + 128 + 1 and takes three lines. Timers count from 01, so 5 (bits 0 and 2) gives "01
  // 03" and the sign bit alone gives 32; a timer value of 0 means all, while 0 in a content list
  // gives nothing.
  const Case cases[] = {
      // code names
      {u"SNKTOpeDetailModeChange::kind\t1", u"Mode\t1"},
      {u"SNKTOpeDetailModeChange::kind\t7", u"Mode\tModule update"},
      {u"SNKTOpeDetailModeChange::kind\tx", u"Mode\tNormal"},
      {u"SNKTOpeDetailMessage::isMsgAppend\t0", u"Type\tNew"},
      {u"SNKTOpeDetailMessage::isMsgAppend\t-3", u"Type\tAdd"},
      {u"SNKTOpeDetailManualSave::kind\t7", u"Data type\tHealth monitor"},
      {u"SNKTOpeDetailConfLoad::repKind\t8", u"Report type\tDaily custom"},
      {u"SNKTOpeDetailConfLoad::repKind\t9", u"Report type\t9"},
      {u"SNKTOpeDetailAOTransOutput::type\t257", u"Operate Type\tIndividual"},
      // the word All
      {u"SNKTOpeDetailAlarmAck::chId\tAll", u"Channel No.\tAll Ch"},
      {u"SNKTOpeDetailAlarmAck::chId\tCH0003", u"Channel No.\tCH0003"},
      {u"SNKTOpeDetailAlarmAck::chId\tall", u"Channel No.\tall"},
      {u"SNKTOpeDetailCtrlAlarmPause::cntNo\tAll", u"Group No.\tAll Group"},
      // changes of state, each side by itself
      {u"SNKTOpeDetailAlarmData::onOff\t0\t>\t1", u"On/Off\tOff\t>\tOn"},
      {u"SNKTOpeDetailAlarmData::type\t9\t>\t12", u"Type\tData Lack\t>\t"},
      {u"SNKTOpeDetailWTimeOutChange::onoff\t5\t>\t1", u"On/Off\t\t>\tOn"},
      {u"SNKTOpeDetailSetSchedule::cycle\t4\t>\t0", u"Re-notification cycle\t24h\t>\t10min"},
      {u"SNKTOpeDetailSetSchedule::reminder\t0\t>\t9", u"Daily reminder\t1 day before\t>\t10 days before"},
      {u"SNKTOpeDetailChgSection::repeatMode\t0\t>\t1", u"Repeat mode\tREC\t>\tExternal signal"},
      {u"SNKTOpeDetailChgSection::startMode\t1\t>\t0", u"Start condition\tLess than\t>\tMore than"},
      // bit lists
      {u"SNKTOpeDetailConfChange::kind\t3", u"Setting change type\tSecurity/Communication"},
      {u"SNKTOpeDetailConfChange::kind\t4", u"Setting change type\t4"},
      {u"SNKTOpeDetailConfLoad::paramKind\t65535/0", u"Setting type\tAll settings"},
      {u"SNKTOpeDetailConfLoad::paramKind\t129/6",
       u"Setting type\tSecurity\n\tOther(Server Settings/Calibration correction Off)"},
      {u"SNKTOpeDetailConfLoad::paramKind\t2/6", u"Setting type\tIP address"},
      {u"SNKTOpeDetailConfLoad::paramKind\t0/6", u"Setting type\t"},
      {u"SNKTOpeDetailInitialize::initKind\t385/1",
       u"Initialize type\tSecurity\n\tOther(IP Address Off)\n\tInternal data"},
      {u"SNKTOpeDetailInitialize::initKind\t65535/1", u"Initialize type\tInitialize all"},
      {u"SNKTOpeDetailTimerResetR3::timerBit\t0", u"Timer No.\tAll"},
      {u"SNKTOpeDetailTimerResetR3::timerBit\t5", u"Timer No.\t01 03"},
      {u"SNKTOpeDetailTimerResetR3::timerBit\t-2147483648", u"Timer No.\t32"},
      {u"SNKTOpeDetailSetSchedule::content\t3", u"Notification contents\t1,2"},
      {u"SNKTOpeDetailSetSchedule::content\t0", u"Notification contents\t"},
      // others
      {u"SNKTOpeDetailSepaInit::kind\t3", u"Initialize type\tDisplay Group\n\tRecord Channel"},
      {u"SNKTOpeDetailSepaInit::kind\t4", u"Initialize type\t4"},
      {u"SNKTOpeDetailWUnitChange::kind\t3", u"TimeOut Detection\tResume"},
      {u"SNKTOpeDetailWUnitChange::kind\t5", u""},
      {u"SNKTOpeDetailWDataChange::dataKind\t3", u"Data type\tInput3"},
      {u"SNKTOpeDetailModuleCalib::date\t86400", u"Calibration date\t"},  // no document above
      {u"SNKTOpeDetailMessage::time\t1700000000:5:1000", u"Data time\t1700000000:5:1000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Prepared(c.raw).display, CString(c.display)) << ::testing::PrintToString(CString(c.raw));
}

// Sets the thread's locale for one scope. The destructor goes back to the user default and not to
// the locale found before, so these scopes must follow one another and not nest.
class ThreadLocale {
 public:
  explicit ThreadLocale(LCID lcid) { SetThreadLocale(lcid); }
  ~ThreadLocale() { SetThreadLocale(LOCALE_USER_DEFAULT); }
};

TEST(TqDetailFields, RecorderErrorMessages) {
  {
    const ThreadLocale english(0x0409);
    // The message is stored in three parts. The display joins them after the code, which is padded
    // to four digits; the lines leave the code out and hold parts one and two together, then part
    // three.
    const STqDetailText t = Prepared(u"SNKTOpeDetailError::errNo\t202");
    EXPECT_EQ(t.display,
              CString(u"E0202\nThis action is not possible because recording or math computation is in progress."));
    EXPECT_EQ(t.lines,
              Lines({u"This action is not possible because recording or math computation", u"is in progress."}));
    EXPECT_EQ(Prepared(u"SNKTOpeDetailError::errNo\t5").display, CString(u"E0005\nToo many characters."));
    // No row has this number: the display keeps the code and its line feed, and there are no
    // lines.
    const STqDetailText none = Prepared(u"SNKTOpeDetailError::errNo\t500");
    EXPECT_EQ(none.display, CString(u"E0500\n"));
    EXPECT_TRUE(none.lines.empty());
    const STqDetailText quiet = Prepared(u"SNKTOpeDetailError::errNo\t820");  // a row without texts
    EXPECT_EQ(quiet.display, CString(u"E0820\n"));
    EXPECT_TRUE(quiet.lines.empty());
  }
  // Under these locales the parts are joined without a space, which with the English texts gives
  // "becauserecording". German below joins with a space again.
  for (LCID cjk : {0x0411u, 0x0804u, 0x0412u}) {
    const ThreadLocale locale(cjk);
    const STqDetailText t = Prepared(u"SNKTOpeDetailError::errNo\t202");
    EXPECT_EQ(t.display,
              CString(u"E0202\nThis action is not possible becauserecording or math computationis in progress."));
    EXPECT_EQ(Prepared(u"SNKTOpeDetailError::errNo\t2").display,
              CString(u"E0002\nThe setting of the parameter is wrong.Please confirm specifications."));
  }
  {
    // The applied UI language decides, not the environment the program started in.
    const test::LanguageFileScope japanese(u"", 0x0411);
    ASSERT_TRUE(japanese.started());
    EXPECT_EQ(Prepared(u"SNKTOpeDetailError::errNo\t2").display,
              CString(u"E0002\nThe setting of the parameter is wrong.Please confirm specifications."));
  }
  const ThreadLocale german(0x0407);
  EXPECT_EQ(Prepared(u"SNKTOpeDetailError::errNo\t2").display,
            CString(u"E0002\nThe setting of the parameter is wrong. Please confirm specifications."));
}

TEST(TqDetailFields, TheErrorTable) {
  const auto rows = SubLogErrorTable();
  ASSERT_EQ(rows.size(), 398u);
  std::set<int> codes;
  std::set<unsigned> ids;
  for (const SSubLogErrorRow& r : rows) {
    // insert reports false in second when the code is already in the set, so this fails on a
    // duplicate.
    EXPECT_TRUE(codes.insert(r.code).second) << r.code;
    EXPECT_GE(r.code, 1);
    EXPECT_LE(r.code, 999);
    // A row uses three consecutive ids, one for each part of the message.
    EXPECT_EQ(r.partB, r.partA + 1);
    EXPECT_EQ(r.partC, r.partA + 2);
    EXPECT_GE(r.partA, 8300u);
    EXPECT_LE(r.partC, 10354u);
    // Code 999 shares its texts with 998, as checked below, and would fail the test for unique
    // ids.
    if (r.code != 999) {
      EXPECT_TRUE(ids.insert(r.partA).second) << r.code;
    }
  }
  EXPECT_EQ(rows.front().code, 1);
  EXPECT_EQ(rows.front().partA, 8300u);
  // The last row has code 798 although 998 and 999 exist, so the table is not sorted by code and a
  // lookup must not assume that it is.
  EXPECT_EQ(rows.back().code, 798);
  EXPECT_EQ(rows.back().partA, 10352u);
  EXPECT_EQ(FindSubLogError(202)->partA, 8533u);
  EXPECT_EQ(FindSubLogError(998)->partA, FindSubLogError(999)->partA);
  EXPECT_EQ(FindSubLogError(0), nullptr);
}

// Python is the judge of the local times: it reads the zone from tzdata itself.
class FakeDocument : public ITqDetailDocument {
 public:
  explicit FakeDocument(const TIME_ZONE_INFORMATION& zone) : zone_(zone) {}
  // Hands out the zone given to the constructor, so the results do not depend on the zone of the
  // machine.
  void GetTimeZoneInformation(TIME_ZONE_INFORMATION& zone) const override { zone = zone_; }
  void FormatTimeFull(int order, int style, const SYSTEMTIME& t, int ms, CString& out) const override {
    // These are the values that GetDateOrder and GetMonthStyle return below; the preparation must
    // pass them on unchanged.
    EXPECT_EQ(order, 2);
    EXPECT_EQ(style, 1);
    // The blanks around the time are deliberate: the expected texts have none, so the preparation
    // has to trim them.
    out.Format(u"  %04d/%02d/%02d %02d:%02d:%02d.%03d ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, ms);
  }
  int GetDateOrder() const override { return 2; }
  int GetMonthStyle() const override { return 1; }

 private:
  TIME_ZONE_INFORMATION zone_;
};

TEST(TqDetailFields, MessageTimesInTheDocumentsZone) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the string getenv returned. Afterwards the old
  // pointer serves just as a flag for whether TZ was set.
  const std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  TIME_ZONE_INFORMATION zone{};
  // Reads the rules of the process's own zone for 2023, which is why TZ is switched and tzset
  // called first.
  ASSERT_TRUE(PcTimeZoneForYear(2023, zone));
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // From here on the process has its former zone again, so correct Berlin times can come just from
  // the zone structure handed over.
  tzset();
  const FakeDocument document(zone);
  ExpectCountsAgree(&document);

  // Two pairs sit on the clock changes of 2023. 1679792399 is 01:59:59 local time and the next
  // second 03:00:00; 1698541199 is 02:59:59 in summer time and the next second 02:00:00.
  const int64_t seconds[] = {1672531200, 1679792399, 1679792400, 1688169600, 1698541199, 1698541200, 1700000000};
  // The same lines also go through the real document above them: its zone set as its loader
  // sets it, the year-month-day order with month numbers.
  CGRootMaster master;
  master.CreateManagers();
  CGDataDoc doc(&master, 1);
  doc.Script().zone = zone;
  CGTqLogVX1* entry = CreateTqLogVX1(&doc, 0, nullptr);
  ASSERT_NE(entry, nullptr);
  const int order = CGGetDateOrder(), style = CGGetMonthStyle();
  // Makes the real document write the same form as Python's %Y/%m/%d below; the fake one writes it
  // regardless of these settings.
  CGSetDateOrder(0);
  CGSetMonthStyle(0);
  std::ostringstream args;
  std::vector<CString> ours, throughDocument;
  for (size_t i = 0; i < std::size(seconds); ++i) {
    args << seconds[i] << ' ';
    CString raw;
    // The milliseconds are i * 111, from 0 to 666, and the Python program works them out from its
    // own line index, so the order of the seconds must be the same on both sides.
    raw.Format(u"SNKTOpeDetailMessage::time\t%lld:%d:1000", static_cast<long long>(seconds[i]),
               static_cast<int>(i * 111));
    ours.push_back(Prepared(raw, &document).display);
    CString text;
    // The same raw line as a node under the real document, where the zone and format are found by
    // way of the tree instead of being passed in.
    CreateTqSubLogVX1(entry, static_cast<int>(i), raw)->GetColumnText(text, 0);
    throughDocument.push_back(text);
  }
  CGSetDateOrder(order);
  CGSetMonthStyle(style);
  test::TempDir dir;
  const test::CommandResult r =
      test::RunPython(dir.path().string(),
                      "import sys, datetime\n"
                      "from zoneinfo import ZoneInfo\n"
                      "for i, s in enumerate(sys.argv[1].split()):\n"
                      "    t = datetime.datetime.fromtimestamp(int(s), ZoneInfo('Europe/Berlin'))\n"
                      "    print('Data time\\t' + t.strftime('%Y/%m/%d %H:%M:%S') + '.%03d' % (i * 111))\n",
                      {args.str()});
  // Stops here when Python or its zone data is missing, before its output is taken for expected
  // times.
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream expected(r.output);
  std::string line;
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_TRUE(std::getline(expected, line));
    EXPECT_EQ(ours[i], CString(Utf8ToUtf16(line)));
    EXPECT_EQ(throughDocument[i], CString(Utf8ToUtf16(line)));
  }
  // Seconds before 1970 and a value without a colon stay as read; a calibration date keeps the
  // date alone.
  EXPECT_EQ(Prepared(u"SNKTOpeDetailMessage::time\t-5:0:1000", &document).display, CString(u"Data time\t-5:0:1000"));
  EXPECT_EQ(Prepared(u"SNKTOpeDetailMessage::time\t1700000000", &document).display, CString(u"Data time\t1700000000"));
  // In Berlin this is 02:00 on 1 July; the time of day is cut off.
  EXPECT_EQ(Prepared(u"SNKTOpeDetailModuleCalib::date\t1688169600", &document).display,
            CString(u"Calibration date\t2023/07/01"));
  // A date that cannot be shown becomes empty, whereas a message time in the same position stays
  // as read.
  EXPECT_EQ(Prepared(u"SNKTOpeDetailModuleCalib::date\t-1", &document).display, CString(u"Calibration date\t"));
}

// A translated text of an id that is its own format is used only when its conversions are
// those of the built-in text.
TEST(TqDetailFields, TranslatedInputFormat) {
  {
    // The translation has %s and %n where the built-in text has a single %d. Used as a format, it
    // would treat the integer argument as a pointer, so the built-in text must win. The block ends
    // this language before the next one starts.
    const test::LanguageFileScope language(u"IDS_NKT_OPEDETAIL_WUDATATYPE\t\tstring (x-stringtable)\tInput%d\t%s%n\n",
                                           0x0411);
    ASSERT_TRUE(language.started());
    EXPECT_EQ(Prepared(u"SNKTOpeDetailWDataChange::dataKind\t3").display, CString(u"Data type\tInput3"));
  }
  // The same single %d with other words around it, so this translation is accepted.
  const test::LanguageFileScope language(u"IDS_NKT_OPEDETAIL_WUDATATYPE\t\tstring (x-stringtable)\tInput%d\tIN-%d\n",
                                         0x0411);
  ASSERT_TRUE(language.started());
  EXPECT_EQ(Prepared(u"SNKTOpeDetailWDataChange::dataKind\t3").display, CString(u"Data type\tIN-3"));
}

}  // namespace
}  // namespace ost
