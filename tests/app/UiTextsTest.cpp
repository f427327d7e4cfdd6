// The cached texts of the screen modules: each record in its order, a switch and a switch back
// leaving every module with the texts it had, format texts that do not match the built-in ones
// refused, and records of modules without a receiver kept for them.
#include <gtest/gtest.h>

#include <vector>

#include "app/startup/UiTexts.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/engine/NgTAxis.h"
#include "tests/support/LanguageFileScope.h"

namespace ost {
namespace {

// These tests push UI texts from a small language file through the localised records into the
// screen modules and check both ends. A LanguageFileScope starts with the rows below, RefreshAll
// fills the records and hands them on, and the checks read the records or the modules' static
// texts. Each row carries an English and a romanised Japanese column, selected by 0x0409 and
// 0x0411. The modules' texts are static and outlast a test, so the fixture resets the axes and
// tests that replace a receiver put the previous one back.
const char16_t kRows[] =
    u"IDS_LIST_RELATIVE_TIME\t\tstring (x-stringtable)\tRelative Time\tSoutai\n"
    u"IDS_LIST_ABSOLUTE_TIME\t\tstring (x-stringtable)\tAbsolute Time\tZettai\n"
    u"AFX_IDS_IDLEMESSAGE\t\tstring (x-stringtable)\tReady\tJunbi\n"
    u"IDS_TREND_DRAWING\t\tstring (x-stringtable)\tDrawing\tByouga\n"
    u"IDS_TREND_WAVEFORM\t\tstring (x-stringtable)\tWaveform%d\tHakei%s\n"
    u"IDS_CIRCLE_REV_WEEK\t\tstring (x-stringtable)\t%dweek/rev.\t%d shuu\n"
    u"IDS_STR_UMIN\t\tstring (x-stringtable)\tMIN\tSaishou\n"
    u"IDS_STR_SELECT_NONE\t\tstring (x-stringtable)\tNone\tNashi\n"
    u"IDS_STR_DS_TIPS_SHOWHIDE\t\tstring (x-stringtable)\tShow or hide\\nShow or hide\tHyouji\\nHyouji\n";

// The two overloads for records with named fields win over the template below, which needs a plain
// `texts` array. Only texts are gathered: `reserved` and the numeric ids are left out, and a new
// text field is compared only once it is listed here.
std::vector<CString> TextsOf(const STrendTextRecord& r) {
  std::vector<CString> texts{r.drawing, r.all};
  texts.insert(texts.end(), std::begin(r.rest), std::end(r.rest));
  return texts;
}
std::vector<CString> TextsOf(const SDisplaySettingTextRecord& r) {
  std::vector<CString> texts{r.channel, r.tagNo, r.tagComment, r.yAxis, r.number, r.mode,  r.type, r.title, r.form,
                             r.scale,   r.min,   r.max,        r.zone,  r.trip,   r.value, r.grid, r.color, r.none};
  texts.insert(texts.end(), std::begin(r.hints), std::end(r.hints));
  for (const auto& choice : r.choices) texts.push_back(choice.text);
  return texts;
}
template <typename Record>
std::vector<CString> TextsOf(const Record& r) {
  return std::vector<CString>(std::begin(r.texts), std::end(r.texts));
}

// Holds copies of the texts, not pointers to the records, because a later refresh rewrites the
// same records and would change an earlier snapshot with them.
struct SSnapshot {
  std::vector<CString> trend, displaySetting, circular, report, digital, axis, circleAxis;
  bool operator==(const SSnapshot&) const = default;
};

// Call it after RefreshAll, since the record pointers are dereferenced directly. The axis texts
// come from the modules themselves, so a record that is right but was not delivered still shows
// up.
SSnapshot Take() {
  SSnapshot s;
  s.trend = TextsOf(*CZrLocalizedTexts::TrendRecord());
  s.displaySetting = TextsOf(*CZrLocalizedTexts::DisplaySettingRecord());
  s.circular = TextsOf(*CZrLocalizedTexts::CircularRecord());
  s.report = TextsOf(*CZrLocalizedTexts::ReportRecord());
  s.digital = TextsOf(*CZrLocalizedTexts::DigitalViewRecord());
  for (int i = 0; i < kNgTAxisTextCount; ++i) s.axis.push_back(CGNgTAxis::GetText(i));
  for (int i = 0; i < CG_CIRCLE_TEXT_COUNT; ++i) s.circleAxis.push_back(CGCircleTrendAxis::GetTableText(i));
  return s;
}

// The static record accessors are still read after the instance is released.
void RefreshAll() {
  CZrLocalizedTexts::GetInstance()->RefreshAll();
  CZrLocalizedTexts::ReleaseInstance();
}

class UiTexts : public ::testing::Test {
 protected:
  // Runs after the test body's locals are gone, also when an ASSERT leaves the body early.
  ~UiTexts() override {
    CGNgTAxis::ResetTexts();
    CGCircleTrendAxis::ResetTexts();
  }
};

TEST_F(UiTexts, RecordsFollowTheirIdListsAndReachTheModules) {
  const test::LanguageFileScope language(kRows, 0x0409);
  ASSERT_TRUE(language.started());
  std::vector<CString> digitalSeen;
  // Registered before the refresh, which is what calls it. The lambda writes to a local by
  // reference, so the previous receiver must return before the test ends.
  auto previous = SetDigitalViewTexts([&](const SDigitalViewTextRecord& r) { digitalSeen = TextsOf(r); });
  RefreshAll();

  const STrendTextRecord& trend = *CZrLocalizedTexts::TrendRecord();
  EXPECT_EQ(trend.drawing, u"Drawing");
  EXPECT_EQ(trend.all, u"All");
  EXPECT_EQ(trend.reserved, 0);
  EXPECT_EQ(trend.rest[0], u"Legend");
  EXPECT_EQ(trend.rest[1], u"Waveform%d");
  EXPECT_EQ(trend.rest[2], u"Ready");
  EXPECT_EQ(trend.rest[31], u"[M.Y]");
  // The time axis has the last thirty, the circular chart its twenty.
  EXPECT_EQ(CGNgTAxis::GetText(0), u"Ready");
  // The axis list starts at rest[2], so axis text 11 is rest[13].
  EXPECT_EQ(CGNgTAxis::GetText(11), u"SUN");
  EXPECT_EQ(CGCircleTrendAxis::GetTableText(11), u"%dweek/rev.");

  const SDisplaySettingTextRecord& setting = *CZrLocalizedTexts::DisplaySettingRecord();
  EXPECT_EQ(setting.channel, u"Channel");
  EXPECT_EQ(setting.trip, u"Trip%d");
  // The row spells the break as a backslash and an n; the loaded text has a real newline.
  EXPECT_EQ(setting.hints[0], u"Show or hide\nShow or hide");
  EXPECT_TRUE(setting.hints[10].IsEmpty());
  EXPECT_EQ(setting.choices[2].id, 2833);
  EXPECT_EQ(setting.choices[2].text, u"Linear");
  EXPECT_EQ(setting.minId, 2605);
  EXPECT_EQ(setting.zero1, 0);
  EXPECT_EQ(setting.waveFormatId, 1142);
  EXPECT_EQ(setting.eTypeId, 2836);

  const SReportTextRecord& report = *CZrLocalizedTexts::ReportRecord();
  EXPECT_EQ(report.texts[4], u"Sum scale");
  // A slot without a text still takes its index, so the later ones do not shift.
  EXPECT_TRUE(report.texts[5].IsEmpty());
  EXPECT_EQ(report.texts[17], u"/day");
  EXPECT_EQ(digitalSeen, (std::vector<CString>{u"Relative Time", u"Absolute Time"}));
  SetDigitalViewTexts(previous);
}

TEST_F(UiTexts, SwitchingBackRestoresEveryTextAndBadFormatsAreRefused) {
  const test::LanguageFileScope language(kRows, 0x0409);
  ASSERT_TRUE(language.started());
  RefreshAll();
  const SSnapshot english = Take();

  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0411));
  RefreshAll();
  const SSnapshot japanese = Take();
  // Without this check the final comparison would also pass if switching changed nothing.
  EXPECT_NE(japanese, english);
  EXPECT_EQ(CZrLocalizedTexts::TrendRecord()->drawing, u"Byouga");
  EXPECT_EQ(CGNgTAxis::GetText(0), u"Junbi");
  EXPECT_EQ(CGCircleTrendAxis::GetTableText(0), u"Soutai");
  EXPECT_EQ(CZrLocalizedTexts::DisplaySettingRecord()->min, u"Saishou");
  EXPECT_EQ(CZrLocalizedTexts::DisplaySettingRecord()->none, u"Nashi");
  EXPECT_EQ(CZrLocalizedTexts::DisplaySettingRecord()->hints[0], u"Hyouji\nHyouji");
  // "%s" where the program passes a number, and a format whose "%d" went: the built-in texts.
  EXPECT_EQ(CZrLocalizedTexts::TrendRecord()->rest[1], u"Waveform%d");
  // This translation keeps its %d and is accepted, whereas "Hakei%s" above is refused.
  EXPECT_EQ(CZrLocalizedTexts::CircularRecord()->texts[11], u"%d shuu");

  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0409));
  RefreshAll();
  EXPECT_EQ(Take(), english);
}

TEST_F(UiTexts, ModuleWithoutReceiverKeepsItsRecordForLater) {
  const test::LanguageFileScope language(kRows, 0x0411);
  ASSERT_TRUE(language.started());
  // An empty function stands for a module without a receiver.
  auto previous = SetReportSheetTexts({});
  RefreshAll();
  ASSERT_NE(CZrLocalizedTexts::ReportRecord(), nullptr);
  const SReportTextRecord* kept = CZrLocalizedTexts::ReportRecord();
  RefreshAll();
  EXPECT_EQ(CZrLocalizedTexts::ReportRecord(), kept);  // one record for the program's life
  std::vector<CString> seen;
  SetReportSheetTexts([&](const SReportTextRecord& r) { seen = TextsOf(r); });
  // The new receiver gets the record through this refresh, and `kept` still points to that same
  // record.
  CZrLocalizedTexts::GetInstance()->RefreshReportTexts();
  CZrLocalizedTexts::ReleaseInstance();
  EXPECT_EQ(seen, TextsOf(*kept));
  SetReportSheetTexts(previous);
}

// No language file is started here, yet id 2404 has its text.
TEST_F(UiTexts, RecordTextOfIdZeroOrWithoutTextIsEmpty) {
  EXPECT_TRUE(LoadRecordText(0).IsEmpty());
  EXPECT_TRUE(LoadRecordText(64999).IsEmpty());
  EXPECT_EQ(LoadRecordText(2404), u"Channel");
}

}  // namespace
}  // namespace ost
