// Choice columns (items with values, hidden items and item sets in the in-place list) and
// colour columns (the varied pressed colour, the colour dialog on an armed release).
#include <gtest/gtest.h>

#include "platform/ColorDialog.h"
#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/sheet/ButtonColumns.h"
#include "ui/sheet/Choices.h"
#include "ui/sheet/Digitals.h"
#include "ui/sheet/Values.h"

namespace ost {
namespace {

using test::SheetScreen;

const CString kItems[] = {CString(u"A"), CString(u"B"), CString(u"C")};

// A row stores a value, and the index and text are looked up from it among the items. A failed
// lookup leaves the caller's variable alone, which is why the outputs start with marker values
// such as -1, -7 and "untouched".
TEST(ChoiceColumn, ValuesTextsAndIndexes) {
  CGSComboBoxs* combo = nullptr;
  SheetScreen s({.rows = 4, .columns = [&](CGSheetScreen* screen) {
                   // The column is made while the SheetScreen is being constructed, so the pointer
                   // can be used straight after this statement.
                   combo =
                       new CGSComboBoxs(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 100, 12, u"Choice", 0, nullptr, nullptr);
                 }});
  // No items yet: values are the indexes themselves, and the text is left as it is.
  combo->SetRowInt(0, 2);
  int index = -1;
  combo->GetRowItemIndex(0, &index);
  EXPECT_EQ(index, 2);
  CString text(u"untouched");
  combo->GetRowValueText(0, &text);
  EXPECT_EQ(text, CString(u"untouched"));

  const int values[] = {10, 20, 30};
  combo->SetItemsFromTexts(3, kItems, values);
  struct Case {
    int value;
    int index;
    const char16_t* text;
  };
  // Value 20 is found at index 1 and reads "B". Value 25 belongs to no item: the index becomes -1,
  // while the text and the integer keep their markers.
  for (const Case& c : {Case{20, 1, u"B"}, Case{30, 2, u"C"}, Case{25, -1, u"untouched"}}) {
    combo->SetRowInt(1, c.value);
    combo->GetRowItemIndex(1, &index);
    EXPECT_EQ(index, c.index);
    text = u"untouched";
    combo->GetRowValueText(1, &text);
    EXPECT_EQ(text, CString(c.text));
    int value = -7;
    combo->GetRowInt(1, &value);
    EXPECT_EQ(value, c.index < 0 ? -7 : c.value);
  }
  // With three items, 4 % 3 = 1, which is "B".
  combo->SetRowItemIndex(2, 4);  // taken modulo the items
  combo->GetRowValueText(2, &text);
  EXPECT_EQ(text, CString(u"B"));
  // The items are now A (10), B (20) and A (40), so looking up "A" gives index 2, not 0.
  combo->SetItem(2, u"A", 40);  // two items read "A": the later one wins
  combo->SetRowValueText(3, u"A");
  combo->GetRowItemIndex(3, &index);
  EXPECT_EQ(index, 2);
  // A text that no item has leaves the row on its earlier choice, index 2.
  combo->SetRowValueText(3, u"Z");
  combo->GetRowItemIndex(3, &index);
  EXPECT_EQ(index, 2);
}

TEST(ChoiceColumn, ListsFollowTheRowsItemSetOrTheShownItems) {
  CGSComboBoxsEx* combo = nullptr;
  SheetScreen s({.rows = 4, .scripted = true, .columns = [&](CGSheetScreen* screen) {
                   combo = new CGSComboBoxsEx(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 100, 12, u"Choice", 0, nullptr,
                                              nullptr, 3);
                 }});
  combo->SetItemsFromTexts(3, kItems, nullptr);
  const int first[] = {1};
  // Listed in the set's own order, not the items': 2 and 0 give "C", "A".
  const int second[] = {2, 0, 7, -1};  // indexes past the items stay out
  combo->AddItemSet(1, first);
  combo->AddItemSet(4, second);
  // After this call item 1, "B", is missing from the list of a row without a set, as row 1 shows.
  combo->SetItemShown(1, 1);
  // Sets are numbered from 0 in the order they were added, so 1 means the second one. With -1 the
  // row has no set and lists the items that are not hidden; an unknown number gives an empty list,
  // not the full one.
  combo->SetRowItemSet(0, 1);
  combo->SetRowItemSet(1, -1);
  combo->SetRowItemSet(2, 9);  // a set that was never added
  struct Case {
    int64_t row;
    std::vector<CString> listed;
  };
  const Case cases[] = {{0, {u"C", u"A"}}, {1, {u"A", u"C"}}, {2, {}}};
  // A reference, so the records added by later clicks are seen through it; the last one belongs to
  // the latest opening.
  auto& opened = s.screen.Scripted()->opened;
  for (const Case& c : cases) {
    s.screen.Advance(1000);
    s.screen.Click(s.CellPoint(combo, c.row));
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().items, c.listed) << c.row;
    EXPECT_EQ(opened.back().dropDown, 1);
    // Index -1 names no item. The list is ended and the messages are pumped before the next row
    // opens its own.
    s.screen.Scripted()->combo->Choose(-1, 0);
    s.screen.Pump();
  }
  // A row that was never assigned a set answers 0, the first set, and not -1.
  EXPECT_EQ(combo->GetRowItemSet(3), 0);
  combo->FreeItems();
  CString text(u"kept");
  combo->GetRowValueText(0, &text);  // no items
  EXPECT_EQ(text, CString(u"kept"));
}

TEST(ColorColumn, VariedColors) {
  struct Case {
    COLORREF in, out;
  };
  // The cases fit two rules. With a channel of 0x80 or more, each channel is scaled by 4/5: 255
  // gives 204 and 10 gives 8. Otherwise each becomes 5/4 of itself plus 64: 32 gives 104, 0 gives
  // 64, and 0x7F gives 222, so nothing passes 255. The high byte 0x02 is the palette-relative mark
  // of a COLORREF and is part of the comparison.
  for (const Case& c :
       {Case{RGB(0, 0, 255), 0x02000000 | RGB(0, 0, 204)}, Case{RGB(32, 32, 32), 0x02000000 | RGB(104, 104, 104)},
        Case{RGB(0x80, 10, 10), 0x02000000 | RGB(102, 8, 8)}, Case{RGB(0x7F, 0, 0), 0x02000000 | RGB(222, 64, 64)}}) {
    EXPECT_EQ(CGSheetVariedColor(c.in), c.out);
  }
}

TEST(ColorColumn, TheDialogOpensOnlyForAnArmedRelease) {
  CGSColors* colors = nullptr;
  const COLORREF initial[] = {RGB(10, 20, 30), RGB(40, 50, 60)};
  SheetScreen s({.rows = 2, .columns = [&](CGSheetScreen* screen) {
                   colors = new CGSColors(screen, 0, CG_STATE_ACTIVE, 1, 60, 1, 1, 12, 0u, 2, initial);
                 }});
  test::EventRecord events;
  events.Watch(colors, "colour", {CG_EVENT_VALUE_CHANGED});
  struct Case {
    bool ok;
    bool dragOff;
    size_t requests;
    COLORREF color;
    size_t events;
  };
  // The accepted choice comes last because it changes row 0, and each dialog that opens is
  // expected to start from the first colour. The dragged case has a dialog that would accept, so
  // an unchanged colour there means it was not asked.
  const Case cases[] = {
      {true, true, 0, RGB(10, 20, 30), 0},
      {false, false, 1, RGB(10, 20, 30), 0},
      {true, false, 1, RGB(1, 2, 3), 1},
  };
  for (const Case& c : cases) {
    CScriptedColorDialog dialog(c.ok, RGB(1, 2, 3));
    SetSystemColorDialog(&dialog);
    events.Clear();
    s.screen.Advance(1000);
    const POINT cell = s.CellPoint(colors, 0);
    const POINT off = s.CellPoint(colors, 1);
    s.screen.Press(cell);
    if (c.dragOff) s.screen.Move(off);
    s.screen.Release(c.dragOff ? off : cell);
    // The dialog lives for one pass only, so it is unregistered before it goes out of scope.
    SetSystemColorDialog(nullptr);
    EXPECT_EQ(dialog.requests.size(), c.requests);
    if (!dialog.requests.empty()) {
      EXPECT_EQ(dialog.requests[0].initial, RGB(10, 20, 30));
    }
    EXPECT_EQ(colors->GetRowColor(0), c.color);
    EXPECT_EQ(events.events.size(), c.events);
  }
  // Row 1 is where the dragged press was let go; it must not take a colour either.
  EXPECT_EQ(colors->GetRowColor(1), RGB(40, 50, 60));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// One sheet of the value-holding kinds: rows 0-4, row 1 selected, row 2 disabled, row 3
// hidden; the colour cell of row 0 pressed.
TEST(Kinds, MoreLooksNormalSelectedDisabledAndPressed) {
  CGSComboBoxs* combo = nullptr;
  CGSColors* colors = nullptr;
  CGSColors* swatches = nullptr;
  CGSValues* values = nullptr;
  CGSDigitals* digitals = nullptr;
  CGSCyclicLabels* cyclic = nullptr;
  const COLORREF palette[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(230, 200, 0), RGB(0, 0, 0)};
  test::SheetScreen s({.client = {560, 140},
                       .sheetRect = {0, 0, 560, 140},
                       .rows = 5,
                       .lineWidth = 30,
                       .columns = [&](CGSheetScreen* screen) {
                         combo = new CGSComboBoxs(screen, 0, CG_STATE_ACTIVE, 1, 90, 1, 100, 12, u"Choice", 0, nullptr,
                                                  nullptr);
                         colors = new CGSColors(screen, 0, CG_STATE_ACTIVE, 1, 50, 1, 12, u"Colour", 5, palette);
                         swatches = new CGSColors(screen, 0, CG_STATE_ACTIVE, 1, 50, 1, 1, 12, 0u, 5, palette);
                         values = new CGSValues(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Value", -100, 100);
                         digitals = new CGSDigitals(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Reading");
                         cyclic = new CGSCyclicLabels(screen, 0, CG_STATE_ACTIVE, 1, 90, 1, 12, u"Mode", 3, nullptr);
                       }});
  combo->SetItemsFromTexts(3, kItems, nullptr);
  const CString modes[] = {CString(u"Auto"), CString(u"Hold"), CString(u"Off")};
  cyclic->SetTexts(modes, 3);
  for (int64_t row = 0; row < 5; ++row) {
    // There are five rows but three items, so the indexes run 0, 1, 2, 0, 1.
    combo->SetRowItemIndex(row, static_cast<int>(row % 3));
    values->SetRowDouble(row, row * 1.25);
    digitals->SetRowDouble(row, row * -3.5);
    digitals->SetRowDecimals(row, 1);
    cyclic->SetRowInt(row, static_cast<int>(row));
  }
  digitals->SetRowStatus(4, 6);
  for (CGSheetArray* column : std::initializer_list<CGSheetArray*>{combo, colors, swatches, values, digitals, cyclic}) {
    // Visible without being active is the disabled look; state 0 hides the cell.
    column->SetRowState(2, CG_STATE_VISIBLE);
    column->SetRowState(3, 0);
  }
  s.sheet->SetSelection(1, 1);
  s.Refresh();
  // The pressed look lasts only until the release, so the picture is taken between the two.
  s.screen.Press(s.CellPoint(swatches, 0));
  test::ExpectSheetGolden(s.screen, "kinds_values");
  // Let go over another row, so the press on row 0 is dropped and no colour dialog opens.
  s.screen.Release(s.CellPoint(swatches, 4));
}

}  // namespace
}  // namespace ost
