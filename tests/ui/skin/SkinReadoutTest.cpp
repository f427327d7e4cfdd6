// The cursor readout's skinned parts: the alarm marks of the skinned alarm column, the status
// rules of its cells, the min/max channel line's double cells (pairs, the Max/Min labels, the
// bar in Normal and Large mode, the second texts kept beside their rows), and the min/max
// printing of the value columns, page by page.
#include <gtest/gtest.h>

#include "platform/gdi/PrintInfo.h"
#include "tests/ui/sheet/SheetTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/SkinDigitals.h"
#include "ui/skin/SkinLines.h"

namespace ost {
namespace {

using test::FrameOf;
using test::Plain;
using test::SheetOptions;
using test::SheetScreen;
using SkinReadout = test::SkinSheetTest;

constexpr int kRed = 0;
constexpr int kGreen = 8;

struct AlarmSheet {
  CGSkSAlarmDigitals* four = nullptr;
  CGSkSAlarmDigitals* two = nullptr;
  SheetScreen s;
  AlarmSheet()
      : s(test::SkinnedSheet({.rows = 6, .bars = false, .lineWidth = 0, .columns = [this](CGSheetScreen* screen) {
          four = new CGSkSAlarmDigitals(screen, 0, CG_STATE_ACTIVE, 1, 120, 1, 12, u"Four", 1);
          two = new CGSkSAlarmDigitals(screen, 0, CG_STATE_ACTIVE, 1, 120, 1, 12, 0u, 2, 1);
        }})) {
    CGApplyLightSkin();
  }
  // The mark strip frame shown for level n of a row (the inside of a 6-pixel mark).
  int Mark(const CGSheetArray* column, int64_t row, int n) const {
    RECT r;
    column->GetRowRect(row, &r);
    return FrameOf(s.screen.Pixel(r.left + 1 + 1 + n * 5 + 2, (r.top + r.bottom) / 2));
  }
  std::vector<int> Marks(const CGSheetArray* column, int64_t row) const {
    std::vector<int> out;
    for (int n = 0; n < 4; ++n) out.push_back(Mark(column, row, n));
    return out;
  }
};

TEST_F(SkinReadout, AlarmMarksAndStatusRules) {
  AlarmSheet a;
  for (CGSkSAlarmDigitals* c : {a.four, a.two}) {
    c->SetRowAlarmMask(0, 5);
    c->SetRowAlarmBits(0, 4);
    c->SetRowAlarmBits(1, 15);  // every level in alarm, every level set (mask 15)
    c->SetRowStatus(2, 3);
    c->SetRowStatus(3, 4);
    c->SetRowStatus(4, 5);
    for (int64_t row = 0; row < 6; ++row) c->SetRowDouble(row, 42.0);
  }
  a.s.Refresh();
  // A level that is not set looks like one not in alarm; two levels still show four marks.
  for (CGSkSAlarmDigitals* c : {a.four, a.two}) {
    EXPECT_EQ(a.Marks(c, 0), (std::vector<int>{kGreen, kGreen, kRed, kGreen}));
    EXPECT_EQ(a.Marks(c, 1), (std::vector<int>{kRed, kRed, kRed, kRed}));
    EXPECT_EQ(a.Marks(c, 5), (std::vector<int>{kGreen, kGreen, kGreen, kGreen}));
  }
  const SSkSheetCellSkin& cell = CGGetSheetGadgetSkins(CGSkinStyleKind::light).SheetCell;
  auto textInk = [&](int64_t row) {
    RECT r;
    a.four->GetRowRect(row, &r);
    int n = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      for (int x = r.left + 30; x < r.right - 1; ++x) n += test::Near(a.s.screen.Pixel(x, y), Plain(cell.TextColor));
    }
    return n;
  };
  EXPECT_GT(textInk(0), 0);
  // Status 3: the marks, no text; 4 and 5: only the background (the odd/even fill at a mark).
  EXPECT_EQ(a.Marks(a.four, 2), (std::vector<int>{kGreen, kGreen, kGreen, kGreen}));
  EXPECT_EQ(textInk(2), 0);
  for (int64_t row : {3, 4}) {
    RECT r;
    a.four->GetRowRect(row, &r);
    const COLORREF fill = Plain(row % 2 ? cell.OddFillColor : cell.FillColor);
    EXPECT_EQ(a.s.screen.Pixel(r.left + 4, (r.top + r.bottom) / 2), fill) << row;
    EXPECT_EQ(textInk(row), 0) << row;
  }
}

// A cursor readout: the skinned sheet, skinned bars, a header of height 20, the min/max
// channel line as row-title column and two value columns.
struct Readout {
  CGSkSMinMaxChannelLine* line = nullptr;
  CGSkSCursorAlarmDigitals* alarms = nullptr;
  CGSkSCursorDigitals* values = nullptr;
  SheetScreen s;
  explicit Readout(SheetOptions o, int frameWidth = 1)
      : s(test::SkinnedSheet(With(std::move(o), frameWidth, this))) {}
  static SheetOptions With(SheetOptions o, int frameWidth, Readout* self) {
    o.lineWidth = 0;
    o.headerHeight = 20;
    o.parts = [self, frameWidth](CGSheet* sheet) {
      self->line = new CGSkSMinMaxChannelLine(sheet, 0, CG_STATE_ACTIVE, 0, 216, frameWidth, 12, u"");
    };
    o.columns = [self](CGSheetScreen* screen) {
      self->alarms = new CGSkSCursorAlarmDigitals(screen, 0, CG_STATE_ACTIVE, 1, 120, 1, 12, u"Value", 1);
      self->values = new CGSkSCursorDigitals(screen, 0, CG_STATE_ACTIVE, 1, 120, 1, 12, u"Cursor");
    };
    return o;
  }
  void Fill() {
    const COLORREF colors[] = {0x020000FF, 0x0200FF00, 0x02FF0000};
    const char16_t* names[] = {u"Temp", u"Flow", u"Level"};
    for (int64_t row = 0; row < s.sheet->GetRowCount(); ++row) {
      line->SetRowText(row, CString(names[(row / 2) % 3]));
      line->SetRowColor(row, colors[(row / 2) % 3]);
      if (row % 2 == 0) line->SetRowSecondText(row, CString(u"degC"));
      alarms->SetRowDouble(row, 1000 + row);
      values->SetRowDouble(row, 2000 + row);
    }
  }
  // The bar of pair k: its middle row of pixels inside the frame.
  COLORREF Bar(int64_t pair, int h = 4) const {
    RECT r;
    line->GetRowRect(2 * pair, &r);
    const int bottom = r.top + 2 * s.sheet->GetRowHeight();
    return s.screen.Pixel(r.left + 20, bottom - 1 - h / 2 - 1);
  }
};

TEST_F(SkinReadout, MinMaxLineDrawsPairsAndKeepsSecondTextsBesideTheirRows) {
  Readout t({.rows = 6, .rowHeight = 20});
  CGApplyLightSkin();
  t.Fill();
  t.s.Refresh();
  // Three double cells, each with its channel's bar (colour read from the even row).
  EXPECT_EQ(t.Bar(0), Plain(0x020000FF));
  EXPECT_EQ(t.Bar(1), Plain(0x0200FF00));
  EXPECT_EQ(t.Bar(2), Plain(0x02FF0000));
  // Repainting row 3 repaints the cell of rows 2 and 3: a colour changed on row 2 shows in the
  // bar along row 3's bottom.
  t.line->SetRowColor(2, 0x0200FFFF);
  t.s.root->BeginDraw();  // as the input handlers do: the copies reach the window
  CDC* dc = CGGetBackDC(t.line);
  ASSERT_NE(dc, nullptr);
  t.line->DrawRow(dc, 3);
  t.line->ShowRow(3);
  t.s.root->EndDraw();
  t.s.screen.Pump();
  EXPECT_EQ(t.Bar(1), Plain(0x0200FFFF));

  // Rows inserted and deleted move the second texts with the labels; recounting never leaves
  // fewer texts than rows.
  t.line->SetRowSecondText(2, CString(u"moved"));
  t.s.sheet->InsertRows(0, 2);
  EXPECT_EQ(t.line->GetRowSecondText(4), CString(u"moved"));
  CString label;
  t.line->GetRowText(4, &label);
  EXPECT_EQ(label, CString(u"Flow"));
  t.s.sheet->DeleteRows(0, 4);
  EXPECT_EQ(t.line->GetRowSecondText(0), CString(u"moved"));
  t.s.sheet->SetRowCount(40);
  for (int64_t row = 0; row < 40; ++row) EXPECT_EQ(t.line->GetRowSecondText(row), CString()) << row;
  t.line->SetRowSecondText(40, CString(u"outside"));
  t.line->SetRowSecondText(-1, CString(u"outside"));
  t.s.Refresh();
}

TEST_F(SkinReadout, MinMaxLabelColumnFrameAndFontSizeMode) {
  struct Case {
    int mode;
    int frameWidth;
    int labelWidth;
    int barHeight;
  };
  const Case cases[] = {{0, 1, 32, 4}, {1, 1, 64, 8}, {0, 0, 32, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.frameWidth);
    // The bitmaps of the last screen's cache go with it.
    CGResetWidgetSkins();
    CGFontSizeType::SetMode(c.mode);
    Readout t({.rows = 4, .rowHeight = 24}, c.frameWidth);
    CGApplyLightSkin();
    t.Fill();
    t.s.Refresh();
    RECT r;
    t.line->GetRowRect(0, &r);
    const SSkSheetGadgetSkins& skin = CGGetSheetGadgetSkins(CGSkinStyleKind::light);
    // The label column: the line cell images (read at a copied corner) or, without a frame,
    // nothing: the sheet's background shows.
    const COLORREF upperCorner = t.s.screen.Pixel(r.right - c.labelWidth, r.top);
    const COLORREF lowerCorner = t.s.screen.Pixel(r.right - c.labelWidth, r.top + 24);
    if (c.frameWidth > 0) {
      EXPECT_EQ(test::FrameOfBorder(upperCorner), 0);
      EXPECT_EQ(test::FrameOfBorder(lowerCorner), 4);
      EXPECT_EQ(test::FrameOfBorder(t.s.screen.Pixel(r.left, r.top)), 4);  // the main part: odd look
    } else {
      EXPECT_EQ(upperCorner, Plain(skin.SheetBack.BackColor));
      EXPECT_EQ(t.s.screen.Pixel(r.left, r.top), Plain(skin.SheetBack.BackColor));
    }
    // The bar: h pixels high above the main part's 1-pixel inset, framed.
    const int bottom = r.top + 48 - 1;
    const int x = r.left + 20;
    EXPECT_EQ(t.s.screen.Pixel(x, bottom - 1), Plain(skin.SChannelLine.ColorFrameColor));
    EXPECT_EQ(t.s.screen.Pixel(x, bottom - 2), Plain(0x020000FF));
    EXPECT_EQ(t.s.screen.Pixel(x, bottom - c.barHeight + 1), Plain(0x020000FF));
    EXPECT_EQ(t.s.screen.Pixel(x, bottom - c.barHeight), Plain(skin.SChannelLine.ColorFrameColor));
    EXPECT_NE(t.s.screen.Pixel(x, bottom - c.barHeight - 1), Plain(0x020000FF));
  }
  CGFontSizeType::SetMode(0);
}

TEST_F(SkinReadout, MinMaxDisabledPairEngravedAndBarsOnPaper) {
  // Frame 0: the names on the plain sheet background; red enabled and blue disabled texts.
  Readout t({.rows = 4, .rowHeight = 24}, 0);
  CGApplyLightSkin();
  SSkSLineSkin skin = CGGetSheetGadgetSkins(CGSkinStyleKind::light).SLine;
  skin.TextColor = RGB(255, 0, 0);
  skin.DisabledTextColor = RGB(0, 0, 255);
  skin.ShadowColor = Plain(CGGetSheetGadgetSkins(CGSkinStyleKind::light).SheetBack.BackColor);
  CGSkSChannelLine::SetSkin(skin);
  t.Fill();
  for (int64_t row = 0; row < 4; ++row) t.line->SetRowText(row, CString(u"Temp"));
  t.s.Refresh();
  // The name's pixels in a pair's upper half, relative to the pair's top-left.
  auto inked = [&](int64_t pair, bool red) {
    RECT r;
    t.line->GetRowRect(2 * pair, &r);
    std::vector<POINT> out;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 216 - 32; ++x) {
        const COLORREF p = t.s.screen.Pixel(r.left + x, r.top + y);
        const int d = static_cast<int>(GetRValue(p)) - static_cast<int>(GetBValue(p));
        if (red ? d > 60 : -d > 60) out.push_back({x, y});
      }
    }
    return out;
  };
  const auto enabled = inked(0, true);
  // The readout's line has no row states: the whole column shown but not enabled.
  t.line->SetState(CG_STATE_VISIBLE);
  t.s.Refresh();
  const auto disabled = inked(0, false);
  ASSERT_GT(enabled.size(), 10u);
  auto has = [&](int x, int y) {
    for (const POINT& p : disabled) {
      if (p.x == x && p.y == y) return true;
    }
    return false;
  };
  // Drawn twice, the copy one pixel down and right first, then in place: the enabled name's
  // pixels show both in place and moved (smoothed edges where the two overlap may differ).
  size_t inPlace = 0, moved = 0;
  for (const POINT& p : enabled) {
    inPlace += has(p.x, p.y);
    moved += has(p.x + 1, p.y + 1);
  }
  EXPECT_GE(inPlace * 10, enabled.size() * 9);
  EXPECT_GE(moved * 10, enabled.size() * 9);
  EXPECT_GT(disabled.size(), enabled.size());

  // On paper the bars are the channel colours in a colour print, black otherwise.
  CBitmap page;
  ASSERT_TRUE(page.CreateDIBSection(2000, 1000, 24));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&page);
  const bool color = CGIsColorPrint();
  for (bool colour : {true, false}) {
    dc.FillSolidRect(RECT{0, 0, 2000, 1000}, RGB(255, 255, 255));
    t.s.root->SetPrintRect(CGRect64(0, 0, 2000, 1000));
    t.s.sheet->SetPrintRect(CGRect64(0, 0, 2000, 1000));
    CGSetPrintScale(2);
    t.s.sheet->ScalePrintLayoutAll(2);
    t.s.sheet->SelectPrintPage(0);
    CGSetColorPrint(colour);
    CPrintInfo info;
    t.line->PrintDraw(&dc, &info);
    RECT r;
    t.line->GetPrintRowRect(0, &r);
    const int bottom = r.top + 2 * t.line->GetPrintRowHeight();
    const int barMiddle = bottom - 2 * 4 / 2;
    EXPECT_EQ(dc.GetPixel(r.left + 20, barMiddle), colour ? RGB(255, 0, 0) : RGB(0, 0, 0)) << colour;
    t.line->GetPrintRowRect(2, &r);
    EXPECT_EQ(dc.GetPixel(r.left + 20, r.top + 2 * t.line->GetPrintRowHeight() - 4),
              colour ? RGB(0, 255, 0) : RGB(0, 0, 0))
        << colour;
  }
  CGSetColorPrint(color);
  CGSetPrintScale(1);
  dc.SelectObject(old);
}

TEST_F(SkinReadout, SingleRowLineLooksLikeTheChannelLine) {
  // The same rows in a min/max line with the single-row flag and in a skinned channel line.
  Readout single({.rows = 4, .rowHeight = 20});
  CGApplyLightSkin();
  single.Fill();
  single.line->SetSingleRow(1);
  single.s.Refresh();
  CGSkSChannelLine* plain = nullptr;
  SheetOptions o = test::SkinnedSheet({.rows = 4, .rowHeight = 20, .headerHeight = 20, .lineWidth = 0});
  o.parts = [&](CGSheet* sheet) { plain = new CGSkSChannelLine(sheet, 0, CG_STATE_ACTIVE, 0, 216, 1, 12, u""); };
  SheetScreen other(o);
  for (int64_t row = 0; row < 4; ++row) {
    CString label;
    single.line->GetRowText(row, &label);
    plain->SetRowText(row, label);
    plain->SetRowColor(row, single.line->GetRowColor(row));
  }
  other.Refresh();
  RECT a, b;
  single.line->GetRowRect(0, &a);
  plain->GetRowRect(0, &b);
  ASSERT_EQ(a.left, b.left);
  ASSERT_EQ(a.top, b.top);
  int differing = 0;
  for (int y = a.top; y < a.top + 4 * 20; ++y) {
    for (int x = a.left; x < a.left + 216; ++x) differing += single.s.screen.Pixel(x, y) != other.screen.Pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
}

// The texts of a PDF page that are values of the cursor columns (1000 + row, 2000 + row).
std::vector<int> Values(const std::string& text, int base) {
  std::vector<int> out;
  for (size_t at = 0; (at = text.find(std::to_string(base / 1000), at)) != std::string::npos; ++at) {
    if (at > 0 && isdigit(static_cast<unsigned char>(text[at - 1]))) continue;
    const int v = std::atoi(text.c_str() + at);
    if (v >= base && v < base + 1000) out.push_back(v - base);
    at += 3;
  }
  return out;
}

TEST_F(SkinReadout, MinMaxValueColumnsPrintWholePairsPerPage) {
  struct Case {
    int lines;
    int single;
    std::vector<std::vector<int>> pages;
  };
  const Case cases[] = {
      // 5 lines: 6 rows a page, each later page beginning on the previous one's last row.
      {5, 0, {{0, 1, 2, 3, 4, 5}, {5, 6, 7, 8, 9, 10}, {10}}},
      {4, 0, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}}},
      // One row per channel: the plain columns' pages.
      {5, 1, {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines * 10 + c.single);
    CGResetWidgetSkins();
    Readout t({.rows = 11, .rowHeight = 16, .print = {600, static_cast<decltype(SIZE::cy)>(20 + c.lines * 16)}});
    CGApplyLightSkin();
    t.Fill();
    t.line->SetSingleRow(c.single);
    t.alarms->SetSingleRow(c.single);
    t.values->SetSingleRow(c.single);
    test::TempFolder dir("readout_print");
    const std::string pdf = dir.path() + "/readout.pdf";
    const int pages = t.s.screen.PrintToPdf(pdf);
    ASSERT_EQ(pages, static_cast<int>(c.pages.size()));
    for (int page = 1; page <= pages; ++page) {
      const std::string text = test::PdfText(pdf, page);
      EXPECT_EQ(Values(text, 1000), c.pages[page - 1]) << "page " << page << ":\n" << text;
      EXPECT_EQ(Values(text, 2000), c.pages[page - 1]) << "page " << page << ":\n" << text;
    }
  }
}

}  // namespace
}  // namespace ost
