// "Detailed Info.": the title of the log number, the summary lines (four without a batch, the
// batch as two digits), the detail area's height within its limits with the label keeping the
// text's height, the calibration lines rewritten, the Russian width, "Diff Display" only for the
// comparison entries and enabled only with the configurator, its click starting the comparison,
// and the window centred on the main frame. The drawing is compared with golden images.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "fileaccess/opelog/DetailRecords.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/opelog/GenericLog.h"
#include "panels/OpeLogDetailDialog.h"
#include "platform/Locale.h"
#include "reports/widgets/StyleDistribution.h"
#include "tests/platform/PosixZone.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "platform/TextCodec.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Label.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// An entry with its texts given, and its detail lines as children.
class CTestEntry : public CGGenericLog {
 public:
  // The base class gets the address of a record built by Record(), so number and code reach the
  // summary through the base, while the batch is answered by this class's own override.
  CTestEntry(int number, uint32_t code, int batch, std::vector<std::u16string> lines)
      : CGGenericLog(nullptr, 0, Address(Record(number, code))), batch_(batch) {
    // Each line is made with the entry as its parent and no pointer to it is kept here, so the
    // lines are reached through the entry's children, in the order of the vector.
    for (const std::u16string& line : lines) new CTestLine(this, line);
  }
  void GetFactorText(CString& out) const override { out = u"Setting"; }
  void GetOperationText(CString& out) const override { out = u"Calibration"; }
  int GetBatchNumber() const override { return batch_; }
  // Any two entries compare as equal. These tests build each window from one entry and never sort,
  // so no real order is needed.
  int CompareNumber(const CGGenericLog&) const override { return 0; }

 private:
  class CTestLine : public CGGenericSubLog {
   public:
    CTestLine(CGCore* parent, const std::u16string& text) : CGGenericSubLog(parent, 0) { text_ = CString(text); }
    // Form 0 is the one that is answered. For another form the caller's string is left as it was,
    // not emptied.
    void GetColumnText(CString& out, int form) const override {
      if (form == 0) out = text_;
    }
    void SetRawText(const char16_t* text) override { text_ = CString(text ? text : u""); }
    int GetLineCount() const override { return 1; }
    void GetLine(int, CString& out) const override { out = text_; }
  };
  // The base copies the record while the temporary lives.
  static const _SFAOperationLog* Address(const _SFAOperationLog& r) { return &r; }
  // The record is cleared before its fields are set, so a field not named here holds no leftover
  // bytes. The time is 1700000000 seconds, which is 22:13:20 in UTC, with 250 parts of 1000 after
  // it; the summary therefore shows 22:13:20.250.
  static _SFAOperationLog Record(int number, uint32_t code) {
    _SFAOperationLog r;
    ClearRecord(r);
    r.recordKind = 1;
    r.entryInt = number;
    r.operationCode = static_cast<int32_t>(code);
    r.time = {1700000000, 250, 1000};
    SetWideField(r.user, u"admin");
    return r;
  }
  int batch_;
};

// Splits at each line feed and keeps empty pieces, so a stray break in the built text changes the
// count and fails a test. An empty text gives one empty line, and "a\n" gives "a" and an empty
// line. The loop ends at the break, when no further line feed is found.
std::vector<std::u16string> Lines(const CString& text) {
  std::vector<std::u16string> lines;
  std::u16string s = text.str();
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = s.find(u'\n', start);
    lines.push_back(s.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The comparison program's availability as the application answers it.
class CProgramsApplication : public IDataDocApplication {
 public:
  // One kind at a time counts as installed. The initial -1 matches none of the kinds the tests
  // use, 1 and 2 among them.
  bool IsFileServerAvailable(int kind) override { return kind == available; }
  CString GetFileServerExePath(int) override { return program; }
  // The code is recorded instead of being shown, so a test can check which error was raised and
  // how many times.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  int available = -1;
  CString program;
  std::vector<int> errors;
};

// The application, the font-size mode and the thread locale are shared beyond one test. The
// fixture takes note of the old application and locale and puts them back in TearDown, along with
// the Normal font size, so a test may change them freely even if it ends early.
class OpeLogDetail : public test::SkinWithMasterTest {
 protected:
  void SetUp() override {
    SkinWithMasterTest::SetUp();
    CGApplyLightSkin();
    previous_ = &GetDataDocApplication();
    SetDataDocApplication(&app_);
    doc_.NewDocument();
  }
  void TearDown() override {
    SetDataDocApplication(previous_);
    CGFontSizeType::SetMode(0);
    SetThreadLocale(locale_);
    SkinWithMasterTest::TearDown();
  }
  // The root is given the address of the entry, so the entry has to outlive it; the tests keep the
  // entry in a named variable for that reason. Without a document argument the root gets the new,
  // empty doc_, which has no file open.
  std::unique_ptr<CGOpeLogDetailInfoRoot> Build(const CGGenericLog& entry, CGDataDoc* doc = nullptr) {
    return std::unique_ptr<CGOpeLogDetailInfoRoot>(
        CreateOpeLogDetailInfoRoot(CGRootMaster::GetInstance(), nullptr, doc ? doc : &doc_, &entry));
  }

  // The summary prints a time of day, so the zone is fixed to UTC. As a member it is in force
  // before SetUp runs and until the fixture is destroyed.
  test::ScopedTz zone_{"UTC"};
  CProgramsApplication app_;
  IDataDocApplication* previous_ = nullptr;
  // Read when the fixture is constructed, before a test body can change the locale, so TearDown
  // returns to the value from before the test.
  LCID locale_ = GetThreadLocale();
  CGDataDoc doc_;
};

// The number is padded with zeros to eight digits. Zero is still a log number and is shown; a
// negative one drops the whole "-No." part.
TEST_F(OpeLogDetail, TitleCarriesTheLogNumberWhenItIsNotNegative) {
  EXPECT_EQ(COpeLogDetailInfoDlg::TitleFor(7), u"Detailed Info.-No.00000007");
  EXPECT_EQ(COpeLogDetailInfoDlg::TitleFor(0), u"Detailed Info.-No.00000000");
  EXPECT_EQ(COpeLogDetailInfoDlg::TitleFor(-1), u"Detailed Info.");
}

TEST_F(OpeLogDetail, SummaryHasFourLinesWithoutABatchAndTheBatchInTwoDigits) {
  const CTestEntry plain(1, 0, -1, {});
  std::vector<std::u16string> lines = Lines(Build(plain)->BuildSummaryText());
  ASSERT_EQ(lines.size(), 4u);
  // "Absolute Time" and its tab make 14 characters. The date after them is left unchecked, and the
  // next line looks just for the time of day.
  EXPECT_EQ(lines[0].substr(0, 14), u"Absolute Time\t");
  EXPECT_NE(lines[0].find(u"22:13:20.250"), std::u16string::npos) << Utf16ToUtf8(lines[0]);
  EXPECT_EQ(lines[1], u"Operation\tCalibration");
  EXPECT_EQ(lines[2], u"Kind\tSetting");
  EXPECT_EQ(lines[3], u"User\tadmin");
  // The batch line goes in at index 2, between Operation and Kind, so Kind and User move down by
  // one. A batch of 3 is written as "03", and the -1 above left the line out.
  const CTestEntry batched(1, 0, 3, {});
  lines = Lines(Build(batched)->BuildSummaryText());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], u"Batch\t03");
}

// With code 117 the Mode line steers the rewriting and is itself dropped. In mode 1 the sensor
// factor goes too, and "Uncorrected value" and "Inst correction factor" keep their values under
// the names "Linearizer input" and "Linearizer output". In mode 3 the other lines stay as given.
// With code 116 even the Mode line is kept. Channel passes through unchanged in all three cases.
TEST_F(OpeLogDetail, CalibrationLinesAreRewrittenByTheirMode) {
  const std::vector<std::u16string> lines = {u"Mode\t1", u"Sensor correction factor\t1.5", u"Uncorrected value\t10",
                                             u"Inst correction factor\t2", u"Channel\t3"};
  struct Case {
    const char* name;
    uint32_t code;
    std::u16string mode;
    std::vector<std::u16string> shown;
  } cases[] = {
      {"mode 1", MakeDetailCode(2, 3, 117), u"Mode\t1",
       {u"Linearizer input\t10", u"Linearizer output\t2", u"Channel\t3"}},
      {"mode 3", MakeDetailCode(2, 3, 117), u"Mode\t3",
       {u"Sensor correction factor\t1.5", u"Uncorrected value\t10", u"Inst correction factor\t2", u"Channel\t3"}},
      {"another entry", MakeDetailCode(2, 3, 116), u"Mode\t1",
       {u"Mode\t1", u"Sensor correction factor\t1.5", u"Uncorrected value\t10", u"Inst correction factor\t2",
        u"Channel\t3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> given = lines;
    // The mode replaces the first line before the empty line is inserted at index 1, so the Mode
    // line stays first in every case.
    given[0] = c.mode;
    given.insert(given.begin() + 1, u"");  // an empty line is left out
    const CTestEntry entry(1, c.code, -1, given);
    EXPECT_EQ(Lines(Build(entry)->BuildDetailText()), c.shown);
  }
}

TEST_F(OpeLogDetail, DetailAreaKeepsWithinItsLimitsAndTheLabelItsHeight) {
  std::vector<std::u16string> many;
  // Lines with a tab are measured as the tabbed label draws them: one line height each.
  for (int i = 0; i < 40; ++i) many.push_back(u"Line\t" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  struct Case {
    int mode;
    bool longText;
    // The area takes the text's height held between a lower and an upper limit. In the Normal mode
    // one line is 20 high and is raised to 80, while 40 lines are 800 high and are cut to 300. In
    // the Large mode the line height and both limits double: 40 becomes 160, and 1600 becomes 600.
    int area;
  } cases[] = {{0, false, 80}, {0, true, 300}, {1, false, 160}, {1, true, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.longText);
    // The mode is set before the root is built because the root is measured as it comes from
    // Build, with no later notification to lay it out again.
    CGFontSizeType::SetMode(c.mode);
    const CTestEntry entry(1, 0, -1, c.longText ? many : std::vector<std::u16string>{u"One\tline"});
    auto root = Build(entry);
    EXPECT_EQ(root->GetDetailAreaHeight(), c.area);
    const int lineHeight = c.mode ? 40 : 20;
    EXPECT_EQ(root->GetDetailHeight(), c.longText ? 40 * lineHeight : lineHeight);
    // The label has the height of the whole text, not of the area. With 40 lines in the Normal
    // mode it is 800 high inside an area of 300, and scrolling brings the rest into view.
    auto* label = CGCast<CGPrimitive>(root->FindById(kOpeLogDetailLabelId));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetHeight(), root->GetDetailHeight());
    EXPECT_EQ(root->GetWidth(), c.mode ? 1350 : 700);
    int horizontal = 0, vertical = 0;
    root->GetDetailScrollManager()->GetBarStates(&horizontal, &vertical);
    EXPECT_EQ(vertical != 0, c.longText) << "the bar shows only when the text is taller";
    // Root height: the summary (5 lines), the area and the button row with the gaps.
    const int p = c.mode ? 20 : 10;
    // For the short text in the Normal mode the separator lies at 10 + 80 + 10 = 100, and the root
    // is 100 + 10 + 80 + 10 + 30 = 230 high. In the Large mode the same sums give 200 and 460.
    EXPECT_EQ(root->GetSeparatorPosition(), p + 4 * lineHeight + p);
    EXPECT_EQ(root->GetHeight(), root->GetSeparatorPosition() + p + c.area + p + (c.mode ? 60 : 30));
  }
}

// Both widths are taken in the same font-size mode, so their difference comes from the language
// alone. It doubles with the mode, from 100 to 200. The locale is set before each Build, since
// that is when the width is decided.
TEST_F(OpeLogDetail, RussianIsAHundredPixelsWider) {
  const CTestEntry entry(1, 0, -1, {u"One line"});
  for (const int mode : {0, 1}) {
    CGFontSizeType::SetMode(mode);
    SetThreadLocale(0x0409);
    const int64_t english = Build(entry)->GetWidth();
    SetThreadLocale(0x0419);
    EXPECT_EQ(Build(entry)->GetWidth() - english, mode ? 200 : 100);
  }
}

TEST_F(OpeLogDetail, DiffDisplayOnlyForComparisonsEnabledWithTheConfigurator) {
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = 10;
  shape.storageTypes.assign(1, 2);
  test::ScriptDataFile(reader, shape);
  // The family read back below is the top byte of this code: 0x11040001 gives 0x11.
  reader.header.familyCode = 0x11040001;  // a secured TQ file: program 2
  test::CReaderOpenerScope opener(reader);
  // Declared after the reader and its opener, so the document is destroyed before the scripted
  // file it was opened from.
  CGDataDoc secured;
  secured.NewDocument();
  ASSERT_NE(secured.OpenFile(u"/panels/tq.tsd"), 0);
  ASSERT_EQ(secured.GetFileFamily(), 0x11u);
  const CTestEntry other(1, MakeDetailCode(2, 3, 117), -1, {});
  const CTestEntry comparison(1, MakeDetailCode(2, 3, 121), -1, {u"Old\ta.tql", u"New\tb.tql"});
  struct Case {
    const char* name;
    const CGGenericLog* entry;
    int available;
    CGDataDoc* doc;
    bool button;
    uint32_t state;
  } cases[] = {
      {"no comparison", &other, 2, &secured, false, 0},
      {"with the configurator", &comparison, 2, &secured, true, CG_STATE_ACTIVE},
      {"the configurator missing", &comparison, 1, &secured, true, CG_STATE_ACTIVE},
      {"a document of another family", &comparison, 2, &doc_, true, CG_STATE_VISIBLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Build so that the root finds the case's answer from the application from its
    // creation on.
    app_.available = c.available;
    auto root = Build(*c.entry, c.doc);
    EXPECT_EQ(root->HasDiffButton(), c.button);
    ASSERT_EQ(root->GetDiffButton() != nullptr, c.button);
    // Diff Display takes the top of the button column and pushes OK down by 30. Without it OK sits
    // at 0. The width of 120 is the same either way.
    const int okY = c.button ? 30 : 0;
    CGRect64 ok;
    root->GetOkButton()->GetRect(&ok);
    EXPECT_EQ(ok.top, okY);
    EXPECT_EQ(ok.Width(), 120);
    // The state is read only when a button is expected, because otherwise GetDiffButton() has just
    // been checked to be null.
    if (c.button) {
      EXPECT_EQ(root->GetDiffButton()->GetState(), c.state);
    }
  }

  // The click starts the configurator's comparison of the entry's two settings files; without
  // the program the document shows error 35.
  test::TempFolder dir("opelog_diff");
  const std::string args = dir.path() + "/args.txt";
  const std::string script = dir.path() + "/compare.sh";
  // The script writes its arguments one to a line into a ".part" file and then renames it. The
  // test waits for the final name to exist, and without the rename it could read a file that is
  // only half written.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << args << ".part'\nmv '" << args
                        << ".part' '" << args << "'\n";
  // A file made by ofstream has no execute permission, so the script could not be started without
  // this.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  app_.available = 2;
  app_.program = CString(Utf8ToUtf16(script));
  auto root = Build(comparison, &secured);
  root->GetDiffButton()->FireEvent(CG_EVENT_CLICKED);
  // The program runs on its own after the click, so the test polls for its output: at most 500
  // waits of 10 ms, about five seconds. If the file never appears, the list below stays empty and
  // the size check stops the test.
  for (int i = 0; i < 500 && !std::filesystem::exists(args); ++i) usleep(10000);
  std::ifstream in(args);
  std::vector<std::string> got;
  for (std::string line; std::getline(in, line);) got.push_back(line);
  // Further arguments may follow, so only the first three are fixed: the switch, then the old and
  // the new file. Each file is the text after the tab in the entry's two lines. The check also
  // guards the indexing that follows.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], "/diff");
  EXPECT_EQ(got[1], "a.tql");
  EXPECT_EQ(got[2], "b.tql");
  EXPECT_TRUE(app_.errors.empty());
  // The path is changed under a root that is already built. The click therefore has to ask the
  // application for the program again instead of using a path from Build.
  app_.program = CString(u"/nonexistent/compare");
  root->GetDiffButton()->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(app_.errors, std::vector<int>{35});
  // The configurator not installed at all: the button still answers, with error 35.
  app_.errors.clear();
  // A new root is built here so that it meets the missing configurator from the start. The list of
  // errors was emptied just before, so the single 35 below can come only from this click.
  app_.available = 1;
  auto missing = Build(comparison, &secured);
  ASSERT_EQ(missing->GetDiffButton()->GetState(), CG_STATE_ACTIVE);
  missing->GetDiffButton()->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(app_.errors, std::vector<int>{35});
}

// A dialog that measures itself and closes at once, so DoModal() returns without any input. The
// rectangles and the title are copied into members because the window no longer exists after
// DoModal().
class CCentredDialog : public COpeLogDetailInfoDlg {
 public:
  using COpeLogDetailInfoDlg::COpeLogDetailInfoDlg;
  RECT window{};
  RECT client{};
  CString title;

 protected:
  bool OnInitDialog() override {
    // The base class runs first, because the size, the position and the title to be measured are
    // in place only once it has finished.
    const bool focus = COpeLogDetailInfoDlg::OnInitDialog();
    GetWindowRect(GetSafeHwnd(), &window);
    GetClientRect(GetSafeHwnd(), &client);
    title = GetWindowTextString(GetSafeHwnd());
    // Ending the dialog while it is being initialised makes DoModal() return IDOK without waiting
    // for a button.
    EndDialog(IDOK);
    return focus;
  }
};

class OpeLogDetailWindow : public test::DialogTest {};

TEST_F(OpeLogDetailWindow, OpensCentredOnTheMainFrameWhereverItIs) {
  // This fixture comes from DialogTest and has no zone member of its own, so the test fixes the
  // zone itself.
  test::ScopedTz zone("UTC");
  CGApplyLightSkin();
  const CTestEntry entry(12, 0, -1, {u"One line"});
  // Two places are tried so that a window merely centred on the screen would fail. The frame is
  // 800 by 600, so its centre is at (500, 380) for the first place and at (800, 600) for the
  // second.
  for (const POINT at : {POINT{100, 80}, POINT{400, 300}}) {
    MoveWindow(frame_, at.x, at.y, 800, 600, false);
    CCentredDialog dialog(nullptr, &entry, frame_);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ((dialog.window.left + dialog.window.right) / 2, at.x + 400);
    EXPECT_EQ((dialog.window.top + dialog.window.bottom) / 2, at.y + 300);
    EXPECT_EQ(dialog.client.right, 700) << "the client area is the root's size";
    EXPECT_EQ(dialog.title, u"Detailed Info.-No.00000012");
  }
  CGResetWidgetSkins();
}

void ExpectGolden(const test::TestScreen& screen, const std::string& name) {
  test::ExpectScreenGoldenIn("tests/panels/golden", screen, name, 50);
}

TEST_F(OpeLogDetail, DrawsAsItsReviewedImagesInBothStyles) {
  app_.available = -1;
  // The batch and the comparison code are chosen so that the image holds the longer form of the
  // window: the Batch line in the summary and the Diff Display button above OK.
  const CTestEntry entry(7, MakeDetailCode(2, 3, 121), 3, {u"Old\tsettings-a.tql", u"New\tsettings-b.tql"});
  for (const auto& [style, name] : {std::pair{CGSkinStyleKind::light, "opelog_detail_light"},
                                    std::pair{CGSkinStyleKind::dark, "opelog_detail_dark"}}) {
    // The skin and the sheet widget style are set separately, and both must be in place before the
    // probe and the shown root are made, or one image would mix two styles.
    CGApplySkinStyle(style);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(style));
    // The window's client area is the root's size.
    const auto probe = Build(entry);
    // The probe is built just to learn the size. The screen's client area is fixed when the screen
    // is made, before its own root exists.
    test::TestScreen screen({.client = {static_cast<int>(probe->GetWidth()), static_cast<int>(probe->GetHeight())}});
    auto* root = screen.Show<CGOpeLogDetailInfoRoot>(nullptr, &doc_, &entry);
    // Marking the root and invalidating the screen asks for a full repaint, so the image does not
    // depend on what was painted while the root was being shown.
    root->SetRepaintPending();
    screen.Invalidate();
    ExpectGolden(screen, name);
  }
  // The style is shared by all tests in the process, so the Light one is put back after the Dark
  // round.
  CGApplySkinStyle(CGSkinStyleKind::light);
  ApplySheetWidgetStyle(GetSheetWidgetStyle(CGSkinStyleKind::light));
}

}  // namespace
}  // namespace ost
