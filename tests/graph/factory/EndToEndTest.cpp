// A builder-made NKT file loaded into the data document, its first group's channel places bound
// to a trend waveform area built through the extended factory: the cursor readouts equal the
// builder's samples, and the whole trend graph in the Light and the Dark style against golden
// images reviewed once by eye (OST_WRITE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "graph/engine/NgCursorValueEx.h"
#include "graph/engine/NgYAxis.h"
#include "graph/factory/GraphFactoryEx.h"
#include "graph/factory/GraphStyles.h"
#include "graph/overlays/NgGraphEx.h"
#include "graph/overlays/NgWaveform.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "platform/TextCodec.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// At one scan a second the record spans 599 seconds from the first scan to the last.
constexpr int kScans = 600;

// Two 16-bit channels with one decimal in one group, single values at one-second scans.
test::NktFileSpec TwoChannelFile() {
  test::NktFileSpec s = test::RealisticNktFile(false, false);
  // Copied by value, because the next line destroys the element it comes from.
  const test::NktChannelSpec model = s.channels[0];
  s.channels.clear();
  const char* names[] = {"Inlet", "Outlet"};
  for (int i = 0; i < 2; ++i) {
    test::NktChannelSpec c = model;
    // These pairs are what the group's places below refer to, so the keys and group.places must
    // change together.
    c.key = {1, static_cast<uint16_t>(i + 1)};
    c.format = 2;
    c.decimals = 1;
    c.unit = "degC";
    c.comment = names[i];
    c.tag = "TI-" + std::to_string(101 + i);
    // The spans are raw counts. With one decimal, -1000 to 2500 reads as -100.0 to 250.0, the
    // range DocumentRoot gives its axes.
    c.disp.span1 = -1000;
    c.disp.span2 = 2500;
    c.disp.groupFlag = 1;
    s.channels.push_back(c);
  }
  std::vector<test::NktGroupSpec> groups = *s.groups;
  test::NktGroupSpec group = groups[0];
  group.info.number = 1;
  group.info.name = "Boiler";
  group.places = {{1, 1}, {1, 2}};
  // The list is replaced by this single group, so GetGroup(0) in the tests is the one that holds
  // both channels.
  s.groups = std::vector<test::NktGroupSpec>{group};
  s.data.kind = 0;
  s.data.interval = 1000;
  s.data.scans = kScans;
  s.data.firstTime.seconds = 1767225600;  // 2026-01-01 00:00:00 UTC
  s.data.firstTime.milliseconds = 0;
  // The last scan lies kScans - 1 intervals after the first, as the first scan itself takes second
  // 0.
  s.data.lastTime.seconds = 1767225600 + kScans - 1;
  s.data.lastTime.milliseconds = 0;
  s.data.refIndex = 0;
  s.timeChanges = std::vector<test::TimeChangeSpec>{};
  s.batch.reset();
  s.alarms.reset();
  s.marks.reset();
  return s;
}

// The builder's value of a channel at a scan, in the channel's unit.
double BuiltValue(const test::NktFileSpec& spec, int channel, int64_t scan) {
  // The cast gives the sample its sign as a 16-bit value, and the division matches the one decimal
  // set in TwoChannelFile: raw -505 becomes -50.5.
  const auto raw =
      static_cast<int16_t>(test::NktSampleValue(spec.channels[static_cast<size_t>(channel)], channel, scan, 0));
  return raw / 10.0;
}

// A root that shows the document's first group in one waveform area. It keeps plain pointers to
// the document, which must outlive it. Its dark flag picks just the plot's background; the skins
// come from EndToEnd::ApplyStyle, so a test has to pass the same choice to both.
class DocumentRoot : public CGRoot {
 public:
  DocumentRoot(CGCore* parent, CGDataDoc* doc, bool dark)
      : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0), doc_(doc), dark_(dark) {}
  void Build() override {
    area = new CGNgWaveform(this, 0, 3, 0, 0, 760, 380, 1, 0);
    // The last argument is the number of channel painters. Each one brings two value boxes, one
    // per cursor, which is why the tests find a box at 2 * channel + cursor.
    area->BuildWithFactory(&factory, 150, 2, 2);
    CGZRGroupData* group = doc_->GetGroupDataManager()->GetGroup(0);
    CGNgChannel* channels[2] = {group->GetPlaceAdapter(0), group->GetPlaceAdapter(1)};
    // The steps from here build on each other by index: axis settings name a bound channel, and
    // display states name a bound channel and an axis. Channel i gets axis i, so the two curves do
    // not share a scale.
    area->BindChannels(2, channels);
    SNgYAxisSetting axes[2];
    for (int i = 0; i < 2; ++i) {
      axes[i].shown = 1;
      axes[i].lower = -100;
      axes[i].upper = 250;
      axes[i].channelIndex = i;
    }
    area->SetAxisSettings(2, axes);
    SNgChannelDisplayState states[2];
    const COLORREF colours[] = {RGB(220, 40, 40), RGB(40, 120, 220)};
    for (int i = 0; i < 2; ++i) {
      states[i].shown = 1;
      states[i].channelArrayIndex = i;
      states[i].axisIndex = i;
      states[i].colour = colours[i];
    }
    area->SetChannelLayout(2, states, 0, nullptr);
    for (int i = 0; i < 2; ++i) {
      CGNgYAxis* axis = area->GetYAxisAt(i);
      axis->SetRange(-100.0, 250.0);
      axis->SetState(CG_STATE_ACTIVE);
    }
    CGNgGraph* graph = area->GetGraph();
    graph->SetBackColor(dark_ ? 0x025E5E5E : RGB(255, 255, 255));
    const SPreciseTime start = doc_->GetStartTime(), end = doc_->GetLastDataTime(doc_->GetDataCount());
    graph->SetDataRange(start, end);
    graph->SetScrollRange(start, end);
    area->SetSelection(0, 0);
    area->LayoutAll();
    // Half of the record is in view, seconds 0 to 300. The tests start their cursor searches at
    // scan 270 or earlier to keep the cursors inside this window.
    graph->SetVisibleRange(start, PreciseTimeAddSeconds(start, 300));
    area->SetCursorShowValues(true);
  }
  // The page: the screen's layout at the print scale.
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    // The base class prints first, then the whole tree is laid out again at the page's print
    // scale, which reaches the override below.
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    // The page rectangle is the screen size times k, so 760 x 380 at scale 2 becomes 1520 x 760.
    // It is set before the base call, which handles the rest of the layout.
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }

  CGraphFactoryEx factory;
  // Null until Build has run; the tests read it straight after Show.
  CGNgWaveform* area = nullptr;

 private:
  CGDataDoc* doc_;
  bool dark_;
};

// Writes the built file to a temporary folder and loads it into a fresh document for each test.
// The specification is kept beside the document, so expected values come from the builder and not
// from the code under test.
class EndToEnd : public test::SkinTest {
 protected:
  void SetUp() override {
    test::SkinTest::SetUp();
    spec_ = TwoChannelFile();
    ASSERT_TRUE(folder_.ok());
    const std::string path = folder_.path() + "/boiler.nkt";
    ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec_)));
    doc_.NewDocument();
    ASSERT_EQ(doc_.LoadDocument(Utf8ToUtf16(path).c_str()), 1);
    // The tests address samples by scan number, so a short load has to stop here. A fatal failure
    // in SetUp keeps the test body from running.
    ASSERT_EQ(doc_.GetDataCount(), kScans);
  }
  void TearDown() override {
    // The box widths are static and shared by all cursor boxes, so they are reset to keep one
    // test's widths out of the next.
    CGNgCursorValueEx::ResetBoxWidths();
    test::SkinTest::TearDown();
  }

  void ApplyStyle(bool dark) {
    CGApplySkinStyle(dark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
    ApplyGraphSkinA(dark ? NgGraphDarkSkinA() : NgGraphLightSkinA());
    ApplyGraphSkinB(dark ? NgGraphDarkSkinB() : NgGraphLightSkinB());
  }

  // With OST_WRITE_GOLDEN set, the produced picture replaces the golden one and nothing is
  // compared, so such a run says nothing about correctness. Otherwise up to tolerance differing
  // pixels pass.
  void ExpectGolden(const std::string& produced, const std::string& name, long tolerance) {
    const std::string golden = test::SourceDir() + "/tests/graph/golden/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      std::filesystem::copy_file(produced, golden, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    const long differing = test::DifferingPixels(golden, produced, 5);
    // A negative count means that no comparison took place. The assertion leaves just this helper,
    // so a caller's loop goes on to its next style.
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
  }

  // The first scan from `from` on at which both channels hold a normal sample.
  int64_t NormalScan(int64_t from) {
    for (int64_t scan = from; scan < kScans; ++scan) {
      bool normal = true;
      for (int channel = 0; channel < 2; ++channel) {
        double value = 0;
        uint16_t word = 0;
        doc_.GetGroupDataManager()->GetGroup(0)->GetPlaceAdapter(channel)->GetValueExact(doc_.GetTimeOfDataNo(scan),
                                                                                         value, word);
        // The top four bits of the status word are zero for a normal sample: 0x0003 >> 12 is 0,
        // while 0x1000 >> 12 is 1.
        normal = normal && (word >> 12) == 0;
      }
      if (normal) return scan;
    }
    // With no normal scan left the start is handed back unchanged, so a caller that depends on a
    // normal sample must check the status itself, as the readout test does.
    return from;
  }

  // Members are destroyed in reverse order, so the document goes before the folder that holds its
  // file.
  test::TempFolder folder_{"end_to_end"};
  test::NktFileSpec spec_;
  CGDataDoc doc_;
};

TEST_F(EndToEnd, CursorReadoutsEqualTheBuildersSamples) {
  // The fonts are pinned before the screen exists, since box widths and text layout depend on
  // them.
  ASSERT_TRUE(test::UsePinnedFonts());
  ApplyStyle(false);
  test::TestScreen screen({.client = {760, 380}});
  auto* root = screen.Show<DocumentRoot>(&doc_, false);
  CGNgGraph* graph = root->area->GetGraph();
  auto* cursor = CGCast<CGNgGraphCursorEx>(graph->GetNgCursor());
  ASSERT_NE(cursor, nullptr);
  int checked = 0;
  for (const int64_t from : {40, 90, 150, 222, 270}) {
    // Both cursors on scans the builder laid as normal samples.
    const int64_t scans[2] = {NormalScan(from), NormalScan(NormalScan(from) + 1)};
    SCOPED_TRACE(scans[0]);
    root->area->SetCursorTimes(doc_.GetTimeOfDataNo(scans[0]), doc_.GetTimeOfDataNo(scans[1]));
    // New cursor times reach the boxes through the buffers and the layout, so both calls come
    // before any text is read.
    graph->UpdateBuffers();
    root->area->LayoutAll();
    for (int channel = 0; channel < 2; ++channel) {
      CGNgChannel* place = doc_.GetGroupDataManager()->GetGroup(0)->GetPlaceAdapter(channel);
      for (int k = 0; k < 2; ++k) {
        const int64_t at = scans[k];
        double value = 0;
        uint16_t word = 0;
        place->GetValueExact(doc_.GetTimeOfDataNo(at), value, word);
        ASSERT_EQ(word >> 12, 0);
        // The document answers the builder's value, and the box writes it.
        EXPECT_DOUBLE_EQ(value, BuiltValue(spec_, channel, at));
        CString expected;
        expected.Format(u"%.*lf", place->GetDecimals(), BuiltValue(spec_, channel, at));
        // Boxes are ordered by channel, then cursor: channel 1 at the second cursor is box 3. Both
        // sides are turned into UTF-8 so that a failure prints readable text.
        EXPECT_EQ(Utf16ToUtf8(cursor->GetBox(2 * channel + k)->GetValueText().c_str()), Utf16ToUtf8(expected.c_str()))
            << channel << " " << k;
        ++checked;
      }
    }
  }
  // Five starts, two channels and two cursors make 20 comparisons; the count proves that no loop
  // was cut short.
  EXPECT_EQ(checked, 20);
}

TEST_F(EndToEnd, WholeTrendGraphInTheLightAndTheDarkStyle) {
  ASSERT_TRUE(test::UsePinnedFonts());
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    // The style is applied before the screen and its root are made, so each pass builds its graph
    // under its own skin.
    ApplyStyle(dark);
    test::TestScreen screen({.client = {760, 380}});
    auto* root = screen.Show<DocumentRoot>(&doc_, dark);
    CGNgGraph* graph = root->area->GetGraph();
    root->area->SetCursorTimes(doc_.GetTimeOfDataNo(NormalScan(60)), doc_.GetTimeOfDataNo(NormalScan(180)));
    // Buffers, layout and painting follow in this order because each uses the result of the one
    // before; the picture is written last.
    graph->UpdateBuffers();
    root->LayoutAll();
    root->PaintToBackBuffer();
    screen.Invalidate();
    const std::string png = folder_.path() + (dark ? "/dark.png" : "/light.png");
    ASSERT_TRUE(screen.WritePng(png));
    // Out of 760 x 380 = 288,800 pixels, 80 may differ.
    ExpectGolden(png, dark ? "trend_graph_dark" : "trend_graph_light", 80);
  }
}

TEST_F(EndToEnd, PrintedBoxesFitThePlotAndCarryTheReadouts) {
  ASSERT_TRUE(test::UsePinnedFonts());
  ApplyStyle(false);
  test::TestScreen screen({.client = {760, 380}});
  auto* root = screen.Show<DocumentRoot>(&doc_, false);
  CGNgGraph* graph = root->area->GetGraph();
  const int64_t a = NormalScan(60), b = NormalScan(200);
  root->area->SetCursorTimes(doc_.GetTimeOfDataNo(a), doc_.GetTimeOfDataNo(b));
  SPreciseTime vs, ve;
  graph->GetViewRange(vs, ve);
  // The current view is passed for both spans, so the paper shows the same 300 seconds as the
  // screen and both cursors fall inside the plot.
  graph->SetPrintSpans(vs, ve, vs, ve);
  graph->UpdateBuffers();
  root->LayoutAll();
  const std::string pdf = folder_.path() + "/graph.pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  auto* cursor = CGCast<CGNgGraphCursorEx>(graph->GetNgCursor());
  // The shared print width is the cursor's from the longest readout, and the boxes shown on paper
  // lie inside the printed plot without overlapping.
  // (the page's print scale is the one of the scales 2..40 that gives it)
  int scale = 0;
  // Printing does not hand back its scale, so it is recovered by trying each one until the
  // cursor's own width equals the shared width. The first match ends the search, and 0 means that
  // none fitted.
  for (int s = 2; s <= 40 && scale == 0; ++s)
    if (cursor->GetPrintBoxWidth(s) == CGNgCursorValueEx::GetPrintBoxWidth()) scale = s;
  EXPECT_GT(scale, 0) << CGNgCursorValueEx::GetPrintBoxWidth();
  RECT plot;
  graph->GetNgPlotScreen()->GetPrintRectInRoot(&plot);
  std::vector<RECT> shown;
  for (int i = 0; i < cursor->GetBoxCount(); ++i) {
    CGNgCursorValueEx* box = cursor->GetBox(i);
    // Boxes hidden by the overlap rule have no place on paper and are left out of both checks.
    if (!CGHasState(box, CG_STATE_VISIBLE)) continue;
    RECT r;
    box->GetPrintRectInRoot(&r);
    EXPECT_TRUE(r.left >= plot.left && r.right <= plot.right && r.top >= plot.top && r.bottom <= plot.bottom) << i;
    // The comparisons are strict, so boxes that merely touch pass: 0 to 70 beside 70 to 140 fails
    // 70 < 70 and counts as apart.
    for (const RECT& q : shown)
      EXPECT_FALSE(r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom);
    shown.push_back(r);
  }
  // Without a visible box the loop above would pass without checking anything.
  ASSERT_FALSE(shown.empty());
  // The page's text holds the readout of Cursor A on the first channel.
  CString expected;
  CGNgChannel* place = doc_.GetGroupDataManager()->GetGroup(0)->GetPlaceAdapter(0);
  expected.Format(u"%.*lf", place->GetDecimals(), BuiltValue(spec_, 0, a));
  // The pdftotext tool must be installed; the final dash sends the text to standard output. The
  // search covers the whole page, so it shows that the readout was printed, not where.
  const std::string text = test::RunCommand("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find(Utf16ToUtf8(expected.c_str())), std::string::npos) << text;
}

}  // namespace
}  // namespace ost
