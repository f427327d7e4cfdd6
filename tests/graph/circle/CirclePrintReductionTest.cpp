// The min/max bands of a dense circular chart on paper: reduced to one min/max pair per printed
// pixel of arc, the page rasterised at the printer's 600 dpi is the page that prints every
// sample's pair but for single pixels on the bands' edges, and far smaller.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleYAxis.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr int kSize = 600, kPoints = 36000, kChannels = 3;

// A root holding a chart of three channels in min/max display over 36,000 noisy samples a
// revolution (several samples a printed pixel of arc), with a gap and an out-of-range stretch.
class DenseRoot : public CGRoot {
 public:
  explicit DenseRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0) {}
  void Build() override {
    store = std::make_shared<test::SampleStore>();
    store->values.resize(kPoints);
    store->statuses.assign(kPoints, 0);
    for (int i = 0; i < kPoints; ++i) {
      store->values[static_cast<size_t>(i)] = 50 + 40 * std::sin(i * 0.0013) + 8 * std::sin(i * 0.71) + 3 * std::sin(i * 2.3);
      if (i >= 20000 && i < 20400) store->statuses[static_cast<size_t>(i)] = CG_SAMPLE_NO_DATA;
    }
    store->BuildIndex();
    CGCircleTrendAxis::ResetTexts();
    CGCircleData::ResetBuffer();
    auto* graph = new CGCircleGraph(this, 0, 3, 0, 0, kSize, kSize + 21, 0, 0, 14);
    auto* screen = new CGCircleScreen(graph, 0, 3, 0x02FFFFFF, 0x02FFFFFF, kPoints);
    auto* axis = new CGCircleTrendAxis(graph, 0, 3, 0, 0, kSize, kSize, 0x02FFFFFF);
    screen->Build(kChannels);
    screen->SetTimeAxis(axis);
    axis->SetRevolutionSeconds(3600);
    axis->SetSampleInterval(0.1);
    std::vector<SCircleChannelDisplay> records;
    for (int c = 0; c < kChannels; ++c) {
      auto* rings = new CGCircleYAxis(graph, 0, 3, kSize / 2, 30, 8, 230, 0x02FFFFFF);
      rings->SetRange(-20.0 - 60 * c, 120.0 + 10 * c);
      feeds.push_back(std::make_unique<test::FakeChannel>(store));
      screen->SetChannelData(c, feeds.back().get());
      records.push_back(SCircleChannelDisplay{1, static_cast<int16_t>(c), 0x02000000u | (0x500000u >> (8 * c))});
    }
    screen->SetChannels(kChannels, records.data());
    screen->SetDisplayMode(2);
    graph->LayoutAll();
    screen->Layout();
    axis->UpdateIndexRange();
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }

  std::shared_ptr<test::SampleStore> store;
  std::vector<std::unique_ptr<test::FakeChannel>> feeds;
};

struct BandPoints : IGraphDrawObserver {
  void OnPolyline(CDC*, const POINT*, int) override {}
  void OnPolygon(CDC*, const POINT*, int n) override { points += n; }
  long points = 0;
};

class EverySample {
 public:
  explicit EverySample(bool on) : was_(CGNgCircleData::GetPrintEverySample()) { CGNgCircleData::SetPrintEverySample(on); }
  ~EverySample() { CGNgCircleData::SetPrintEverySample(was_); }
  EverySample(const EverySample&) = delete;
  EverySample& operator=(const EverySample&) = delete;

 private:
  bool was_;
};

TEST(CirclePrintReduction, APairAPixelPrintsThePageOfEverySampleButOnTheBandsEdges) {
  test::TempFolder dir("circle_reduced");
  test::TestScreen host({.client = {kSize, kSize + 21}});
  host.Show<DenseRoot>();
  struct Page {
    std::string pdf, png;
    long points = 0;
  };
  Page pages[2];
  // A first page lays the chart out for paper once; the compared pages follow it.
  ASSERT_EQ(host.PrintToPdf(dir.path() + "/first.pdf"), 1);
  for (int every = 0; every < 2; ++every) {
    EverySample mode(every == 1);
    Page& page = pages[every];
    page.pdf = dir.path() + (every ? "/every.pdf" : "/reduced.pdf");
    BandPoints count;
    IGraphDrawObserver* previous = CGSetGraphDrawObserver(&count);
    const int printed = host.PrintToPdf(page.pdf);
    CGSetGraphDrawObserver(previous);
    ASSERT_EQ(printed, 1);
    page.points = count.points;
    // The chart's corner of the page at the printer's resolution, without smoothing, so that a
    // pixel differs whenever coverage does.
    const std::string stem = page.pdf.substr(0, page.pdf.size() - 4);
    test::RunCommand("pdftoppm -r 600 -aa no -aaVector no -x 0 -y 0 -W 3300 -H 3300 -png -singlefile '" + page.pdf +
                     "' '" + stem + "'");
    page.png = stem + ".png";
    ASSERT_TRUE(std::filesystem::exists(page.png));
  }
  // Several samples a pixel of arc: the reduced outlines are a fraction of the full ones.
  EXPECT_LT(pages[0].points * 2, pages[1].points);
  EXPECT_LT(std::filesystem::file_size(pages[0].pdf) * 2, std::filesystem::file_size(pages[1].pdf));
  // A pair per sample strokes every zig-zag between the samples of a pixel, the pair per pixel
  // its envelope: the two may part only on the band's edge. Every pixel that differs lies next
  // to one inked on both pages, and they are a small share of the ink.
  const std::string d = dir.path() + "/";
  test::RunCommand("convert '" + pages[0].png + "' '" + pages[1].png +
                   "' -compose difference -composite -colorspace gray -threshold 0 '" + d + "differ.png'");
  test::RunCommand("convert '" + pages[0].png + "' '" + pages[1].png +
                   "' -compose lighten -composite -colorspace gray -threshold 99% -morphology Erode Square:1 '" + d +
                   "apart.png'");
  const auto count = [](const std::string& command) {
    return std::lround(std::atof(test::RunCommand(command + " -format '%[fx:mean*w*h]' info:").c_str()));
  };
  const long differing = count("convert '" + d + "differ.png'");
  const long away = count("convert '" + d + "differ.png' '" + d + "apart.png' -compose multiply -composite");
  const long ink = count("convert '" + pages[1].png + "' -colorspace gray -threshold 99% -negate");
  EXPECT_EQ(away, 0) << differing << " pixels differ";
  EXPECT_LT(differing * 100, ink) << differing << " of " << ink << " inked pixels differ";
  EXPECT_GT(ink, 100000);
}

}  // namespace
}  // namespace ost
