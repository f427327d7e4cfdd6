/*
 * Exercises the report export dialog, from output names and time limits to a complete export run.
 * Stored conditions enter through SetCondition, the tests change widgets and call the root's
 * handlers, and GetCondition writes the state back into a condition object for comparison. Times
 * are composed in local time, so the fixture fixes the time zone for the length of each test. File
 * dialogs, channel picker, application object and the global report conditions are shared, and are
 * put back after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/screens/ExportReport.h"
#include "model/data/ChannelManager.h"
#include "model/document/DocumentPorts.h"
#include "model/params/Conditions.h"
#include "platform/FileDialog.h"
#include "platform/TextCodec.h"
#include "tests/export/screens/ConvertDocument.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::CConvertDocument;
using test::ScreenDialogTest;
using test::Scripted;

// Times are composed in Europe/Berlin local time for these tests.
class ExportReport : public ScreenDialogTest {
 protected:
  // Keeps the old zone before replacing it. The text is copied because setenv may invalidate the
  // pointer that getenv returned, and tzset is needed to make the C library take up the new zone.
  void SetUp() override {
    ScreenDialogTest::SetUp();
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  void TearDown() override {
    SetSystemSaveFileDialog(nullptr);
    SetSystemOpenFileDialog(nullptr);
    // An unset TZ and an empty one mean different zones, so the flag decides between restoring the
    // text and removing the variable.
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    ScreenDialogTest::TearDown();
  }
  // As -99 is expected nowhere, a widget that writes nothing cannot pass as a real value.
  static int Value(CGExportReportRoot* root, int id) {
    int v = -99;
    root->Widget(id)->GetValue(&v);
    return v;
  }
  static CString Text(CGExportReportRoot* root, int id) {
    CString text;
    root->Widget(id)->GetText(&text);
    return text;
  }

  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(ExportReport, OutputNamesComeFromTheDocumentTheTemplateTypeAndTheReportType) {
  CConvertDocument test(u"/data/test.tsd", 1, 10);
  CConvertDocument best(u"/data/best.tsd", 1, 10);
  ASSERT_TRUE(test.Loaded());
  ASSERT_TRUE(best.Loaded());
  CExportReportDlg dialog(frame_);
  CGExportReportRoot* root = dialog.GetReportRoot();
  root->SetDocument(&test.Doc());
  // The arguments are template type, report type and current path. With an empty path the name
  // comes from the document: type 0 gives .xlsx, 1 .xlsm and 2 .pdf, and report type 0 adds _HD, 3
  // _B and 4 _C.
  EXPECT_EQ(root->MakeOutputName(0, 0, CString()), CString(u"/data/test_HD.xlsx"));
  EXPECT_EQ(root->MakeOutputName(2, 4, CString()), CString(u"/data/test_C.pdf"));
  EXPECT_EQ(root->MakeOutputName(1, 3, CString()), CString(u"/data/test_B.xlsm"));
  // A path that is already there keeps its folder and name, so just the extension changes and no
  // suffix is added.
  EXPECT_EQ(root->MakeOutputName(2, 0, CString(u"/o/out.xlsx")), CString(u"/o/out.pdf"));
  CString first, second;
  // Report type 2 joins two reports, so its _DM splits into _D for the first file and _M for the
  // second.
  root->MakeSplitOutputNames(0, 2, first, second);
  EXPECT_EQ(first, CString(u"/data/test_D.xlsx"));
  EXPECT_EQ(second, CString(u"/data/test_M.xlsx"));
  root->MakeSplitFileLabels(2, first, second);
  EXPECT_EQ(first, CString(u"File(D):"));
  EXPECT_EQ(second, CString(u"File(M):"));
  root->SetDocument(&best.Doc());
  // The name follows the document that is set now, with nothing kept from the one before.
  EXPECT_EQ(root->MakeOutputName(0, 0, CString()), CString(u"/data/best_HD.xlsx"));

  // The extension is compared by exact case, so .XLSM and .TPL fall back to type 0.
  struct Case {
    const char16_t* path;
    int type;
  } const cases[] = {{u"/t/a.xlsx", 0}, {u"/t/a.xlsm", 1}, {u"/t/a.XLSM", 0}, {u"/t/a.tpl", 2}, {u"/t/a.TPL", 0}};
  for (const Case& c : cases) EXPECT_EQ(ReportTemplateTypeOf(CString(c.path)), c.type) << c.type;
}

TEST_F(ExportReport, TheStoredConditionsFillTheScreenAndComeBackOnOk) {
  CConvertDocument doc(u"/data/test.tsd", 3, 100);
  ASSERT_TRUE(doc.Loaded());
  CFileReportCondManager conditions;
  // The .tpl extension makes this a type 2 template, which is why the output below ends in .pdf.
  conditions.SetTemplateFile(u"/t/report.tpl");
  conditions.SetKind(2);
  conditions.SetSplit(1);
  conditions.SetDay(5);
  conditions.SetHour(7);
  conditions.SetRange(0);
  // Both times lie inside the data, which runs from 1700000000 to 1700000099, so they can come
  // back unchanged.
  conditions.SetStartTime(1700000010);
  conditions.SetEndTime(1700000050);
  conditions.SetChannelSlot(3, 2, 4);
  CExportReportDlg dialog(frame_);
  dialog.SetCondition(conditions, &doc.Doc());
  CGExportReportRoot* root = dialog.GetReportRoot();
  EXPECT_EQ(root->GetTemplateType(), 2);
  // The single output label holds the joined _DM name even though the split setting shows the two
  // file rows instead.
  EXPECT_EQ(Text(root, kRepOutputLabelId), CString(u"/data/test_DM.pdf"));
  EXPECT_EQ(Text(root, kRepFirstLabelId), CString(u"File(D):"));
  EXPECT_EQ(Text(root, kRepSecondLabelId), CString(u"File(M):"));
  EXPECT_EQ(root->Widget(kRepTwoFileGroupId)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(root->Widget(kRepOneFileGroupId)->GetState(), 0u);
  // The group ids follow each other in the order of the report types, so the offset is the report
  // type itself.
  EXPECT_EQ(root->Widget(kRepHourlyGroupId + 2)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(root->Widget(kRepOkId)->GetState(), CG_STATE_ACTIVE);
  // Range 0 takes all the data, so the time fields are shown but cannot be edited.
  EXPECT_EQ(root->Widget(kRepTimeGroupId)->GetState(), CG_STATE_VISIBLE);

  CFileReportCondManager out;
  // The week is put in beforehand to show that GetCondition writes just the fields of the current
  // report type and leaves the others alone.
  out.SetWeek(6);
  dialog.GetCondition(out);
  EXPECT_EQ(out.GetFlag(), 1);  // a PDF template
  EXPECT_EQ(out.GetKind(), 2);
  EXPECT_EQ(out.GetDay(), 5);
  EXPECT_EQ(out.GetHour(), 7);
  EXPECT_EQ(out.GetWeek(), 6);  // another report type's value stays
  EXPECT_EQ(out.GetSplit(), 1);
  EXPECT_EQ(out.GetStartTime(), 1700000010);
  EXPECT_EQ(out.GetEndTime(), 1700000050);
  EXPECT_EQ(out.GetTemplateFile(), CString(u"/t/report.tpl"));
  uint16_t channel = 0, unit = 0;
  out.GetChannelSlot(3, channel, unit);
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(unit, 4);
  // A slot pointer is set when the document has the channel, as it does for index 2 of three
  // channels. Slot 4 was never filled, so it reads back as 0xFFFF with a null pointer.
  EXPECT_NE(out.GetSlotPointer(3), nullptr);
  out.GetChannelSlot(4, channel, unit);
  EXPECT_EQ(channel, 0xFFFF);
  EXPECT_EQ(out.GetSlotPointer(4), nullptr);

  // Batch and Daily custom: no file creation row and one file whatever Split holds.
  for (int kind : {3, 4}) {
    // Split is still 1 at this point, so the single file row shows that the report type overrules
    // it.
    root->Widget(kRepKindId)->SetValue(kind);
    root->OnKindChanged();
    EXPECT_EQ(root->Widget(kRepSplitGroupId)->GetState(), 0u) << kind;
    EXPECT_EQ(root->Widget(kRepOneFileGroupId)->GetState(), CG_STATE_ACTIVE) << kind;
    EXPECT_EQ(root->Widget(kRepTwoFileGroupId)->GetState(), 0u) << kind;
  }
}

// All 60 rows come back as the template held them, also indexes past the document's channels
// (a template made for a wider file), which the sheet shows as None.
TEST_F(ExportReport, TheSixtyRowsReadBackAsTheTemplateWroteThem) {
  CConvertDocument doc(u"/data/test.tsd", 3, 100);
  ASSERT_TRUE(doc.Loaded());
  CFileReportCondManager conditions;
  conditions.SetTemplateFile(u"/t/report.tpl");
  // Every seventh row is left unset and the others are spread over the table. Row 2 gets 422 and
  // row 57 gets 12027; row 58 wraps from 12238 to 38.
  auto channelOf = [](int r) -> uint16_t { return r % 7 == 0 ? 0xFFFF : static_cast<uint16_t>((r * 211) % 12200); };
  for (int r = 0; r < kReportRows; ++r) conditions.SetChannelSlot(r, channelOf(r), static_cast<uint16_t>(r % 5));
  conditions.SetChannelSlot(1, 2, 1);  // one the document has
  CExportReportDlg dialog(frame_);
  dialog.SetCondition(conditions, &doc.Doc());
  CGSkReportChSheet* sheet = dialog.GetReportRoot()->GetSheet();
  CString text;
  // The sheet shows None here while the stored index stays 422, so what is displayed must not be
  // used to rebuild the conditions.
  sheet->GetChannelColumn()->GetRowText(2, &text);  // index 422 of 3 channels
  EXPECT_EQ(text, CString(u"None"));
  sheet->GetChannelColumn()->GetRowText(1, &text);
  EXPECT_NE(text, CString(u"None"));
  CFileReportCondManager out;
  dialog.GetCondition(out);
  for (int r = 0; r < kReportRows; ++r) {
    uint16_t channel = 0, unit = 0;
    out.GetChannelSlot(r, channel, unit);
    EXPECT_EQ(channel, r == 1 ? 2 : channelOf(r)) << r;
    EXPECT_EQ(unit, r == 1 ? 1 : r % 5) << r;
  }
  // Row 2 keeps its index but has no pointer, because a pointer needs a channel that the document
  // really has.
  EXPECT_NE(out.GetSlotPointer(1), nullptr);
  EXPECT_EQ(out.GetSlotPointer(2), nullptr);
}

TEST_F(ExportReport, OkWaitsForATemplateAndTheBrowsedPathsTakeTheTemplatesExtension) {
  CConvertDocument doc(u"/data/test.tsd", 1, 10);
  ASSERT_TRUE(doc.Loaded());
  // The conditions hold no template yet, so OK cannot be used when the dialog opens.
  CFileReportCondManager conditions;
  Scripted<CExportReportDlg> dialog(frame_);
  dialog.SetCondition(conditions, &doc.Doc());
  CScriptedOpenFileDialog cancelled(false, CString());
  CScriptedOpenFileDialog chosen(true, CString(u"/t/daily.tpl"));
  CScriptedSaveFileDialog saved(true, CString(u"/o/out.txt"));
  // The name already ends in .pdf, so the length alone is the reason for refusing it and not an
  // added extension.
  const std::u16string tooLong = u"/o/" + std::u16string(250, u'n') + u".pdf";  // 257 units
  CScriptedSaveFileDialog refused(true, CString(tooLong.c_str()));
  // Collects the state of OK at three moments: on opening, after a cancelled browse and after a
  // template was chosen. Just the last one makes it active.
  std::vector<uint32_t> okStates;
  CString output, refusedOutput;
  dialog.steps = {[&](auto& d) {
    CGExportReportRoot* root = d.GetReportRoot();
    okStates.push_back(root->Widget(kRepOkId)->GetState());
    // Each scripted dialog is put in place right before the browse that it answers, so its request
    // list holds that one call.
    SetSystemOpenFileDialog(&cancelled);
    root->OnBrowseTemplate();
    okStates.push_back(root->Widget(kRepOkId)->GetState());
    SetSystemOpenFileDialog(&chosen);
    root->OnBrowseTemplate();
    okStates.push_back(root->Widget(kRepOkId)->GetState());
    SetSystemSaveFileDialog(&saved);
    root->OnBrowseOutput(kRepOutputBrowseId);
    output = Text(root, kRepOutputLabelId);
    SetSystemSaveFileDialog(&refused);
    root->OnBrowseOutput(kRepOutputBrowseId);
    refusedOutput = Text(root, kRepOutputLabelId);
    d.Click(root->Widget(kRepCancelId));
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(okStates, (std::vector<uint32_t>{CG_STATE_VISIBLE, CG_STATE_VISIBLE, CG_STATE_ACTIVE}));
  ASSERT_EQ(chosen.requests.size(), 1u);
  EXPECT_EQ(chosen.requests[0].title, CString(u"テンプレートファイルを開く"));
  // The path dialog's OK button reads "OK" whatever the language says.
  EXPECT_EQ(chosen.requests[0].acceptLabel, CString(u"OK"));
  ASSERT_EQ(cancelled.requests.size(), 1u);
  EXPECT_EQ(cancelled.requests[0].acceptLabel, CString(u"OK"));
  // The template's .pdf is added behind the chosen .txt instead of replacing it.
  EXPECT_EQ(output, CString(u"/o/out.txt.pdf"));
  // After the refused path the label still shows the one accepted before.
  EXPECT_EQ(refusedOutput, CString(u"/o/out.txt.pdf"));
  ASSERT_EQ(saved.requests.size(), 1u);
  EXPECT_EQ(saved.requests[0].filter, CString(u"Report Files (*.pdf) |*.pdf||"));
  EXPECT_EQ(saved.requests[0].acceptLabel, CString(u"OK"));
}

TEST_F(ExportReport, SpecifyTimeComesBackAfterAllAndTimesStayInTheData) {
  // 2024-03-31 00:00 CET, one scan a second for six hours: the clocks skip 02:00-03:00.
  const int64_t first = 1711839600;
  // 21600 scans, one a second, put the last sample at first + 21599.
  CConvertDocument doc(u"/data/test.tsd", 1, 6 * 3600, first);
  ASSERT_TRUE(doc.Loaded());
  CFileReportCondManager conditions;
  conditions.SetRange(2);
  conditions.SetStartTime(first + 600);
  conditions.SetEndTime(first + 1200);
  CExportReportDlg dialog(frame_);
  dialog.SetCondition(conditions, &doc.Doc());
  CGExportReportRoot* root = dialog.GetReportRoot();
  // ComposeSide turns the fields of one side into a time: false is the start and true the end.
  ASSERT_EQ(root->ComposeSide(false), first + 600);

  // This has to run before the value changes, because it is the moment to keep the typed times;
  // the switch back to range 2 below brings them out again.
  root->OnRangeChanging();
  root->Widget(kRepRangeId)->SetValue(0);
  root->OnRangeChanged();
  EXPECT_EQ(root->ComposeSide(false), first);
  EXPECT_EQ(root->ComposeSide(true), first + 6 * 3600 - 1);
  root->OnRangeChanging();
  root->Widget(kRepRangeId)->SetValue(2);
  root->OnRangeChanged();
  EXPECT_EQ(root->ComposeSide(false), first + 600);
  EXPECT_EQ(root->ComposeSide(true), first + 1200);

  // A start before the first sample moves to it.
  root->ShowSide(false, first - 7200);
  // The fields can hold a time outside the data until this handler corrects them. Two hours before
  // the first sample becomes the first sample.
  root->OnTimeChanged(false);
  EXPECT_EQ(root->ComposeSide(false), first);
  // 02:30, an hour that does not exist that day, is 03:30 summer time.
  root->Widget(kRepStartHourId)->SetValue(2);
  root->Widget(kRepStartMinuteId)->SetValue(30);
  root->OnTimeChanged(false);
  EXPECT_EQ(Value(root, kRepStartHourId), 3);
  EXPECT_EQ(Value(root, kRepStartMinuteId), 30);
  // The clock shows 03:30, but only 9000 seconds have passed since midnight, as the hour from
  // 02:00 to 03:00 was skipped.
  EXPECT_EQ(root->ComposeSide(false), first + 2 * 3600 + 1800);  // 01:30 UTC
}

// A global, because the picker is a plain function pointer and cannot carry state of its own. The
// -1 shows whether the picker was called at all.
int g_offeredCount = -1;
int CountingChooser(int count, const CGKtDefaultChSetting* const*, int current) {
  g_offeredCount = count;
  return 7;
}

TEST_F(ExportReport, ADocumentWithMoreChannelsThanTheTableOffersTheFirst12200) {
  // 12300 channels are 100 more than the table takes, so the count offered has to be cut.
  CConvertDocument doc(u"/data/wide.tsd", 12300, 2);
  ASSERT_TRUE(doc.Loaded());
  CFileReportCondManager conditions;
  CExportReportDlg dialog(frame_);
  dialog.SetCondition(conditions, &doc.Doc());
  CGSkReportChSheet::SetChannelPicker(&CountingChooser);
  dialog.GetReportRoot()->GetSheet()->PickChannel(0);
  // The normal picker goes back before the comparisons, so later tests do not get the counting
  // one.
  CGSkReportChSheet::SetChannelPicker(&CGExportReportRoot::SelectChannel);
  EXPECT_EQ(g_offeredCount, 12200);
  int channel = -1, unit = -1;
  dialog.GetReportRoot()->GetSheet()->GetRow(0, &channel, &unit);
  // The picker's answer goes into the row as it is, which shows that 7 is taken as a channel
  // index.
  EXPECT_EQ(channel, 7);
  EXPECT_EQ(unit, 0);
}

// Answers OK to every question and records the boxes.
class CReportApplication : public IDataDocApplication {
 public:
  // The OK answer confirms the question about replacing the file, so the export goes on to the
  // step that fails.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return IDOK;
  }
  std::vector<int> errors;
};

TEST_F(ExportReport, AConfirmedExportFailsButTheExistingOutputSurvives) {
  test::TempFolder folder{"export_report"};
  ASSERT_TRUE(folder.ok());
  // This is the name the dialog makes for test.tsd with report type 0 and an .xlsx template, so
  // the export is bound to meet the file.
  const std::string existing = folder.path() + "/test_HD.xlsx";
  { std::ofstream(existing) << "the user's report"; }
  CConvertDocument doc(Utf8ToUtf16(folder.path() + "/test.tsd").c_str(), 2, 10);
  ASSERT_TRUE(doc.Loaded());
  CReportApplication app;
  SetDataDocApplication(&app);
  // These are the global conditions that RunExportReport works with, not a copy, so the test has
  // to reset them at the end.
  CFileReportCondManager& conditions = GetFileReportCondManager();
  conditions.SetTemplateFile(u"/t/report.xlsx");
  conditions.SetKind(0);
  conditions.SetSplit(0);
  // With no stored output path the dialog makes the name from the document.
  conditions.SetText(u"");
  // The step runs each time the dialog opens. The counter makes it click OK the first time and
  // Cancel the second, without which the run would not end.
  int shown = 0;
  Scripted<CExportReportDlg> dialog(frame_);
  dialog.steps = {[&](auto& d) {
    ++shown;
    d.Click(d.GetReportRoot()->Widget(shown == 1 ? kRepOkId : kRepCancelId));
  }};
  RunExportReport(doc.Doc(), dialog);
  // The application object is a local, so the hook is cleared as soon as the run has returned.
  SetDataDocApplication(nullptr);
  EXPECT_EQ(shown, 2);
  // Replace? (11), then the creation's failure (2); the dialog came back and was cancelled.
  EXPECT_EQ(app.errors, (std::vector<int>{kErrorFileExists, kErrorCannotWrite}));
  std::ifstream in(existing);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The old content has to be complete, so the failed export neither emptied nor replaced the file
  // after the question was confirmed.
  EXPECT_EQ(body, "the user's report");
  // The output path is kept in the conditions even though the export failed.
  EXPECT_EQ(conditions.GetText(), CString(Utf8ToUtf16(existing).c_str()));
  // The first rows got the document's channels, as no row had one.
  const int channels = doc.Doc().GetChannelManager()->GetChannelCount();
  for (int r = 0; r < kReportRows; ++r) {
    uint16_t channel = 0, unit = 0;
    conditions.GetChannelSlot(r, channel, unit);
    // Rows take the channels in order from index 0 until the document has no more; the rest stay
    // at 0xFFFF.
    EXPECT_EQ(channel, r < channels ? r : 0xFFFF) << r;
  }
  // Everything after the change to the global conditions uses EXPECT, so this reset is reached
  // even when a comparison fails.
  conditions = CFileReportCondManager();
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The dialog with Daily + Monthly and two files, against tests/export/screens/golden/ (written
// with OST_WRITE_GOLDEN=1).
TEST_F(ExportReport, GoldenImage) {
  CConvertDocument doc(u"/data/test.tsd", 3, 100);
  ASSERT_TRUE(doc.Loaded());
  CFileReportCondManager conditions;
  conditions.SetTemplateFile(u"/t/report.xlsx");
  conditions.SetKind(2);
  conditions.SetSplit(1);
  conditions.SetStartTime(1700000000);
  // The end is the last of the 100 samples, so the times in the picture are not moved by the
  // limits.
  conditions.SetEndTime(1700000099);
  conditions.SetChannelSlot(0, 1, 2);
  test::TempFolder folder{"export_report_golden"};
  const std::string actual = folder.path() + "/export_report_normal.png";
  bool written = false;
  CGApplySkinStyle(CGSkinStyleKind::light);
  {
    // The dialog is gone before the skins are reset, as it is drawn with them.
    Scripted<CExportReportDlg> dialog(frame_);
    dialog.SetCondition(conditions, &doc.Doc());
    dialog.steps = {[&](auto& d) {
      InvalidateRect(d.GetSafeHwnd(), nullptr, true);
      UpdateWindow(d.GetSafeHwnd());
      // Painting and emptying the message queue come before the capture, which would otherwise
      // depend on timing.
      desktop_.PumpUntilIdle();
      written = desktop_.WritePng(d.GetSafeHwnd(), actual);
      d.EndDialog(IDCANCEL);
    }};
    dialog.DoModal();
  }
  CGResetWidgetSkins();
  ASSERT_TRUE(written);
  const std::string golden = test::SourceDir() + "/tests/export/screens/golden/export_report_normal.png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, actual, 5);
  // Without this line an image that cannot be compared would pass, since its negative result is
  // below the limit of 40.
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 40);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(ExportReport, ATemplatePathLongerThanItsFieldIsRefusedNotCut) {
  CConvertDocument doc(u"/data/test.tsd", 1, 10);
  ASSERT_TRUE(doc.Loaded());
  // Builds a path of exactly the given length. The 8 units taken off are 3 for "/t/" and 5 for
  // ".xlsm", so 255 units hold 247 letters.
  const auto pathOf = [](int units) {
    return CString((u"/t/" + std::u16string(static_cast<size_t>(units - 8), u'n') + u".xlsm").c_str());
  };
  // 255 units are the most that is accepted. One more has to be refused as a whole, since a cut
  // path would name another file and lose its extension.
  struct Case {
    int units;
    bool taken;
  } const cases[] = {{255, true}, {256, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    CFileReportCondManager conditions;
    // The old template is .xlsx and the new one .xlsm, so path, template type and output name all
    // differ between a path that is taken and one that is refused.
    conditions.SetTemplateFile(u"/t/old.xlsx");
    Scripted<CExportReportDlg> dialog(frame_);
    dialog.SetCondition(conditions, &doc.Doc());
    CScriptedOpenFileDialog open(true, pathOf(c.units));
    SetSystemOpenFileDialog(&open);
    dialog.steps = {[&](auto& d) {
      d.GetReportRoot()->OnBrowseTemplate();
      d.EndDialog(IDCANCEL);
    }};
    dialog.DoModal();
    // The scripted dialog lives for one pass of the loop, so the hook is cleared before it goes
    // away.
    SetSystemOpenFileDialog(nullptr);
    CGExportReportRoot* root = dialog.GetReportRoot();
    EXPECT_EQ(root->GetTemplatePath(), c.taken ? pathOf(c.units) : CString(u"/t/old.xlsx"));
    EXPECT_EQ(root->GetTemplateType(), c.taken ? 1 : 0);
    // The output extension follows the template in use, so it turns to .xlsm when the path is
    // taken and stays .xlsx when it is refused.
    EXPECT_EQ(Text(root, kRepOutputLabelId), CString(c.taken ? u"/data/test_HD.xlsm" : u"/data/test_HD.xlsx"));
  }
}

}  // namespace
}  // namespace ost
