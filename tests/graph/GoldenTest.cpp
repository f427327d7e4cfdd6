// The three-channel graph on screen and on paper, against golden images reviewed once by eye
// (OST_WRITE_GOLDEN=1 writes them anew). The page is printed at 600 dpi and rendered by
// pdftoppm: black grids, no plot background.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/graph/GraphFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

constexpr const char* kGolden = "tests/graph/golden";

void Dress(test::GraphParts<>& parts) {
  parts.time->SetSampleInterval(1);
  parts.time->SetTimeOfDayOrigin(static_cast<time_t>(1718000000), 0.0);
  parts.time->SetText(CString(u"Time"));
  for (int c = 0; c < 3; ++c) {
    parts.axes[static_cast<size_t>(c)]->SetText(CString(c == 0 ? u"Flow" : (c == 1 ? u"Level" : u"Temp")));
  }
  parts.marks->AddMarkToGroup(-1, 60, CString(u"start"), 0x0200FFFF);
  parts.cursor->SetFirst(120);
  parts.cursor->SetSecond(120);
  parts.graph->LayoutAll();
}

void ExpectGolden(const std::string& produced, const std::string& name, long tolerance) {
  const std::string golden = test::SourceDir() + "/" + kGolden + "/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::filesystem::copy_file(produced, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, produced, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

TEST(GraphGolden, ThreeChannelGraphOnScreenAndPaper) {
  test::ZoneScope zone("Europe/Berlin");
  test::TempFolder dir("graph_golden");
  test::TestScreen screen({.client = {560, 320}});
  auto* root = screen.Show<test::GraphRoot>(560, 320, 400);
  Dress(root->parts);
  root->parts.time->SetZoom(-2);
  root->parts.graph->LayoutAll();
  root->PaintToBackBuffer();
  screen.Invalidate();
  const std::string png = dir.path() + "/graph.png";
  ASSERT_TRUE(screen.WritePng(png));
  ExpectGolden(png, "three_channel_graph", 60);

  const std::string pdf = dir.path() + "/graph.pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  const std::string page = dir.path() + "/graph_page";
  test::RunCommand("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + page + "'");
  ExpectGolden(page + ".png", "three_channel_graph_printed", 60);
}

}  // namespace
}  // namespace ost
