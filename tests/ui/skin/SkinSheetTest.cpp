// The skinned sheets on the headless screen: the skin's background and frame, the cells of the
// skinned label and digital columns by parity and style, the room below the last row, the
// dynamic sheet's layout inside its frame, and the dynamic title bar's show buttons.
#include <gtest/gtest.h>

#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Labels.h"

namespace ost {
namespace {

using test::FrameOf;
using test::Plain;
using test::SheetOptions;
using test::SheetScreen;
using SkinSheets = test::SkinSheetTest;

struct LabelSheet {
  CGSkSLabels* labels = nullptr;
  CGSkSDigitals* digits = nullptr;
  SheetScreen s;
  explicit LabelSheet(int64_t rows)
      : s(test::SkinnedSheet({.rows = rows, .bars = false, .lineWidth = 0, .columns = [this](CGSheetScreen* screen) {
                                labels = new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Name");
                                digits = new CGSkSDigitals(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Value");
                              }})) {}
  // A pixel inside a cell, clear of its edges and its text.
  COLORREF Fill(const CGSheetArray* column, int64_t row) {
    RECT r;
    column->GetRowRect(row, &r);
    return s.screen.Pixel(column == labels ? r.right - 3 : r.left + 3, r.top + 3);
  }
};

TEST_F(SkinSheets, CellsAlternateFollowTheRowsAndTheStyle) {
  LabelSheet t(4);
  CGApplyLightSkin();
  t.s.Refresh();
  const SSkSheetGadgetSkins& light = CGGetSheetGadgetSkins(CGSkinStyleKind::light);
  const SSkSheetGadgetSkins& dark = CGGetSheetGadgetSkins(CGSkinStyleKind::dark);
  for (CGSheetArray* column : {static_cast<CGSheetArray*>(t.labels), static_cast<CGSheetArray*>(t.digits)}) {
    EXPECT_EQ(t.Fill(column, 0), Plain(light.SheetCell.FillColor));
    EXPECT_EQ(t.Fill(column, 1), Plain(light.SheetCell.OddFillColor));
    EXPECT_EQ(t.Fill(column, 2), Plain(light.SheetCell.FillColor));
  }
  // Below the last row the screen shows the sheet's background; the sheet's frame its colour.
  RECT last;
  t.labels->GetRowRect(3, &last);
  EXPECT_EQ(t.s.screen.Pixel(last.left + 5, last.bottom + 10), Plain(light.SheetBack.BackColor));
  EXPECT_EQ(t.s.screen.Pixel(0, 150), Plain(light.SheetBack.FrameColor));

  // A selected row, then Dark: every column changes at the next paint, nothing rebuilt (the
  // titles too, whose faces are composed once per size and look).
  RECT title, header;
  t.labels->GetRectInRoot(&title);
  t.s.header->GetRectInRoot(&header);
  const COLORREF lightTitle = t.s.screen.Pixel(title.left, header.top);
  t.s.sheet->SetSelection(1, 1);
  CGApplyDarkSkin();
  t.s.root->Redraw();
  t.s.screen.Pump();
  for (CGSheetArray* column : {static_cast<CGSheetArray*>(t.labels), static_cast<CGSheetArray*>(t.digits)}) {
    EXPECT_EQ(t.Fill(column, 0), Plain(dark.SheetCell.FillColor));
    EXPECT_EQ(t.Fill(column, 1), Plain(dark.SheetCell.SelectedOddFillColor));
    EXPECT_EQ(t.Fill(column, 2), Plain(dark.SheetCell.FillColor));
  }
  EXPECT_EQ(t.s.screen.Pixel(last.left + 5, last.bottom + 10), Plain(dark.SheetBack.BackColor));
  const COLORREF darkTitle = t.s.screen.Pixel(title.left, header.top);
  EXPECT_NE(darkTitle, lightTitle);
  EXPECT_EQ(test::FrameOfBorder(darkTitle), 0);
  EXPECT_EQ(test::FrameOfBorder(lightTitle), 0);

  // Deleting row 0 moves the rows up and the shading follows the new indexes.
  t.s.sheet->SetSelection(-1, -1);
  t.labels->SetRowText(1, CString(u"one"));
  t.s.sheet->DeleteRows(0, 1);
  t.s.Refresh();
  CString text;
  t.labels->GetRowText(0, &text);
  EXPECT_EQ(text, CString(u"one"));
  EXPECT_EQ(t.Fill(t.labels, 0), Plain(dark.SheetCell.FillColor));
  EXPECT_EQ(t.Fill(t.labels, 1), Plain(dark.SheetCell.OddFillColor));
}

TEST_F(SkinSheets, DigitalStatusWordsSitRightAndDisabledRowsUseTheDisabledText) {
  LabelSheet t(3);
  CGApplyLightSkin();
  const SSkSheetCellSkin& cell = CGGetSheetGadgetSkins(CGSkinStyleKind::light).SheetCell;
  t.digits->SetRowStatus(0, 6);
  t.labels->SetRowText(0, CString(u"label"));
  t.labels->SetRowText(1, CString(u"label"));
  t.labels->SetRowState(1, CG_STATE_VISIBLE);
  t.s.Refresh();
  CString word;
  t.digits->GetRowValueText(0, &word);
  EXPECT_EQ(word, CString(u"+OVER"));
  // Ink only in the right half of the digital cell; the label text near its left.
  auto inked = [&](const CGSheetArray* column, int64_t row, COLORREF color, int from, int to) {
    RECT r;
    column->GetRowRect(row, &r);
    int n = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      for (int x = r.left + from; x < r.left + to; ++x) n += test::Near(t.s.screen.Pixel(x, y), Plain(color), 60);
    }
    return n;
  };
  EXPECT_GT(inked(t.digits, 0, cell.TextColor, 50, 99), 0);
  EXPECT_EQ(inked(t.digits, 0, cell.TextColor, 1, 45), 0);
  EXPECT_GT(inked(t.labels, 0, cell.TextColor, 4, 40), 0);
  // Row 1 is shown but not enabled: the disabled colour, never the plain one.
  EXPECT_GT(inked(t.labels, 1, cell.DisabledTextColor, 4, 40), 0);
  EXPECT_EQ(inked(t.labels, 1, cell.TextColor, 4, 40), 0);
}

// A dynamic sheet without title bar, footer or line column: W x H = 400 x 300, F = 3, T = 16.
TEST_F(SkinSheets, DynamicSheetKeepsItsPartsInsideTheFrame) {
  SheetOptions o = test::SkinnedSheet({.frameWidth = 3, .rows = 100, .headerHeight = 0, .lineWidth = 0});
  o.makeSheet = [](CGRoot* root, const SheetOptions& p) -> CGSheet* {
    return new CGSkDynSheet(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, p.frameWidth, p.barThickness, p.rows,
                            p.rowHeight);
  };
  SheetScreen s(o);
  struct Case {
    bool v, h;
    CGRect64 screen;
  };
  const Case cases[] = {{true, true, CGRect64(3, 3, 3 + 378, 3 + 278)},
                        {true, false, CGRect64(3, 3, 3 + 378, 3 + 294)},
                        {false, true, CGRect64(3, 3, 3 + 394, 3 + 278)},
                        {false, false, CGRect64(3, 3, 3 + 394, 3 + 294)}};
  for (const Case& c : cases) {
    s.root->vBar->SetState(c.v ? CG_STATE_ACTIVE : 0);
    s.root->hBar->SetState(c.h ? CG_STATE_ACTIVE : 0);
    s.sheet->Layout();
    const CGRect64 screen = s.sheetScreen->Rect();
    EXPECT_EQ(screen, c.screen) << c.v << c.h;
    // The bars keep their places, shown or not, inside the frame.
    const int64_t h = c.h ? 278 : 294;
    const int64_t w = c.v ? 378 : 394;
    EXPECT_EQ(s.root->vBar->Rect(), CGRect64(400 - 3 - 16, 3, 400 - 3, 3 + h)) << c.v << c.h;
    EXPECT_EQ(s.root->hBar->Rect(), CGRect64(3, 300 - 3 - 16, 3 + w, 300 - 3)) << c.v << c.h;
  }
}

TEST_F(SkinSheets, TitleBarShowButtonsHintsAndLabel) {
  CGDynSTitleBar* bar = nullptr;
  CGSkSLabels* columns[3] = {};
  SheetOptions o = test::SkinnedSheet({.rows = 5,
                                       .lineWidth = 0,
                                       .columns =
                                           [&](CGSheetScreen* screen) {
                                             for (auto*& c : columns) {
                                               c = new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Col");
                                             }
                                           },
                                       .parts = [&](CGSheet* sheet) {
                                         bar = new CGSkDynSTitleBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 18);
                                       }});
  o.makeSheet = [](CGRoot* root, const SheetOptions& p) -> CGSheet* {
    return new CGSkDynSheet(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, p.frameWidth, p.barThickness, p.rows,
                            p.rowHeight);
  };
  o.makeHeader = [](CGSheet* sheet, int height) -> CGSColumn* {
    return new CGSkDynSColumn(sheet, 0, CG_STATE_ACTIVE, height);
  };
  SheetScreen s(o);
  CGApplyLightSkin();
  auto* skinBar = CGCast<CGSkDynSTitleBar>(bar);
  ASSERT_NE(skinBar, nullptr);

  // Count 0: the title label only, 150 x 18.
  skinBar->CreateShowButtons(0, nullptr, 12, 12, 4, 20117, 0);
  ASSERT_EQ(skinBar->GetChildCount(), 1);
  auto* label = CGCast<CGSkLabel>(skinBar->GetFirstChild());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Rect(), CGRect64(5, 1, 155, 19));
  delete label;

  // Without texts no hints; SetShowButtonHints then gives each its own, and ignores no texts.
  skinBar->CreateShowButtons(3, nullptr, 11, 11, 4, 20117, 0);
  for (int i = 0; i < 3; ++i) {
    auto* button = CGCast<CGSkShowButton>(skinBar->FindById(CG_SHOW_BUTTON_ID_BASE + i));
    ASSERT_NE(button, nullptr) << i;
    EXPECT_EQ(button->GetHintText(), nullptr);
    EXPECT_EQ(button->GetState(), 0u);
  }
  const CString hints[3] = {CString(u"a"), CString(u"b"), CString(u"c")};
  skinBar->SetShowButtonHints(0, hints);
  skinBar->SetShowButtonHints(3, nullptr);
  EXPECT_EQ(CGCast<CGPrimitive>(skinBar->FindById(CG_SHOW_BUTTON_ID_BASE))->GetHintText(), nullptr);
  skinBar->SetShowButtonHints(3, hints);
  ASSERT_NE(CGCast<CGPrimitive>(skinBar->FindById(CG_SHOW_BUTTON_ID_BASE + 2))->GetHintText(), nullptr);
  EXPECT_EQ(*CGCast<CGPrimitive>(skinBar->FindById(CG_SHOW_BUTTON_ID_BASE + 2))->GetHintText(), CString(u"c"));

  // Hiding column 1 shows its button; its click shows the column again and hides the button.
  auto* sheet = CGCast<CGDynSheet>(s.sheet);
  sheet->ShowColumn(1, 0);
  s.Refresh();
  auto* button = CGCast<CGSkShowButton>(skinBar->FindById(CG_SHOW_BUTTON_ID_BASE + 1));
  ASSERT_EQ(button->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(columns[1]->GetState(), 0u);
  RECT b;
  button->GetRectInRoot(&b);
  s.screen.Click({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
  EXPECT_EQ(columns[1]->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(button->GetState(), 0u);

  // The background strip holds one image: enabled or not the bar draws it.
  RECT r;
  skinBar->GetRectInRoot(&r);
  const POINT probe{r.left + 200, r.top + 9};
  EXPECT_EQ(FrameOf(s.screen.Pixel(probe.x, probe.y)), 0);
  EXPECT_NE(s.screen.Pixel(probe.x, probe.y), Plain(CG_DARK_GREY));
  skinBar->SetState(CG_STATE_VISIBLE);
  s.Refresh();
  EXPECT_EQ(FrameOf(s.screen.Pixel(probe.x, probe.y)), 0);
  EXPECT_NE(s.screen.Pixel(probe.x, probe.y), Plain(CG_DARK_GREY));
}

}  // namespace
}  // namespace ost
