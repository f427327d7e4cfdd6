// The sortable heading row on a hosted skinned dynamic sheet, through clicks: the directions a
// column goes through, the previous column put back to 0, the tag kept in the high half, the
// sort mark (which image, greyed when the row is disabled, none before a column is sorted), event
// 8 on a group's sorted column, and the hide button's click registration.
#include <gtest/gtest.h>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/SkinSortColumns.h"

namespace ost {
namespace {

using test::SheetOptions;
using test::SheetScreen;
using SortHeading = test::SkinSheetTest;

// The placeholder strip 20117: four 11 x 11 frames whose inside's blue tells the frame.
constexpr int kMarkStrip = 20117;
constexpr int kMark = 11;

struct SortSheet {
  CGSkSortSLabels* col[3] = {};
  CGSGroup* group = nullptr;
  CGSkSortSLabels* inGroup[2] = {};
  test::EventRecord events;
  SheetScreen s;
  explicit SortSheet(bool withGroup = false)
      : s(test::SkinnedSheet(Options(withGroup, [this, withGroup](CGSheetScreen* screen) {
          const char16_t* names[3] = {u"A", u"B", u"C"};
          for (int i = 0; i < 3; ++i) {
            col[i] = new CGSkSortSLabels(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, names[i]);
            col[i]->SetTitleButton(1);
          }
          if (withGroup) {
            group = new CGSGroup(screen, 0, CG_STATE_ACTIVE, 1, 160, 1, 12, u"G", 1);
            group->SetTitleButton(1);
            inGroup[0] = new CGSkSortSLabels(group, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"G1");
            inGroup[1] = new CGSkSortSLabels(group, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"G2");
          }
        }))) {
    CGApplyLightSkin();
    CGSkSortSColumn::SetStyle(kMarkStrip, 0, kMark, kMark);
    s.Refresh();
    for (int i = 0; i < 3; ++i) events.Watch(col[i], std::string(1, static_cast<char>('A' + i)), {CG_EVENT_TITLE_CLICKED});
    if (group) {
      events.Watch(group, "G", {CG_EVENT_TITLE_CLICKED});
      events.Watch(inGroup[0], "G1", {CG_EVENT_TITLE_CLICKED});
      events.Watch(inGroup[1], "G2", {CG_EVENT_TITLE_CLICKED});
    }
  }
  static SheetOptions Options(bool withGroup, std::function<void(CGSheetScreen*)> columns) {
    SheetOptions o;
    o.rows = 5;
    o.lineWidth = 0;
    o.client = SIZE{500, 300};
    o.sheetRect = RECT{0, 0, 500, 300};
    o.makeSheet = [](CGRoot* root, const SheetOptions& p) -> CGSheet* {
      const RECT& r = p.sheetRect;
      return new CGSkDynSheet(root, 0, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              p.frameWidth, p.barThickness, p.rows, p.rowHeight);
    };
    o.makeHeader = [](CGSheet* sheet, int height) -> CGSColumn* {
      return new CGSkSortSColumn(sheet, 0, CG_STATE_ACTIVE, height);
    };
    o.columns = std::move(columns);
    return o;
  }
  CGSkSortSColumn* Header() const { return CGCast<CGSkSortSColumn>(s.header); }
  uint32_t Value(const CGSheetArray* column) const {
    uint32_t v = 0xDEADBEEF;
    return Header()->GetSortState(column, &v) ? v : 0xDEADBEEF;
  }
  // The pixel in the middle of where the mark of the column's heading goes.
  COLORREF MarkPixel(const CGSheetArray* column) const {
    RECT c, h;
    column->GetRectInRoot(&c);
    s.header->GetRectInRoot(&h);
    const int top = h.top + (h.bottom - h.top - kMark) / 2;
    return s.screen.Pixel(c.right - 3 - kMark / 2 - 1, top + kMark / 2);
  }
  void Click(const CGSheetArray* column) {
    s.screen.Advance(1000);
    s.screen.Click(s.TitlePoint(column));
  }
};

TEST_F(SortHeading, ClicksTurnTheDirectionAndMoveTheMark) {
  SortSheet t;
  CGSkSortSColumn* header = t.Header();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetSortedColumn(), nullptr);
  const COLORREF unmarked = t.MarkPixel(t.col[0]);
  // The label columns find the heading row as their sort column.
  EXPECT_EQ(t.col[0]->SortColumn(), header);

  struct Step {
    int click;
    uint32_t a, b;
    int markedFrame;  // the strip frame under the sorted column's heading
  };
  const Step steps[] = {
      {0, 0xFFFF0001u, 0xDEADBEEF, 0},  // first click: direction 1, no tag yet
      {0, 0xFFFF0002u, 0xDEADBEEF, 2},  // again: the reverse direction
      {0, 0xFFFF0001u, 0xDEADBEEF, 0},  // and back to 1
      {1, 0xFFFF0000u, 0xFFFF0001u, 0},  // another column: the first back to 0
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.click);
    t.events.Clear();
    t.Click(t.col[step.click]);
    EXPECT_EQ(t.Value(t.col[0]), step.a);
    EXPECT_EQ(t.Value(t.col[1]), step.b);
    EXPECT_EQ(header->GetSortedColumn(), t.col[step.click]);
    EXPECT_EQ(test::FrameOf(t.MarkPixel(t.col[step.click])), step.markedFrame);
    EXPECT_EQ(t.events.events, (std::vector<std::string>{std::string(1, static_cast<char>('A' + step.click)) + " 8"}));
  }
  // The mark moved: A's heading is back to its own look.
  EXPECT_EQ(t.MarkPixel(t.col[0]), unmarked);
  EXPECT_NE(t.MarkPixel(t.col[1]), unmarked);

  // A disabled heading row greys the mark (frames 1 and 3).
  header->SetState(CG_STATE_VISIBLE);
  t.s.Refresh();
  EXPECT_EQ(test::FrameOf(t.MarkPixel(t.col[1])), 1);
  header->SetSortState(t.col[1], 2);
  t.s.Refresh();
  EXPECT_EQ(test::FrameOf(t.MarkPixel(t.col[1])), 3);
}

TEST_F(SortHeading, NoMarkBeforeAColumnIsSortedAndTagsKeepTheirHalf) {
  SortSheet t;
  CGSkSortSColumn* header = t.Header();
  const COLORREF unmarked = t.MarkPixel(t.col[2]);
  // Entries without a sorted column draw no mark.
  header->SetSortState(t.col[2], 1);
  t.s.Refresh();
  EXPECT_EQ(t.MarkPixel(t.col[2]), unmarked);

  // A direction set before any tag keeps the tag 0xFFFF; a tag set first keeps direction 0.
  header->SetSortTag(t.col[1], 7);
  EXPECT_EQ(t.Value(t.col[1]), 0x00070000u);
  EXPECT_EQ(t.Value(t.col[2]), 0xFFFF0001u);
  uint16_t tag = 1234;
  EXPECT_EQ(header->GetSortTag(t.col[0], &tag), 0);
  EXPECT_EQ(tag, 1234);
  EXPECT_EQ(header->GetSortTag(t.col[2], &tag), 1);
  EXPECT_EQ(tag, 0xFFFF);
  EXPECT_EQ(t.col[2]->GetSortKey(), -1);
  // A click keeps the tag in the high half.
  t.Click(t.col[1]);
  EXPECT_EQ(t.Value(t.col[1]), 0x00070001u);
  EXPECT_EQ(t.col[1]->GetSortKey(), 7);
  EXPECT_EQ(t.col[1]->GetSortDirection(), 1);

  // A sorted column that goes leaves neither an entry nor a dangling sorted column.
  delete t.col[1];
  EXPECT_EQ(header->GetSortedColumn(), nullptr);
  t.s.Refresh();
}

TEST_F(SortHeading, GroupHeadingSortsTheColumnUnderTheClickAndBothHearTheAction) {
  SortSheet t(true);
  RECT g1;
  t.inGroup[1]->GetRectInRoot(&g1);
  const POINT title = t.s.TitlePoint(t.group);
  // The group's title spans both; a click over the second column sorts that one.
  t.s.screen.Click(POINT{static_cast<decltype(title.x)>(g1.left + 10), title.y});
  EXPECT_EQ(t.Header()->GetSortedColumn(), t.inGroup[1]);
  EXPECT_EQ(t.Value(t.inGroup[1]), 0xFFFF0001u);
  EXPECT_EQ(t.events.events, (std::vector<std::string>{"G 8", "G2 8"}));
}

int gHideClicks = 0;
void OnHide(CGPrimitive*, int code, void*) { gHideClicks += code == CG_EVENT_CLICKED; }

TEST_F(SortHeading, HideButtonClickRegistration) {
  CGRootMaster master;
  master.CreateManagers();
  CGGroup node(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 100, 0, 1, CG_DARK_GREY);
  // Nothing to register on: no effect, no crash.
  RegisterHideButtonClick(&node, OnHide);
  RegisterHideButtonClick(nullptr, OnHide);
  new CGIconButton(&node, 0, CG_STATE_ACTIVE, 0, 0, 11, 11, 0, 0, 11, 11, 20117, 0);
  auto* hide = new CGSkHideButton(&node, 0, CG_STATE_ACTIVE, 20, 0, 11, 11, 0, 0, 11, 11, 20117, 0);
  RegisterHideButtonClick(&node, OnHide);
  gHideClicks = 0;
  hide->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(gHideClicks, 1);
}

}  // namespace
}  // namespace ost
