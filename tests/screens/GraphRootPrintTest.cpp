// The graph root printed: an hour of data on pages of the print grid (PDF judged by pdfinfo,
// qpdf and a pdftoppm golden), the print font, the range check, the frame's panels above the
// graph (stacked, side by side, cut), the Normal sizes of a job started in Large mode, the
// runner's entries, and the legend printed beside the plot with the page's clip kept.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/overlays/NgWaveform.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/document/ImageMarks.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Window.h"
#include "screens/GraphImageBar.h"
#include "screens/GraphImagePrinter.h"
#include "screens/GraphPrintPanels.h"
#include "screens/GraphRoot.h"
#include "screens/PrintHeader.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/ImageBuilders.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Root.h"
#include "ui/framework/UiFonts.h"

namespace ost {
namespace {

constexpr int64_t kFirst = 1700000000;

bool ToolAvailable(const std::string& name) {
  int status = -1;
  test::RunCommand("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

// The words of a PDF with the left edge of each, in points, by pdftotext -bbox.
struct Word {
  std::string text;
  double left;
};
std::vector<Word> Words(const std::string& pdf) {
  std::vector<Word> words;
  const std::string xml = test::RunCommand("pdftotext -bbox '" + pdf + "' -");
  for (size_t at = xml.find("<word xMin=\""); at != std::string::npos; at = xml.find("<word xMin=\"", at + 1)) {
    const size_t open = xml.find('>', at), close = xml.find("</word>", at);
    if (open == std::string::npos || close == std::string::npos) break;
    words.push_back({xml.substr(open + 1, close - open - 1), std::strtod(xml.c_str() + at + 12, nullptr)});
  }
  return words;
}

// `dataCount` data one second apart; group g holds channelsOfGroup[g] channels.
struct PrintedDocument {
  PrintedDocument(int dataCount, const std::vector<int>& channelsOfGroup,
                  const std::vector<_SFAImageInfo>& images = {},
                  const std::vector<std::vector<uint8_t>>& pictures = {}) {
    test::SScriptedFileShape shape;
    shape.dataCount = dataCount;
    shape.intervalMs = 1000;
    shape.firstSeconds = kFirst;
    shape.storageTypes.assign(4, 2);
    test::ScriptDataFile(reader, shape);
    std::vector<_SFAGroupInfo> groups;
    reader.groupChannels.assign(channelsOfGroup.size() * 50, _SFAGroupChannelInfo{});
    for (size_t g = 0; g < channelsOfGroup.size(); ++g) {
      _SFAGroupInfo info{};
      info.groupNumber = static_cast<int32_t>(g);
      info.present = 1;
      info.channelCount = channelsOfGroup[g];
      groups.push_back(info);
      for (int place = 0; place < 50; ++place) {
        _SFAGroupChannelInfo& p = reader.groupChannels[g * 50 + static_cast<size_t>(place)];
        p.channelNumber = place < channelsOfGroup[g] ? place : -1;
        p.placeFlag = 1;
        p.spanUpper = 100.0;
        p.zoneUpper = 100;
        p.twoValuedSetting = -1;
        p.displayValue = -1;
        p.displayFactor = 10.0;
      }
    }
    reader.groups.Set(groups);
    if (!images.empty()) reader.images.Set(images);
    reader.pictures = pictures;
    test::CReaderOpenerScope opener(reader);
    doc.NewDocument();
    loaded = doc.LoadDocument(u"/data/printed.nkt") == 1;
  }
  CScriptedFileAccess reader;
  CGDataDoc doc;
  bool loaded = false;
};

// A panel of the frame that records where it was put and what it printed.
class RecordingPanel : public IGraphPrintPanel {
 public:
  RecordingPanel(int w, int h) : size_{w, h} {}
  bool IsShown() const override { return shown; }
  void SetShown(bool s) override { shown = s; }
  void SetDocument(CGDataDoc* d) override { doc = d; }
  SIZE GetPrintSize(int) override { return size_; }
  void PlaceForPrint(const RECT& r, int) override { placed = r; }
  void SetPrintPage(int page) override { pages.push_back(page); }
  void PrintPaint(CDC*, CPrintInfo*) override { ++painted; }
  bool shown = true;
  CGDataDoc* doc = nullptr;
  RECT placed{};
  std::vector<int> pages;
  int painted = 0;

 private:
  SIZE size_;
};

class GraphRootPrint : public test::SkinTest {
 protected:
  void SetUp() override {
    test::SkinTest::SetUp();
    ASSERT_TRUE(test::UsePinnedFonts());
    InstallGraphRootPorts();
  }
  void TearDown() override {
    SetGraphPrintPanels(nullptr, nullptr);
    SetSystemMessageBox(nullptr);
    CGSetPrintScale(1);
    CGSetDrawingEnabled(true);
    test::SkinTest::TearDown();
  }
  void Make(CGDataDoc& doc) {
    root = CreateGraphRoot(&doc, 0, 3, nullptr, nullptr, 0);
    ASSERT_NE(root, nullptr);
    root->SetSize(1200, 800);
    root->LayoutAll();
  }
  bool OpenPdf(const std::string& file) {
    return CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(file)));
  }
  // Every page of the job printed; the waveform area's time window of each page.
  struct Window {
    double start, end, drawnEnd;
  };
  std::vector<Window> PrintAll(CPrintInfo& info) {
    std::vector<Window> windows;
    DOCINFOW docInfo;
    EXPECT_GT(printer.StartDoc(docInfo), 0);
    for (uint32_t p = 1; p <= info.GetMaxPage(); ++p) {
      info.m_nCurPage = p;
      EXPECT_GT(printer.StartPage(), 0);
      root->PrintContents(&printer, &info);
      EXPECT_GT(printer.EndPage(), 0);
      SPreciseTime a, b, c, d;
      CGNgTAxis* axis = root->GetWaveform()->GetGraph()->GetNgTimeAxis();
      axis->GetPrintSpan(a, b);
      axis->GetPrintRange(c, d);
      EXPECT_DOUBLE_EQ(PreciseTimeToSeconds(a), PreciseTimeToSeconds(c));
      windows.push_back({PreciseTimeToSeconds(a) - kFirst, PreciseTimeToSeconds(b) - kFirst,
                         PreciseTimeToSeconds(d) - kFirst});
    }
    EXPECT_GT(printer.EndDoc(), 0);
    root->EndPrint();
    return windows;
  }
  CGGraphRoot* root = nullptr;
  CDC printer;
};

// One hour at 1 s at the 60 s grid on a plot 4000 pixels wide at 600 dpi: 8 pages of 508
// points, the last one ending at the range end; the PDF holds them all and is sound.
TEST_F(GraphRootPrint, AnHourPrintsOnEightPagesOfTheGridTheLastEndingAtTheRangeEnd) {
  ASSERT_TRUE(ToolAvailable("pdfinfo") && ToolAvailable("qpdf") && ToolAvailable("pdftoppm"));
  PrintedDocument d(3601, {3});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPageMode(1);
  print.SetGrid(10);
  print.SetPrintRange(0);
  test::TempFolder dir("graph_print");
  const std::string pdf = dir.path() + "/hour.pdf";
  ASSERT_TRUE(OpenPdf(pdf));
  ASSERT_EQ(printer.GetDeviceCaps(LOGPIXELSX), 600);

  // The page width that gives the plot 4000 pixels: the first layout tells the room around it.
  CPrintInfo probe;
  root->Print(&printer, &probe);
  const int plot = root->GetWaveform()->GetTimeAxisPrintWidth();
  ASSERT_GT(plot, 0);
  const int margin = printer.GetDeviceCaps(LOGPIXELSX) / 2;
  const int width = printer.GetDeviceCaps(HORZRES) - 2 * margin + (4000 - plot);
  const int height = printer.GetDeviceCaps(VERTRES) - 2 * margin;
  root->EndPrint();
  print.SetFixedPageSize(1);
  print.SetPageSize(width, height);
  print.SetOutputScale(root->GetPrintScale(&printer));

  CPrintInfo info;
  root->Print(&printer, &info);
  ASSERT_EQ(root->GetWaveform()->GetTimeAxisPrintWidth(), 4000);
  EXPECT_EQ(root->GetPrintFontSize(), 63) << "font index 2 at 600 dpi";
  ASSERT_EQ(info.GetMaxPage(), 8u);
  const std::vector<Window> windows = PrintAll(info);
  ASSERT_EQ(windows.size(), 8u);
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(windows[i].start, 508.0 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(windows[i].end, windows[i].start + 508.0);
    EXPECT_DOUBLE_EQ(windows[i].drawnEnd, windows[i].end);
  }
  EXPECT_DOUBLE_EQ(windows[7].start, 7 * 508.0);
  EXPECT_DOUBLE_EQ(windows[7].drawnEnd, 3600.0) << "the last page stops at the range end";
  EXPECT_TRUE(CGDrawingEnabled()) << "the job's end draws again";

  int status = -1;
  const std::string pdfInfo = test::RunCommand("pdfinfo '" + pdf + "'", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(pdfInfo.find("Pages:           8"), std::string::npos) << pdfInfo;
  const std::string check = test::RunCommand("qpdf --check '" + pdf + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << check;
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;

  const std::string page = dir.path() + "/hour_page8";
  test::RunCommand("pdftoppm -r 40 -f 8 -l 8 -png -singlefile '" + pdf + "' '" + page + "'", &status);
  ASSERT_EQ(status, 0);
  const std::string golden = test::SourceDir() + "/tests/screens/golden/graph_print_page8.png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(page + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, page + ".png", 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 80);
}

// A print (or a preview) stores what the window shows into the group first, as the graph
// window's Print and Print Preview commands do: every channel stays shown in the group, the
// legend and on paper, the first print and every later one; the document stays unmodified.
TEST_F(GraphRootPrint, APrintLeavesEveryChannelOfTheGroupShown) {
  ASSERT_TRUE(ToolAvailable("pdftotext"));
  CGRootMaster master;  // the fonts of the printed title
  master.CreateManagers();
  PrintedDocument d(60, {3});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  d.doc.GetPrintParamRecord().SetPageMode(0);
  d.doc.GetDisplayParams().GetLegendParam().SetShowLegend(1);
  root->GetWaveform()->ShowLegend(1, 0, 0);
  CGZRGroupData* group = d.doc.GetGroupDataManager()->GetGroup(0);
  ASSERT_EQ(group->GetChannelCount(), 3);
  const auto shownPlaces = [&] {
    std::vector<int> on;
    for (int p = 0; p < 3; ++p) on.push_back(group->GetChannelSetting(p)->IsOn());
    return on;
  };
  ASSERT_EQ(shownPlaces(), (std::vector<int>{1, 1, 1}));
  test::TempFolder dir("graph_print_keep");
  for (int job = 0; job < 2; ++job) {
    SCOPED_TRACE(job);
    root->ShowInPlaceControls();
    root->StoreGraphYAxisToGroup();
    root->StoreGraphTimeRangeToGroup();
    EXPECT_EQ(shownPlaces(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(group->CountVisibleChannels(), 3);
    const std::string pdf = dir.path() + "/job" + std::to_string(job) + ".pdf";
    ASSERT_TRUE(OpenPdf(pdf));
    CPrintInfo info;
    root->Print(&printer, &info);
    PrintAll(info);
    EXPECT_EQ(shownPlaces(), (std::vector<int>{1, 1, 1}));
    std::array<SNgChannelDisplayState, 3> legend{};
    root->GetWaveform()->GetChannelStates(3, legend.data());
    for (const SNgChannelDisplayState& s : legend) EXPECT_EQ(s.shown, 1);
    EXPECT_FALSE(d.doc.IsModified());
    int status = -1;
    const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
    ASSERT_EQ(status, 0);
    for (const char* name : {"CHA0", "CHB0", "CHC0"})
      EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  }
}

// Outside page mode each group prints on one page at the grid of its span; a print group mode
// of every group with channels prints both groups, the group without channels never.
TEST_F(GraphRootPrint, OutsidePageModeEveryGroupWithChannelsPrintsOnePage) {
  PrintedDocument d(601, {2, 0, 3});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  d.doc.GetPrintParamRecord().SetPageMode(0);
  d.doc.GetPrintParamRecord().SetPrintGroupMode(kPrintGroupsWithChannels);
  test::TempFolder dir("graph_print_groups");
  ASSERT_TRUE(OpenPdf(dir.path() + "/groups.pdf"));
  CPrintInfo info;
  root->Print(&printer, &info);
  ASSERT_EQ(info.GetMaxPage(), 2u);
  std::vector<int> groups;
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  for (uint32_t p = 1; p <= 2; ++p) {
    info.m_nCurPage = p;
    ASSERT_GT(printer.StartPage(), 0);
    root->PrintContents(&printer, &info);
    ASSERT_GT(printer.EndPage(), 0);
    groups.push_back(d.doc.GetCurrentGroupIndex());
    SPreciseTime a, b, c, e;
    CGNgTAxis* axis = root->GetWaveform()->GetGraph()->GetNgTimeAxis();
    axis->GetPrintSpan(a, b);
    axis->GetPrintRange(c, e);
    EXPECT_DOUBLE_EQ(PreciseTimeToSeconds(a), double(kFirst));
    EXPECT_DOUBLE_EQ(PreciseTimeToSeconds(e), double(kFirst + 600));
  }
  ASSERT_GT(printer.EndDoc(), 0);
  EXPECT_EQ(groups, (std::vector<int>{0, 2}));
  root->EndPrint();
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 0) << "the saved group comes back";
}

// A print range beyond the data asks with message 6032; Cancel refuses, OK accepts; a range
// within the data asks nothing.
TEST_F(GraphRootPrint, ARangeBeyondTheDataAsksBeforePrinting) {
  PrintedDocument d(601, {2});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  RecordingMessageBox box(IDCANCEL);
  SetSystemMessageBox(&box);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPrintRange(2);
  print.SetStartTime(kFirst + 10);
  print.SetEndTime(kFirst + 500);
  EXPECT_TRUE(root->CheckPrintRange());
  EXPECT_TRUE(box.Boxes().empty());
  print.SetEndTime(kFirst + 700);
  EXPECT_FALSE(root->CheckPrintRange());
  print.SetStartTime(kFirst - 1);
  print.SetEndTime(kFirst + 500);
  box.SetAnswer(IDOK);
  EXPECT_TRUE(root->CheckPrintRange());
  const auto boxes = box.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, LoadLangString(6032));
  EXPECT_EQ(boxes[0].caption, LoadLangString(802));
  EXPECT_EQ(boxes[0].type, MB_OKCANCEL | MB_ICONWARNING);
  EXPECT_EQ(boxes[0].language, LANGIDFROMLCID(GetThreadLocale()));
}

struct PanelCase {
  const char* name;
  int w1, h1, w2, h2;
  bool stacked;
};

// The frame's panels stand above the graph: side by side when they fit the width, else the
// statistics below the cursor values; the graph starts below them.
TEST_F(GraphRootPrint, PanelsStandSideBySideOrStackedAboveTheGraph) {
  PrintedDocument d(601, {2});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  test::TempFolder dir("graph_print_panels");
  ASSERT_TRUE(OpenPdf(dir.path() + "/panels.pdf"));
  for (const PanelCase& c : {PanelCase{"side by side", 800, 300, 900, 500, false},
                             PanelCase{"stacked", 2500, 300, 2600, 400, true}}) {
    SCOPED_TRACE(c.name);
    RecordingPanel cursor(c.w1, c.h1), statistics(c.w2, c.h2);
    SetGraphPrintPanels(&cursor, &statistics);
    CPrintInfo info;
    root->Print(&printer, &info);
    const int scale = CGGetPrintScale();
    const int64_t gap = int64_t{CGGetBaseFontSize()} * scale / 2;
    auto* header = CGCast<CGPrintHeader>(root->FindChildByClass(&CGPrintHeader::kClassDesc));
    ASSERT_NE(header, nullptr);
    const int64_t top = header->GetPrintHeight() + gap;
    const CGRect64& page = root->PrintRect();
    EXPECT_EQ(cursor.placed.left, page.left);
    EXPECT_EQ(cursor.placed.top, page.top + top);
    EXPECT_EQ(cursor.placed.bottom - cursor.placed.top, c.h1);
    if (c.stacked) {
      EXPECT_EQ(statistics.placed.left, page.left);
      EXPECT_EQ(statistics.placed.top, page.top + top + c.h1 + gap);
    } else {
      EXPECT_EQ(statistics.placed.left, page.left + c.w1 + gap);
      EXPECT_EQ(statistics.placed.top, page.top + top);
    }
    const int64_t below = c.stacked ? c.h1 + c.h2 + gap : std::max(c.h1, c.h2) + gap;
    CGRect64 controller;
    root->GetPageController()->GetPrintRect(&controller);
    EXPECT_EQ(controller.top, top + below);
    EXPECT_FALSE(root->GetPanelOverflow());
    info.m_nCurPage = 1;
    root->PrintContents(&printer, &info);
    EXPECT_EQ(cursor.painted, 1);
    EXPECT_EQ(statistics.pages, (std::vector<int>{1}));
    root->EndPrint();
  }
}

// A panel taller than the page is cut at its bottom: the group prints on one page, without an
// image strip, over the whole range.
TEST_F(GraphRootPrint, ACutPanelGivesOnePageWithoutImageStrip) {
  PrintedDocument d(3601, {2});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  d.doc.GetPrintParamRecord().SetPageMode(1);
  d.doc.GetPrintParamRecord().SetGrid(10);
  test::TempFolder dir("graph_print_cut");
  ASSERT_TRUE(OpenPdf(dir.path() + "/cut.pdf"));
  CPrintInfo paged;
  root->Print(&printer, &paged);
  EXPECT_GT(paged.GetMaxPage(), 1u);
  root->EndPrint();

  RecordingPanel cursor(1000, 100000);
  SetGraphPrintPanels(&cursor, nullptr);
  CPrintInfo info;
  root->Print(&printer, &info);
  EXPECT_TRUE(root->GetPanelOverflow());
  EXPECT_EQ(info.GetMaxPage(), 1u);
  EXPECT_EQ(cursor.placed.bottom, root->PrintRect().bottom) << "cut at the page's bottom";
  auto* images = CGCast<CGGraphImagePrinter>(root->FindChildByClass(&CGGraphImagePrinter::kClassDesc));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetState() & CG_STATE_VISIBLE, 0u);
  info.m_nCurPage = 1;
  root->PrintContents(&printer, &info);
  SPreciseTime a, b, c, e;
  CGNgTAxis* axis = root->GetWaveform()->GetGraph()->GetNgTimeAxis();
  axis->GetPrintSpan(a, b);
  axis->GetPrintRange(c, e);
  EXPECT_DOUBLE_EQ(PreciseTimeToSeconds(a), double(kFirst));
  EXPECT_DOUBLE_EQ(PreciseTimeToSeconds(e), double(kFirst + 3600));
  root->EndPrint();
}

// An element that keeps the height of the font it was given last.
class FontProbe : public CGPrimitive {
  CG_CLASS(FontProbe, CGPrimitive)

 public:
  explicit FontProbe(CGCore* parent) : CGPrimitive(parent, 0, CG_STATE_ACTIVE, 0, 0, 10, 10) {}
  void SetLogFont(const LOGFONTW& font) override { height = font.lfHeight; }
  int height = 0;
};

// A job started in Large mode (the view's job runs in Normal) gives the tree the Normal fonts
// before the pages are laid out; the page-number band is one line of the base font.
TEST_F(GraphRootPrint, AJobOfALargeWindowPrintsNormalSizes) {
  PrintedDocument d(601, {2});
  ASSERT_TRUE(d.loaded);
  CGFontSizeType::SetMode(1);
  Make(d.doc);
  auto* probe = new FontProbe(root);
  ApplyUiFontToTree(root);
  const int large = probe->height;
  CGFontSizeType::SaveModeAndUseNormal();
  test::TempFolder dir("graph_print_large");
  ASSERT_TRUE(OpenPdf(dir.path() + "/large.pdf"));
  CPrintInfo info;
  root->Print(&printer, &info);
  EXPECT_EQ(probe->height, CZrLocalizationData::GetUiLogFont(0, CZrLocalizationData::GetUiFontClass())->lfHeight);
  EXPECT_NE(probe->height, large);
  const RECT band = root->GetPageNumberRect();
  EXPECT_EQ(band.bottom - band.top, CGGetBaseFontSize() * CGGetPrintScale());
  root->EndPrint();
  CGFontSizeType::RestoreMode();
  CGFontSizeType::SetMode(0);
}

// The runner's job: its display settings go to the document, the group is not saved, pages print
// with the runner's page numbers, and without print groups nothing prints.
TEST_F(GraphRootPrint, TheRunnersPagesCarryItsSettingsAndPageNumbers) {
  ASSERT_TRUE(ToolAvailable("pdftotext"));
  PrintedDocument d(601, {2, 0, 3});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPageMode(0);
  print.SetPrintGroupMode(kPrintGroupsWithChannels);
  CDisplayParamManager& display = d.doc.GetDisplayParams();
  display.GetLegendParam().SetShowLegend(0);
  display.SetShowAlarm(0);
  display.GetYAxisParam().SetClip(0);
  display.GetYAxisParam().SetChannelNameMode(0);
  SAPTaskSetting record;
  record.Legend = 1;
  record.YAxisZone = 2;
  record.ChannelNameKind = 1;
  record.ActiveYAxisNo = 1;
  record.Statistics = 1;
  const SZezaDurarParam job(record, {});
  RecordingPanel statistics(600, 200);
  statistics.shown = false;
  SetGraphPrintPanels(nullptr, &statistics);

  test::TempFolder dir("graph_print_runner");
  const std::string pdf = dir.path() + "/runner.pdf";
  ASSERT_TRUE(OpenPdf(pdf));
  // The job's statistics request hides the program's main window.
  HeadlessHost host;
  WNDCLASS cls;
  cls.lpfnWndProc = DefWindowProc;
  cls.lpszClassName = u"GraphPrintMainWindow";
  RegisterClass(cls);
  HWND main = CreateWindowEx(0, u"GraphPrintMainWindow", u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                             nullptr, 0, nullptr);
  ASSERT_NE(main, nullptr);
  CGSetMainWindow(main);
  CPrintInfo info;
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(2);
  root->BeginZezaDurar(&printer, &info, job);
  EXPECT_FALSE(IsWindowVisible(main));
  CGSetMainWindow(nullptr);
  DestroyWindow(main);
  EXPECT_EQ(root->GetSavedGroup(), 0) << "the runner keeps the group it was made with";
  EXPECT_EQ(info.GetMaxPage(), 0xFFFFu) << "the runner counts its pages itself";
  EXPECT_EQ(display.GetLegendParam().GetShowLegend(), 1);
  EXPECT_EQ(display.GetShowAlarm(), 1);
  EXPECT_EQ(display.GetYAxisParam().GetZoomMode(), 2);
  EXPECT_EQ(display.GetYAxisParam().GetChannelNameMode(), 1);
  EXPECT_EQ(display.GetYAxisParam().GetClip(), 1);
  EXPECT_TRUE(statistics.shown) << "the job asks for the statistics";
  EXPECT_EQ(statistics.doc, &d.doc);

  CPrintInfo none;
  none.m_nCurPage = 1;
  EXPECT_FALSE(root->PrintAutoPage(&printer, &none, 1)) << "no print groups yet";

  ASSERT_EQ(root->GetTotalPageCount(&printer), 2);
  info.SetMaxPage(9);
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  for (uint32_t p = 1; p <= 2; ++p) {
    info.m_nCurPage = p;
    ASSERT_GT(printer.StartPage(), 0);
    EXPECT_TRUE(root->PrintAutoPage(&printer, &info, static_cast<int>(p) + 4));
    ASSERT_GT(printer.EndPage(), 0);
  }
  ASSERT_GT(printer.EndDoc(), 0);
  EXPECT_EQ(statistics.pages, (std::vector<int>{5, 6}));
  EXPECT_EQ(info.m_nCurPage, 2u);
  root->EndPrint();
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("5/9"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("6/9"), std::string::npos);
  EXPECT_EQ(text.find("1/9"), std::string::npos);
}

// The plot screen clips to itself while it prints; the legend printed after it still reaches
// the page, and the page ends with the clip it started with.
TEST_F(GraphRootPrint, TheLegendPrintsBesideThePlotAndThePageKeepsItsClip) {
  ASSERT_TRUE(ToolAvailable("pdftotext"));
  CGRootMaster master;  // the fonts of the printed title
  master.CreateManagers();
  PrintedDocument d(601, {2});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  d.doc.GetPrintParamRecord().SetPageMode(0);
  d.doc.GetDisplayParams().GetLegendParam().SetShowLegend(1);
  root->GetWaveform()->ShowLegend(1, 0, 0);
  test::TempFolder dir("graph_print_legend");
  const std::string pdf = dir.path() + "/legend.pdf";
  ASSERT_TRUE(OpenPdf(pdf));
  CPrintInfo info;
  root->Print(&printer, &info);
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  info.m_nCurPage = 1;
  ASSERT_GT(printer.StartPage(), 0);
  RECT before, after;
  printer.GetClipBox(&before);
  root->PrintContents(&printer, &info);
  printer.GetClipBox(&after);
  RECT plot;
  root->GetWaveform()->GetGraph()->GetNgPlotScreen()->GetPrintRectInRoot(&plot);
  const double plotRight =
      (plot.right + printer.GetDeviceCaps(PHYSICALOFFSETX)) * 72.0 / printer.GetDeviceCaps(LOGPIXELSX);
  ASSERT_GT(printer.EndPage(), 0);
  ASSERT_GT(printer.EndDoc(), 0);
  root->EndPrint();
  EXPECT_TRUE(EqualRect(&before, &after))
      << "clip left at " << after.left << " " << after.top << " " << after.right << " " << after.bottom;
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  // The title and both channel rows, right of the plot.
  const std::vector<Word> words = Words(pdf);
  for (const char* legendText : {"Legend", "CHA0", "CHB0"}) {
    bool beside = false;
    for (const Word& w : words) beside |= w.text == legendText && w.left > plotRight;
    EXPECT_TRUE(beside) << legendText << "\n" << text;
  }
  // One title, the one in the legend's frame: the screen's title label prints nothing.
  int titles = 0;
  for (const Word& w : words) titles += w.text == "Legend";
  EXPECT_EQ(titles, 1) << text;
}

// A range far beyond the data at the finest grid needs more pages than a job can number: each
// group and the job stop at 0xFFFE.
TEST_F(GraphRootPrint, AJobHoldsAtMostFFFEPages) {
  PrintedDocument d(601, {2, 2});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPageMode(1);
  print.SetGrid(0);
  print.SetPrintRange(2);
  print.SetStartTime(kFirst);
  print.SetEndTime(kFirst + 86400);
  print.SetPrintGroupMode(kPrintGroupsWithChannels);
  test::TempFolder dir("graph_print_cap");
  ASSERT_TRUE(OpenPdf(dir.path() + "/cap.pdf"));
  CPrintInfo info;
  root->Print(&printer, &info);
  ASSERT_EQ(root->GetGroupCount(), 2);
  EXPECT_EQ(root->GetGroupPageCount(0), 0xFFFE);
  EXPECT_EQ(info.GetMaxPage(), 0xFFFEu);
  root->EndPrint();
}

// The print parameters reach the graph before a page: the line width of the code in printer
// pixels (600 dpi: 2, 4, 8, 12, 25 for codes 0-4), the legend position, the colour mode.
TEST_F(GraphRootPrint, ThePrintParametersReachTheGraph) {
  PrintedDocument d(601, {2});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  test::TempFolder dir("graph_print_params");
  ASSERT_TRUE(OpenPdf(dir.path() + "/params.pdf"));
  SPrintParam& print = d.doc.GetPrintParamRecord();
  const int widths[] = {2, 4, 8, 12, 25};
  for (int code = 0; code < 5; ++code) {
    SCOPED_TRACE(code);
    print.SetLineWidth(code);
    print.SetLegendPosition(code % 4);
    print.SetColorMode(code % 2);
    CPrintInfo info;
    root->Print(&printer, &info);
    CGNgGraph* graph = root->GetWaveform()->GetGraph();
    EXPECT_EQ(graph->GetPrintFrameWidth(), widths[code]);
    EXPECT_EQ(graph->GetNgTimeAxis()->GetPrintLineWidth(), widths[code]);
    EXPECT_EQ(graph->GetLegendLayoutKind(), code % 4);
    EXPECT_EQ(CGIsColorPrint(), code % 2 != 0);
    root->EndPrint();
  }
  CGSetColorPrint(true);
}

// A small picture, as an image mark's payload holds one.
std::vector<uint8_t> Picture() {
  return test::PngImage(32, 24, [](int, int y) -> COLORREF { return y < 12 ? RGB(90, 160, 230) : RGB(40, 150, 60); });
}

// With image marks the strip takes the print-parameter share of the room below the header and
// the graph starts below it; a document without images prints none, and image marks whose
// pictures do not decode keep no blank strip.
TEST_F(GraphRootPrint, TheImageStripTakesItsShareAboveTheGraph) {
  PrintedDocument d(601, {2});
  ASSERT_TRUE(d.loaded);
  Make(d.doc);
  auto* images = CGCast<CGGraphImagePrinter>(root->FindChildByClass(&CGGraphImagePrinter::kClassDesc));
  ASSERT_NE(images, nullptr);
  CGNgImageInfoGroup group(nullptr, 0);
  images->SetImages(&group);
  test::TempFolder dir("graph_print_strip");
  ASSERT_TRUE(OpenPdf(dir.path() + "/strip.pdf"));
  d.doc.GetPrintParamRecord().SetImageMarkOccupation(30);
  CPrintInfo none;
  root->Print(&printer, &none);
  EXPECT_EQ(images->GetState() & CG_STATE_VISIBLE, 0u) << "no image, no strip";
  root->EndPrint();

  const uint8_t junk[] = {7, 8, 9};
  ASSERT_NE(group.AddImage(1, 0, 0, junk, 3, SPreciseTime{kFirst, 0}, SPreciseTime{kFirst + 5, 0}, 0.5), nullptr);
  CPrintInfo undecoded;
  root->Print(&printer, &undecoded);
  auto* header = CGCast<CGPrintHeader>(root->FindChildByClass(&CGPrintHeader::kClassDesc));
  const int64_t top = header->GetPrintHeight() + int64_t{CGGetBaseFontSize()} * CGGetPrintScale() / 2;
  EXPECT_EQ(images->GetState() & CG_STATE_VISIBLE, 0u) << "no picture, no strip";
  CGRect64 graph;
  root->GetPageController()->GetPrintRect(&graph);
  EXPECT_EQ(graph.top, top) << "the graph starts under the header";
  root->EndPrint();

  const std::vector<uint8_t> picture = Picture();
  ASSERT_NE(group.AddImage(2, 0, 0, picture.data(), int64_t(picture.size()), SPreciseTime{kFirst, 0},
                           SPreciseTime{kFirst + 5, 0}, 0.5),
            nullptr);
  CPrintInfo info;
  root->Print(&printer, &info);
  ASSERT_NE(images->GetState() & CG_STATE_VISIBLE, 0u);
  const int64_t room = root->GetPrintHeight() - top;
  CGRect64 strip, controller;
  images->GetPrintRect(&strip);
  root->GetPageController()->GetPrintRect(&controller);
  EXPECT_EQ(strip.top, top);
  EXPECT_EQ(strip.Height(), room * 30 / 100);
  EXPECT_EQ(strip.Width(), root->GetPrintWidth());
  EXPECT_EQ(controller.top, strip.bottom);
  EXPECT_EQ(controller.bottom, root->GetPrintHeight());
  images->SetImages(nullptr);
  root->EndPrint();
}

// A document's own image marks reach the printed strip: the strip prints the graph's image group,
// the one the document's image bar fills, and follows the group shown.
TEST_F(GraphRootPrint, TheDocumentsImageMarksPrintInTheStrip) {
  _SFAImageInfo image{};
  image.groupNumber = 1;
  image.firstDataPos = 10;
  image.secondDataPos = 20;
  const std::vector<uint8_t> picture = Picture();
  image.secondPayloadSize = static_cast<int32_t>(picture.size());
  PrintedDocument d(601, {2, 2}, {image}, {picture});
  ASSERT_TRUE(d.loaded);
  CImageDataManager* marks = d.doc.GetImageDataManager();
  ASSERT_NE(marks, nullptr);
  CGNgImageInfoGroup* group = GetGraphImageGroup(marks->GetImageBar());
  ASSERT_NE(group, nullptr);
  Make(d.doc);
  auto* images = CGCast<CGGraphImagePrinter>(root->FindChildByClass(&CGGraphImagePrinter::kClassDesc));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetImages(), group);
  EXPECT_EQ(group->GetEntryCount(), 0) << "the image belongs to group 1";
  d.doc.GetPrintParamRecord().SetImageMarkOccupation(30);
  test::TempFolder dir("graph_print_marks");
  ASSERT_TRUE(OpenPdf(dir.path() + "/marks.pdf"));
  CPrintInfo none;
  root->Print(&printer, &none);
  EXPECT_EQ(images->GetState() & CG_STATE_VISIBLE, 0u);
  root->EndPrint();

  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(1);
  root->ShowGroup();
  EXPECT_EQ(images->GetImages(), group);
  ASSERT_EQ(group->GetEntryCount(), 1);
  CPrintInfo info;
  root->Print(&printer, &info);
  EXPECT_NE(images->GetState() & CG_STATE_VISIBLE, 0u);
  CGRect64 strip;
  images->GetPrintRect(&strip);
  EXPECT_GT(strip.Height(), 0);
  root->EndPrint();

  // On paper: the picture's sky and grass stand in the strip.
  const std::string pdf = dir.path() + "/picture.pdf";
  ASSERT_TRUE(OpenPdf(pdf));
  CPrintInfo job;
  root->Print(&printer, &job);
  job.SetMaxPage(1);
  PrintAll(job);
  int status = -1;
  const std::string page = dir.path() + "/picture";
  test::RunCommand("pdftoppm -r 30 -f 1 -l 1 -singlefile '" + pdf + "' '" + page + "'", &status);
  ASSERT_EQ(status, 0);
  const std::string counts = test::RunCommand(
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + page +
          ".ppm').convert('RGB'); px = list(im.getdata()); near = lambda c: sum(1 for p in px if all(abs(p[i] - c[i]) "
          "< 12 for i in range(3))); print(near((90, 160, 230)), near((40, 150, 60)))\"",
      &status);
  ASSERT_EQ(status, 0) << counts;
  int sky = 0, grass = 0;
  ASSERT_EQ(std::sscanf(counts.c_str(), "%d %d", &sky, &grass), 2) << counts;
  EXPECT_GT(sky, 20) << "the picture is not printed";
  EXPECT_GT(grass, 20);
}

}  // namespace
}  // namespace ost
