// The integration document read through the graphs' data port: an empty document has no group,
// and the graphs drawing it draw nothing and read nothing past its groups.
#include <gtest/gtest.h>

#include "integration/data/SummationDoc.h"
#include "integration/screens/SummationBarGraph.h"
#include "integration/screens/SummationDocData.h"
#include "integration/screens/SummationTrendGraph.h"
#include "tests/integration/screens/GraphFixture.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using DocAdapter = test::GraphTest;

TEST_F(DocAdapter, AnEmptyDocumentHasNoGroupToDraw) {
  test::TestScreen screen({.client = {400, 200}});
  CGSummationDoc document(CGRootMaster::GetInstance(), 0, nullptr);
  CSummationDocGraphData<CGSummationDoc> data(&document);
  EXPECT_EQ(data.GetGroupChannelCount(0), -1);
  COLORREF colors[2] = {};
  EXPECT_EQ(data.GetGroupColors(0, 2, colors), -1);
  double values[24] = {};
  EXPECT_EQ(data.GetRowValues(0, 2024, 3, 1, 0, 0, 2, values), 0);
  screen.Show<test::GraphRoot>([&](test::GraphRoot* root) {
    auto* bar = new CGSummationBarGraph(root);
    bar->Build();
    bar->SetPosSize(0, 0, 400, 100);
    bar->SetDocument(&data);
    auto* trend = new CGSummationTrendGraph(root);
    trend->Build();
    trend->SetPosSize(0, 100, 400, 100);
    trend->SetDocument(&data);
  });
  screen.Root()->LayoutAll();
  screen.Root()->Redraw();
  EXPECT_GE(screen.Pump(), 0);
}

}  // namespace
}  // namespace ost
