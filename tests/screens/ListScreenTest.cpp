// The list screen base on a list page: the mouse selection with its boundary lines, the drag
// that scrolls on the fake clock, the shortening of cell texts, and the paging of printed rows
// with and without the print-range-only and fixed-page flags.
#include <gtest/gtest.h>

#include <vector>

#include "model/document/DataDoc.h"
#include "platform/gdi/PrintInfo.h"
#include "platform/window/VirtualKeys.h"
#include "screens/ListScreen.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/Root.h"
#include "ui/skin/ScrollBars.h"

namespace ost {
namespace {

constexpr int kRowHeight = 18;

// A kind of `count` rows 18 high and 200 wide; with `mapsRange` row r belongs to data number r.
class RowsScreen : public CGSkListScreen {
  CG_CLASS(RowsScreen, CGSkListScreen)

 public:
  RowsScreen(CGScrollManager* manager, int64_t count, bool mapsRange = false)
      : CGSkListScreen(manager, 3, CG_STATE_ACTIVE), count_(count), mapsRange_(mapsRange) {}
  void SetLinkedRange(int64_t first, int64_t last) override {}
  int64_t GetLinkedStart() const override { return -1; }
  int64_t GetLinkedEnd() const override { return -1; }
  int GetContentWidth() const override { return 200; }
  int GetRowHeight() const override { return kRowHeight; }
  int64_t GetRowCount() const override { return count_; }
  int64_t GetPrintRowCount() const override { return count_; }
  bool MapsDataRangeToRows() const override { return mapsRange_; }
  void DataRangeToRows(int64_t first, int64_t last, int64_t* firstRow, int64_t* lastRow) const override {
    if (!mapsRange_) return;
    *firstRow = first;
    *lastRow = last;
  }
  void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override {
    printed.push_back(row);
    printedTops.push_back(r.top);
  }
  // Binds the document as the list root does.
  void Bind(CGDataDoc* doc) { OnNotify(kListNotifyBind, doc); }

  std::vector<int64_t> printed;
  std::vector<int> printedTops;

 private:
  int64_t count_;
  bool mapsRange_;
};

// A list page of 200 rows in a root: the list (no frame, bars 16 thick) at the origin.
class ListPageRoot : public CGSkRoot {
 public:
  explicit ListPageRoot(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    list = new CGList(this, 2, CG_STATE_ACTIVE, 0, 0, 240, 182, 0, 16);
    screen = new RowsScreen(list, 200);
    auto* v = new CGSkVScrollBar(list, 0, 0, 0, 0, 0, 0, 16);
    v->CreateParts(1);
    auto* h = new CGSkHScrollBar(list, 0, 0, 0, 0, 0, 0, 16);
    h->CreateParts(1);
    screen->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive*, int, void*) { ++events; });
  }
  static inline int events = 0;
  CGList* list = nullptr;
  RowsScreen* screen = nullptr;
};

using ListScreenInput = test::SkinTest;

POINT RowPoint(const CGSkListScreen* s, int64_t row) {
  CGRect64 r;
  s->GetRectInRoot(&r);
  return POINT{static_cast<int>(r.left) + 40,
               static_cast<int>(r.top + row * kRowHeight - s->GetScrollPosition().y + kRowHeight / 2)};
}

TEST_F(ListScreenInput, ShiftClickSelectsTheRowsBetweenWithLinesAboveAndBelow) {
  test::TestScreen screen({.client = {260, 200}});
  CGApplyLightSkin();
  auto* root = screen.Show<ListPageRoot>();
  RowsScreen* s = root->screen;
  ListPageRoot::events = 0;
  screen.Click(RowPoint(s, 5));
  EXPECT_EQ(ListPageRoot::events, 1);
  screen.Desktop().KeyDown(VK_SHIFT);
  screen.Click(RowPoint(s, 2));
  screen.Desktop().KeyUp(VK_SHIFT);
  for (int64_t r = 0; r < 8; ++r) EXPECT_EQ(s->IsRowSelected(r), r >= 2 && r <= 5) << r;
  // The kept anchor is one past row 5, the end row 2: a line above row 2 and one below row 5.
  EXPECT_EQ(s->GetSelectionAnchor(), 6);
  EXPECT_EQ(s->GetSelectionEnd(), 2);
  const SListColorSet& c = CGSkListScroll::GetListScreenSkin();
  CGRect64 area;
  s->GetRectInRoot(&area);
  for (const int64_t row : {2, 6}) {
    const int y = static_cast<int>(area.top + row * kRowHeight);
    EXPECT_EQ(screen.Pixel(60, y), c.MarkerInnerColor & 0xFFFFFF) << row;
    EXPECT_EQ(screen.Pixel(60, y - 1), c.MarkerColor & 0xFFFFFF) << row;
    EXPECT_EQ(screen.Pixel(60, y + 1), c.MarkerColor & 0xFFFFFF) << row;
  }
  // A row inside the selection has the selected fill, one outside the plain one.
  EXPECT_EQ(screen.Pixel(60, static_cast<int>(area.top) + 3 * kRowHeight + 9), c.SelectedOddRowColor & 0xFFFFFF);
  EXPECT_EQ(screen.Pixel(60, static_cast<int>(area.top) + 8 * kRowHeight + 9), c.RowColor & 0xFFFFFF);
}

TEST_F(ListScreenInput, DragBelowScrollsEvery50MsByThePointersDistanceUntilTheEnd) {
  test::TestScreen screen({.client = {260, 200}});
  CGApplyLightSkin();
  auto* root = screen.Show<ListPageRoot>();
  RowsScreen* s = root->screen;
  ListPageRoot::events = 0;
  screen.Press(RowPoint(s, 3));
  screen.Move(RowPoint(s, 6));
  EXPECT_EQ(ListPageRoot::events, 2);
  // Released on the drag's row: no further event.
  screen.Release(RowPoint(s, 6));
  EXPECT_EQ(ListPageRoot::events, 2);
  EXPECT_EQ(s->GetSelectionAnchor(), 3);
  EXPECT_EQ(s->GetSelectionEnd(), 7);

  CGRect64 area;
  s->GetRectInRoot(&area);
  screen.Press(RowPoint(s, 1));
  const POINT below{60, static_cast<int>(area.bottom) + 12};
  screen.Move(below);
  EXPECT_EQ(s->GetScrollPosition().y, 0);
  screen.Advance(49);
  EXPECT_EQ(s->GetScrollPosition().y, 0);
  screen.Advance(1);
  EXPECT_EQ(s->GetScrollPosition().y, 12);
  screen.Advance(50);
  EXPECT_EQ(s->GetScrollPosition().y, 24);
  // The selection follows the row under the pointer.
  bool outside = false;
  const CGPoint64 parentPoint(below.x - area.left + s->Rect().left, below.y - area.top + s->Rect().top);
  EXPECT_EQ(s->GetDragEnd(), s->RowAtPoint(parentPoint, &outside));
  const int64_t end = s->GetContentSize().cy - s->GetHeight();
  screen.Advance(50 * 400);
  EXPECT_EQ(s->GetScrollPosition().y, end);
  EXPECT_EQ(s->GetDragEnd(), 199);
  EXPECT_TRUE(s->IsRowSelected(199));
  screen.Release(below);
}

// ---- Shortening

class Ellipsize : public test::SkinWithMasterTest {};

// The search as the screens first did it: one candidate after the other.
CString OneByOne(CDC* dc, int width, const CString& text) {
  if (dc->GetTextExtent(text).cx <= width) return text;
  CString best;
  for (int n = 1; n <= text.GetLength(); ++n) {
    CString c = text.Left(n);
    c += u"...";
    if (dc->GetTextExtent(c).cx > width) break;
    best = c;
  }
  return best;
}

TEST_F(Ellipsize, BisectionMatchesTheOneByOneSearch) {
  test::Canvas canvas(10, 10);
  CGFont* font = CGGetFont(CGGetBaseFontSize(), 0, 0);
  ASSERT_NE(font, nullptr);
  canvas.dc.SelectObject(CGFont::GetFont(font));
  const char16_t* texts[] = {u"Temperature high alarm", u"Ab", u"W", u"iiiiiiiiiiiiiiii", u"WWWWWWWW", u"",
                             u"Level L01 over", u"\u0414\u0430\u0432\u043b\u0435\u043d\u0438\u0435 high"};
  for (const char16_t* t : texts) {
    for (const int width : {0, 5, 14, 22, 40, 80, 400}) {
      CString text(t);
      CGSkListScreen::EllipsizeText(&canvas.dc, width, &text, font);
      EXPECT_EQ(text, OneByOne(&canvas.dc, width, CString(t))) << width;
    }
  }
  // A 30-pixel cell with a 4-pixel margin leaves 22: a long text is cut with "...", a short one
  // stays, and nothing fits 3 pixels.
  CString longText(u"Temperature high alarm");
  CGSkListScreen::EllipsizeText(&canvas.dc, 30 - 8, &longText, font);
  ASSERT_GE(longText.GetLength(), 4);
  EXPECT_EQ(longText.Mid(longText.GetLength() - 3), CString(u"..."));
  EXPECT_LE(canvas.dc.GetTextExtent(longText).cx, 22);
  CString shortText(u"Ab");
  CGSkListScreen::EllipsizeText(&canvas.dc, 22, &shortText, font);
  EXPECT_EQ(shortText, CString(u"Ab"));
  CString none(u"Temperature");
  CGSkListScreen::EllipsizeText(&canvas.dc, 3, &none, font);
  EXPECT_TRUE(none.IsEmpty());
}

// ---- Paging

class ListPaging : public test::SkinWithMasterTest {
 protected:
  // A page of `count` rows whose print rectangle holds `rows` rows at scale 1 (plus the lines).
  struct Page {
    Page(int64_t count, int rows, bool mapsRange = false)
        : list(nullptr, 2, CG_STATE_ACTIVE, 0, 0, 240, 200, 0, 16), screen(new RowsScreen(&list, count, mapsRange)) {
      list.SetPrintPosSize(0, 0, 480, (rows + 1) * kRowHeight);
    }
    void Scale(int scale) { list.ScalePrintLayoutAll(scale); }
    CGList list;
    RowsScreen* screen;
  };
  std::vector<int64_t> PrintPage(Page& page, int number) {
    test::Canvas canvas(500, 600);
    CPrintInfo info;
    info.m_nCurPage = static_cast<uint32_t>(number);
    page.screen->printed.clear();
    page.screen->PrintDraw(&canvas.dc, &info);
    return page.screen->printed;
  }
};

TEST_F(ListPaging, RowsPerPageAndPages) {
  Page page(101, 25);
  page.Scale(1);
  EXPECT_EQ(page.screen->GetRowsPerPage(), 25);
  EXPECT_EQ(page.list.GetPageCount(nullptr), 5);
  EXPECT_EQ(PrintPage(page, 1).size(), 25u);
  EXPECT_EQ(PrintPage(page, 5), std::vector<int64_t>{100});
  // The rows start two units below the top and follow each other by the scaled row height.
  EXPECT_EQ(page.screen->printedTops.back(), 2);
  // The lines: one at the top + 1, one below the last row.
  test::Canvas canvas(500, 600);
  CPrintInfo info;
  info.m_nCurPage = 5;
  page.screen->PrintDraw(&canvas.dc, &info);
  EXPECT_EQ(canvas.At(100, 1), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(100, 2 + kRowHeight), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(100, 2 + kRowHeight / 2), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(100, 3 + kRowHeight), RGB(255, 255, 255));
  // A page outside the job prints no rows; an empty list one page without rows.
  EXPECT_TRUE(PrintPage(page, 6).empty());
  EXPECT_TRUE(PrintPage(page, 0).empty());
  Page empty(0, 25);
  empty.Scale(1);
  EXPECT_EQ(empty.list.GetPageCount(nullptr), 1);
  EXPECT_TRUE(PrintPage(empty, 1).empty());
}

TEST_F(ListPaging, ScaleBelowOneCountsAsOneAndATallHeaderLeavesNoRows) {
  struct Case {
    int printHeight, scale, rowsPerPage, pages;
  } cases[] = {
      {26 * kRowHeight, 0, 25, 5},   // an output scale of 0 from a settings file
      {26 * kRowHeight, -3, 25, 5},  // negative
      {26 * kRowHeight, 2, 12, 9},
      {kRowHeight / 2, 1, 0, 1},     // less than one row: -1 rows before
      {0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    Page page(101, 25);
    page.list.SetPrintPosSize(0, 0, 480, c.printHeight);
    page.Scale(c.scale);
    EXPECT_EQ(page.screen->GetRowsPerPage(), c.rowsPerPage) << c.printHeight << " " << c.scale;
    EXPECT_EQ(page.list.GetPageCount(nullptr), c.pages) << c.printHeight << " " << c.scale;
    EXPECT_TRUE(PrintPage(page, 2).empty() == (c.rowsPerPage == 0));
  }
}

TEST_F(ListPaging, PrintRangeOnlyWithAndWithoutFixedPages) {
  test::DocWithChannels d(1, 0x01010001, 1000, 1700000000);
  ASSERT_TRUE(d.Load());
  SPrintParam& p = d.doc.GetPrintParam();
  p.SetTimeRangeOnly(1);
  // Data numbers 100 to 159, the start time between two data numbers.
  p.SetStartTimePrecise({1700000099, 0.5});
  p.SetEndTime(1700000159);

  Page page(1000, 25, true);
  page.screen->Bind(&d.doc);
  page.Scale(1);
  int64_t first = 0, last = 0;
  page.screen->GetPrintDataRange(&first, &last);
  EXPECT_EQ(first, 100);
  EXPECT_EQ(last, 159);
  EXPECT_EQ(page.list.GetPageCount(nullptr), 3);
  EXPECT_EQ(PrintPage(page, 1).front(), 100);
  EXPECT_EQ(PrintPage(page, 3), (std::vector<int64_t>{150, 151, 152, 153, 154, 155, 156, 157, 158, 159}));

  // Fixed pages: every page the range's last 25 rows.
  p.SetFixedPageSize(1);
  EXPECT_EQ(page.list.GetPageCount(nullptr), 3);
  for (const int n : {1, 2, 3}) {
    const std::vector<int64_t> rows = PrintPage(page, n);
    ASSERT_EQ(rows.size(), 25u) << n;
    EXPECT_EQ(rows.front(), 135) << n;
    EXPECT_EQ(rows.back(), 159) << n;
  }
  p.SetFixedPageSize(0);

  // A list that does not map data numbers to rows prints all its rows.
  Page events(60, 25, false);
  events.screen->Bind(&d.doc);
  events.Scale(1);
  EXPECT_EQ(events.list.GetPageCount(nullptr), 3);
  EXPECT_EQ(PrintPage(events, 3).size(), 10u);
  EXPECT_EQ(PrintPage(events, 1).front(), 0);

  // An empty range: one page without rows.
  p.SetStartTime(1700000200);
  p.SetEndTime(1700000100);
  EXPECT_EQ(page.list.GetPageCount(nullptr), 1);
  EXPECT_TRUE(PrintPage(page, 1).empty());
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

class ListPageLayout : public test::SkinWithMasterTest {};

TEST_F(ListPageLayout, ScreenBelowTheHeaderBarsAlongTheEdgesAndTheHeaderFollowsTheScroll) {
  // 200 rows of 200 pixels in a page 150 wide with a frame of 2: both bars show.
  CGList list(nullptr, 2, CG_STATE_ACTIVE, 0, 0, 150, 182, 2, 16);
  auto* screen = new RowsScreen(&list, 200);
  auto* header = new CGGroup(&list, 5, CG_STATE_ACTIVE, 0, 0, 10, 18);
  list.SetHeaderRow(header);
  auto* v = new CGSkVScrollBar(&list, 0, 0, 0, 0, 0, 0, 16);
  v->CreateParts(1);
  auto* h = new CGSkHScrollBar(&list, 0, 0, 0, 0, 0, 0, 16);
  h->CreateParts(1);
  list.LayoutAll();
  ASSERT_TRUE(v->HasEffectiveState(CG_STATE_ACTIVE));
  ASSERT_TRUE(h->HasEffectiveState(CG_STATE_ACTIVE));
  const int64_t aw = 150 - 4 - 16, ah = 182 - 4 - 16;
  EXPECT_EQ(screen->Rect(), CGRect64(3, 18 + 3, 3 + aw - 1, 18 + 3 + ah - 18 - 2));
  EXPECT_EQ(v->Rect(), CGRect64(150 - 2 - 16, 2, 150 - 2, 2 + ah));  // beside the header too
  EXPECT_EQ(h->Rect(), CGRect64(2, 182 - 2 - 16, 2 + aw, 182 - 2));
  EXPECT_EQ(h->GetMaximum(), 200);
  EXPECT_EQ(header->Rect(), CGRect64(2, 2, 2 + 200, 2 + 18));  // as wide as the content
  // A horizontal scroll moves the header with the columns.
  list.ScrollToX(30);
  EXPECT_EQ(screen->GetScrollPosition().x, 30);
  EXPECT_EQ(header->Rect().left, 2 - 30);
  EXPECT_EQ(header->Rect().top, 2);
  // On paper the header keeps its height at the top and the screen takes the rest.
  list.SetPrintPosSize(0, 0, 600, 400);
  header->SetPrintSize(600, 36);
  list.ScalePrintLayoutAll(2);
  EXPECT_EQ(header->PrintRect(), CGRect64(0, 0, 600, 36));
  EXPECT_EQ(screen->PrintRect(), CGRect64(0, 36, 600, 400));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(ListPageLayout, AShortListDrawsTheBackgroundBelowItsLastRow) {
  CGApplyLightSkin();
  CGList list(nullptr, 2, CG_STATE_ACTIVE, 0, 0, 240, 182, 0, 16);
  auto* screen = new RowsScreen(&list, 3);
  list.LayoutAll();
  int64_t first = -5, last = -5;
  screen->GetVisibleRows(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
  test::Canvas canvas(260, 200, RGB(255, 255, 255));
  screen->Draw(&canvas.dc);
  const SListColorSet& c = CGSkListScroll::GetListScreenSkin();
  CGRect64 area;
  screen->GetRectInRoot(&area);
  EXPECT_EQ(canvas.At(50, static_cast<int>(area.top) + kRowHeight + 9), c.OddRowColor & 0xFFFFFF);
  EXPECT_EQ(canvas.At(50, static_cast<int>(area.top) + 3 * kRowHeight + 9), RGB(0x5E, 0x5E, 0x5E));
  EXPECT_EQ(canvas.At(50, static_cast<int>(area.bottom) - 2), RGB(0x5E, 0x5E, 0x5E));
  // An empty list: nothing selected, no rows, only the background.
  CGList emptyList(nullptr, 2, CG_STATE_ACTIVE, 0, 0, 240, 182, 0, 16);
  auto* empty = new RowsScreen(&emptyList, 0);
  emptyList.LayoutAll();
  empty->SetSelection(0, 4);
  EXPECT_EQ(empty->GetSelectionAnchor(), -1);
  EXPECT_EQ(empty->GetSelectionEnd(), -1);
  empty->GetVisibleRows(&first, &last);
  EXPECT_GT(first, last);
}

}  // namespace
}  // namespace ost
