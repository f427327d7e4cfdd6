// The graph window and the main frame's image window: showing a group rebuilds the image bar and
// has the window title its picture again when it shows one of the document's images; a change
// of the current group hides the window when it shows one of them. A document without image
// marks leaves the window alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/sources/ImageWindow.h"
#include "model/document/DataDoc.h"
#include "model/document/ImageMarks.h"
#include "screens/GraphImageBar.h"
#include "screens/GraphRoot.h"
#include "screens/MultiGroupPrintRoot.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost {
namespace {

constexpr int64_t kStart = 1700000000;

class RecordingWindow : public IImageWindow {
 public:
  void Show(CGNgImageInfo*, const RECT&) override {}
  void SetTimeZone(const TIME_ZONE_INFORMATION&) override {}
  void HideIfShowing(const CGNgImageInfoGroup* owner) override { hidden.push_back(owner); }
  void RefreshIfShowing(const CGNgImageInfoGroup* owner) override { refreshed.push_back(owner); }
  std::vector<const CGNgImageInfoGroup*> hidden, refreshed;
};

_SFAImageInfo Image(int64_t number, int64_t start, int64_t end) {
  _SFAImageInfo i{};
  i.imageTime = {kStart + end, 0, 1000};
  i.entryValue = number;
  i.groupNumber = 0;
  i.scanNumber = end;
  i.firstDataPos = start;
  i.secondDataPos = end;
  i.firstPayloadSize = 16;
  i.secondPayloadSize = 16;
  return i;
}

class GraphImageWindow : public test::SkinTest {
 protected:
  void SetUp() override {
    test::SkinTest::SetUp();
    InstallGraphRootPorts();
    GetGraphImageMarkHost().SetImageWindow(&window_);
  }
  void TearDown() override {
    GetGraphImageMarkHost().SetImageWindow(nullptr);
    test::SkinTest::TearDown();
  }
  RecordingWindow window_;
};

TEST_F(GraphImageWindow, ShowingAGroupRefreshesAndAGroupChangeHidesTheDocumentsImages) {
  for (const bool withImages : {true, false}) {
    SCOPED_TRACE(withImages);
    window_.hidden.clear();
    window_.refreshed.clear();
    test::DocWithChannels d(2, 0x01010001, 200, kStart);
    if (withImages) d.file().images.Set({Image(1, 10, 20), Image(2, 40, 60)});
    ASSERT_TRUE(d.Load());
    CImageDataManager* images = d.doc.GetImageDataManager();
    ASSERT_EQ(images != nullptr, withImages);
    std::unique_ptr<CGGraphRoot> root(CreateGraphRoot(&d.doc, 0, 3, nullptr, nullptr, 0));
    ASSERT_NE(root, nullptr);
    if (!withImages) {
      root->OnNotify(kNotifyGroupChanged, &d.doc);
      EXPECT_TRUE(window_.refreshed.empty());
      EXPECT_TRUE(window_.hidden.empty());
      continue;
    }
    const CGNgImageInfoGroup* group = GetGraphImageGroup(images->GetImageBar());
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(window_.refreshed.empty());
    EXPECT_EQ(window_.refreshed.back(), group);
    EXPECT_TRUE(window_.hidden.empty());
    const size_t refreshes = window_.refreshed.size();
    root->OnNotify(kNotifyGroupChanged, &d.doc);
    ASSERT_EQ(window_.hidden.size(), 1u);
    EXPECT_EQ(window_.hidden[0], group);
    // The group shown again after the change refreshes the window once more.
    EXPECT_GT(window_.refreshed.size(), refreshes);
  }
}

}  // namespace
}  // namespace ost
