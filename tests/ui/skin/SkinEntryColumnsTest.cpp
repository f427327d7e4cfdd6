// The skinned entry and button columns: a password column's stars, the text margin, the
// combo-box column's drop-down button and its disabled look, the push-button column's hover row
// and faces and its click only on the pressed row, and the cyclic labels' odd inputs.
#include <gtest/gtest.h>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/skin/SkinEntryColumns.h"

namespace ost {
namespace {

using test::FrameOf;
using test::FrameOfBorder;
using test::Plain;
using test::SheetScreen;
using SkinSheetEntries = test::SkinSheetTest;

// Pixels of a cell in a row of text: '#' near the colour.
std::vector<std::string> Ink(const SheetScreen& s, const CGSheetArray* column, int64_t row, COLORREF color) {
  RECT r;
  column->GetRowRect(row, &r);
  std::vector<std::string> out;
  for (int y = r.top; y < r.bottom; ++y) {
    std::string line;
    for (int x = r.left; x < r.right; ++x) line += test::Near(s.screen.Pixel(x, y), Plain(color), 60) ? '#' : '.';
    out.push_back(line);
  }
  return out;
}

TEST_F(SkinSheetEntries, PasswordStarsTextMarginAndComboButton) {
  CGSkSTexts* password = nullptr;
  CGSkSTexts* stars = nullptr;
  CGSkSTexts* bare = nullptr;
  CGSkSComboBoxs* combo = nullptr;
  CGSkSComboBoxs* empty = nullptr;
  const unsigned noIds[1] = {0};
  SheetScreen s(test::SkinnedSheet({.rows = 3,
                                    .rowHeight = 20,
                                    .bars = false,
                                    .lineWidth = 0,
                                    .columns = [&](CGSheetScreen* screen) {
                                      password = new CGSkSTexts(screen, 0, CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT, 1, 80,
                                                                1, 12, u"Pass", 20);
                                      stars = new CGSkSTexts(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Stars", 20);
                                      bare = new CGSkSTexts(screen, 0, CG_STATE_ACTIVE, 1, 80, 0, 12, u"Bare", 20);
                                      combo = new CGSkSComboBoxs(screen, 0, CG_STATE_ACTIVE, 1, 90, 1, 100, 12,
                                                                 u"Pick", 0, noIds, nullptr);
                                      empty = new CGSkSComboBoxs(screen, 0, CG_STATE_ACTIVE, 1, 90, 1, 100, 12,
                                                                 u"None", 0, nullptr, nullptr);
                                    }}));
  CGApplyLightSkin();
  const CString items[2] = {CString(u"Alpha"), CString(u"Beta")};
  combo->SetItemsFromTexts(2, items, nullptr);
  combo->SetRowItemIndex(0, 1);
  combo->SetRowItemIndex(1, 0);
  combo->SetRowState(1, CG_STATE_VISIBLE);
  password->SetRowValueText(0, CString(u"abc"));
  stars->SetRowValueText(0, CString(u"***"));
  bare->SetRowValueText(0, CString(u"Il"));
  empty->SetRowItemIndex(0, 3);  // no items: nothing to show, nothing read
  s.Refresh();
  const SSkSheetCellSkin& cell = CGGetSheetGadgetSkins(CGSkinStyleKind::light).SheetCell;

  // One '*' per character: the same ink as a column showing "***".
  EXPECT_EQ(Ink(s, password, 0, cell.TextColor), Ink(s, stars, 0, cell.TextColor));
  // Frame 0: the text begins 4 pixels from the cell's left edge.
  int leftmost = 1000;
  for (const std::string& line : Ink(s, bare, 0, cell.TextColor)) {
    const size_t at = line.find('#');
    if (at != std::string::npos) leftmost = std::min<int>(leftmost, static_cast<int>(at));
  }
  EXPECT_GE(leftmost, 4);
  EXPECT_LE(leftmost, 6);

  // The drop-down button: the cell less 2 on each side, its right 16 pixels; the disabled row
  // shows image 1 of the button (and of the arrow) and the disabled text.
  auto buttonFrame = [&](int64_t row) {
    RECT r;
    combo->GetRowRect(row, &r);
    return FrameOf(s.screen.Pixel(r.right - 2 - 16 + 5, r.top + 2 + 4));
  };
  EXPECT_EQ(buttonFrame(0), 0);
  EXPECT_EQ(buttonFrame(1), 1);
  RECT r;
  combo->GetRowRect(0, &r);
  EXPECT_NE(FrameOf(s.screen.Pixel(r.right - 2 - 17, r.top + 2 + 4)), 0) << "the button is 16 pixels wide";
  CString text;
  combo->GetRowValueText(0, &text);
  EXPECT_EQ(text, CString(u"Beta"));
  int disabled = 0, plain = 0;
  for (const std::string& line : Ink(s, combo, 1, cell.DisabledTextColor)) disabled += std::count(line.begin(), line.end(), '#');
  for (const std::string& line : Ink(s, combo, 1, cell.TextColor)) plain += std::count(line.begin(), line.end(), '#');
  EXPECT_GT(disabled, 0);
  EXPECT_EQ(plain, 0);
  empty->GetRowValueText(0, &text);
}

struct PushSheet {
  CGSkSPushButtons* push = nullptr;
  CGSkSLabels* other = nullptr;
  test::EventRecord events;
  SheetScreen s;
  PushSheet()
      : s(test::SkinnedSheet({.rows = 6, .rowHeight = 20, .bars = false, .lineWidth = 0,
                              .columns = [this](CGSheetScreen* screen) {
                                push = new CGSkSPushButtons(screen, 0, CG_STATE_ACTIVE, 1, 100, 0, 1, CG_ALIGN_CENTER,
                                                            12, 0u);
                                other = new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Other");
                              }})) {
    CGApplyLightSkin();
    for (int64_t row = 0; row < 6; ++row) push->SetRowText(row, CString(u"Go"));
    push->SetRowState(3, CG_STATE_VISIBLE);
    s.Refresh();
    events.Watch(push, "push", {CG_EVENT_CLICKED});
  }
  int Face(int64_t row) const {
    RECT r;
    push->GetRowRect(row, &r);
    return FrameOfBorder(s.screen.Pixel(r.left, r.top));
  }
  std::vector<int> Faces() const {
    std::vector<int> out;
    for (int64_t row = 0; row < 6; ++row) out.push_back(Face(row));
    return out;
  }
  POINT At(int64_t row) const { return s.CellPoint(push, row); }
};

TEST_F(SkinSheetEntries, PushButtonHoverFollowsThePointer) {
  PushSheet p;
  // Faces: look + (odd ? 8 : 0); row 3 is disabled (look 1).
  EXPECT_EQ(p.Faces(), (std::vector<int>{0, 8, 0, 9, 0, 8}));
  p.s.screen.Move(p.At(0));
  EXPECT_EQ(p.Faces(), (std::vector<int>{3, 8, 0, 9, 0, 8}));
  EXPECT_EQ(p.s.sheet->GetHoverRow(), 0);
  p.s.screen.Move(p.At(1));
  EXPECT_EQ(p.Faces(), (std::vector<int>{0, 11, 0, 9, 0, 8}));
  p.s.screen.Move(p.At(2));
  p.s.screen.Move(p.At(3));
  // A disabled row never lights up and resets the hover row.
  EXPECT_EQ(p.Faces(), (std::vector<int>{0, 8, 0, 9, 0, 8}));
  EXPECT_EQ(p.s.sheet->GetHoverRow(), -1);
  p.s.screen.Move(p.At(4));
  EXPECT_EQ(p.Face(4), 3);
  // Leaving the column restores the normal look and keeps the hover row.
  p.s.screen.Move(p.s.CellPoint(p.other, 4));
  EXPECT_EQ(p.Face(4), 0);
  EXPECT_EQ(p.s.sheet->GetHoverRow(), 4);
}

TEST_F(SkinSheetEntries, PushButtonClicksOnlyOnThePressedRowAndSelectedOddFaces) {
  PushSheet p;
  // Pressed, dragged to another row, released there: no click.
  p.s.screen.Move(p.At(0));
  p.s.screen.Press(p.At(0));
  EXPECT_EQ(p.Face(0), 2);
  p.s.screen.Move(p.At(2));
  EXPECT_EQ(p.Face(0), 0);
  p.s.screen.Release(p.At(2));
  EXPECT_TRUE(p.events.events.empty());
  // Released on the pressed row: one click, the row left hovered.
  p.s.screen.Move(p.At(4));
  p.s.screen.Press(p.At(4));
  p.s.screen.Release(p.At(4));
  EXPECT_EQ(p.events.events, (std::vector<std::string>{"push 2"}));
  EXPECT_EQ(p.Face(4), 3);
  EXPECT_EQ(p.s.sheet->GetHoverRow(), 4);

  // A selected odd row: face 12 normal, 14 pressed, 15 hover.
  p.s.sheet->SetSelection(5, 5);
  p.s.screen.Move(p.s.CellPoint(p.other, 5));
  p.s.Refresh();
  EXPECT_EQ(p.Face(5), 12);
  p.s.screen.Move(p.At(5));
  EXPECT_EQ(p.Face(5), 15);
  p.s.screen.Press(p.At(5));
  EXPECT_EQ(p.Face(5), 14);
  p.s.screen.Release(p.At(5));
  EXPECT_EQ(p.Face(5), 15);
}

TEST_F(SkinSheetEntries, CyclicLabelsWithoutLabelsOrANegativeIndex) {
  CGSkSCyclicLabels* none = nullptr;
  CGSkSCyclicLabels* three = nullptr;
  SheetScreen s(test::SkinnedSheet({.rows = 4, .rowHeight = 20, .bars = false, .lineWidth = 0,
                                    .columns = [&](CGSheetScreen* screen) {
                                      none = new CGSkSCyclicLabels(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"None", 0,
                                                                   nullptr);
                                      three = new CGSkSCyclicLabels(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Three",
                                                                    3, nullptr);
                                    }}));
  CGApplyLightSkin();
  const CString labels[3] = {CString(u"a"), CString(u"b"), CString(u"c")};
  three->SetTexts(labels, 3);
  none->SetRowInt(0, -7);
  three->SetRowInt(0, -1);
  three->SetRowInt(1, 2147483647);
  s.Refresh();
  CString text(u"unchanged");
  none->GetRowValueText(0, &text);
  EXPECT_EQ(text, CString(u"unchanged"));
  three->GetRowValueText(0, &text);
  EXPECT_EQ(text, CString(u"c"));
  three->GetRowValueText(1, &text);
  EXPECT_EQ(text, CString(u"b"));
  // The rolling look of both, as while the button is held.
  CDC* dc = CGGetBackDC(three);
  ASSERT_NE(dc, nullptr);
  for (CGSkSCyclicLabels* c : {none, three}) {
    for (int64_t row : {-1, 0, 1, 4}) {
      c->DrawRowRolling(dc, row);
      c->DrawRowLabel(dc, row);
    }
  }
  // The marker sits in the cell's right part, image 0 while enabled.
  RECT r;
  three->GetRowRect(2, &r);
  EXPECT_EQ(FrameOf(s.screen.Pixel(r.right - 1 - 2 - 8, (r.top + r.bottom) / 2 - 4)), 0);
}

}  // namespace
}  // namespace ost
