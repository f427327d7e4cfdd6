// The superimposed display root on two builder-made data documents: binding and the first
// windows in both modes, notifications that leave the source documents unmodified, cursor times
// across the sources, the write-backs before a save, the command table, and printing on the PDF
// printer (pages by pdfinfo, the header by pdftotext, the range question).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "graph/engine/DualDispGroup.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Root.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/engine/NgZoom.h"
#include "graph/overlays/NgTripManager.h"
#include "model/document/Groups.h"
#include "superimposed/graph/DualLegendList.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "superimposed/DualCommands.h"
#include "superimposed/DualCursorPanel.h"
#include "superimposed/DualGraphRoot.h"
#include "superimposed/DualPrintPages.h"
#include "superimposed/graph/DualGraph.h"
#include "graph/engine/NgTAxis.h"
#include "superimposed/graph/DualWaveform.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/superimposed/DualDocFixture.h"
#include "tests/superimposed/RecordingCursorPanel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

constexpr int64_t kTen = 1767261600;  // 2026-01-01 10:00:00 UTC

SPreciseTime At(int h, int m, int s = 0) { return {kTen + (h - 10) * 3600 + m * 60 + s, 0}; }

bool Same(const SPreciseTime& a, const SPreciseTime& b) { return PreciseTimeEqual(a, b); }

std::string RunTool(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class DualRootTest : public test::DualDocTest {
 protected:
  void SetUp() override {
    test::DualDocTest::SetUp();
    ASSERT_TRUE(test::UsePinnedFonts());
  }
  void TearDown() override {
    screen_.reset();
    CGSkRoot::SetControlFactory(nullptr);
    CGDualWaveform::ResetHooks();
    test::DualDocTest::TearDown();
  }
  // A loaded data document with a host that keeps its modified flag.
  CGDataDoc* AddHosted(const test::DualFileSpec& f, const std::string& name, test::DualHostDocument& host) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(test::DualNktFile(f))));
    auto* doc = new CGDataDoc(master_.get(), 0, &host);
    doc->NewDocument();
    EXPECT_EQ(doc->LoadDocument(Utf8ToUtf16(path).c_str()), 1) << name;
    return doc;
  }
  // Sources 10:00-11:00 and 10:30-12:00, one second apart, group 0 of each; the root hosted.
  CGDualGraphRoot* Build(int mode, int64_t secondStart = kTen + 1800, int secondScans = 5401) {
    test::DualFileSpec first, second;
    first.scans = 3601;
    first.firstSeconds = kTen;
    second.scans = secondScans;
    second.firstSeconds = secondStart;
    a_ = AddHosted(first, "a.nkt", hostA_);
    b_ = AddHosted(second, "b.nkt", hostB_);
    CGDualDoc& dual = MakeDual();
    dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(b_, 0));
    dual.SetTimeAxisMode(mode);
    screen_ = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {900, 500}, .scripted = scripted_});
    // A skinned root takes its in-place controls from the skin's factory.
    if (scripted_) CGSkRoot::SetControlFactory(screen_->Scripted());
    root_ = CGDualGraphRoot::Create(&dual, 0, 3, nullptr, nullptr, 1);
    EXPECT_NE(root_, nullptr);
    screen_->Host(root_);
    return root_;
  }

  test::DualHostDocument hostA_, hostB_;
  CGDataDoc* a_ = nullptr;
  CGDataDoc* b_ = nullptr;
  CGDualGraphRoot* root_ = nullptr;
  bool scripted_ = false;  // the screen's in-place controls scripted
  std::unique_ptr<test::TestScreen> screen_;
};

class DualRootModeTest : public DualRootTest, public ::testing::WithParamInterface<int> {};

TEST_P(DualRootModeTest, FirstWindowsOfOverlappingSources) {
  {
    const int mode = GetParam();
    CGDualGraphRoot* root = Build(mode);
    ASSERT_TRUE(root && root->GetWaveform());
    const SDualWindows w = root->ReadWindows();
    const double S = w.span;
    ASSERT_GT(S, 0);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(Same(w.src[i].window.start, At(10, 30))) << i;
      EXPECT_NEAR(DualSecondsBetween(w.src[i].window.end, w.src[i].window.start), S, 1e-3) << i;
    }
    if (mode == kTimeAxisIndividual) {
      EXPECT_TRUE(Same(w.src[0].scroll.start, DualAddSeconds(At(10, 0), -S)));
      EXPECT_TRUE(Same(w.src[1].scroll.end, DualAddSeconds(At(12, 0), S)));
    } else {
      for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Same(w.src[i].scroll.start, At(10, 0))) << i;
        EXPECT_TRUE(Same(w.src[i].scroll.end, At(12, 0))) << i;
      }
    }
    // The document's whole range is the union in source 0's time.
    SPreciseTime s, e;
    ASSERT_TRUE(root->GetCombinedDataRange(s, e));
    EXPECT_TRUE(Same(s, At(10, 0)));
    EXPECT_TRUE(Same(e, At(12, 0)));
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, DualRootModeTest, ::testing::Values(kTimeAxisIndividual, kTimeAxisSynchronous));

TEST_F(DualRootTest, NotificationsLeaveTheSourceDocumentsUnmodified) {
  CGDualGraphRoot* root = Build(kTimeAxisSynchronous);
  ASSERT_TRUE(root);
  for (int code : {kDualNotifySourcesChanged, kDualNotifyCheckSources, kDualNotifyCandidates}) {
    SCOPED_TRACE(code);
    a_->SetModifiedFlag(true);
    ASSERT_TRUE(a_->IsModified());
    a_->SetModifiedFlag(false);
    b_->SetModifiedFlag(false);
    root->OnNotify(code, nullptr);
    EXPECT_FALSE(a_->IsModified());
    EXPECT_FALSE(b_->IsModified());
  }
  // The command sets the mode in both sources and marks them.
  root->SetYAxisScaleIntervalMode(2);
  EXPECT_EQ(a_->GetDisplayParams().GetYAxisParam().GetScaleIntervalMode(), 2);
  EXPECT_EQ(b_->GetDisplayParams().GetYAxisParam().GetScaleIntervalMode(), 2);
  EXPECT_TRUE(a_->IsModified());
  EXPECT_EQ(root->GetYAxisScaleIntervalMode(), 2);
}

TEST_F(DualRootTest, CursorTimesAcrossTheSources) {
  CGDualGraphRoot* root = Build(kTimeAxisSynchronous, kTen + 5 * 3600 + 1800, 3601);  // 15:30-16:30
  ASSERT_TRUE(root);
  CGDualWaveform* area = root->GetWaveform();
  SDualWindows w = root->ReadWindows();
  w.src[0].scroll = {At(10, 0), At(11, 0)};
  w.src[1].scroll = {At(15, 30), At(16, 30)};
  w.src[0].window = {At(10, 0), DualAddSeconds(At(10, 0), w.span)};
  w.src[1].window = {At(15, 30), DualAddSeconds(At(15, 30), w.span)};
  root->WriteWindows(w);
  SPreciseTime ws, we;
  area->GetSourceWindow(1, ws, we);
  ASSERT_TRUE(Same(ws, At(15, 30)));
  CGDualDoc& dual = *root->GetDocument();
  dual.SetCursorA(At(10, 5));
  dual.SetCursorB({-1, 0});
  SPreciseTime ca, cb;
  root->GetCursorTimes(1, ca, cb);
  EXPECT_TRUE(Same(ca, At(15, 35)));
  EXPECT_TRUE(IsNoneTime(cb));
  int64_t na = 0, nb = 0;
  root->GetCursorDataNos(1, false, na, nb);
  EXPECT_EQ(na, 300);
  EXPECT_EQ(nb, -1);
  root->GetCursorTimes(0, ca, cb);
  EXPECT_TRUE(Same(ca, At(10, 5)));

  // Saved in synchronous mode: the offset is how far each scroll range reaches before its data.
  root->SaveWindowStarts();
  root->SaveAlignOffset();
  SPreciseTime p0, p1;
  dual.GetDisplayPositions(p0, p1);
  EXPECT_TRUE(Same(p0, At(10, 0)));
  EXPECT_TRUE(Same(p1, At(15, 30)));
  EXPECT_NEAR(dual.GetAlignOffset(), 0, 1e-9);
}

TEST_F(DualRootTest, CommandTable) {
  using namespace dualcmd;
  CGDualGraphRoot* root = Build(kTimeAxisIndividual);
  ASSERT_TRUE(root);
  CGDualDoc& dual = *root->GetDocument();
  SDualCommandContext context;
  struct Row {
    int id;
    bool enabled, checked;
  };
  // Both sources, individual mode, the document's defaults (transparency 70, thickness 1).
  const Row both[] = {
      {kIndividual, true, true},   {kSynchronous, true, false}, {kAlignWithTime, true, false},
      {kAlignWithFirstData, true, false}, {kSelectAll, false, false}, {kEraseCursor, false, false},
      {kTransparent, true, true},  {kOpaque, true, false},       {kThinLine, true, true},
      {kDigits, false, false},     {kLabel, false, false},       {kGroupAssignment, true, false},
      {kLegendChannel, true, true}, {kLegendAxis, true, false},
  };
  for (const Row& r : both) {
    SCOPED_TRACE(r.id);
    const SDualCommandState s = UpdateDualCommand(r.id, &dual, root, context);
    EXPECT_TRUE(s.handled);
    EXPECT_EQ(s.enabled, r.enabled);
    EXPECT_EQ(s.checked, r.checked);
  }
  // Transparent again: nothing changes, nothing is marked.
  dual.SetModifiedFlag(false);
  RunDualCommand(kTransparent, &dual, root, context);
  EXPECT_FALSE(dual.IsModified());
  RunDualCommand(kOpaque, &dual, root, context);
  EXPECT_TRUE(dual.IsModified());
  // Digits and Label are enabled by the view and never mark the document.
  context.twoValueOffered = true;
  dual.SetModifiedFlag(false);
  RunDualCommand(kDigits, &dual, root, context);
  EXPECT_EQ(dual.GetTwoValueMode(), 0);
  EXPECT_TRUE(UpdateDualCommand(kDigits, &dual, root, context).checked);
  RunDualCommand(kLabel, &dual, root, context);
  EXPECT_FALSE(dual.IsModified());
  // Legend modes that differ check neither item.
  dual.SetLegendModeAt(1, 2);
  EXPECT_FALSE(UpdateDualCommand(kLegendChannel, &dual, root, context).checked);
  EXPECT_FALSE(UpdateDualCommand(kLegendAxis, &dual, root, context).checked);
  // The same name mode again sends nothing.
  dual.SetModifiedFlag(false);
  RunDualCommand(kNameChannel, &dual, root, context);
  EXPECT_FALSE(dual.IsModified());
  // One source: Individual is off, synchronous is shown, the aligns are off.
  dual.SetSources(dual.MakeSource(a_, 0), SDualSource{});
  root->ApplyDocument(&dual);
  EXPECT_FALSE(UpdateDualCommand(kIndividual, &dual, root, context).enabled);
  EXPECT_TRUE(UpdateDualCommand(kSynchronous, &dual, root, context).checked);
  EXPECT_FALSE(UpdateDualCommand(kAlignWithTime, &dual, root, context).enabled);
  EXPECT_FALSE(UpdateDualCommand(kAlignWithFirstData, &dual, root, context).enabled);
  // Without a root the root's items stay as they are; the time-axis modes show unchecked.
  EXPECT_TRUE(UpdateDualCommand(kZoomIn, &dual, nullptr, context).keep);
  EXPECT_FALSE(UpdateDualCommand(kSynchronous, &dual, nullptr, context).checked);
  // A cursor placed enables Erase Cursor; erasing clears both.
  dual.SetCursorA(At(10, 1));
  EXPECT_TRUE(UpdateDualCommand(kEraseCursor, &dual, root, context).enabled);
  RunDualCommand(kEraseCursor, &dual, root, context);
  EXPECT_TRUE(IsNoneTime(dual.GetCursorA()));
  EXPECT_FALSE(UpdateDualCommand(kEraseCursor, &dual, root, context).enabled);
}

TEST_F(DualRootTest, PrintsPagesOfTheGridWithTheHeader) {
  CGDualGraphRoot* root = Build(kTimeAxisSynchronous, kTen, 7201);  // both 10:00, b two hours
  ASSERT_TRUE(root);
  CGDualDoc& dual = *root->GetDocument();
  SPrintParam& print = dual.GetPrintParam();
  print.SetPageMode(1);
  print.SetGrid(10);  // 60 s
  print.SetPrintRange(2);
  print.SetStartTimePrecise(At(10, 0));
  print.SetEndTimePrecise(At(12, 0));
  print.SetText(u"two hours");
  ASSERT_TRUE(root->ConfirmPrintRange());
  EXPECT_TRUE(screen_->Boxes().Boxes().empty());

  test::TempFolder out("dual_print");
  const std::string pdf = out.path() + "/pages.pdf";
  const int pages = screen_->PrintToPdf(pdf);
  ASSERT_GT(pages, 1);
  // The page count follows from the printed axis width: whole 1 s samples of the divisions.
  const int width = root->GetWaveform()->GetPrintAxisWidth();
  const double T = DualPrintPageSpan(DualPrintGridDivisions(width, 600), 60, 1);
  EXPECT_EQ(pages, DualPrintPageCount(7200, T)) << "axis " << width;
  if (width == 4200) {
    EXPECT_EQ(pages, 14);
  }
  const std::string info = RunTool("pdfinfo " + pdf + " 2>&1");
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(at + 6)), pages) << info;
  // The first and the last page against their reviewed goldens (40 dpi).
  for (int page : {1, pages}) {
    const std::string png = out.path() + "/page" + std::to_string(page);
    RunTool("pdftoppm -r 40 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -png -singlefile '" +
            pdf + "' '" + png + "'");
    const std::string golden =
        test::SourceDir() + "/tests/superimposed/golden/dual_print_page" + (page == 1 ? "1" : "last") + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
      std::filesystem::copy_file(png + ".png", golden, std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    const long differing = test::DifferingPixels(golden, png + ".png", 5);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 80) << golden;
  }
  const std::string text = RunTool("pdftotext -f 1 -l 1 -layout " + pdf + " -");
  // The header, and the scale labels of the Y-axis band left of the plot.
  for (const char* label : {"Waveform1", "Waveform2", "File Name", "Print Group", "Print Range", "Comment",
                            "two hours", "a.nkt", "b.nkt", "1000", "500"})
    EXPECT_NE(text.find(label), std::string::npos) << label;

  // A range beyond the data asks; Cancel stops the job.
  print.SetStartTimePrecise(At(9, 59, 59));
  screen_->Boxes().SetAnswer(IDCANCEL);
  EXPECT_FALSE(root->ConfirmPrintRange());
  ASSERT_EQ(screen_->Boxes().Boxes().size(), 1u);
  EXPECT_EQ(screen_->Boxes().Boxes()[0].text,
            CString(u"The specified time of the print range exceeds the data range. OK?"));
  EXPECT_EQ(screen_->Boxes().Boxes()[0].type, static_cast<uint32_t>(MB_OKCANCEL | MB_ICONWARNING));
  SDualCommandContext context;
  EXPECT_FALSE(RunDualCommand(dualcmd::kPrint, &dual, root, context));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A root below the data document records what that document tells its views.
struct OtherView : test::RecordingDualRoot {
  using test::RecordingDualRoot::RecordingDualRoot;
};

TEST_F(DualRootTest, EditsAreWrittenBackToTheDocuments) {
  scripted_ = true;
  CGDualGraphRoot* root = Build(kTimeAxisIndividual);
  ASSERT_TRUE(root);
  CGDualDoc& dual = *root->GetDocument();
  CGDualWaveform* area = root->GetWaveform();

  // The legend's show-all button: all shown, so all are hidden, in the source's own group, and
  // the data document's other views are told (4).
  auto* other = new OtherView(a_);
  CGZRGroupData* group = dual.GetSourceGroupData(0);
  ASSERT_TRUE(group);
  const int visible = group->CountVisibleChannels();
  ASSERT_GT(visible, 0);
  root->OnLegendShowAll(0);
  EXPECT_EQ(group->CountVisibleChannels(), 0);
  EXPECT_TRUE(a_->IsModified());
  EXPECT_NE(std::find(other->codes.begin(), other->codes.end(), kDualNotifySourcesChanged), other->codes.end());
  root->OnLegendShowAll(0);
  EXPECT_EQ(group->CountVisibleChannels(), visible);

  // A moved cursor is stored and every view of the superimposed document but the root is told.
  auto* sibling = new OtherView(&dual);
  area->SetCursors(At(10, 31), At(10, 32));
  root->OnCursorsChanged(kDualNotifyCursorB);
  EXPECT_TRUE(Same(dual.GetCursorA(), At(10, 31)));
  EXPECT_TRUE(Same(dual.GetCursorB(), At(10, 32)));
  EXPECT_EQ(sibling->codes, std::vector<int>{kDualNotifyCursorB});

  // Both sources one group of one file: a Y axis edited on row 2 is copied to the same row of
  // the other source (2 + n, n source 0's rows; 52 for groups of 50) and back.
  dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(a_, 0));
  root->ApplyDocument(&dual);
  CGNgYAxisManager* axes = area->GetYAxisManager();
  ASSERT_TRUE(axes);
  int count = 0, n = 0;
  CGNgChannelAdapter* const* channels = nullptr;
  dual.GetChannels(count, channels, n);
  ASSERT_GE(n, 3);
  ASSERT_GE(axes->GetAxisCount(), n + 3);
  const auto edit = [&](int row, double upper) {
    SNgYAxisSetting r;
    axes->GetAxisSetting(row, r);
    r.upper = upper;
    axes->GetAxis(row)->ApplySetting(r);
    area->SetSelection(row, -1);
    root->OnYAxisChanged();
  };
  const auto upperOf = [&](int row) {
    SNgYAxisSetting r;
    axes->GetAxisSetting(row, r);
    return r.upper;
  };
  edit(2, 1234);
  EXPECT_EQ(upperOf(n + 2), 1234);
  edit(n + 2, 4321);
  EXPECT_EQ(upperOf(2), 4321);
  // Another group of the same file: nothing is copied.
  dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(a_, 1));
  root->ApplyDocument(&dual);
  const double before = upperOf(n + 2);
  edit(2, 777);
  EXPECT_EQ(upperOf(n + 2), before);

  // "None" for source 1 empties it; the document then shows one source in synchronous mode.
  dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(b_, 0));
  dual.SetTimeAxisMode(kTimeAxisIndividual);
  root->ApplyDocument(&dual);
  root->ApplyDocument(&dual);
  screen_->Pump();
  // Each legend shows its file drop-down ("None" and the two files) over its group drop-down.
  for (int i = 0; i < 2; ++i) {
    CGDualDispGroup* choice = area->GetGraph()->GetLegendList()->GetList(i)->GetChoice();
    ASSERT_TRUE(choice && choice->GetFirstList() && choice->GetLastList()) << i;
    EXPECT_EQ(choice->GetFirstList()->GetItemCount(), 3) << i;
    EXPECT_GE(choice->GetLastList()->GetItemCount(), 1) << i;
    EXPECT_TRUE(choice->GetFirstList()->HasEffectiveState(CG_STATE_ACTIVE)) << i;
    EXPECT_GT(choice->GetFirstList()->GetVisibleRect64().Width(), 0) << i;
  }
  CGZRLegendListEx* list = area->GetGraph()->GetLegendList()->GetList(1);
  int f0 = -1, g0 = -1, f1 = -1, g1 = -1;
  area->GetSourceChoices(&f0, &g0, &f1, &g1);
  EXPECT_EQ(f0, 1);
  EXPECT_EQ(f1, 2);
  // A click on source 1's file drop-down opens it; choosing "None" there empties the source.
  const CGRect64 box = list->GetChoice()->GetFirstList()->GetVisibleRect64();
  screen_->Click({static_cast<int>(box.left + 5), static_cast<int>(box.top + box.Height() / 2)});
  ASSERT_EQ(screen_->Scripted()->opened.size(), 1u);
  EXPECT_EQ(screen_->Scripted()->opened[0].owner, list->GetChoice()->GetFirstList());
  EXPECT_EQ(screen_->Scripted()->opened[0].items.size(), 3u);
  screen_->Scripted()->combo->Choose(0, CG_COMMIT_ENTER);
  screen_->Pump();
  EXPECT_EQ(dual.GetSourceDoc(1), nullptr);
  EXPECT_EQ(dual.GetSourceDoc(0), a_);
  EXPECT_EQ(dual.GetTimeAxisMode(), kTimeAxisSynchronous);
  EXPECT_FALSE(root->IsFirstSourceEmpty());

  // A file whose groups hold no channels: its group list is "Group 01" alone and the source
  // keeps group 0.
  test::NktFileSpec bare = test::DualNktFile({});
  bare.groups = std::vector<test::NktGroupSpec>{};
  const std::string path = folder_.path() + "/bare.nkt";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(bare)));
  test::DualHostDocument bareHost;
  auto* empty = new CGDataDoc(master_.get(), 0, &bareHost);
  empty->NewDocument();
  ASSERT_EQ(empty->LoadDocument(Utf8ToUtf16(path).c_str()), 1);
  dual.OnDataDocOpenedOrClosed(empty, true);
  const std::vector<CGDataDoc*> candidates = dual.GetCandidates();
  const auto at = std::find(candidates.begin(), candidates.end(), empty);
  ASSERT_NE(at, candidates.end());
  list->GetChoice()->SelectFirstValue(static_cast<int>(at - candidates.begin()) + 1);
  EXPECT_TRUE(root->OnSourceFileChosen(list->GetChoice()->GetFirstList()));
  EXPECT_EQ(dual.GetSourceDoc(1), empty);
  EXPECT_EQ(dual.GetSourceGroup(1), 0);
  CGSkComboBoxEx* groups = list->GetChoice()->GetLastList();
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->GetItemCount(), 1);
  CString text;
  groups->GetItemText(0, &text);
  EXPECT_EQ(text, CString(u"Group 01"));

  // A settings file's zeroed placement neither hides nor moves the window the view lies in.
  WINDOWPLACEMENT zero{};
  root->ApplyFramePlacement(zero);
  EXPECT_TRUE(IsWindowVisible(screen_->HostWindow()));
  WINDOWPLACEMENT placement{};
  EXPECT_FALSE(root->GetFramePlacement(placement));  // a host straight on the desktop has no child frame
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The job's print values on A4 at 600 dpi, a cursor panel too tall for the page, and a file's
// "Print Grid" outside the table.
TEST_F(DualRootTest, PrintFontLinesAndACutPanel) {
  CGDualGraphRoot* root = Build(kTimeAxisSynchronous, kTen, 7201);
  ASSERT_TRUE(root);
  CGDualDoc& dual = *root->GetDocument();
  SPrintParam& print = dual.GetPrintParam();
  print.SetPageMode(1);
  print.SetGrid(10);
  print.SetPrintRange(0);
  CDC printer;
  DEVMODEW mode;
  mode.dmPaperSize = 9;
  test::TempFolder out("dual_print_values");
  ASSERT_TRUE(CreatePrinterDC(printer, kPdfPrinterName, mode, CString(Utf8ToUtf16(out.path() + "/v.pdf"))));
  // 4960 dots over 210 mm: line index 2 is 8 pixels, index 0 is 2.
  EXPECT_EQ(root->GetPrintLineWidth(&printer, 2), 8);
  EXPECT_EQ(root->GetPrintLineWidth(&printer, 0), 2);
  CPrintInfo info;
  root->Print(&printer, &info);
  EXPECT_EQ(root->GetPrintFontSize(), 63);  // font index 2 (7.5 points) at 600 dpi
  const uint32_t pages = info.GetMaxPage();
  EXPECT_GT(pages, 1u);
  root->EndPrint();
  CGSetPrintScale(1);

  // "Print Grid" 40 is no row of the table: row 16 (an hour), so two hours are a few pages.
  print.SetGrid(40);
  root->Print(&printer, &info);
  const uint32_t hourPages = info.GetMaxPage();
  EXPECT_LT(hourPages, pages);
  EXPECT_GE(hourPages, 1u);
  root->EndPrint();
  CGSetPrintScale(1);

  // The frame's cursor panel, taller than the page: cut at the page bottom, one page.
  print.SetGrid(10);
  test::RecordingCursorPanel panel;
  SetDualCursorPanel(&panel);
  panel.shown = true;
  panel.base[0] = {100, 100000};
  panel.base[1] = {100, 100};
  root->PrepareCursorPanelForPrint(1);
  EXPECT_EQ(panel.printForm, 1);
  EXPECT_EQ(panel.printDocument, root->GetDocument());
  root->Print(&printer, &info);
  EXPECT_TRUE(root->GetPrintOverflow());
  EXPECT_EQ(info.GetMaxPage(), 1u);
  // The panel lies under the header, cut at the page's bottom margin.
  EXPECT_GT(panel.printRect.top, 0);
  EXPECT_EQ(panel.printRect.bottom, printer.GetDeviceCaps(VERTRES) - 300);
  root->EndPrint();
  root->PrepareCursorPanelForPrint(0);
  EXPECT_EQ(panel.printForm, 0);
  // A hidden panel is left alone.
  panel.shown = false;
  root->PrepareCursorPanelForPrint(1);
  EXPECT_EQ(panel.printForm, 0);
  SetDualCursorPanel(nullptr);
  CGSetPrintScale(1);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A synchronous display of two sources apart, saved and read back: the same windows.
TEST_F(DualRootTest, SynchronousSaveAndReopenGiveTheSameWindows) {
  CGDualGraphRoot* root = Build(kTimeAxisSynchronous, kTen + 5 * 3600 + 1800, 3601);  // 15:30-16:30
  ASSERT_TRUE(root);
  // Both windows scrolled 2 minutes later first, as the user's scroll bar does.
  SDualWindows before = root->ReadWindows();
  ASSERT_FALSE(DualRangesOverlap(before));
  for (SDualWindowSource& s : before.src) s.window = {DualAddSeconds(s.window.start, 120), DualAddSeconds(s.window.end, 120)};
  root->WriteWindows(before);
  before = root->ReadWindows();
  const std::string path = folder_.path() + "/kept.OVD";
  CGDualDoc& dual = *root->GetDocument();
  root->SaveWindowStarts();
  root->SaveAlignOffset();
  root->SaveYAxisAreaWidth();
  root->SaveSelection();
  ASSERT_EQ(dual.SaveSettingsFile(Utf8ToUtf16(path).c_str()), 1);

  screen_.reset();
  CGDualDoc& again = MakeDual();
  again.SetSources(again.MakeSource(a_, 0), again.MakeSource(b_, 0));
  ASSERT_TRUE(again.LoadSettingsFile(Utf8ToUtf16(path).c_str()));
  ASSERT_TRUE(again.IsRestoredFromFile());
  ASSERT_EQ(again.GetTimeAxisMode(), kTimeAxisSynchronous);
  screen_ = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {900, 500}});
  root_ = CGDualGraphRoot::Create(&again, 0, 3, nullptr, nullptr, 1);
  ASSERT_TRUE(root_);
  screen_->Host(root_);
  const SDualWindows after = root_->ReadWindows();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Same(after.src[i].window.start, before.src[i].window.start));
    EXPECT_TRUE(Same(after.src[i].scroll.start, before.src[i].scroll.start));
    EXPECT_NEAR(DualSecondsBetween(after.src[i].scroll.end, after.src[i].scroll.start),
                DualSecondsBetween(before.src[i].scroll.end, before.src[i].scroll.start), 1e-3);
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(DualRootTest, ADocumentWithoutSourcesAndTheDefaultAxisWidth) {
  // No sources: settings and empty lists applied, no windows, no ranges.
  CGDualDoc& empty = MakeDual();
  screen_ = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {900, 500}});
  root_ = CGDualGraphRoot::Create(&empty, 0, 3, nullptr, nullptr, 1);
  ASSERT_TRUE(root_);
  screen_->Host(root_);
  SPreciseTime s, e;
  EXPECT_FALSE(root_->GetCombinedDataRange(s, e));
  for (int i = 0; i < 2; ++i) {
    SPreciseTime ws, we;
    root_->GetWaveform()->GetSourceWindow(i, ws, we);
    EXPECT_TRUE(IsNoneTime(ws)) << i;
  }
  EXPECT_FALSE(root_->UpdatePrintCommand());
  EXPECT_TRUE(root_->ConfirmPrintRange());
  screen_.reset();

  // Two groups of 50 places and no stored width: 45 per place, at most 200.
  CGDualGraphRoot* root = Build(kTimeAxisSynchronous);
  ASSERT_TRUE(root);
  root->GetDocument()->SetYAxisAreaWidth(0);
  EXPECT_EQ(root->ChooseAxisAreaWidth(), 200);
  root->GetDocument()->SetYAxisAreaWidth(120);
  EXPECT_EQ(root->ChooseAxisAreaWidth(), 120);

  // The Y-axis band at the left holds an axis per shown record, wider together than the
  // stored width: the band takes that width (200 with no stored width) and draws its axes
  // (dark scale lines and labels on the band's light ground).
  root->GetDocument()->SetYAxisAreaWidth(0);
  root->ApplyDocument(root->GetDocument());
  screen_->Pump();
  CGNgYAxisScrlMgr* band = root->GetWaveform()->GetYAxisScrollManager();
  ASSERT_TRUE(band);
  EXPECT_GT(band->GetAxesWidth(), 200);
  EXPECT_EQ(band->GetWidth(), 200);
  cairo_surface_t* shot = screen_->Capture();
  ASSERT_TRUE(shot);
  cairo_surface_flush(shot);
  int dark = 0;
  for (int y = 0; y < 500; ++y) {
    const unsigned char* row = cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot);
    for (int x = 0; x < band->GetWidth() - 5; ++x)
      if (row[4 * x] + row[4 * x + 1] + row[4 * x + 2] < 300) ++dark;
  }
  cairo_surface_destroy(shot);
  EXPECT_GT(dark, 400);
}

TEST_F(DualRootTest, TripLabelsAndZoomBalloonsFollowTheFontSizeMode) {
  CGDualGraphRoot* root = Build(kTimeAxisSynchronous);
  ASSERT_TRUE(root);
  CGNgTripManager* trips = root->GetWaveform()->GetGraph()->GetTripManager();
  CGNgYAxisManager* axes = root->GetWaveform()->GetYAxisManager();
  ASSERT_TRUE(trips && axes && axes->GetAxisCount() > 0);
  struct Row {
    int mode, trip, zoom;
  };
  for (const Row& row : {Row{1, 120, 48}, Row{0, 60, 24}}) {
    SCOPED_TRACE(row.mode);
    CGFontSizeType::SetMode(row.mode);
    root->ApplyDocument(root->GetDocument());
    EXPECT_EQ(trips->GetWidth(), row.trip);
    for (int i = 0; i < axes->GetAxisCount(); ++i) EXPECT_EQ(axes->GetAxis(i)->GetZoom()->GetWidth(), row.zoom) << i;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A trip line of the first source's first axis dragged (its value changed, then the trip's
// click event as the drag fires it): the new value is in that source's group and the document
// is modified. The axis's icon button then resets the channel: the group and the axis show the
// reset setting.
TEST_F(DualRootTest, ADraggedTripAndTheAxisButtonReachTheSourcesGroup) {
  CGDualGraphRoot* root = Build(kTimeAxisIndividual);
  ASSERT_TRUE(root);
  CGDualDoc& dual = *root->GetDocument();
  CGNgTripManager* trips = root->GetWaveform()->GetGraph()->GetTripManager();
  CGNgYAxisManager* axes = root->GetWaveform()->GetYAxisManager();
  ASSERT_TRUE(trips && axes && axes->GetAxisCount() > 0);
  CGNgYAxis* axis = axes->GetAxis(0);
  CGTrip* trip = nullptr;
  for (int i = 0; CGCore* child = trips->GetChild(i); ++i)
    if (auto* t = CGCast<CGTrip>(child); t && t->GetAxis() == axis && !trip) trip = t;
  ASSERT_NE(trip, nullptr);
  a_->SetModifiedFlag(0);
  trip->SetValue(42.5);
  trip->FireEvent(CG_EVENT_CLICKED);
  CGZRGroupData* group = dual.GetSourceGroupData(0);
  ASSERT_TRUE(group);
  SGroupChannelRecord record;
  ASSERT_TRUE(group->GetChannelRecord(0, record));
  EXPECT_EQ(record.tripValues[0], 42.5);
  EXPECT_TRUE(a_->IsModified());
  EXPECT_FALSE(b_->IsModified());

  // The icon button: the channel's display setting back to its defaults (-10 .. 10).
  SNgYAxisSetting edited;
  axes->GetAxisSetting(0, edited);
  edited.upper = 1234;
  axis->ApplySetting(edited);
  a_->SetModifiedFlag(0);
  ASSERT_TRUE(axis->GetSettingsButton());
  axis->GetSettingsButton()->FireEvent(CG_EVENT_CLICKED);
  ASSERT_TRUE(group->GetChannelRecord(0, record));
  EXPECT_EQ(record.upper, 10.0);
  EXPECT_EQ(record.lower, -10.0);
  SNgYAxisSetting shown;
  axes->GetAxisSetting(0, shown);
  EXPECT_EQ(shown.upper, 10.0);
  EXPECT_TRUE(a_->IsModified());
}

}  // namespace
}  // namespace ost
namespace ost {
namespace {

// Both sources' traces are drawn across the one plot by their own time axes: from the first
// paint on, each axis maps its window of length S over the plot's whole width, the axis that
// synchronous mode hides as well as the one it shows.
TEST_P(DualRootModeTest, BothTracesSpanThePlotFromTheFirstPaint) {
  for (const int64_t secondStart : {kTen + 1800, kTen + 5 * 3600}) {  // overlapping, then apart
    SCOPED_TRACE(secondStart - kTen);
    CGDualGraphRoot* root = Build(GetParam(), secondStart);
    ASSERT_TRUE(root && root->GetWaveform() && root->GetWaveform()->GetGraph());
    CGDualGraph* graph = root->GetWaveform()->GetGraph();
    const SDualWindows w = root->ReadWindows();
    ASSERT_GT(w.span, 1.0);
    const CGNgTAxis* shown = graph->GetTimeAxis(0);
    ASSERT_TRUE(shown);
    ASSERT_GT(shown->GetWidth(), 200);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const CGNgTAxis* axis = graph->GetTimeAxis(i);
      ASSERT_TRUE(axis);
      RECT a{}, b{};
      axis->GetRect(&a);
      shown->GetRect(&b);
      EXPECT_EQ(a.left, b.left);
      EXPECT_EQ(axis->GetWidth(), shown->GetWidth());
      EXPECT_NEAR(DualSecondsBetween(w.src[i].window.end, w.src[i].window.start), w.span, 1e-3);
      // The window's end lies at the plot's right edge, not a second's grid from its start.
      const int64_t from = axis->PreciseTimeToX(w.src[i].window.start);
      const int64_t to = axis->PreciseTimeToX(w.src[i].window.end);
      EXPECT_NEAR(static_cast<double>(to - from), static_cast<double>(shown->GetWidth()), 2.0);
    }
    screen_.reset();
  }
}

}  // namespace
}  // namespace ost
