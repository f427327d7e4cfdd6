// The column header: resize grips, width limits and the default width, title buttons pressed
// and dragged off, and the row-title column's select-all; the line-number column's selection
// by click, Shift-click and drag, and its auto-scroll on the fake clock.
#include <gtest/gtest.h>

#include "platform/window/VirtualKeys.h"
#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/sheet/Toggles.h"

namespace ost {
namespace {

using test::RowTextColumn;
using test::SheetScreen;

// Builds a hosted sheet with a line-number column and one or more text columns, sends synthetic
// mouse and key input to its header or line column, and checks the widths, selection and scroll
// position that result. The fixtures hand out column pointers filled in by a callback while the
// sheet is being built. Positions follow from the default line column of 50 pixels and the column
// widths after it. Time moves on a fake clock, so a test advances it between presses that must not
// pair up as a double click, and to make the auto-scroll timer tick.
struct TwoColumns {
  RowTextColumn* first = nullptr;
  RowTextColumn* second = nullptr;
  // Must stay below the two pointers: the callback assigns them while s is constructed, and
  // members are initialised in declaration order, so a later nullptr initialiser would wipe them.
  // The callback keeps this, so the struct must not be copied or moved.
  SheetScreen s{{.rows = 10, .columns = [this](CGSheetScreen* screen) {
                   first = new RowTextColumn(screen, 100);
                   second = new RowTextColumn(screen, 80);
                 }}};
  test::EventRecord events;
};

TEST(ColumnHeader, ResizeTargets) {
  TwoColumns t;
  const int64_t top = t.s.header->Rect().top;
  const int64_t left = t.s.header->Rect().left;
  struct Case {
    int64_t x;
    CGSheetArray* target;
  };
  // The right edges lie at 50 + 100 = 150 and 150 + 80 = 230. A grip reaches to both sides of its
  // edge: 145 and 158 both find the first column, while 240, ten pixels past the last edge, finds
  // none.
  const Case cases[] = {{145, t.first}, {158, t.first}, {230, t.second},
                        {240, nullptr}, {30, nullptr},  {50, nullptr}};  // the line column is not resizable here
  t.s.line->SetResizable(false);
  for (const Case& c : cases) EXPECT_EQ(t.s.header->ResizeTargetAt({left + c.x, top + 5}), c.target) << c.x;
  // The same point, x = 50, changes from no target to the line column, so the flag alone decides
  // it.
  t.s.line->SetResizable(true);
  EXPECT_EQ(t.s.header->ResizeTargetAt({left + 50, top + 5}), t.s.line);
}

TEST(ColumnHeader, ResizeEdgesWalkIntoGroupsAndPastEmptyOnes) {
  CGSGroup* empty = nullptr;
  RowTextColumn* inner[2] = {};
  SheetScreen s({.rows = 4, .columns = [&](CGSheetScreen* screen) {
                   // Asks for a width of 40, which the layout replaces with 0 because the group
                   // has no children.
                   empty = new CGSGroup(screen, 0, CG_STATE_ACTIVE, 0, 40, 1, 12, u"Empty", 1);
                   auto* group = new CGSGroup(screen, 0, CG_STATE_ACTIVE, 0, 0, 1, 12, u"Group", 1);
                   inner[0] = new RowTextColumn(group, 60);
                   inner[1] = new RowTextColumn(group, 70);
                 }});
  const int64_t left = s.header->Rect().left, y = s.header->Rect().top + 5;
  // Line column 50; the childless group lays itself out to no width and is one edge of its
  // own, the last in reach of x = 50; then 60 and 70 inside the second group.
  EXPECT_EQ(empty->GetWidth(), 0);
  struct Case {
    int64_t x;
    CGSheetArray* target;
  };
  // The edges are 50 + 0 = 50, 50 + 60 = 110 and 110 + 70 = 180. The point 150 lies 40 and 30
  // pixels from its neighbours, out of reach of both. The targets inside the second group are its
  // columns, not the group.
  for (const Case& c : {Case{50, empty}, Case{110, inner[0]}, Case{180, inner[1]}, Case{150, nullptr}}) {
    EXPECT_EQ(s.header->ResizeTargetAt({left + c.x, y}), c.target) << c.x;
  }
  // A column that goes is forgotten by the header.
  s.screen.Move({static_cast<int>(left + 110), static_cast<int>(y)});
  ASSERT_EQ(s.header->GetResizeTarget(), inner[0]);
  // The header holds a plain pointer to the hovered column, so deleting the column has to clear it
  // or the next use of the target would follow freed memory.
  delete inner[0];
  EXPECT_EQ(s.header->GetResizeTarget(), nullptr);
}

TEST(ColumnHeader, DraggingAGripStaysWithinTheLimitsAndADoubleClickRestores) {
  TwoColumns t;
  t.first->SetWidthLimits(40, 400);
  RECT h;
  t.s.header->GetRectInRoot(&h);
  const int y = h.top + 5;
  const int edge = h.left + 150;
  struct Case {
    int dx;
    int64_t width;
  };
  // A drag to 100 - 70 = 30 falls under the minimum of 40 and leaves the width at 100 instead of
  // stopping at 40; a drag to exactly 40 is taken.
  for (const Case& c : {Case{-70, 100}, Case{-60, 40}}) {
    // Puts the edge back at 150 for each case, since an earlier drag may have moved it.
    t.first->SetWidth(100);
    t.s.Refresh();
    t.s.screen.Move({edge, y});
    ASSERT_EQ(t.s.header->GetResizeTarget(), t.first);
    t.s.screen.Press({edge, y});
    t.s.screen.Move({edge + c.dx, y});
    t.s.screen.Release({edge + c.dx, y});
    EXPECT_EQ(t.first->GetWidth(), c.width) << c.dx;
  }
  // The default limits: no wider than the width it was made with.
  t.second->SetWidthLimits(0, 80);
  // The loop left the first column 40 wide, so the second one now ends at 50 + 40 + 80 = 170.
  // Dragging it 20 further would give 100, over its maximum of 80.
  t.s.screen.Move({h.left + 50 + 40 + 80, y});
  ASSERT_EQ(t.s.header->GetResizeTarget(), t.second);
  t.s.screen.Press({h.left + 170, y});
  t.s.screen.Move({h.left + 190, y});
  t.s.screen.Release({h.left + 190, y});
  EXPECT_EQ(t.second->GetWidth(), 80);
  // A double click restores the default width, past the maximum too.
  t.first->SetWidthLimits(0, 50);
  // The first column's edge is at 50 + 40 = 90 by now.
  t.s.screen.Move({h.left + 90, y});
  ASSERT_EQ(t.s.header->GetResizeTarget(), t.first);
  t.s.screen.DoubleClick({h.left + 90, y});
  EXPECT_EQ(t.first->GetWidth(), 100);
  // 100 + 80: the line column's 50 pixels are not part of the scrolled content.
  EXPECT_EQ(t.s.sheetScreen->GetContentSize().cx, 180);
}

TEST(ColumnHeader, TitleButtonFiresOnlyWhenReleasedOverIt) {
  TwoColumns t;
  t.first->SetTitleButton(1);
  t.events.Watch(t.first, "first", {CG_EVENT_TITLE_CLICKED});
  const POINT title = t.s.TitlePoint(t.first);
  t.s.screen.Click(title);
  // An entry is the label given to Watch followed by a number. Comparing the whole list also shows
  // that one click gives one event.
  EXPECT_EQ(t.events.events, std::vector<std::string>{"first 8"});
  t.events.Clear();
  t.s.screen.Advance(1000);
  t.s.screen.Press(title);
  // The armed state is read through a static call, so it belongs to the press in progress and not
  // to one column.
  EXPECT_TRUE(CGSheetArray::PressArmed());
  t.s.screen.Move({title.x, title.y + 60});
  EXPECT_FALSE(CGSheetArray::PressArmed());
  t.s.screen.Release({title.x, title.y + 60});
  EXPECT_TRUE(t.events.events.empty());
  t.s.screen.Advance(1000);
  t.s.screen.Press(title);
  // Leaving the title disarms the press and coming back arms it again; what counts is where the
  // button is released.
  t.s.screen.Move({title.x, title.y + 60});
  t.s.screen.Move(title);
  EXPECT_TRUE(CGSheetArray::PressArmed());
  t.s.screen.Release(title);
  EXPECT_EQ(t.events.events, std::vector<std::string>{"first 8"});
}

TEST(ColumnHeader, RowTitleTitleTogglesSelectAll) {
  TwoColumns t;
  t.s.line->SetTitleButton(1);
  const POINT title = t.s.TitlePoint(t.s.line);
  struct Case {
    int64_t start, end, newStart, newEnd;
  };
  // A selection covering rows 0 to 9 is cleared to -1, -1 whichever end it started from. A partial
  // selection, or none, becomes 0 to 9.
  for (const Case& c : {Case{0, 9, -1, -1}, Case{9, 0, -1, -1}, Case{2, 5, 0, 9}, Case{-1, -1, 0, 9}}) {
    t.s.sheet->SetSelection(c.start, c.end);
    t.s.screen.Advance(1000);  // no double click
    t.s.screen.Click(title);
    int64_t start, end;
    t.s.sheet->GetSelection(&start, &end);
    EXPECT_EQ(start, c.newStart);
    EXPECT_EQ(end, c.newEnd);
  }
}

TEST(ColumnHeader, PressedAndDisabledTitlesLook) {
  TwoColumns t;
  t.first->SetTitleButton(1);
  t.second->SetTitleButton(1);
  // Visible without active is the disabled look.
  t.second->SetState(CG_STATE_VISIBLE);
  t.s.Refresh();
  t.s.screen.Press(t.s.TitlePoint(t.first));
  test::ExpectSheetGolden(t.s.screen, "header_pressed_disabled");
  // The image is taken while the button is down, so the press is ended here before the sheet goes
  // away.
  t.s.screen.Release(t.s.TitlePoint(t.first));
}

TEST(LineColumn, ClickShiftClickAndDragSelect) {
  TwoColumns t;
  auto rowPoint = [&](int64_t row) { return t.s.CellPoint(t.s.line, row); };
  t.s.screen.Click(rowPoint(5));
  int64_t start, end;
  t.s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 5);
  // The key goes down on the fake desktop, where the click handler finds it held, and must come up
  // again or the later clicks would extend the selection too.
  t.s.screen.Desktop().KeyDown(VK_SHIFT);
  t.s.screen.Advance(1000);
  t.s.screen.Click(rowPoint(2));
  t.s.screen.Desktop().KeyUp(VK_SHIFT);
  t.s.sheet->GetSelection(&start, &end);
  // The start is the anchor of the first click and the end is the row clicked last, so start may
  // be greater than end. Code that walks the selection has to order them first, as the loop below
  // expects for rows 2 to 5.
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 2);
  for (int64_t row = 0; row < 10; ++row) {
    EXPECT_EQ(t.first->IsRowSelected(row), row >= 2 && row <= 5) << row;
    EXPECT_EQ(t.second->IsRowSelected(row), row >= 2 && row <= 5) << row;
  }
  test::ExpectSheetGolden(t.s.screen, "line_selection");

  // Below the last row: a click clears, a drag clamps to the last row.
  RECT line;
  t.s.line->GetRectInRoot(&line);
  // Ten rows of 16 pixels end at 160, so this point is 20 pixels under the last row. Unclamped it
  // would be row 180 / 16 = 11.
  const POINT below{(line.left + line.right) / 2, line.top + 10 * 16 + 20};
  t.s.screen.Advance(1000);
  t.s.screen.Click(below);
  t.s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -1);
  t.s.screen.Advance(1000);
  t.s.screen.Press(rowPoint(7));
  t.s.screen.Move(below);
  t.s.screen.Release(below);
  t.s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 9);
}

TEST(LineColumn, DraggingBelowScrollsEachTickToTheEnd) {
  SheetScreen s({.rows = 100, .columns = [](CGSheetScreen* screen) { new RowTextColumn(screen, 100); }});
  RECT line;
  s.line->GetRectInRoot(&line);
  const int x = (line.left + line.right) / 2;
  s.screen.Press({x, line.top + 5});
  s.screen.Move({x, line.bottom + 30});
  // Moving outside does not scroll by itself; the timer does, on its next tick.
  EXPECT_EQ(s.sheetScreen->GetScrollPosition().y, 0);
  s.screen.Advance(50);
  // Each tick scrolls by the distance between the pointer and the lower edge, here 30.
  EXPECT_EQ(s.sheetScreen->GetScrollPosition().y, 30);
  s.screen.Advance(50);
  EXPECT_EQ(s.sheetScreen->GetScrollPosition().y, 60);
  int64_t start, end;
  s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  // The row under the pointer in content coordinates: scroll offset plus distance from the top,
  // over the row height. With a view 160 high it would be (60 + 160 + 30) / 16 = 15.
  EXPECT_EQ(end, (60 + line.bottom + 30 - line.top) / 16);
  // At 30 pixels per 50 ms this allows 3000 pixels, more than the 1600 of the 100 rows, so the
  // scroll must stop at its limit by itself.
  s.screen.Advance(5000);
  const int64_t bottom = s.sheetScreen->GetContentSize().cy - s.sheetScreen->GetHeight();
  EXPECT_EQ(s.sheetScreen->GetScrollPosition().y, bottom);
  s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(end, 99);
  s.screen.Release({x, line.bottom + 30});
  // The release has to stop the auto-scroll timer, or it would keep ticking with no drag behind
  // it.
  EXPECT_EQ(CGGetRunningTimer(), 0);
}

TEST(LineColumn, NumbersAndFormats) {
  struct Case {
    const char16_t* format;
    int64_t row;
    const char16_t* text;
  };
  // Row 4 is number 5. A format is used when it has a single integer conversion; two conversions,
  // a string, a star width or no conversion at all fall back to the plain number, since formatting
  // them would read arguments that were never passed.
  const Case cases[] = {
      {nullptr, 0, u"1"},       {nullptr, 99, u"100"}, {u"No. %I64d", 4, u"No. 5"},
      {u"%05lld", 4, u"00005"}, {u"%d", 4, u"5"},      {u"%I64d %I64d", 4, u"5"},
      {u"%s", 4, u"5"},         {u"%*I64d", 4, u"5"},  {u"100%%", 4, u"5"},
  };
  SheetScreen s({.rows = 100});
  for (const Case& c : cases) {
    s.line->SetFormat(c.format);
    CString text;
    s.line->GetNumberText(c.row, &text);
    EXPECT_EQ(text, CString(c.text)) << (c.format ? Utf16ToUtf8(c.format) : "null");
  }
}

TEST(LineColumn, NeverCoversTheVerticalBarNorGrowsPastIt) {
  // 100 rows are far taller than the 200 pixels of the sheet, so it needs its vertical bar, and a
  // sheet 60 wide has little room beside a line column of 50.
  SheetScreen s({.client = {120, 200}, .sheetRect = {0, 0, 60, 200}, .rows = 100, .lineWidth = 50});
  RECT visible;
  s.line->GetVisibleRect(&visible);
  RECT bar;
  s.root->vBar->GetRectInRoot(&bar);
  EXPECT_LE(visible.right, bar.left);
  // Growing to 90 would pass the sheet's own width, so the column stays as it was; shrinking is
  // still allowed.
  s.line->ResizeBy(40);
  EXPECT_EQ(s.line->GetWidth(), 50);
  s.line->ResizeBy(-10);
  EXPECT_EQ(s.line->GetWidth(), 40);
}

}  // namespace
}  // namespace ost
