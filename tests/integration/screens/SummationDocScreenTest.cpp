// The integration screen on a loaded integration document: a folder of integration report files
// built by the tests' builder, read by the document, shown through the screen's adapter.
#include <gtest/gtest.h>

#include "model/params/SummationOpenCond.h"
#include "integration/data/SummationDoc.h"
#include "integration/screens/SummationDocAdapter.h"
#include "integration/screens/SummationRoot.h"
#include "platform/TextCodec.h"
#include "tests/integration/screens/GraphFixture.h"
#include "tests/support/SummationFolderBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

class SummationDocScreen : public test::GraphTest {};

TEST_F(SummationDocScreen, LoadedDocumentShowsItsGroupAndValues) {
  test::TempFolder folder("summation_doc_screen");
  CSummationOpenCondManager& conditions = GetSummationOpenCondManager();
  conditions.SetFolder(CString(Utf8ToUtf16(folder.path())).c_str());
  conditions.SetDataFilePath(u"");
  conditions.SetTimeRangeFlag(0);
  test::SummationFileBuilder tri(test::SummationKind::kIntegration);
  tri.Channels(2)
      .Group(u"Line", u"1", {u"CH001", u"CH002"}, {u"255", u"65280"})
      .Hour(test::SummationStamp(2021, 3, 5, 1), {u"7", u"8"})
      .Hour(test::SummationStamp(2021, 3, 5, 2), {u"1.5", u"2"});
  ASSERT_TRUE(tri.WriteTo(folder.path(), test::SummationTriName(u"PLANT", 2021, 3, 5, 2, 0, 0)));
  CGSummationDoc doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.Load(u""));
  CSummationScreenDocAdapter adapter(doc);
  doc.SetLegendMode(SUMMATION_LEGEND_CURSOR);
  test::TestScreen screen({.client = {900, 500}});
  auto* root = screen.Show<CGSummationRoot>(static_cast<ISummationScreenDoc*>(&adapter), 0, CG_STATE_ACTIVE,
                                            static_cast<HWND>(nullptr), static_cast<IRootHostView*>(nullptr), 1);
  root->LayoutAll();
  CString title;
  root->GetTabPage(0)->GetText(&title);
  EXPECT_EQ(Utf16ToUtf8(title.c_str()), "Line");
  EXPECT_FALSE(CGHasState(root->GetTabPage(1), CG_STATE_VISIBLE));
  // The loaded day is the selected date; the cursor read-out of its first hours.
  int y = 0, m = 0, d = 0;
  doc.GetDate(y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20210305);
  CGSummationGraph* graph = root->GetGraph();
  EXPECT_EQ(graph->GetColumnCount(), 24);
  EXPECT_GT(graph->GetMaxima().stack, 0.0);
  const auto& labels = graph->GetLegendCursor()->GetLabels(1);
  int shown = 0;
  for (auto* label : labels) shown += CGHasState(label, CG_STATE_VISIBLE) ? 1 : 0;
  EXPECT_EQ(shown, 6);  // two channels and the total, name and value each
}

}  // namespace
}  // namespace ost
