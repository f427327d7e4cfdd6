// The per-row column: rows under points, row states moved by inserted rows, geometric growth and
// a failed allocation, fitted titles, editing with Enter and Tab, and drawing only what shows.
#include <gtest/gtest.h>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using test::RowTextColumn;
using test::SheetScreen;

// A root master with its font and bitmap managers for tests outside a screen.
struct Managers {
  // The body runs once `master` is fully built, although that member is declared below the
  // constructor.
  Managers() { master.CreateManagers(); }
  CGRootMaster master;
};

// Members are built in the order they are declared: the managers first, then the sheet, then the
// screen on the sheet and the column on the screen. Moving one up would hand a child a parent that
// isn't built yet. The sheet has five rows of 16 pixels.
struct Sheet5 {
  Managers managers;
  CGSheet sheet{nullptr, 0, CG_STATE_ACTIVE, 0, 0, 300, 200, 1, 16, 5, 16};
  CGSheetScreen* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
  RowTextColumn* column = new RowTextColumn(screen, 40);
};

TEST(SheetArray, RowFromPoint) {
  Sheet5 s;
  s.column->SetPosSize(10, 0, 40, 80);
  struct Case {
    int64_t x, y, row;
  };
  // The column spans x 10 to 49 and y 0 to 79, with the right and bottom edges outside it. Above
  // the top, the results match a division by 16 that truncates toward zero: -5 gives row 0, and
  // -16 gives -1. At the bottom, 79 / 16 is row 4, while 80 would be row 5 and so counts as no
  // row.
  const Case cases[] = {{10, -5, 0},  {10, -16, -1}, {10, 0, 0},  {49, 17, 1},
                        {50, 17, -1}, {9, 17, -1},   {10, 79, 4}, {10, 80, -1}};
  for (const Case& c : cases) EXPECT_EQ(s.column->RowFromPoint({c.x, c.y}), c.row) << c.x << ", " << c.y;
}

TEST(SheetArray, InsertedRowsMoveTheStates) {
  struct Case {
    int64_t at, count;
    std::vector<uint32_t> states;
  };
  // Rows 0..4 start with states 10..14.
  const Case cases[] = {
      {-1, 2, {10, 11, 12, 13, 14, 3, 3}},
      {0, 2, {3, 3, 10, 11, 12, 13, 14}},
      {2, 1, {10, 11, 3, 12, 13, 14}},
      {9, 1, {10, 11, 12, 13, 14, 3}},
  };
  // Each case gets a new sheet, so insertions don't add up. A position of -1 or past the end
  // appends; any other pushes the rows from there down, and the new rows start with state 3.
  for (const Case& c : cases) {
    Sheet5 s;
    for (int r = 0; r < 5; ++r) s.column->SetRowState(r, 10 + r);
    s.sheet.InsertRows(c.at, c.count);
    ASSERT_EQ(s.column->GetRowCount(), static_cast<int64_t>(c.states.size()));
    for (size_t r = 0; r < c.states.size(); ++r) {
      // The getter is expected to give the bits that lie within CG_STATE_ACTIVE, so the stored
      // values 10 to 14 are masked the same way before the comparison.
      EXPECT_EQ(s.column->GetRowOwnState(r), c.states[r] & CG_STATE_ACTIVE) << c.at << " row " << r;
    }
  }
}

TEST(SheetArray, RowStatesOfGroupsAndTheColumn) {
  Sheet5 s;
  auto* group = new RowTextColumn(s.screen, 60);
  auto* inner = new RowTextColumn(group, 30);
  group->SetRowState(1, CG_STATE_VISIBLE);
  EXPECT_EQ(inner->GetRowState(0), CG_STATE_ACTIVE);
  EXPECT_EQ(inner->GetRowState(1), CG_STATE_VISIBLE);  // the group's row wins
  // Rows run from 0 to 4. An index on either side yields state 0 instead of a read outside the
  // stored states.
  EXPECT_EQ(inner->GetRowState(5), 0u);
  EXPECT_EQ(inner->GetRowState(-1), 0u);
  s.column->SetState(CG_STATE_VISIBLE);  // disables every row at once
  EXPECT_EQ(s.column->GetRowState(3), CG_STATE_VISIBLE);
}

TEST(SheetArray, RowsAppendedOneByOneKeepTheirStatesAndAFailedGrowthKeepsTheColumn) {
  Sheet5 s;
  s.sheet.SetRowCount(0);
  for (int i = 0; i < 5000; ++i) {
    s.sheet.InsertRows(-1, 1);
    // Alternating states make a shift by one row visible: if growing the array misplaced its
    // contents, rows 4998 and 4999 would show each other's state.
    s.column->SetRowState(i, i % 2 ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
  }
  ASSERT_EQ(s.column->GetRowCount(), 5000);
  EXPECT_EQ(s.column->GetRowOwnState(4999), CG_STATE_VISIBLE);
  EXPECT_EQ(s.column->GetRowOwnState(4998), CG_STATE_ACTIVE);

  RecordingMessageBox boxes;
  // The recorder is a local variable, so its address has to be withdrawn before the test returns.
  SetSystemMessageBox(&boxes);
  CGFailRowAllocations(1);
  s.sheet.SetRowCount(1'000'000);  // past the capacity: the array would be remade
  // Failing is switched off straight after the one call under test, so later allocations work
  // normally.
  CGFailRowAllocations(0);
  SetSystemMessageBox(nullptr);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(s.column->GetRowCount(), 5000);  // its old count and states
  EXPECT_EQ(s.column->GetRowOwnState(4999), CG_STATE_VISIBLE);
  EXPECT_EQ(s.column->GetRowOwnState(5000), 0u);
  s.column->SetRowState(999'999, 1);  // outside the column's own rows: ignored
}

TEST(SheetArray, SetRowCountPastTheCapacityClearsTheStates) {
  Sheet5 s;
  s.column->SetRowState(2, CG_STATE_VISIBLE);
  s.sheet.SetRowCount(3);
  s.sheet.SetRowCount(5);  // within the capacity: the stored states stay
  EXPECT_EQ(s.column->GetRowOwnState(2), CG_STATE_VISIBLE);
  // Six rows exceed the capacity of five, so the array is remade: row 2 falls back to the default
  // state and the capacity becomes exactly 6. Growth through InsertRows differs, as it carries the
  // states over.
  s.sheet.SetRowCount(6);
  EXPECT_EQ(s.column->GetRowOwnState(2), CG_STATE_ACTIVE);
  EXPECT_EQ(s.column->GetCapacity(), 6);
}

TEST(SheetArray, FittingTitleFont) {
  Sheet5 s;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  struct Case {
    const char16_t* title;
    int width;
    int size;  // 0: the column font
  };
  // Ten letters in 44 pixels get a font of height 8, and twenty in the same width get 4. A title
  // that already fits keeps the column's font.
  const Case cases[] = {
      {u"MMMMMMMMMM", 44, 8}, {u"", 44, 4}, {u"MMMMMMMMMMMMMMMMMMMM", 44, 4}, {u"A", 200, 0}, {u"MM", 1000, 0},
  };
  for (const Case& c : cases) {
    s.column->SetText(CString(c.title));
    s.column->SetWidth(c.width);
    CGFont* font = s.column->GetFittingTitleFont(&dc);
    if (c.size == 0) {
      // This compares pointers: the column's own font object must come back, not another one of
      // equal height.
      EXPECT_EQ(font, s.column->GetFont());
    } else {
      EXPECT_EQ(CGFont::GetHeight(font), c.size) << c.width;
    }
  }
}

TEST(SheetArray, EnabledRowSearchesWrapAndEndAfterOneLap) {
  Sheet5 s;
  struct Case {
    std::vector<uint32_t> states;
    int64_t current, next, prev;
  };
  // State 3 is enabled and 1 is not. In the second case, going on from row 3 skips 4, wraps, skips
  // 0 and stops at 1; going back skips 2 and stops at 1 as well.
  const Case cases[] = {
      {{3, 3, 3, 3, 3}, 4, 0, 3},
      {{1, 3, 1, 3, 1}, 3, 1, 1},
      {{1, 1, 1, 1, 1}, 2, 2, 2},  // none enabled: the current row stays
      {{1, 1, 3, 1, 1}, 2, 2, 2},
  };
  for (const Case& c : cases) {
    for (int r = 0; r < 5; ++r) s.column->SetRowState(r, c.states[r]);
    s.column->SetCurrentRow(c.current);
    EXPECT_EQ(s.column->GetNextEnabledRow(), c.next);
    // Both searches start from the same current row, so the first must not move it. In the first
    // case a move to 0 would make this one return 4 instead of 3.
    EXPECT_EQ(s.column->GetPrevEnabledRow(), c.prev);
  }
  s.sheet.SetRowCount(0);
  // With no rows there is no lap to make, and the current row left by the last case, 2, comes
  // back.
  EXPECT_EQ(s.column->GetNextEnabledRow(), 2);
}

TEST(SheetArray, ValueOperationsActOnTheCurrentRow) {
  Sheet5 s;
  CString text(u"unchanged");
  // Row 7 is past the five rows, so the text must stay untouched and the value must report
  // CG_VALUE_NONE.
  s.column->SetCurrentRow(7);
  s.column->GetEditText(&text);
  EXPECT_EQ(text, CString(u"unchanged"));
  int value = 0;
  EXPECT_EQ(s.column->GetValue(&value), CG_VALUE_NONE);
  s.column->SetCurrentRow(3);
  s.column->GetEditText(&text);
  EXPECT_EQ(text, CString(u"r3"));
  EXPECT_EQ(s.column->GetValue(&value), CG_VALUE_OK);
}

// A key column over "r<row>" texts that keeps what was committed.
class EditColumn : public CGSKeyGadget {
 public:
  EditColumn(CGCore* parent, int width) : CGSKeyGadget(parent, 0, CG_STATE_ACTIVE, 1, width, 1, 12, u"Edit") {}
  void GetRowValueText(int64_t row, CString* out) const override { *out = RowTextColumn::Text(row); }
  void SetRowValueText(int64_t row, const CString& text) override { committed.push_back({row, text}); }
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override {
    // A release opens the editor if the press is still armed, and then disarms it, so that a
    // second release alone opens nothing.
    if (PressArmed()) BeginEdit();
    SetPressArmed(false);
  }
  // Commits are kept in order as row and text. The cells go on showing "r<row>", so the text in a
  // newly opened editor tells which row it is on.
  std::vector<std::pair<int64_t, CString>> committed;
};

TEST(SheetArray, EnterMovesTheEditorToTheNextEnabledRowAndTabToTheNextColumn) {
  EditColumn* a = nullptr;
  EditColumn* b = nullptr;
  SheetScreen s({.rows = 5, .scripted = true, .columns = [&](CGSheetScreen* screen) {
                   a = new EditColumn(screen, 80);
                   b = new EditColumn(screen, 80);
                 }});
  a->SetRowState(1, CG_STATE_VISIBLE);
  s.screen.Click(s.CellPoint(a, 3));
  // This is a reference to the script's own list, so it grows as editors open and needs no second
  // fetch.
  auto& opened = s.screen.Scripted()->opened;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, CString(u"r3"));
  s.screen.Scripted()->textEdit->CommitWith(u"x", CG_EDIT_ENTER);
  s.screen.Pump();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].text, CString(u"r4"));
  s.screen.Scripted()->textEdit->CommitWith(u"y", CG_EDIT_ENTER);  // the last row wraps to 0
  s.screen.Pump();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2].text, CString(u"r0"));
  s.screen.Scripted()->textEdit->CommitWith(u"z", CG_EDIT_ENTER);  // row 1 is disabled
  s.screen.Pump();
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[3].text, CString(u"r2"));
  s.screen.Scripted()->textEdit->CommitWith(u"t", CG_EDIT_TAB);
  s.screen.Pump();
  ASSERT_EQ(opened.size(), 5u);
  EXPECT_EQ(opened[4].owner, b);
  // The Tab commit is stored like the three Enter commits, which makes four: rows 3, 4, 0 and 2.
  ASSERT_EQ(a->committed.size(), 4u);
  EXPECT_EQ(a->committed[0], std::make_pair(int64_t{3}, CString(u"x")));
  EXPECT_EQ(a->committed[1], std::make_pair(int64_t{4}, CString(u"y")));

  // A press on a disabled row makes it current and opens nothing.
  s.screen.Scripted()->textEdit->CommitWith(u"", 0);
  s.screen.Pump();
  s.screen.Click(s.CellPoint(a, 1));
  EXPECT_EQ(s.sheet->GetCurrentRow(), 1);
  EXPECT_EQ(opened.size(), 5u);
}

TEST(SheetArray, DrawVisitsOnlyTheVisibleRows) {
  RowTextColumn* column = nullptr;
  SheetScreen s({.rows = 1'000'000, .columns = [&](CGSheetScreen* screen) { column = new RowTextColumn(screen, 80); }});
  // Rows painted during set-up are dropped, so that the set holds what the scroll and redraw below
  // visit.
  column->drawn.clear();
  s.sheet->ScrollRowToCentre(500'000);
  s.root->Redraw();
  ASSERT_FALSE(column->drawn.empty());
  // A window 300 pixels high at 16 pixels a row can touch at most 20 rows: 18 whole ones and a
  // part at each edge.
  EXPECT_LE(column->drawn.size(), 20u);
  // The set is ordered, so its ends are the lowest and highest rows drawn, and the centred row
  // must lie between them.
  EXPECT_LE(*column->drawn.begin(), 500'000);
  EXPECT_GE(*column->drawn.rbegin(), 500'000);
}

}  // namespace
}  // namespace ost
