// The skinned radio and toggle columns: mark images by value and state, the radio title beside
// the mark only without a frame, and the check-icon-value group whose skinned children leave
// the group's frame edges showing.
#include <gtest/gtest.h>

#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/skin/SkinToggleColumns.h"

namespace ost {
namespace {

using test::FrameOf;
using test::Plain;
using test::SheetScreen;
using SkinSheetToggles = test::SkinSheetTest;

TEST_F(SkinSheetToggles, MarksByValueAndStateAndTheRadioTitle) {
  CGSkSRadioButtons* framed = nullptr;
  CGSkSRadioButtons* bare = nullptr;
  CGSkSTogIconButtons* icons = nullptr;
  SheetScreen s(test::SkinnedSheet({.rows = 4, .rowHeight = 20, .bars = false, .lineWidth = 0,
                                    .columns = [&](CGSheetScreen* screen) {
                                      framed = new CGSkSRadioButtons(screen, 0, CG_STATE_ACTIVE, 1, 90, 1, 12, u"Alpha");
                                      bare = new CGSkSRadioButtons(screen, 0, CG_STATE_ACTIVE, 1, 90, 0, 12, u"Alpha");
                                      icons = new CGSkSTogIconButtons(screen, 0, CG_STATE_ACTIVE, 1, 40, 1, 12, u"I", 0,
                                                                      0, 0, 0, 0);
                                    }}));
  CGApplyLightSkin();
  for (CGSheetArray* c : {static_cast<CGSheetArray*>(framed), static_cast<CGSheetArray*>(icons)}) {
    c->SetRowInt(1, 1);
    c->SetRowInt(3, 1);
    c->SetRowState(2, CG_STATE_VISIBLE);
    c->SetRowState(3, CG_STATE_VISIBLE);
  }
  s.Refresh();
  // 0 off, 1 on, 2 off disabled, 3 on disabled: the mark centred in the left square, the icon
  // centred in the cell (13 x 13 images at their own size).
  for (int64_t row = 0; row < 4; ++row) {
    RECT r;
    framed->GetRowRect(row, &r);
    const int side = r.bottom - r.top - 2;
    EXPECT_EQ(FrameOf(s.screen.Pixel(r.left + 1 + side / 2 - 3, r.top + 1 + side / 2 - 3)), row) << row;
    icons->GetRowRect(row, &r);
    EXPECT_EQ(FrameOf(s.screen.Pixel((r.left + r.right) / 2 - 3, (r.top + r.bottom) / 2 - 3)), row) << row;
  }
  // The title beside the mark only without a frame.
  const SSkSheetCellSkin& cell = CGGetSheetGadgetSkins(CGSkinStyleKind::light).SheetCell;
  auto ink = [&](const CGSheetArray* column) {
    RECT r;
    column->GetRowRect(0, &r);
    int n = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      for (int x = r.left + 22; x < r.right - 1; ++x) n += test::Near(s.screen.Pixel(x, y), Plain(cell.TextColor));
    }
    return n;
  };
  EXPECT_GT(ink(bare), 0);
  EXPECT_EQ(ink(framed), 0);
}

TEST_F(SkinSheetToggles, ToggleLabelsInCheckAndFaceModes) {
  CGSkSTogLabelButtons* checks = nullptr;
  CGSkSTogLabelButtons* faces = nullptr;
  SheetScreen s(test::SkinnedSheet({.rows = 4, .rowHeight = 20, .bars = false, .lineWidth = 0,
                                    .columns = [&](CGSheetScreen* screen) {
                                      checks = new CGSkSTogLabelButtons(screen, 0, CG_STATE_ACTIVE, 1, 90, 1, 12, u"C", 1,
                                                                        0, 0);
                                      faces = new CGSkSTogLabelButtons(screen, 0, CG_STATE_ACTIVE, 1, 90, 0, 12, u"F", 0,
                                                                       0, 0);
                                    }}));
  CGApplyLightSkin();
  for (CGSheetArray* c : {static_cast<CGSheetArray*>(checks), static_cast<CGSheetArray*>(faces)}) {
    for (int64_t row = 0; row < 4; ++row) c->SetRowText(row, CString(u"Label"));
    c->SetRowInt(1, 1);
    c->SetRowInt(3, 1);
    c->SetRowState(2, CG_STATE_VISIBLE);
    c->SetRowState(3, CG_STATE_VISIBLE);
  }
  // A selected row shows in face mode only through the fill under the (opaque) face.
  s.sheet->SetSelection(0, 1);
  s.Refresh();
  for (int64_t row = 0; row < 4; ++row) {
    RECT r;
    checks->GetRowRect(row, &r);
    const int side = r.bottom - r.top - 2;
    EXPECT_EQ(FrameOf(s.screen.Pixel(r.left + 1 + side / 2 - 3, r.top + 1 + side / 2 - 3)), row) << row;
    // Face index: mark index + (odd row ? 4 : 0), read at its copied corner.
    faces->GetRowRect(row, &r);
    EXPECT_EQ(test::FrameOfBorder(s.screen.Pixel(r.left, r.top)), row + (row % 2 ? 4 : 0)) << row;
  }
}

TEST_F(SkinSheetToggles, CheckIconValueGroupLeavesItsFrameEdges) {
  CGSkSCheckIconValues* group = nullptr;
  SheetScreen s(test::SkinnedSheet({.rows = 3, .rowHeight = 20, .bars = false, .lineWidth = 0,
                                    .columns = [&](CGSheetScreen* screen) {
                                      group = new CGSkSCheckIconValues(screen, 0, CG_STATE_ACTIVE, 1, 120, 2, 12, u"Pair",
                                                                       4, 13, 13, 20113, 0);
                                    }}));
  ASSERT_EQ(group->GetChildCount(), 2);
  ASSERT_NE(CGCast<CGSkSTogIconButtons>(group->GetChild(0)), nullptr);
  auto* value = CGCast<CGSkSValues>(group->GetChild(1));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetRowCount(), 3);
  // Every edge of its own colour, so each probe tells which strip it shows.
  CGApplyLightSkin();
  SSkSheetCellSkin cells = CGGetSheetGadgetSkins(CGSkinStyleKind::light).SheetCell;
  cells.Edges = {RGB(0, 10, 1), RGB(0, 10, 2), RGB(0, 10, 3), RGB(0, 10, 4)};
  cells.FillColor = RGB(10, 0, 0);
  CGSkSheet::SetCellSkin(cells);
  group->SetRowDouble(0, 12.5);
  s.Refresh();
  RECT r;
  value->GetRowRect(0, &r);
  const int mid = (r.top + r.bottom) / 2;
  const int x = r.left + 3;
  EXPECT_EQ(s.screen.Pixel(x, r.top), RGB(0, 10, 2));
  EXPECT_EQ(s.screen.Pixel(x, r.top + 1), RGB(0, 10, 2));
  EXPECT_EQ(s.screen.Pixel(x, r.top + 2), RGB(10, 0, 0));
  EXPECT_EQ(s.screen.Pixel(r.right - 1, mid), RGB(0, 10, 3));
  EXPECT_EQ(s.screen.Pixel(r.right - 2, mid), RGB(0, 10, 3));
  EXPECT_EQ(s.screen.Pixel(r.right - 3, mid - 8), RGB(10, 0, 0));
  EXPECT_EQ(s.screen.Pixel(x, r.bottom - 1), RGB(0, 10, 4));
  EXPECT_EQ(s.screen.Pixel(x, r.bottom - 3), RGB(10, 0, 0));
  CString text;
  group->GetRowValueText(0, &text);
  EXPECT_FALSE(text.IsEmpty());
}

}  // namespace
}  // namespace ost
