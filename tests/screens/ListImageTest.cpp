// The image-mark list screen on a document whose file carries image marks: the rows a cursor
// range selects, a double click that switches the display group before the image window shows
// the picture, and the cells it reports in the Large font size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph/overlays/NgImageInfo.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/sources/ImageWindow.h"
#include "model/document/ImageMarks.h"
#include "screens/ListScreenImage.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/ListSkins.h"

namespace ost {
namespace {

// The base of the times in this file: the document starts here, and a mark ending at position 20
// gets the time 1700000020.
constexpr int64_t kStart = 1700000000;

// The end position serves three times: as scan number, as second data position and as offset of
// the time. Fields not named stay zero.
_SFAImageInfo Image(int64_t number, int group, int64_t start, int64_t end) {
  _SFAImageInfo i{};
  i.imageTime = {kStart + end, 0, 1000};
  i.entryValue = number;
  i.groupNumber = group;
  i.scanNumber = end;
  i.firstDataPos = start;
  i.secondDataPos = end;
  i.firstPayloadSize = 16;
  i.secondPayloadSize = 16;
  return i;
}

class RecordingWindow : public IImageWindow {
 public:
  void SetTimeZone(const TIME_ZONE_INFORMATION&) override { ++zones; }
  void Show(CGNgImageInfo* entry, const RECT& anchor) override {
    // The key is kept and not the entry, so the checks do not depend on how long the entry lives.
    shown.push_back(static_cast<int64_t>(entry->GetKey()));
    anchors.push_back(anchor);
  }
  int zones = 0;
  std::vector<int64_t> shown;
  std::vector<RECT> anchors;
};

class WindowHost : public IImageMarkHost {
 public:
  IImageWindow* GetImageWindow() override { return &window; }
  RecordingWindow window;
};

class ImageList : public test::SkinWithMasterTest {
 protected:
  void SetUp() override {
    test::SkinWithMasterTest::SetUp();
    SetImageMarkHost(&host);
    d = std::make_unique<test::DocWithChannels>(1, 0x01010001, 1000, kStart);
    // The marks go into the file before Load, which reads them. They cover 10 to 20, 40 to 60 and
    // 100 to 120, with gaps between them, and belong to group index 0, index 2 and, with -1, to
    // every group.
    d->file().images.Set({Image(1, 0, 10, 20), Image(2, 2, 40, 60), Image(3, -1, 100, 120)});
    ASSERT_TRUE(d->Load());
  }
  void TearDown() override {
    // The document goes first, while the host is still registered. The host is a member of this
    // fixture, so its pointer must be withdrawn before the fixture ends.
    d.reset();
    SetImageMarkHost(nullptr);
    test::SkinWithMasterTest::TearDown();
  }
  WindowHost host;
  std::unique_ptr<test::DocWithChannels> d;
  CGList list{nullptr, 2, CG_STATE_ACTIVE, 0, 0, 900, 300, 0, 16};
};

TEST_F(ImageList, OverlappingRowsAndTheRangeOfARowSelection) {
  ASSERT_NE(d->doc.GetImageDataManager(), nullptr);
  auto* images = new CGSkListScreenImage(&list, kImageListScreenId, CG_STATE_ACTIVE);
  images->SetColumnWidths(150, 150);
  SCursorParam& c = d->doc.GetDisplayParams().GetCursorParam();
  // The cursors are set before the bind, which takes them over as the range: 50 to 110 meets the
  // second and third marks but not the first, which ends at 20.
  c.SetCursorA(50);
  c.SetCursorB(110);
  images->OnNotify(kListNotifyBind, &d->doc);
  ASSERT_EQ(images->GetRowCount(), 3);
  EXPECT_FALSE(images->IsRowSelected(0));
  EXPECT_TRUE(images->IsRowSelected(1));
  EXPECT_TRUE(images->IsRowSelected(2));
  EXPECT_TRUE(images->HasSelectedRow());
  // Touching counts; a range between two marks selects none and sits before the next.
  images->SetLinkedRange(20, 30);
  EXPECT_TRUE(images->IsRowSelected(0));
  // 25 to 30 lies after the end at 20 and before the start at 40. Anchor and end then both give 1,
  // the row of the next mark.
  images->SetLinkedRange(25, 30);
  EXPECT_FALSE(images->HasSelectedRow());
  EXPECT_EQ(images->GetSelectionAnchor(), 1);
  EXPECT_EQ(images->GetSelectionEnd(), 1);
  // The way back from rows to range: rows 0 and 1 give the start of the first mark, 10, and the
  // end of the second, 60.
  images->SetSelection(0, 1);
  EXPECT_EQ(images->GetLinkedStart(), 10);
  EXPECT_EQ(images->GetLinkedEnd(), 60);
  EXPECT_EQ(images->GetImageEntryGroup()->GetEntryCount(), 3);
}

TEST_F(ImageList, DoubleClickSwitchesToTheMarksGroupBeforeShowingIt) {
  auto* images = new CGSkListScreenImage(&list, kImageListScreenId, CG_STATE_ACTIVE);
  images->SetColumnWidths(150, 150);
  images->OnNotify(kListNotifyBind, &d->doc);
  // The click points are worked out from the screen's rectangle, so the layout has to be done
  // before it is read.
  list.LayoutAll();
  CGGroupDataManager* groups = d->doc.GetGroupDataManager();
  ASSERT_NE(groups, nullptr);
  groups->SetCurrentGroupIndex(0);
  // One row height plus 5 below the top falls into the second row, index 1.
  const CGPoint64 onRow1(images->Rect().left + 20, images->Rect().top + images->GetRowHeight() + 5);
  images->OnLButtonDblClk(0, onRow1);
  EXPECT_EQ(groups->GetCurrentGroupIndex(), 2);  // group 3
  ASSERT_EQ(host.window.shown, std::vector<int64_t>{2});
  EXPECT_EQ(host.window.zones, 1);
  // The anchor passed to the window has no width.
  EXPECT_EQ(host.window.anchors[0].right - host.window.anchors[0].left, 0);
  // A mark of every group leaves the current group.
  const CGPoint64 onRow2(onRow1.x, images->Rect().top + 2 * images->GetRowHeight() + 5);
  images->OnLButtonDblClk(0, onRow2);
  EXPECT_EQ(groups->GetCurrentGroupIndex(), 2);
  EXPECT_EQ(host.window.shown, (std::vector<int64_t>{2, 3}));
  // Below the rows nothing is shown.
  images->OnLButtonDblClk(0, CGPoint64(onRow1.x, images->Rect().top + 250));
  EXPECT_EQ(host.window.shown.size(), 2u);
}

TEST_F(ImageList, LargeModeReportsTheCellsItDraws) {
  // Font mode and base size are shared by everything in the process, so they are saved here and
  // put back at the end. The checks between are EXPECT, so a failure still reaches the restoring
  // lines.
  const int previousMode = CGFontSizeType::GetMode();
  const int previousSize = CGGetBaseFontSize();
  CGFontSizeType::SetMode(1);
  CGSetBaseFontSize(2 * previousSize);
  {
    auto* images = new CGSkListScreenImage(&list, kImageListScreenId, CG_STATE_ACTIVE);
    images->SetColumnWidths(300, 300);
    images->OnNotify(kListNotifyBind, &d->doc);
    EXPECT_EQ(images->GetRowHeight(), 108);
    // The two widths set above count as given, while the other three columns double with the base
    // font size.
    EXPECT_EQ(images->GetContentWidth(), 300 + 300 + 2 * (GetListColumnWidth(6) + GetListColumnWidth(7) +
                                                          GetListColumnWidth(8)));
  }
  CGSetBaseFontSize(previousSize);
  CGFontSizeType::SetMode(previousMode);
}

TEST(ImageFit, PicturesKeepTheirAspectInTheCell) {
  // The smaller of the two scales decides, and the rest is split evenly: 200 x 100 in a cell of
  // 100 x 100 becomes 100 x 50 with 25 above and below. In the cell starting at 10, the 50 wide
  // picture gets 25 at each side and so begins at 35. A picture or cell without width gives an
  // empty rectangle at 0, 0.
  struct Case {
    int w, h;
    RECT cell, fit;
  } cases[] = {
      {200, 100, {0, 0, 100, 100}, {0, 25, 100, 75}},
      {100, 200, {0, 0, 100, 100}, {25, 0, 75, 100}},
      {50, 50, {10, 10, 110, 60}, {35, 10, 85, 60}},
      {0, 50, {0, 0, 100, 100}, {0, 0, 0, 0}},
      {50, 50, {0, 0, 0, 100}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT r = FitImageRect(c.w, c.h, c.cell);
    EXPECT_EQ(r.left, c.fit.left) << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.fit.top) << c.w << "x" << c.h;
    EXPECT_EQ(r.right, c.fit.right) << c.w << "x" << c.h;
    EXPECT_EQ(r.bottom, c.fit.bottom) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace ost
