// The whole circular trend chart, 600 x 621 with three channels on their value rings, the time
// grid in the skin colours, the selected channel's scale and two marks, on screen and printed to a PDF page (pdftoppm),
// against golden images reviewed once by eye (OST_WRITE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "graph/circle/CircleData.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "platform/TextCodec.h"
#include "platform/TimeZone.h"
#include "platform/gdi/Image.h"
#include "tests/graph/GraphFixture.h"
#include "tests/graph/circular/CircularChart.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr const char* kGolden = "tests/graph/circular/golden";
// COLORREF keeps red in the low byte, so these are red, green and blue; each one colours both the
// value axis and the curve of its channel.
constexpr COLORREF kColors[3] = {0x020000FF, 0x0200A000, 0x02FF8000};

// With no root the chart belongs to `owned`; with a root `owned` stays empty and `chart` is a
// plain pointer that this struct does not delete. The channels, display records and mark list are
// members because the chart is handed their addresses.
struct FullChart {
  explicit FullChart(CGCore* root = nullptr) {
    master.CreateManagers();
    // Font mode, axis texts, the data buffer and the grid colours are set through class-wide
    // calls, so they are put into a known state here before the chart is made; otherwise an
    // earlier test could change the picture.
    CGFontSizeType::SetMode(0);
    CGCircleTrendAxis::ResetTexts();
    CGCircleData::ResetBuffer();
    CGNgCircleTrendAxis::SetGridColors(0x02404040, 0x02C0C0C0);
    CGNgCircleSpecGridAxis::SetGridColors(0x02404040, 0x02C0C0C0);
    auto* made = new CGNgCircleGraph(root, 0, 3, 0, 0, 600, 621, 16, 14);
    if (!root) owned.reset(made);
    chart = made;
    chart->BuildParts(nullptr, 150, 3, 1);
    chart->SetBackColor(0x02FFFFFF);
    CGNgCircleTrendAxis* axis = chart->GetNgTimeAxis();
    axis->SetSampleInterval(1);
    axis->SetRevolutionSeconds(3600);
    // Rounds down to a whole UTC day: 1718000000 % 86400 is 22400, which leaves 1717977600. The
    // zeroed zone record below has no bias, so the machine's own time zone does not shift the
    // axis.
    axis->SetOriginMidnight(1718000000 - 1718000000 % 86400);
    TIME_ZONE_INFORMATION utc{};
    axis->SetTimeZone(utc);
    axis->SetText(CString(u"Time"));
    axis->SetScreenGridLevel(2);
    axis->SetPrintGridLevel(2);
    SNgYAxisSetting settings[3];
    const char16_t* names[3] = {u"Flow", u"Level", u"Temperature of the boiler"};
    const char16_t* units[3] = {u"m3/h", u"", u"degC"};
    for (int c = 0; c < 3; ++c) {
      SNgYAxisSetting& s = settings[c];
      s.shown = 1;
      s.colour = kColors[c];
      // The third channel gets a different range, -50 to 250, so its scale differs from the 0 to
      // 100 of the other two.
      s.lower = c == 2 ? -50 : 0;
      s.upper = c == 2 ? 250 : 100;
      s.gridDensity = 2;
      std::u16string(names[c]).copy(s.name, 127);
      std::u16string(units[c]).copy(s.unit, 15);
    }
    chart->SetAxisSettings(3, settings);
    CGCircleScreen* screen = chart->GetScreen();
    for (int c = 0; c < 3; ++c) {
      std::vector<double> values(3000);
      // The values stay between 15 and 85, inside each channel's range, so no curve is clipped.
      // Frequency and phase both depend on c, which keeps the curves apart: channel 0 starts at
      // 50, channel 1 at about 79.5.
      for (int i = 0; i < 3000; ++i) values[static_cast<size_t>(i)] = 50 + 35 * std::sin(i * (0.004 + 0.002 * c) + c);
      channels[c].SetValues(values);
      screen->SetChannelData(c, &channels[c]);
      records[c] = SCircleChannelDisplay{1, static_cast<int16_t>(c), kColors[c]};
    }
    screen->SetChannels(3, records);
    screen->SetDisplayMode(1);
    screen->SetPointCount(3000);
    chart->SetSelectedGroup(2);
    chart->SetDisplayKind(1);
    // Both marks lie inside the window of samples 0 to 2999 set below.
    list.marks = {test::FakeMarkList::Mark{1, -1, 2990, u"start", 0x020000FF, 0},
                  test::FakeMarkList::Mark{2, -1, 2000, u"check", 0x02008000, 1}};
    chart->GetMarkManager()->SetMarkList(&list);
    // The bounds are inclusive, so 0 to 2999 covers all 3000 points. At an interval of 1 and 3600
    // to a revolution they fill five sixths of the circle.
    chart->SetTimeWindow(0, 2999, 0, 2999);
    chart->LayoutAll();
    chart->Layout();
  }
  CGRootMaster master;
  std::unique_ptr<CGNgCircleGraph> owned;
  CGNgCircleGraph* chart = nullptr;
  test::FakeChannel channels[3];
  SCircleChannelDisplay records[3];
  test::FakeMarkList list;
};

// In write mode the bitmap becomes the new golden image and nothing is compared. A failed ASSERT
// leaves only this helper, not the calling test.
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
  // A negative count means that the comparison itself failed. It has to be ruled out first, since
  // it would also pass the upper limit below.
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

// The limit of 80 pixels is about 0.02 percent of the 372600 in the picture.
TEST(CircularGolden, ChartOnScreen) {
  test::TempFolder dir("circular_golden");
  FullChart chart;
  test::RecordingDC dc(600, 621);
  chart.chart->Paint(dc.dc());
  ExpectGolden(dc.bitmap(), "circular_screen", 80, dir);
}

class CircularRoot : public CGRoot {
 public:
  explicit CircularRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0) {}
  // Passing the root as parent leaves `owned` empty in FullChart, while the struct itself lives as
  // long as this root.
  void Build() override { chart = std::make_unique<FullChart>(this); }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  // The print rectangle is the screen size times k, so a width of 600 at k = 4 becomes 2400. It is
  // set before the base step, and that step is called on CGPrimitive directly, passing over
  // CGRoot.
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }
  std::unique_ptr<FullChart> chart;
};

TEST(CircularGolden, PrintedPage) {
  test::ZoneScope zone("UTC");
  test::TempFolder dir("circular_print");
  test::TestScreen host({.client = {600, 621}});
  auto* root = host.Show<CircularRoot>();
  ASSERT_TRUE(root->chart);
  const std::string pdf = dir.path() + "/circular.pdf";
  ASSERT_EQ(host.PrintToPdf(pdf), 1);
  const std::string page = dir.path() + "/circular_page";
  // With -singlefile pdftoppm adds no page number to the name, so the result is exactly `page`
  // plus ".png", the path used below.
  test::RunCommand("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + page + "'");
  const std::string golden = test::SourceDir() + "/" + kGolden + "/circular_printed.png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    // copy_file reports an error when the target exists unless overwriting is asked for, so
    // renewing an existing golden image needs this option.
    std::filesystem::copy_file(page + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, page + ".png", 5);
  ASSERT_GE(differing, 0);
  EXPECT_LE(differing, 80);
}

}  // namespace
}  // namespace ost
