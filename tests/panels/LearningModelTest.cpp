// The learning-model window on a scripted recording: binding only the top document, the Make
// button and the Reflect page, reopening after Cancel, a document gone (never bound, no active
// document, closed meanwhile); the period texts and their data numbers, the year clamp, typed
// times of the autumn hour (judged by python3 zoneinfo), the Add period refusals, Clear and the
// page switch; making a model with the fake engine (the counts, the overlap, overwrite and time
// questions, an unwritable model, a failing engine that leaves the old model whole) and the
// reflect request's 40 bytes (judged by python3 struct).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "model/analysis/AnalysisEngine.h"
#include "model/analysis/DataDocAnalysisData.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "panels/LearningModelDialog.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/window/WindowMessages.h"
#include "tests/model/analysis/AnalysisTestSupport.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/platform/PosixZone.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/framework/TextEntry.h"

namespace ost {
namespace {

using test::U8;

// The document's analysis data with the model folder of the test.
class CFolderData : public CDataDocAnalysisData {
 public:
  // The folder is copied here. A later change of the host's folder does not reach data already
  // made, so a test that switches folders drops its analyses first.
  CFolderData(CGDataDoc& doc, std::string folder) : CDataDocAnalysisData(doc), folder_(std::move(folder)) {}
  std::string GetDocumentFolder() const override { return folder_; }

 private:
  std::string folder_;
};

// Records error codes in place of showing them, so a test can compare the exact list in order. The
// open list is filled by the tests and holds borrowed pointers.
class CApp : public test::CTopApplication {
 public:
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  std::vector<CGDataDoc*> GetOpenDataDocs() const override { return open; }
  std::vector<int> errors;
  std::vector<CGDataDoc*> open;
};

// Makes an analysis the first time a document is asked about and returns the same one afterwards.
// Entries are keyed by the document's address, so an entry has to be erased before its document is
// destroyed.
class CHost : public ILearningModelHost {
 public:
  CGDataDoc* GetActiveDataDoc() const override { return active; }
  CDocumentAnalysis* GetAnalysis(CGDataDoc& doc) override {
    auto& a = analyses[&doc];
    if (!a.analysis) {
      a.data = std::make_unique<CFolderData>(doc, folder);
      // The folder, the engine and the work folder are taken at this moment. Setting slowEngine or
      // folder later has no effect on a document whose analysis already exists.
      a.analysis = std::make_unique<CDocumentAnalysis>(*a.data, slowEngine ? *slowEngine : engine, *work);
      a.analysis->SetTagCountWaitMs(0);
    }
    return a.analysis.get();
  }
  void ClearOpenFlag() override { ++cleared; }
  void OnReflectRequested(CGDataDoc& doc) override { requested.push_back(&doc); }
  // A negative estimate falls back to the interface's own calculation. The default of 0 keeps the
  // time question away, since that starts at 31 seconds.
  int EstimateTrainingSeconds(int channels, int64_t samples) const override {
    return estimate >= 0 ? estimate : ILearningModelHost::EstimateTrainingSeconds(channels, samples);
  }

  // The analysis refers to the data, so the data is declared first and destroyed last.
  struct SAnalysis {
    std::unique_ptr<CFolderData> data;
    std::unique_ptr<CDocumentAnalysis> analysis;
  };
  CGDataDoc* active = nullptr;
  std::map<CGDataDoc*, SAnalysis> analyses;
  CAnalysisEngineProgram engine{test::FakeEnginePath()};
  IAnalysisEngine* slowEngine = nullptr;
  const CAnalysisWorkFolder* work = nullptr;
  std::string folder;
  int cleared = 0;
  int estimate = 0;
  std::vector<CGDataDoc*> requested;
};

// With the defaults there is one sample per second, so data number 10 lies ten seconds after the
// first sample.
test::SScriptedFileShape Shape(int32_t count, int32_t intervalMs = 1000, int64_t first = 1700000000) {
  test::SScriptedFileShape shape;
  shape.dataCount = count;
  shape.intervalMs = intervalMs;
  shape.firstSeconds = first;
  shape.storageTypes = {2, 2};
  return shape;
}

// Runs a script and returns what it prints, without the line ends. The shell gets the script in
// single quotes, so it must not contain any itself; callers use double quotes. A script that fails
// before printing gives an empty string.
std::string Python(const std::string& script) {
  std::string out;
  FILE* p = ::popen(("/usr/bin/python3 -c '" + script + "'").c_str(), "r");
  if (!p) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  ::pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Creates the window without a document; a test binds one through Open. Error codes land in app_,
// questions in box_, and models in a temporary folder of the test's own.
class LearningModel : public test::DialogTest {
 protected:
  void SetUp() override {
    test::DialogTest::SetUp();
    SetDataDocApplication(&app_);
    SetSystemMessageBox(&box_);
    ASSERT_TRUE(work_.Create());
    host_.work = &work_;
    // mkdtemp writes the chosen name over the X letters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ost-lm-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The host's folder ends in a slash while folder_ does not, and ModelPath adds its own.
    host_.folder = folder_ + "/";
    dialog_ = std::make_unique<CCreateLearningModelExDialog>(frame_, &host_);
    ASSERT_TRUE(dialog_->Create());
    root_ = dialog_->GetLearningRoot();
    ASSERT_NE(root_, nullptr);
  }
  void TearDown() override {
    // The window goes first because it holds a pointer to the host. The message box and the
    // application are members of this fixture, so their global pointers are cleared before they
    // die.
    dialog_.reset();
    host_.analyses.clear();
    std::filesystem::remove_all(folder_);
    SetSystemMessageBox(nullptr);
    SetDataDocApplication(nullptr);
    test::DialogTest::TearDown();
  }
  // The document opened as the top, active and open one, and the window opened for it.
  void Open(test::COpenedDoc& d) {
    ASSERT_TRUE(d.ok);
    // These are set before OpenFor: the window binds no document but the top one, and its actions
    // later look at the active and the open documents.
    app_.top = &d.doc;
    app_.open.push_back(&d.doc);
    host_.active = &d.doc;
    dialog_->OpenFor(&d.doc, frame_);
  }
  void SetName(const char16_t* name) {
    auto* field = CGCast<CGTextEdit>(root_->Control(kLmModelNameId));
    ASSERT_NE(field, nullptr);
    field->SetEditText(CString(name));
    // The event is fired by hand so that the window's handler runs and sets the state of the Make
    // button.
    field->FireEvent(CG_EVENT_VALUE_CHANGED);
  }
  // The rows cleared, then periods [first, last] by data number.
  void SetPeriods(CGDataDoc& doc, std::initializer_list<std::pair<int64_t, int64_t>> periods) {
    // Rows count from 1. Clearing them first makes the given periods land in rows 1, 2 and 3 in
    // their order. Both ends belong to a period, so {0, 9} holds ten samples.
    for (int r = 1; r <= 3; ++r) root_->ClearPeriodRow(r);
    for (const auto& [first, last] : periods)
      ASSERT_TRUE(root_->AddPeriodRow(doc.GetLocalTimeOfDataNo(first), doc.GetLocalTimeOfDataNo(last)));
  }
  // The tests expect 0 here once a run has ended, whether it succeeded, failed or was refused.
  uint32_t StatusState() const { return root_->Control(kLmStatusPanelId)->GetState(); }
  std::string ModelPath(const std::string& name) const { return folder_ + "/" + name + ".admf"; }
  bool Exists(const std::string& path) const {
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // entry.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }
  // Counts whatever lies in the folder, so a temporary file left behind by a run shows up as one
  // too many.
  size_t FilesInFolder() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_)) ++n;
    return n;
  }

  CApp app_;
  CHost host_;
  // Answers OK until SetAnswer changes it. Clear drops the recorded boxes but keeps the answer.
  RecordingMessageBox box_{IDOK};
  CAnalysisWorkFolder work_;
  std::string folder_;
  std::unique_ptr<CCreateLearningModelExDialog> dialog_;
  // Borrowed from dialog_ and no longer valid once that is reset.
  CGCreateLearningModelExRoot* root_ = nullptr;
};

// ---- The window

TEST_F(LearningModel, BindsOnlyTheTopDocumentAndFillsItsPages) {
  test::COpenedDoc top(Shape(50));
  test::COpenedDoc other(Shape(50));
  ASSERT_TRUE(top.ok && other.ok);
  app_.top = &top.doc;
  // The document asked for is not the top one, so the window stays without a document.
  dialog_->OpenFor(&other.doc, frame_);
  EXPECT_EQ(root_->GetDocument(), nullptr);
  Open(top);
  EXPECT_EQ(root_->GetDocument(), &top.doc);
  EXPECT_EQ(root_->GetViewWindow(), frame_);
  CString text;
  root_->Control(kLmMakeFileNameId)->GetText(&text);
  EXPECT_EQ(text, top.doc.GetTitle());
  // Not handed over: the Make page alone; Make stays off until a name is typed.
  EXPECT_EQ(root_->Pages()->GetCurrentIndex(), 0);
  EXPECT_EQ(root_->Control(kLmReflectPageId)->GetState(), 0u);
  // Visible without active means that the button is drawn but cannot be used.
  EXPECT_EQ(root_->Control(kLmMakeButtonId)->GetState(), CG_STATE_VISIBLE);
  SetName(u"m");
  EXPECT_EQ(root_->Control(kLmMakeButtonId)->GetState(), CG_STATE_ACTIVE);
  SetName(u"");
  EXPECT_EQ(root_->Control(kLmMakeButtonId)->GetState(), CG_STATE_VISIBLE);
  // "/" cannot be typed into the name.
  SetName(u"a/b");
  // The field was emptied just before, so an empty result shows that the whole text was refused
  // and not that the slash alone was dropped.
  CString name;
  CGCast<CGTextEdit>(root_->Control(kLmModelNameId))->GetEditText(&name);
  EXPECT_EQ(name, CString());

  // A handed-over file opens on the Reflect page with both tabs.
  host_.GetAnalysis(other.doc)->SetRequesterWindow(frame_);
  // The requester window set above is what makes the file a handed-over one. The document must
  // also be the top one before OpenFor, or it would not be bound.
  app_.top = &other.doc;
  app_.open.push_back(&other.doc);
  host_.active = &other.doc;
  dialog_->OpenFor(&other.doc, frame_);
  EXPECT_EQ(root_->Pages()->GetCurrentIndex(), 1);
  EXPECT_EQ(root_->Control(kLmReflectPageId)->GetState(), CG_STATE_ACTIVE);
}

TEST_F(LearningModel, ReopenedAfterCancelShowsTheCursorRangeInRowOne) {
  test::COpenedDoc d(Shape(50));
  ASSERT_TRUE(d.ok);
  SCursorParam& cursors = d.doc.GetDisplayParams().GetCursorParam();
  // Cursor A lies after cursor B on purpose: the period must still run from the earlier sample 2
  // to the later sample 7.
  cursors.SetCursorA(7);
  cursors.SetCursorB(2);
  Open(d);
  SetPeriods(d.doc, {{0, 9}, {20, 29}});
  SetName(u"x");
  // Cancel unbinds the document, tells the host once and empties the rows and the name.
  root_->Control(kLmMakeCancelId)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(root_->GetDocument(), nullptr);
  EXPECT_EQ(host_.cleared, 1);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(U8(root_->GetRowText(1, r)), "-");
  dialog_->OpenFor(&d.doc, frame_);
  const std::string row1 = U8(root_->GetRowText(0, 1));
  // 52 characters are two times of 23, the separator of 3 between them, and the two spaces and
  // bracket after them. The label that follows depends on the language and is left out.
  EXPECT_EQ(row1.substr(0, 52), U8(FormatPeriodTime(d.doc.GetLocalTimeOfDataNo(2))) + " - " +
                                    U8(FormatPeriodTime(d.doc.GetLocalTimeOfDataNo(7))) + "  (");
  // Samples 2 to 7 with both ends counted: 7 - 2 + 1 = 6.
  EXPECT_EQ(PeriodTextCount(root_->GetRowText(0, 1)), 6);
  EXPECT_EQ(U8(root_->GetRowText(0, 2)), "-");
  EXPECT_EQ(U8(root_->GetRowText(0, 3)), "-");
  EXPECT_EQ(root_->Control(kLmMakeButtonId)->GetState(), CG_STATE_VISIBLE);
  // The lines show the cursor range too.
  EXPECT_EQ(U8(FormatPeriodTime(root_->GetStartFields(0))), U8(FormatPeriodTime(d.doc.GetLocalTimeOfDataNo(2))));
  // Index 0 is the Make page and index 1 the Reflect page, so one line of each is looked at.
  EXPECT_EQ(U8(FormatPeriodTime(root_->GetEndFields(1))), U8(FormatPeriodTime(d.doc.GetLocalTimeOfDataNo(7))));
}

TEST_F(LearningModel, AMissingDocumentShows56AndCloses) {
  struct Case {
    const char* name;
    int what;  // 0 never bound, 1 no active document, 2 closed meanwhile
  };
  for (const Case c : {Case{"never bound", 0}, Case{"no active", 1}, Case{"closed", 2}}) {
    SCOPED_TRACE(c.name);
    app_.errors.clear();
    // The document of the round before has been destroyed, so its pointer must leave the list.
    app_.open.clear();
    host_.cleared = 0;
    auto d = std::make_unique<test::COpenedDoc>(Shape(50));
    if (c.what != 0) Open(*d);
    if (c.what == 1) host_.active = nullptr;
    if (c.what == 2) {
      // The document goes; another stays active.
      app_.open.clear();
      // The analysis refers to the document and has to go before it.
      host_.analyses.erase(&d->doc);
      d.reset();
      // Static because host_.active still points to it after this block ends.
      static test::COpenedDoc other(Shape(20));
      host_.active = &other.doc;
    }
    root_->Control(kLmMakeAddId)->FireEvent(CG_EVENT_CLICKED);
    EXPECT_EQ(app_.errors, std::vector<int>{kLmErrorDocumentGone});
    EXPECT_EQ(host_.cleared, 1);
    EXPECT_EQ(root_->GetDocument(), nullptr);
    // A guarded field handler takes the same way.
    app_.errors.clear();
    // The first error has already unbound the window, so this handler meets no document in any of
    // the three cases and must report the same code.
    root_->Control(kLmMakeLine.startHour)->FireEvent(CG_EVENT_VALUE_CHANGED);
    EXPECT_EQ(app_.errors, std::vector<int>{kLmErrorDocumentGone});
  }
}

TEST_F(LearningModel, AFontModeSwitchMovesTheWindowToTheCornerAtItsSize) {
  test::COpenedDoc d(Shape(50));
  Open(d);
  HWND window = dialog_->GetSafeHwnd();
  // Put away from the corner and at another size, so that the first switch has something to
  // change.
  SetWindowPos(window, nullptr, 200, 150, 756, 339, SWP_NOZORDER);
  for (const auto& [code, size] : {std::pair{327, kLearningLargeSize}, {326, kLearningNormalSize}}) {
    // The mode is set before the window is told, because the layout that follows reads it. Code
    // 327 goes with Large and 326 with Normal.
    CGFontSizeType::SetMode(code == 327 ? 1 : 0);
    dialog_->NotifyRoot(code, nullptr);
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 0) << code;
    EXPECT_EQ(r.top, 0) << code;
    EXPECT_EQ(r.right - r.left, size.cx) << code;
    EXPECT_EQ(r.bottom - r.top, size.cy) << code;
    // Its limits keep that size.
    MINMAXINFO limits{};
    SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, size.cx);
    EXPECT_EQ(limits.ptMaxTrackSize.y, size.cy);
    // The pages are laid out at the mode's size (doubled in Large).
    EXPECT_EQ(root_->Control(kLmMakeButtonId)->GetWidth(), code == 327 ? 200 : 100);
  }
  // The mode is shared by the whole program, so it is left at Normal for the tests that follow.
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(root_->GetDocument(), &d.doc);  // still bound
}

// ---- Periods

TEST_F(LearningModel, PeriodTextsAndTheirDataNumbers) {
  test::COpenedDoc d(Shape(100));
  Open(d);
  // The second period begins and ends on the same sample, which is allowed and counts as 1.
  SetPeriods(d.doc, {{10, 19}, {40, 40}});
  for (int n : {0, 1}) {
    const CString text = root_->GetRowText(0, n + 1);
    // Row 1 has a two-digit count, so 52 + 11 + 2 + 1 = 66 characters; row 2 has one digit and so
    // 65.
    EXPECT_EQ(text.GetLength(), 52 + 11 + (n == 0 ? 2 : 1) + 1) << U8(text);  // "Data Count:", digits, ")"
    int64_t first = -1, last = -1;
    root_->PeriodTextToRange(text, first, last);
    EXPECT_EQ(first, n == 0 ? 10 : 40);
    EXPECT_EQ(last, n == 0 ? 19 : 40);
    EXPECT_EQ(PeriodTextCount(text), n == 0 ? 10 : 1);
  }
  const auto ranges = root_->GetPeriodRanges();
  EXPECT_EQ(ranges[0], (SLearningPeriod{10, 19}));
  EXPECT_EQ(ranges[1], (SLearningPeriod{40, 40}));
  // The array counts from 0 and the rows from 1, so this is row 3. An unused row gives -1 for both
  // ends.
  EXPECT_EQ(ranges[2], (SLearningPeriod{-1, -1}));
  // A text too short to hold a period gives the mark of an empty row.
  EXPECT_EQ(U8(SplitPeriodText(CString(u"short"), 0)), "-");
  SYSTEMTIME t{};
  // The text has the right length, but a letter stands where the last digit of the milliseconds
  // belongs.
  EXPECT_FALSE(ParsePeriodTime(u"2024/01/02 03:04:05.06x", t));
  ASSERT_TRUE(ParsePeriodTime(u"2024/01/02 03:04:05.067", t));
  EXPECT_EQ(U8(FormatPeriodTime(t)), "2024/01/02 03:04:05.067");

  // The year clamp on the page shown.
  const struct {
    // Years outside 1971 to 2037 move to the nearer limit, and both limits themselves stay as
    // typed.
    int typed, kept;
  } years[] = {{1970, 1971}, {1969, 1971}, {1971, 1971}, {2037, 2037}, {2038, 2037}, {2100, 2037}};
  for (const auto& y : years) {
    SYSTEMTIME date = d.doc.GetLocalTimeOfDataNo(0);
    date.wYear = static_cast<uint16_t>(y.typed);
    root_->SetStartFields(date);
    root_->ClampCalendarYear(false);
    EXPECT_EQ(root_->GetStartFields().wYear, y.kept) << y.typed;
  }

  // Add period refusals: another file (52), another group (53), all rows used (54); Clear of
  // row 2 lets the next Add fill row 2.
  test::COpenedDoc other(Shape(20));
  app_.open.push_back(&other.doc);
  // The active document is open but is not the bound one, which gives the other-file error.
  host_.active = &other.doc;
  app_.errors.clear();
  root_->Control(kLmMakeAddId)->FireEvent(CG_EVENT_CLICKED);
  host_.active = &d.doc;
  // Any group but the document's current one would do. The right one is put back before the next
  // Add, which has to succeed.
  host_.GetAnalysis(d.doc)->SetLearningGroup(d.doc.GetCurrentGroupIndex() + 1);
  root_->Control(kLmMakeAddId)->FireEvent(CG_EVENT_CLICKED);
  host_.GetAnalysis(d.doc)->SetLearningGroup(d.doc.GetCurrentGroupIndex());
  root_->Control(kLmMakeAddId)->FireEvent(CG_EVENT_CLICKED);  // row 3
  // Both pages share the three rows, so the Add button of the Reflect page is refused after the
  // Make page has filled the last one.
  root_->Control(kLmReflectAddId)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(app_.errors, (std::vector<int>{kLmErrorOtherFile, kLmErrorOtherGroup, kLmErrorRowsFull}));
  const CString row1 = root_->GetRowText(0, 1);
  // Index 1 is the button of row 2, since the array counts from 0 and the rows from 1.
  root_->Control(kLmMakeClearIds[1])->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(U8(root_->GetRowText(0, 2)), "-");
  EXPECT_EQ(U8(root_->GetRowText(1, 2)), "-");
  // Add takes the first free row, so the period goes into the gap at row 2, and both pages show
  // it.
  root_->Control(kLmMakeAddId)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_NE(U8(root_->GetRowText(0, 2)), "-");
  EXPECT_EQ(root_->GetRowText(1, 2), root_->GetRowText(0, 2));
  EXPECT_EQ(root_->GetRowText(0, 1), row1);
}

TEST_F(LearningModel, TypedTimesOfTheAutumnHourLandOnTheirOwnSamples) {
  test::ScopedTz tz("Europe/Berlin");
  // Ten-minute samples from 2024-10-27 00:00 UTC (02:00 summer time) over the hour that repeats.
  const int64_t first = 1729987200;
  // The 24 samples run from 00:00 to 03:50 UTC. The clock goes back at 01:00 UTC, so the wall
  // times from 02:00 to 02:59 occur twice.
  test::COpenedDoc d(Shape(24, 600000, first));
  Open(d);
  struct Case {
    int hour, minute;
    int fold;  // the instant python3 gives the wall time of (0 the earlier)
  };
  for (const Case c : {Case{2, 30, 0}, Case{3, 10, 0}, Case{2, 0, 0}, Case{1, 0, 0}, Case{5, 0, 0}}) {
    SCOPED_TRACE(c.hour * 100 + c.minute);
    const std::string utc = Python(
        "import datetime, zoneinfo; z = zoneinfo.ZoneInfo(\"Europe/Berlin\"); "
        "print(int(datetime.datetime(2024, 10, 27, " +
        std::to_string(c.hour) + ", " + std::to_string(c.minute) + ", fold=" + std::to_string(c.fold) +
        ", tzinfo=z).timestamp()))");
    // An empty answer means that python3 gave no result; std::stoll below would throw on it.
    ASSERT_FALSE(utc.empty());
    // The first sample at or after the typed time, held inside the file. 02:30 is 1800 s after the
    // start: (1800 + 599) / 600 = 3. 03:10 is 7800 s after it and gives 13. 01:00 lies before the
    // first sample and gives 0; 05:00 would give 24 and is held at 23.
    const int64_t expected = std::clamp<int64_t>((std::stoll(utc) - first + 599) / 600, 0, 23);
    SYSTEMTIME typed = d.doc.GetLocalTimeOfDataNo(0);
    typed.wHour = static_cast<uint16_t>(c.hour);
    typed.wMinute = static_cast<uint16_t>(c.minute);
    root_->SetStartFields(typed);
    root_->SetEndFields(d.doc.GetLocalTimeOfDataNo(23));
    // Changing one field makes the window read the whole start time and move cursor A to the
    // sample found.
    root_->Control(kLmMakeLine.startMinute)->FireEvent(CG_EVENT_VALUE_CHANGED);
    EXPECT_EQ(d.doc.GetDisplayParams().GetCursorParam().GetCursorA(), expected);
    // The start fields show the sample's time; the end fields are left alone.
    EXPECT_EQ(U8(FormatPeriodTime(root_->GetStartFields())),
              U8(FormatPeriodTime(d.doc.GetLocalTimeOfDataNo(expected))));
    EXPECT_EQ(U8(FormatPeriodTime(root_->GetEndFields())), U8(FormatPeriodTime(d.doc.GetLocalTimeOfDataNo(23))));
  }
}

TEST_F(LearningModel, PageSwitchesCopyTheFieldsAndALanguageSwitchRelabels) {
  test::COpenedDoc d(Shape(100));
  host_.GetAnalysis(d.doc);
  Open(d);
  SetPeriods(d.doc, {{3, 8}});
  // The Make page's fields are typed into, then the page switch copies them to the Reflect page.
  root_->Pages()->SetValue(0);
  // These values are set on the Make page without firing an event, so the other page does not
  // follow yet.
  root_->Control(kLmMakeLine.startHour)->SetValue(5);
  root_->Control(kLmMakeLine.endMinute)->SetValue(7);
  root_->Control(kLmMakeLine.endMs)->SetValue(123);
  const SYSTEMTIME start = root_->GetStartFields(0);
  const SYSTEMTIME end = root_->GetEndFields(0);
  // The pages must differ before the switch, or the comparison after it would prove nothing.
  EXPECT_NE(U8(FormatPeriodTime(root_->GetStartFields(1))), U8(FormatPeriodTime(start)));
  root_->Pages()->SetValue(1);
  // Setting the value alone is not enough here; the event runs the window's handler, which copies
  // the fields.
  root_->Pages()->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_EQ(U8(FormatPeriodTime(root_->GetStartFields(1))), U8(FormatPeriodTime(start)));
  EXPECT_EQ(U8(FormatPeriodTime(root_->GetEndFields(1))), U8(FormatPeriodTime(end)));
  EXPECT_EQ(root_->GetEndFields(1).wMilliseconds, 123);

  // A row relabelled keeps its times and count.
  const CString before = root_->GetRowText(0, 1);
  dialog_->NotifyRoot(295, nullptr);
  // The language itself has not changed, so relabelling must give exactly the same text.
  EXPECT_EQ(root_->GetRowText(0, 1), before);
  EXPECT_EQ(U8(JoinPeriodText(SplitPeriodText(before, 0), SplitPeriodText(before, 1), 6, CString(u"Anzahl"))),
            U8(SplitPeriodText(before, 0)) + " - " + U8(SplitPeriodText(before, 1)) + "  (Anzahl:6)");
}

// ---- Making

TEST_F(LearningModel, MakeChecksTheCountsAndTrainsIntoPlace) {
  // One sample more than the last-but-one case needs, so that a single period from 0 to 10000
  // reaches 10001.
  test::COpenedDoc d(Shape(10001));
  Open(d);
  SetName(u"M1");
  host_.estimate = 0;
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, int64_t>> periods;
    int answer;
    std::vector<int> errors;
  };
  // The count is the sum over the rows: 30 + 30 + 39 = 99 is refused and 30 + 30 + 40 = 100 is
  // accepted. The answer is the value MakeModel returns, which differs for each kind of refusal.
  const Case cases[] = {
      {"99", {{0, 29}, {100, 129}, {200, 238}}, 1, {kLmErrorTooFew}},
      {"100", {{0, 29}, {100, 129}, {200, 239}}, 0, {}},
      {"10001", {{0, 10000}}, 2, {kLmErrorTooMany}},
      {"none", {}, 3, {kLmErrorNoPeriod}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A model left from the round before would bring up the overwrite question.
    std::filesystem::remove(ModelPath("M1"));
    app_.errors.clear();
    for (int r = 1; r <= 3; ++r) root_->ClearPeriodRow(r);
    for (const auto& [a, b] : c.periods)
      ASSERT_TRUE(root_->AddPeriodRow(d.doc.GetLocalTimeOfDataNo(a), d.doc.GetLocalTimeOfDataNo(b)));
    EXPECT_EQ(root_->MakeModel(), c.answer);
    EXPECT_EQ(app_.errors, c.errors);
    EXPECT_EQ(Exists(ModelPath("M1")), c.answer == 0);
    EXPECT_EQ(StatusState(), 0u);
    EXPECT_EQ(FilesInFolder(), c.answer == 0 ? 1u : 0u);  // no temporary file left
  }
  // A file that does not exist reads as 0 tags.
  EXPECT_EQ(ReadModelTagCount(ModelPath("M1")), 0);  // removed by the last case
  EXPECT_TRUE(box_.Boxes().empty());
}

TEST_F(LearningModel, MakeAsksBeforeOverlapsOverwritesAndLongRuns) {
  test::COpenedDoc d(Shape(400));
  Open(d);
  SetName(u"M2");
  CDocumentAnalysis& analysis = *host_.GetAnalysis(d.doc);
  // A copy taken beforehand, so the comparison after Cancel shows that the refused periods were
  // not stored.
  const LearningPeriods none = analysis.GetLearningPeriods();
  // Periods sharing one end sample ask 33075; Cancel stores nothing and keeps the window open.
  SetPeriods(d.doc, {{0, 99}, {99, 198}});
  // This answer holds for the rest of the test, so the overwrite and time questions below are
  // cancelled too.
  box_.SetAnswer(IDCANCEL);
  EXPECT_EQ(root_->MakeModel(), 8);
  ASSERT_EQ(box_.Boxes().size(), 1u);
  EXPECT_EQ(box_.Boxes()[0].text, LoadLangString(kLmAskOverlap));
  EXPECT_EQ(box_.Boxes()[0].type, MB_OKCANCEL | MB_ICONWARNING);
  EXPECT_EQ(analysis.GetLearningPeriods(), none);
  // An existing model asks 6000.
  SetPeriods(d.doc, {{0, 149}});
  { std::ofstream(ModelPath("M2")) << "ADMF tags=9\nold\n"; }
  box_.Clear();
  EXPECT_EQ(root_->MakeModel(), 4);
  ASSERT_EQ(box_.Boxes().size(), 1u);
  EXPECT_EQ(box_.Boxes()[0].text, LoadLangString(kLmAskOverwrite));
  // The tag count of 9 written above shows that the old model was not touched.
  EXPECT_EQ(ReadModelTagCount(ModelPath("M2")), 9);
  std::filesystem::remove(ModelPath("M2"));
  // The time question: none under 31 s, then the minutes rounded up; Cancel answers 5.
  struct Time {
    int seconds;
    const char* minutes;  // null: no question
  };
  // 31 and 60 seconds both round up to one minute, and 61 to two. At 30 seconds no question comes,
  // so the Cancel answer has no effect and the model is made.
  for (const Time t : {Time{30, nullptr}, Time{31, "1"}, Time{60, "1"}, Time{61, "2"}}) {
    SCOPED_TRACE(t.seconds);
    host_.estimate = t.seconds;
    box_.Clear();
    // The 30-second round makes a model, which would otherwise raise the overwrite question in the
    // next one.
    std::filesystem::remove(ModelPath("M2"));
    EXPECT_EQ(root_->MakeModel(), t.minutes ? 5 : 0);
    if (!t.minutes) {
      EXPECT_TRUE(box_.Boxes().empty());
      EXPECT_EQ(ReadModelTagCount(ModelPath("M2")), 2);
      continue;
    }
    ASSERT_EQ(box_.Boxes().size(), 1u);
    const std::string text = U8(box_.Boxes()[0].text);
    EXPECT_NE(text.find(std::string("(") + t.minutes + " minutes over)"), std::string::npos) << text;
    EXPECT_FALSE(Exists(ModelPath("M2")));
  }
  EXPECT_EQ(StatusState(), 0u);
}

TEST_F(LearningModel, FailuresAreReportedAndLeaveNoHalfModel) {
  test::COpenedDoc d(Shape(400));
  Open(d);
  SetName(u"M3");
  host_.estimate = 0;
  SetPeriods(d.doc, {{0, 149}});
  // The engine fails: error 2, the window may close, the old model is whole.
  { std::ofstream(ModelPath("M3")) << "ADMF tags=7\nold\n"; }
  // The fake engine inherits the variable from this process. It is removed right after the run so
  // that the later ones succeed.
  setenv("FAKE_ENGINE_MODE", "exit-1", 1);
  // The answer is 0 although the engine failed: 0 means that the window may close, and the failure
  // is reported through the error code. The overwrite question before it is answered with OK.
  EXPECT_EQ(root_->MakeModel(), 0);
  unsetenv("FAKE_ENGINE_MODE");
  EXPECT_EQ(app_.errors, std::vector<int>{kLmErrorWriteFile});
  EXPECT_EQ(ReadModelTagCount(ModelPath("M3")), 7);
  // The old model alone; the failed run leaves no temporary file beside it.
  EXPECT_EQ(FilesInFolder(), 1u);
  EXPECT_EQ(StatusState(), 0u);
  // A model folder that cannot take the file: 50, the window stays open.
  host_.analyses.clear();
  host_.folder = folder_ + "/missing/";
  // The analysis is a new one that the window's binding has not seen, so its learning group is set
  // by hand.
  host_.GetAnalysis(d.doc)->SetLearningGroup(d.doc.GetCurrentGroupIndex());
  app_.errors.clear();
  // 6 is not 0, so the window stays open and the name or folder can be put right.
  EXPECT_EQ(root_->MakeModel(), 6);
  EXPECT_EQ(app_.errors, std::vector<int>{kLmErrorReadOnly});
  EXPECT_EQ(StatusState(), 0u);
  // The Make button closes the window only on 0.
  host_.folder = folder_ + "/";
  host_.analyses.clear();
  host_.GetAnalysis(d.doc)->SetLearningGroup(d.doc.GetCurrentGroupIndex());
  // Removed so that the tag count of 2 read below must come from the new run and not from the old
  // file.
  std::filesystem::remove(ModelPath("M3"));
  root_->Control(kLmMakeButtonId)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(ReadModelTagCount(ModelPath("M3")), 2);
  EXPECT_EQ(root_->GetDocument(), nullptr);
  EXPECT_EQ(host_.cleared, 1);
}

// The window's messages are dispatched while the engine runs; the window's actions wait.
CGCreateLearningModelExRoot* g_busyRoot = nullptr;
// A window procedure is a plain function without access to the fixture, so what it sees is passed
// back through globals.
std::vector<bool> g_busySeen;

LRESULT Watcher(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 7 && g_busyRoot) {
    // Two entries are recorded: that the window is busy, and that a click on Cancel left the
    // document bound.
    g_busySeen.push_back(g_busyRoot->IsBusy());
    g_busyRoot->Control(kLmMakeCancelId)->FireEvent(CG_EVENT_CLICKED);  // waits: nothing happens
    g_busySeen.push_back(g_busyRoot->GetDocument() != nullptr);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(LearningModel, TheEngineIsWaitedForWhileMessagesAreDispatched) {
  // The static keeps the class from being registered a second time when the test is repeated in
  // the same process.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = &Watcher;
    cls.lpszClassName = u"OstTestWatcher";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
  HWND watcher = CreateWindowEx(0, u"OstTestWatcher", u"watcher", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  test::COpenedDoc d(Shape(400));
  Open(d);
  SetName(u"M4");
  host_.estimate = 0;
  SetPeriods(d.doc, {{0, 149}});
  g_busyRoot = root_;
  g_busySeen.clear();
  // Posted before the run, so it stays in the queue until MakeModel dispatches messages while
  // waiting. Without that, g_busySeen would stay empty.
  PostMessage(watcher, WM_APP + 7, 0, 0);
  EXPECT_EQ(root_->MakeModel(), 0);
  EXPECT_EQ(g_busySeen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(root_->IsBusy());
  EXPECT_EQ(ReadModelTagCount(ModelPath("M4")), 2);
  EXPECT_EQ(StatusState(), 0u);
  // With the pointer cleared, a late message goes to the default handling and does not reach a
  // window that may be gone.
  g_busyRoot = nullptr;
  DestroyWindow(watcher);
}

// Esc while the engine runs ends it: error 2, no model, the window closes.
HWND g_escapeTo = nullptr;

LRESULT Escaper(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 8 && g_escapeTo) {
    // Closing is sent from inside the wait for the engine, when the window is busy. It has to end
    // the run rather than be ignored like Cancel.
    SendMessage(g_escapeTo, WM_CLOSE, 0, 0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(LearningModel, EscWhileTheEngineRunsEndsItAsAFailure) {
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = &Escaper;
    cls.lpszClassName = u"OstTestEscaper";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
  // An engine that would run for a minute.
  const std::string slow = folder_ + "/slow-engine";
  { std::ofstream(slow) << "#!/bin/sh\nexec sleep 60\n"; }
  // The stream above is closed by its own block, since a file still open for writing cannot be
  // executed. The script uses exec, so sleep takes over the shell's process and ending that
  // process ends the sleep.
  ASSERT_EQ(::chmod(slow.c_str(), 0700), 0);
  CAnalysisEngineProgram engine(slow);
  // Set before Open, because the analysis takes its engine when it is made.
  host_.slowEngine = &engine;
  HWND escaper = CreateWindowEx(0, u"OstTestEscaper", u"escaper", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  test::COpenedDoc d(Shape(400));
  Open(d);
  SetName(u"M5");
  host_.estimate = 0;
  SetPeriods(d.doc, {{0, 149}});
  g_escapeTo = dialog_->GetSafeHwnd();
  PostMessage(escaper, WM_APP + 8, 0, 0);
  const auto started = std::chrono::steady_clock::now();
  root_->Control(kLmMakeButtonId)->FireEvent(CG_EVENT_CLICKED);
  // The engine alone would take 60 seconds, so ending within 20 shows that it was stopped and not
  // waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(app_.errors, std::vector<int>{kLmErrorWriteFile});
  EXPECT_FALSE(Exists(ModelPath("M5")));
  EXPECT_EQ(FilesInFolder(), 1u);  // the engine script alone
  EXPECT_EQ(StatusState(), 0u);
  EXPECT_EQ(root_->GetDocument(), nullptr);  // the window closed after the failure
  g_escapeTo = nullptr;
  host_.slowEngine = nullptr;
  // The analyses refer to the engine declared in this test, so they are dropped before it goes out
  // of scope.
  host_.analyses.clear();
  DestroyWindow(escaper);
}

// ---- Reflecting

std::vector<uint8_t> g_received;
// Filled by Receiver with the last block that arrived; the test compares the code apart from the
// bytes.
uintptr_t g_code = 0;
LRESULT g_answer = 1;

LRESULT Receiver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    g_code = data->dwData;
    const auto* bytes = static_cast<const uint8_t*>(data->lpData);
    // The bytes belong to the sender and are valid only while the message is handled, so they are
    // copied.
    g_received.assign(bytes, bytes + data->cbData);
    return g_answer;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(LearningModel, ExecuteSendsTheFortyByteRequest) {
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = &Receiver;
    cls.lpszClassName = u"OstTestLogger";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
  HWND logger = CreateWindowEx(0, u"OstTestLogger", u"logger", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  test::COpenedDoc d(Shape(400));
  CDocumentAnalysis& analysis = *host_.GetAnalysis(d.doc);
  // Set before the window opens, so that the file counts as handed over and the request has a
  // receiver.
  analysis.SetRequesterWindow(logger);
  // The fields not set below stay 0. Distinct values in the others would show two of them swapped.
  SYSTEMTIME id{};
  id.wYear = 2024;
  id.wMonth = 5;
  id.wDay = 6;
  id.wHour = 7;
  id.wMilliseconds = 890;
  analysis.SetAnalysisTime(id);
  Open(d);
  SetPeriods(d.doc, {{10, 209}});
  // The receiver's return value decides whether the request counts as taken. It is a global and is
  // set here so that a repeated test does not start with the 0 from below.
  g_answer = 1;
  EXPECT_EQ(root_->RequestReflect(), 0);
  EXPECT_EQ(g_code, 1120u);
  EXPECT_EQ(host_.requested, std::vector<CGDataDoc*>{&d.doc});
  ASSERT_EQ(g_received.size(), 40u);
  EXPECT_EQ(analysis.GetLearningPeriods()[0], (SLearningPeriod{10, 209}));
  // python3 struct reads the block.
  std::string hex;
  for (uint8_t b : g_received) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  // The block holds a time of eight 16-bit values at 0, the group at 16, the window handle at 24
  // and a last number at 32. Four bytes of padding after the group and four at the end make 16 + 4
  // + 4 + 8 + 4 + 4 = 40. The weekday, t[2], is not compared.
  const std::string fields = Python("import struct; b = bytes.fromhex(\"" + hex +
                                    "\"); t = struct.unpack_from(\"<8H\", b, 0); "
                                    "print(t[0], t[1], t[3], t[4], t[7], struct.unpack_from(\"<i\", b, 16)[0], "
                                    "struct.unpack_from(\"<Q\", b, 24)[0], struct.unpack_from(\"<i\", b, 32)[0])");
  EXPECT_EQ(fields, "2024 5 6 7 890 " + std::to_string(d.doc.GetCurrentGroupIndex()) + " " +
                        std::to_string(reinterpret_cast<uintptr_t>(frame_)) + " 0");
  // Not taken: 46, the window stays open.
  g_answer = 0;
  EXPECT_EQ(root_->RequestReflect(), 7);
  EXPECT_EQ(app_.errors, std::vector<int>{kLmErrorNotTaken});
  // Still the one entry of the first request: the host is not told about a request that was not
  // taken.
  EXPECT_EQ(host_.requested.size(), 1u);
  EXPECT_EQ(root_->GetDocument(), &d.doc);
  DestroyWindow(logger);
}

}  // namespace
}  // namespace ost
