// The whole circular chart, 600 x 600 with three channels, alarm rings, trip circles and the
// cursor, in value display and in min/max display, against golden images reviewed once by eye
// (OST_WRITE_GOLDEN=1 writes them anew); and the paint order of channels sharing value rings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/circle/CircleAlarm.h"
#include "graph/circle/CircleCursor.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleTrip.h"
#include "graph/circle/CircleYAxis.h"
#include "platform/TextCodec.h"
#include "platform/TimeZone.h"
#include "platform/gdi/Image.h"
#include "tests/graph/GraphFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr const char* kGolden = "tests/graph/circle/golden";
constexpr COLORREF kColors[3] = {0x020000FF, 0x0200C000, 0x02FF8000};

struct FullChart {
  // Under a root the root owns the chart; without one the chart owns it.
  explicit FullChart(int mode, CGCore* root = nullptr) {
    master.CreateManagers();
    CGCircleTrendAxis::ResetTexts();
    CGCircleData::ResetBuffer();
    auto* made = new CGCircleGraph(root, 0, 3, 0, 0, 600, 621, 0, 0, 14);
    if (!root) owned.reset(made);
    graph = made;
    screen = new CGCircleScreen(graph, 0, 3, 0x02808080, 0x02606060, 0);
    axis = new CGCircleTrendAxis(graph, 0, 3, 0, 0, 600, 600, 0x02FFFFFF);
    trips = new CGCircleTripManager(graph, 0, 3, 0, 0, 600, 600, 1);
    screen->Build(3);
    screen->SetTimeAxis(axis);
    for (int c = 0; c < 3; ++c) {
      auto* rings = new CGCircleYAxis(graph, 0, 3, 300, 0, 8, 100, kColors[c]);
      rings->SetRange(c == 2 ? -50.0 : 0.0, 100.0);
      rings->SetText(CString(c == 0 ? u"Flow" : (c == 1 ? u"Level" : u"Temp")));
    }
    axis->SetSampleInterval(1);
    axis->SetRevolutionSeconds(3600);
    axis->SetOriginMidnight(1718000000 - 1718000000 % 86400);
    TIME_ZONE_INFORMATION utc{};
    axis->SetTimeZone(utc);
    axis->SetText(CString(u"Time"));
    for (int c = 0; c < 3; ++c) {
      std::vector<double> values(3000), minimums(3000), maximums(3000);
      std::vector<uint8_t> alarms(3000, 0);
      for (int i = 0; i < 3000; ++i) {
        const double v = 50 + 35 * std::sin(i * (0.004 + 0.002 * c) + c);
        values[static_cast<size_t>(i)] = v;
        minimums[static_cast<size_t>(i)] = v - 6 - 2 * c;
        maximums[static_cast<size_t>(i)] = v + 6 + 2 * c;
        if (v > 75) alarms[static_cast<size_t>(i)] |= 0x01;
        if (v < 25) alarms[static_cast<size_t>(i)] |= 0x04;
      }
      channels[c].SetValues(values);
      channels[c].Store().minimums = minimums;
      channels[c].Store().maximums = maximums;
      channels[c].SetAlarms(alarms);
      screen->SetChannelData(c, &channels[c]);
      records[c] = SCircleChannelDisplay{1, static_cast<int16_t>(c), kColors[c]};
    }
    screen->SetChannels(3, records);
    screen->SetDisplayMode(mode);
    screen->SetAlarmsVisible(1);
    screen->SetPointCount(3000);
    trips->CreateTrips(3);
    SChannelTripSetting settings[3];
    for (int c = 0; c < 3; ++c) {
      settings[c].shown[0] = settings[c].shown[1] = 1;
      settings[c].setPoints[0] = 80;
      settings[c].setPoints[1] = 20;
    }
    trips->ApplyTripSettings(3, settings);
    graph->SelectChannel(0);
    for (int c = 0; c < 3; ++c) graph->GetValueAxis(c)->SetState(3);
    graph->LayoutAll();
    // The value axes span from the alarm band's outer edge to just inside the outer circle.
    int outerTop = 0, innerTop = 0;
    graph->GetRadii(outerTop, innerTop);
    for (int c = 0; c < 3; ++c) {
      CGCircleYAxis* rings = graph->GetValueAxis(c);
      const int bottom = innerTop - screen->GetAlarmBandWidth();
      rings->SetPosSize(rings->Rect().left, outerTop + 1, 8, bottom - outerTop - 1);
    }
    graph->LayoutAxes();
    screen->Layout();
    screen->GetAlarmManager()->LayoutAll();
    screen->GetCursor()->SetDataCount(3000);
    screen->GetCursor()->SetFirst(2500);
    screen->GetCursor()->SetSecond(2500);
  }
  // The font cache: rotated rim labels need their own fonts.
  CGRootMaster master;
  std::unique_ptr<CGCircleGraph> owned;
  CGCircleGraph* graph = nullptr;
  CGCircleScreen* screen = nullptr;
  CGCircleTrendAxis* axis = nullptr;
  CGCircleTripManager* trips = nullptr;
  test::FakeChannel channels[3];
  SCircleChannelDisplay records[3];
};

void ExpectGolden(const CBitmap& bitmap, const std::string& name, long tolerance, const test::TempFolder& dir) {
  const std::string golden = test::SourceDir() + "/" + kGolden + "/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    ASSERT_TRUE(WritePng(bitmap, CString(Utf8ToUtf16(golden))));
    return;
  }
  const std::string produced = dir.path() + "/" + name + ".png";
  ASSERT_TRUE(WritePng(bitmap, CString(Utf8ToUtf16(produced))));
  const long differing = test::DifferingPixels(golden, produced, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

TEST(CircleGolden, ThreeChannelChartInBothDisplays) {
  test::TempFolder dir("circle_golden");
  for (int mode : {1, 2}) {
    FullChart chart(mode);
    test::RecordingDC dc(600, 621);
    chart.graph->Paint(dc.dc());
    ExpectGolden(dc.bitmap(), mode == 1 ? "circle_values" : "circle_minmax", 80, dir);
  }
}

TEST(CircleGolden, RedrawUnderTheCursorLeavesTheChartWithoutIt) {
  const auto differing = [](test::RecordingDC& a, test::RecordingDC& b) {
    int n = 0;
    for (int y = 0; y < 621; ++y) {
      // The screen's last two columns are left as they were.
      for (int x = 0; x < 598; ++x) n += a.dc()->GetPixel(x, y) != b.dc()->GetPixel(x, y);
    }
    return n;
  };
  for (int mode : {1, 2}) {
    FullChart chart(mode);
    test::RecordingDC without(600, 621);
    chart.screen->SetCursorVisible(0);
    chart.graph->Paint(without.dc());
    chart.screen->SetCursorVisible(1);
    test::RecordingDC with(600, 621);
    chart.graph->Paint(with.dc());
    ASSERT_GT(differing(with, without), 100) << mode;
    // Twice: the caption's text is not drawn over itself.
    chart.graph->RedrawUnderCursor(with.dc());
    chart.graph->RedrawUnderCursor(with.dc());
    EXPECT_EQ(differing(with, without), 0) << mode;
    // The cursor's erase is the same repaint.
    chart.graph->Paint(with.dc());
    chart.screen->GetCursor()->FillBackground(with.dc());
    EXPECT_EQ(differing(with, without), 0) << mode;
  }
}

// A root holding the chart in value display, printed as one page.
class CircleRoot : public CGRoot {
 public:
  explicit CircleRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0) {}
  void Build() override { chart = std::make_unique<FullChart>(1, this); }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }
  std::unique_ptr<FullChart> chart;
};

TEST(CircleGolden, PrintedPage) {
  test::ZoneScope zone("UTC");
  test::TempFolder dir("circle_print");
  test::TestScreen host({.client = {600, 621}});
  auto* root = host.Show<CircleRoot>();
  ASSERT_TRUE(root->chart);
  const std::string pdf = dir.path() + "/circle.pdf";
  ASSERT_EQ(host.PrintToPdf(pdf), 1);
  const std::string page = dir.path() + "/circle_page";
  test::RunCommand("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + page + "'");
  const std::string golden = test::SourceDir() + "/" + kGolden + "/circle_printed.png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(page + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, page + ".png", 5);
  ASSERT_GE(differing, 0);
  EXPECT_LE(differing, 80);
}

// Counts the outlines a pass sends.
struct OutlineCount : IGraphDrawObserver {
  void OnPolyline(CDC*, const POINT*, int) override { ++lines; }
  void OnPolygon(CDC*, const POINT*, int) override { ++polygons; }
  int lines = 0, polygons = 0;
};

TEST(CircleGolden, PrintingPutsEachWaveOnThePageOnce) {
  for (int mode : {1, 2}) {
    FullChart chart(mode);
    chart.graph->SetPrintRect(chart.graph->Rect());
    chart.graph->ScalePrintLayoutAll(1);
    test::RecordingDC dc(600, 621);
    // The print pass takes the range of the last screen paint.
    chart.graph->Paint(dc.dc());
    OutlineCount whole, data;
    IGraphDrawObserver* previous = CGSetGraphDrawObserver(&whole);
    chart.graph->PrintPaint(dc.dc(), nullptr);
    CGSetGraphDrawObserver(&data);
    chart.screen->PrintData(dc.dc(), nullptr);
    chart.screen->PrintCursor(dc.dc(), nullptr);
    CGSetGraphDrawObserver(previous);
    ASSERT_GT(data.lines + data.polygons, 0) << mode;
    // The waves, alarm sectors and cursor marks of the page are those of one data and cursor
    // pass.
    EXPECT_EQ(whole.lines, data.lines) << mode;
    EXPECT_EQ(whole.polygons, data.polygons) << mode;
  }
}

TEST(CircleGolden, ATiledPageShowsTheChartMovedByItsTileOffset) {
  // The disc, its rings, spokes, trips, alarms and waves of a tile are those of the untiled
  // page moved by the tile's offset.
  FullChart chart(1);
  chart.graph->SetPrintRect(chart.graph->Rect());
  chart.graph->ScalePrintLayoutAll(1);
  // The print pass takes the range of the last screen paint.
  test::RecordingDC screen(600, 621);
  chart.graph->Paint(screen.dc());
  const auto printTile = [&](test::RecordingDC& dc) {
    chart.screen->PrintPaint(dc.dc(), nullptr);
    chart.screen->PrintOverlays(dc.dc(), nullptr);
    chart.screen->PrintData(dc.dc(), nullptr);
  };
  test::RecordingDC whole(600, 621), tile(600, 621);
  printTile(whole);
  chart.graph->SetPrintPageGrid(1, 1, 0, 0, -40, -30);
  chart.graph->SetPrintPage(0);
  printTile(tile);
  int checked = 0, differing = 0;
  for (int y = 40; y < 560; y += 3) {
    for (int x = 60; x < 540; x += 3) {
      ++checked;
      differing += whole.dc()->GetPixel(x, y) != tile.dc()->GetPixel(x - 40, y - 30);
    }
  }
  EXPECT_EQ(differing, 0) << checked;
}

TEST(CircleGolden, SelectedChannelPaintsLastAfterThoseSharingItsRings) {
  FullChart chart(1);
  CGCircleData* p0 = chart.screen->GetPainter(0);
  CGCircleData* p1 = chart.screen->GetPainter(1);
  CGCircleData* p2 = chart.screen->GetPainter(2);
  p0->SetRings(p2->GetRings());
  chart.screen->SelectData(2);
  // Drawn from the last to the first: 1, 0, 2.
  EXPECT_EQ(chart.screen->PaintOrder(), (std::vector<CGCircleData*>{p2, p0, p1}));
  chart.screen->SelectData(7);
  EXPECT_TRUE(chart.screen->PaintOrder().empty());
}

}  // namespace
}  // namespace ost
