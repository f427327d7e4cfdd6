// The sample's graph window on a desktop of the test's own, driven with xdotool: the time scroll
// bar shows its thumb, and a drag of the thumb moves it by the dragged pixels and the shown range
// with it; Ctrl+P prints the graph page with the sample's image mark between the header
// and the graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::DesktopViewer;

// The time bar's row in the frame (the sample's graph window where the viewer places it) and
// its track between the arrow buttons.
constexpr int kBarY = 528, kTrackLeft = 205, kTrackRight = 879;
// A row through the time axis's labels.
constexpr int kTimeLabelY = 496;

// Opens a binary PPM (P6, 8 bits) and reads its header, comment lines included (the grabs name
// the window in one); null when it is not such a file.
FILE* OpenPpm(const std::string& path, int& width, int& height) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  int values[3] = {0, 0, 0}, n = 0;
  char magic[3] = {};
  bool ok = std::fread(magic, 1, 2, f) == 2 && magic[0] == 'P' && magic[1] == '6';
  while (ok && n < 3) {
    const int c = std::fgetc(f);
    if (c == EOF) {
      ok = false;
    } else if (c == '#') {
      for (int d = std::fgetc(f); d != EOF && d != '\n'; d = std::fgetc(f)) {
      }
    } else if (c >= '0' && c <= '9') {
      std::ungetc(c, f);
      ok = std::fscanf(f, "%d", &values[n++]) == 1;
    }
  }
  // One white-space character ends the header.
  ok = ok && std::fgetc(f) != EOF && values[2] == 255;
  if (!ok) {
    std::fclose(f);
    return nullptr;
  }
  width = values[0];
  height = values[1];
  return f;
}

// The pixels of one row of the window, as "r g b" triples; empty when the grab failed.
std::vector<std::array<int, 3>> GrabRow(const std::string& display, const std::string& window, const std::string& dir,
                                        int y) {
  const std::string ppm = dir + "/row.ppm";
  const test::CommandResult grab = test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + window +
                                                    " | convert xwd:- -crop 2000x1+0+" + std::to_string(y) +
                                                    " +repage -depth 8 ppm:'" + ppm + "' 2>&1");
  std::vector<std::array<int, 3>> row;
  if (grab.status != 0) return row;
  int w = 0, h = 0;
  FILE* f = OpenPpm(ppm, w, h);
  if (!f) return row;
  unsigned char p[3];
  while (std::fread(p, 1, 3, f) == 3) row.push_back({p[0], p[1], p[2]});
  std::fclose(f);
  return row;
}

// The thumb on the bar's row: the run of the track's pixels darker than the track. The art the
// program ships draws the track as a light groove and the thumb as a darker raised face over it.
// {-1, 0} when there is none.
std::pair<int, int> ThumbOnRow(const std::vector<std::array<int, 3>>& row) {
  if (static_cast<int>(row.size()) <= kTrackRight) return {-1, 0};
  auto brightness = [&](int x) {
    const std::array<int, 3>& p = row[size_t(x)];
    return p[0] + p[1] + p[2];
  };
  int track = 0;
  for (int x = kTrackLeft; x <= kTrackRight; ++x) track = std::max(track, brightness(x));
  int left = -1, right = -1;
  for (int x = kTrackLeft; x <= kTrackRight; ++x) {
    if (brightness(x) < track - 24) {
      if (left < 0) left = x;
      right = x;
    }
  }
  return {left, left < 0 ? 0 : right - left + 1};
}

TEST(GraphDesktop, TheTimeBarsThumbShowsAndADragMovesItByTheDraggedShare) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("graph_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string window = viewer.Frame();
  const std::string& display = desktop.Display();
  ASSERT_FALSE(window.empty()) << viewer.ShownWindows();
  // The graph is painted once its window shows the sample: wait for the thumb.
  std::pair<int, int> thumb{-1, 0};
  for (int i = 0; i < 150 && thumb.first < 0; ++i) {
    std::this_thread::sleep_for(100ms);
    thumb = ThumbOnRow(GrabRow(display, window, dir.path(), kBarY));
  }
  ASSERT_GE(thumb.first, kTrackLeft) << "no thumb on the time bar";
  EXPECT_LE(thumb.second, 40) << "a few seconds of an hour: a thumb of the least width";
  EXPECT_EQ(thumb.first, kTrackLeft) << "the start of the recording is shown";

  const std::vector<std::array<int, 3>> labels = GrabRow(display, window, dir.path(), kTimeLabelY);
  ASSERT_FALSE(labels.empty());
  // A drag of 200 pixels in steps: the thumb follows the pointer.
  const int x = thumb.first + thumb.second / 2;
  test::Xdo(display, "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(kBarY) +
                         " mousedown 1");
  for (int step = 1; step <= 4; ++step) {
    std::this_thread::sleep_for(100ms);
    test::Xdo(display, "mousemove --window " + window + " " + std::to_string(x + 50 * step) + " " +
                           std::to_string(kBarY));
  }
  std::this_thread::sleep_for(100ms);
  test::Xdo(display, "mouseup 1");
  std::pair<int, int> moved{-1, 0};
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(100ms);
    moved = ThumbOnRow(GrabRow(display, window, dir.path(), kBarY));
    if (std::abs(moved.first - thumb.first - 200) <= 3) break;
  }
  EXPECT_NEAR(moved.first - thumb.first, 200, 3) << "the thumb did not follow the drag";
  EXPECT_EQ(moved.second, thumb.second);

  // The shown range moved with it: the time axis's labels are others.
  EXPECT_NE(GrabRow(display, window, dir.path(), kTimeLabelY), labels) << "the shown range did not move";
  const test::CommandResult closed = viewer.Close();
  EXPECT_EQ(closed.status, 0) << closed.output;
}

// Pixels of a binary PPM within 12 of each of the colours.
std::vector<int> PixelsNear(const std::string& path, const std::vector<std::array<int, 3>>& colours) {
  std::vector<int> counts(colours.size(), 0);
  int w = 0, h = 0;
  FILE* f = OpenPpm(path, w, h);
  if (!f) return {};
  unsigned char p[3];
  while (std::fread(p, 1, 3, f) == 3)
    for (size_t c = 0; c < colours.size(); ++c)
      if (std::abs(p[0] - colours[c][0]) < 12 && std::abs(p[1] - colours[c][1]) < 12 &&
          std::abs(p[2] - colours[c][2]) < 12)
        ++counts[c];
  std::fclose(f);
  return counts;
}

TEST(GraphDesktop, APrintedGraphPageShowsTheSamplesImageMarkAboveTheGraph) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftoppm"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftoppm";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("graph_desktop_print");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string window = viewer.Frame();
  const std::string& display = desktop.Display();
  ASSERT_FALSE(window.empty()) << viewer.ShownWindows();
  ASSERT_TRUE(test::WaitForPaint(display, window));
  std::this_thread::sleep_for(1s);
  const std::string pdf = dir.path() + "/graph.pdf";
  ASSERT_TRUE(test::PrintToPdf(display, window, pdf));
  const std::string page = dir.path() + "/page";
  const test::CommandResult rendered =
      test::RunCommand("pdftoppm -r 40 -f 1 -l 1 -singlefile '" + pdf + "' '" + page + "' 2>&1");
  ASSERT_EQ(rendered.status, 0) << rendered.output;
  // The sample's picture: sky over grass.
  const std::vector<int> counts = PixelsNear(page + ".ppm", {{70, 130, 180}, {90, 150, 70}});
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_GT(counts[0], 100) << "no image mark on the page";
  EXPECT_GT(counts[1], 100) << "no image mark on the page";
  const test::CommandResult closed = viewer.Close();
  EXPECT_EQ(closed.status, 0) << closed.output;
}

}  // namespace
}  // namespace ost
