// The circular window of the sample, a recording of min/max pairs: its chart draws each shown
// channel's trace, in the channel's colour, as the trend graph and the sheet show its values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/views/CircularView.h"
#include "app/frame/MainFrame.h"
#include "app/commands/ViewCommands.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circular/NgCircleGraph.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "screens/CircularRoot.h"
#include "tests/app/ViewFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

class CircularTraceFrame : public test::SampleFrameTest {
 protected:
  CircularTraceFrame() : SampleFrameTest("circular_trace", true) {}
};

TEST_F(CircularTraceFrame, TheSamplesChartDrawsTheTraceOfItsMinMaxChannels) {
  ASSERT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  ASSERT_TRUE(frame_.OnCommand(kCmdViewCircular));
  host_.PumpUntilIdle();
  auto* view = ActiveView<CViewerCircularView>();
  ASSERT_NE(view, nullptr);
  CGCircularRoot* root = view->GetCircularRoot();
  ASSERT_NE(root, nullptr);
  CGCircleScreen* screen = root->GetWaveform()->GetChart()->GetScreen();
  ASSERT_NE(screen, nullptr);
  // The first channel's colour as the display states give it to the chart.
  std::array<SGroupPlaceState, kPlaceCount> states{};
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  int stateCount = 0, settingCount = 0;
  FirstDataDoc()->GetGroupDataManager()->GetCurrentGroup()->GetChannelInfoLists(
      kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
  ASSERT_GT(stateCount, 0);
  ASSERT_NE(states[0].shown, 0);
  const uint32_t c = states[0].colour;
  const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);

  RECT plot;
  screen->GetRectInRoot(&plot);
  const std::string png = dir_.path() + "/circular.png";
  ASSERT_TRUE(host_.WritePng(view->GetSafeHwnd(), png));
  char script[512];
  std::snprintf(script, sizeof script,
                "from PIL import Image; im = Image.open('%s').convert('RGB').crop((%ld, %ld, %ld, %ld)); "
                "print(sum(1 for p in im.getdata() if abs(p[0] - %d) < 8 and abs(p[1] - %d) < 8 and abs(p[2] - %d) < 8))",
                png.c_str(), long(plot.left), long(plot.top), long(plot.right), long(plot.bottom), r, g, b);
  int status = -1;
  const std::string out = test::RunCommand("/usr/bin/python3 -c \"" + std::string(script) + "\"", &status);
  ASSERT_EQ(status, 0) << out;
  // The ring labels alone, in the same colour, give a few hundred pixels.
  EXPECT_GT(std::atoi(out.c_str()), 5000) << "no trace of the first channel in the chart";
  frame_.CloseDocument(0);
}

}  // namespace
}  // namespace ost
