// The skinned line columns: the cell image of each row by parity, selection and state, the
// check-icon line's check images, the channel line that never looks selected, and its font
// shrinking to the room its style leaves.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/skin/SkinLines.h"

namespace ost {
namespace {

using test::FrameOf;
using test::FrameOfBorder;
using test::SheetOptions;
using test::SheetScreen;
using SkinLines = test::SkinSheetTest;

// Six rows of 20 under a skinned header, with the given row-title column; rows 2 and 3
// selected, row 4 shown but not enabled.
template <class Line>
struct LineSheet {
  Line* line = nullptr;
  SheetScreen s;
  explicit LineSheet(std::function<Line*(CGSheet*)> make)
      : s(test::SkinnedSheet({.rows = 6,
                              .rowHeight = 20,
                              .bars = false,
                              .lineWidth = 0,
                              .columns = [](CGSheetScreen* screen) {
                                new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Data");
                              },
                              .parts = [this, make](CGSheet* sheet) { line = make(sheet); }})) {
    CGApplyLightSkin();
    s.sheet->SetSelection(2, 3);
    line->SetRowState(4, CG_STATE_VISIBLE);
    s.Refresh();
  }
  // The cell image frame of each row, read at its copied top-left corner.
  std::vector<int> Looks() const {
    std::vector<int> out;
    for (int64_t row = 0; row < 6; ++row) {
      RECT r;
      line->GetRowRect(row, &r);
      out.push_back(FrameOfBorder(s.screen.Pixel(r.left, r.top)));
    }
    return out;
  }
};

TEST_F(SkinLines, CellImagesByParitySelectionAndState) {
  LineSheet<CGSkSLine> numbers([](CGSheet* sheet) {
    return new CGSkSLine(sheet, 0, CG_STATE_ACTIVE, 1, 50, 1, 12, u"No.", CG_ALIGN_CENTER, 1, nullptr);
  });
  // Image (selected ? 2 : 0) + (disabled ? 1 : 0) + (odd ? 4 : 0).
  EXPECT_EQ(numbers.Looks(), (std::vector<int>{0, 4, 2, 6, 1, 4}));
  CString text;
  numbers.line->GetNumberText(0, &text);
  EXPECT_EQ(text, CString(u"1"));

  LineSheet<CGSkSLabelLine> labels([](CGSheet* sheet) {
    return new CGSkSLabelLine(sheet, 0, CG_STATE_ACTIVE, 1, 60, 1, 12, u"Name", CG_ALIGN_LEFT);
  });
  EXPECT_EQ(labels.Looks(), (std::vector<int>{0, 4, 2, 6, 1, 4}));

  // The channel line never looks selected.
  LineSheet<CGSkSChannelLine> channels([](CGSheet* sheet) {
    return new CGSkSChannelLine(sheet, 0, CG_STATE_ACTIVE, 1, 80, 1, 0, 12, 0u);
  });
  EXPECT_EQ(channels.Looks(), (std::vector<int>{0, 4, 0, 4, 1, 4}));
}

TEST_F(SkinLines, CheckIconsByCheckAndState) {
  LineSheet<CGSkSCheckIconLine> checks([](CGSheet* sheet) {
    return new CGSkSCheckIconLine(sheet, 0, CG_STATE_ACTIVE, 1, 60, 1, 12, u"On", 1, nullptr, 0, 0, 0, 0, 0);
  });
  checks.line->SetRowInt(1, 1);
  checks.line->SetRowInt(5, 1);
  checks.line->SetRowState(5, CG_STATE_VISIBLE);
  checks.s.Refresh();
  // The skin's 13 x 13 check images at their own size, centred in the square left of the number.
  std::vector<int> shown;
  for (int64_t row : {0, 1, 4, 5}) {
    RECT r;
    checks.line->GetRowRect(row, &r);
    const int side = (r.bottom - r.top) - 2;  // inside the cell image's 1-pixel edges
    shown.push_back(FrameOf(checks.s.screen.Pixel(r.left + 1 + side / 2, r.top + 1 + side / 2)));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SkinLines, ChannelFontShrinksToTheRoomOfItsStyle) {
  LineSheet<CGSkSChannelLine> bar([](CGSheet* sheet) {
    return new CGSkSChannelLine(sheet, 0, CG_STATE_ACTIVE, 1, 80, 1, 0, 14, 0u);
  });
  LineSheet<CGSkSChannelLine> square([](CGSheet* sheet) {
    return new CGSkSChannelLine(sheet, 0, CG_STATE_ACTIVE, 1, 80, 1, 1, 14, 0u);
  });
  test::Canvas canvas(10, 10);
  auto width = [&](CGFont* font, const CString& text) {
    canvas.dc.SelectObject(CGFont::GetFont(font));
    return canvas.dc.GetTextExtent(text).cx;
  };
  // The bar's room: 80 less the cell image's edges (1 + 1) and 5.
  const int room = 80 - 2 - 5;
  CString medium(u"W");
  while (width(CGGetFont(14, 0, 0), medium) <= room) medium += u"W";
  struct Case {
    CString text;
    int barHeight;  // -1: smaller than 14, above 4, and fitting
  };
  const Case cases[] = {{CString(u"T"), 14}, {CString(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 4}, {medium, -1}};
  for (const Case& c : cases) {
    CGFont* font = bar.line->GetFittingFont(&canvas.dc, c.text);
    const int b = CGFont::GetHeight(font);
    const int q = CGFont::GetHeight(square.line->GetFittingFont(&canvas.dc, c.text));
    if (c.barHeight >= 0) {
      EXPECT_EQ(b, c.barHeight);
    } else {
      EXPECT_LT(b, 14);
      EXPECT_GT(b, 4);
      EXPECT_LE(width(font, c.text), room);
    }
    // The square takes room: never a larger font than the bar.
    EXPECT_LE(q, b);
    EXPECT_GE(q, 4);
  }
}

}  // namespace
}  // namespace ost
