// The on/off label line and the time label column on a hosted skinned sheet: the frame and check
// mark the flags select, a name that fits drawn whole and a wider one cut with dots, the flag
// words following inserted and removed rows, empty cells in their look's colours, and times in
// a set zone checked against Python's zoneinfo across both daylight changes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "reports/widgets/OnOffLabels.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/sheet/SheetTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::SheetOptions;
using test::SheetScreen;
class OnOffLabels : public test::SkinSheetTest {
 protected:
  void TearDown() override {
    CGSkSBoolLabelLine::ResetStyle();
    test::SkinSheetTest::TearDown();
  }
};

constexpr COLORREF kText = RGB(255, 0, 255);

SBoolLabelLineStyle LineStyle() {
  SBoolLabelLineStyle s;
  s.frameImageId = 20117;  // four 11 x 11 placeholder frames
  s.frameWidth = 11;
  s.frameHeight = 11;
  s.left = s.top = s.right = s.bottom = 2;
  s.textColor = kText;
  s.checkImageId = 20001;  // one 16 x 16 placeholder frame
  s.checkWidth = 16;
  s.checkHeight = 16;
  return s;
}

SheetOptions Options(std::function<void(CGSheetScreen*)> columns) {
  SheetOptions o;
  o.rows = 6;
  o.rowHeight = 20;
  o.lineWidth = 0;
  o.columns = std::move(columns);
  return o;
}

bool IsText(COLORREF c) { return GetRValue(c) > 200 && GetBValue(c) > 200 && GetGValue(c) < 90; }

TEST_F(OnOffLabels, FlagsPickTheFrameAndCheckMarkAndLongNamesGetDots) {
  CGSkSBoolLabelLine* line = nullptr;
  SheetScreen s(test::SkinnedSheet(Options([&](CGSheetScreen* screen) {
    line = new CGSkSBoolLabelLine(screen, 1089, CG_STATE_ACTIVE, 1, 180, 1, 12, u"File Name", CG_ALIGN_LEFT);
  })));
  CGApplyLightSkin();
  CGSkSBoolLabelLine::SetStyle(LineStyle());
  struct Row {
    uint32_t flags;
    const char16_t* name;
    int frame;
    bool check;
  };
  const Row rows[] = {
      {0, u"a.dat", 0, false},
      {1, u"a.dat", 1, false},
      {4, u"a.dat", 2, false},
      {5, u"a.dat", 1, false},  // bit 0 wins over bit 2
      {2, u"a.dat", 0, true},
      {0, u"a_very_long_file_name_that_cannot_fit_here.dat", 0, false},
  };
  for (int i = 0; i < 6; ++i) {
    line->SetRowText(i, rows[i].name);
    line->SetItemFlags(i, rows[i].flags);
  }
  line->SetItemFlags(6, 7);  // out of range: ignored
  line->SetItemFlags(-1, 7);
  s.Refresh();
  RECT root;
  line->GetRectInRoot(&root);
  // A cell in root coordinates, from its centre.
  auto cellOf = [&](int i) {
    const POINT p = s.CellPoint(line, i);
    return RECT{root.left, p.y - 10, root.right, p.y + 10};
  };
  // The check mark's placeholder differs from the frame's in red and green.
  auto sameArt = [](COLORREF a, COLORREF b) { return GetRValue(a) == GetRValue(b) && GetGValue(a) == GetGValue(b); };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const RECT cell = cellOf(i);
    EXPECT_EQ(test::FrameOf(s.screen.Pixel(cell.right - 4, cell.top + 4)), rows[i].frame);
    const COLORREF box = s.screen.Pixel(cell.left + 8, cell.top + 10);
    EXPECT_EQ(!sameArt(box, s.screen.Pixel(cell.right - 4, cell.top + 4)), rows[i].check);
    if (rows[i].check) {
      EXPECT_EQ(test::FrameOf(box), 0);
    }
    // The ink of the text: from 5 past the text area's left; a cut name ends with the dots
    // short of the right edge, where a name drawn whole would run on to it.
    int minX = 100000, maxX = -1;
    for (int y = cell.top; y < cell.bottom; ++y) {
      for (int x = cell.left; x < cell.right; ++x) {
        if (IsText(s.screen.Pixel(x, y))) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
      }
    }
    ASSERT_GE(maxX, 0);
    const int textLeft = cell.left + 16 + 2;
    EXPECT_NEAR(minX, textLeft + 5, 2);
    if (i == 5) {
      EXPECT_LE(maxX, cell.right - 5);
      EXPECT_GE(maxX, cell.right - 30);
    } else {
      EXPECT_LT(maxX, textLeft + 60);
    }
  }
  // The words move with the rows.
  s.sheet->InsertRows(1, 2);
  EXPECT_EQ(line->GetItemFlags(0), 0u);
  EXPECT_EQ(line->GetItemFlags(1), 0u);
  EXPECT_EQ(line->GetItemFlags(2), 0u);
  EXPECT_EQ(line->GetItemFlags(3), 1u);
  s.sheet->DeleteRows(0, 4);
  EXPECT_EQ(line->GetItemFlags(0), 4u);
  EXPECT_EQ(line->GetItemFlags(1), 5u);
  EXPECT_EQ(line->GetItemFlags(2), 2u);
}

TIME_ZONE_INFORMATION Tokyo() {
  TIME_ZONE_INFORMATION z{};
  z.Bias = -540;
  return z;
}

TIME_ZONE_INFORMATION Berlin() {
  TIME_ZONE_INFORMATION z{};
  z.Bias = -60;
  z.DaylightBias = -60;
  z.DaylightDate.wMonth = 3;  // last Sunday of March, 02:00
  z.DaylightDate.wDay = 5;
  z.DaylightDate.wHour = 2;
  z.StandardDate.wMonth = 10;  // last Sunday of October, 03:00
  z.StandardDate.wDay = 5;
  z.StandardDate.wHour = 3;
  return z;
}

TEST_F(OnOffLabels, TimesInTheZoneMatchZoneinfo) {
  CGRootMaster master;
  master.CreateManagers();
  const int order = CGGetDateOrder(), months = CGGetMonthStyle();
  CGSetDateOrder(0);
  CGSetMonthStyle(0);
  CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 600, 400, 1, 16, 10, 16);
  auto* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
  auto* times = new CGSkSLabelsEx(screen, 1090, CG_STATE_ACTIVE, 1, 192, 1, 12, u"Start Time");
  // Both sides of the spring and autumn changes of 2026, and a summer time.
  const std::pair<int64_t, int> instants[] = {
      {1774745999, 999}, {1774746000, 0}, {1792889999, 5}, {1792890000, 123}, {1782909296, 42}};
  for (const char* name : {"Asia/Tokyo", "Europe/Berlin"}) {
    SCOPED_TRACE(name);
    times->SetTimeZone(std::string(name) == "Asia/Tokyo" ? Tokyo() : Berlin());
    std::ostringstream program;
    program << "import datetime, zoneinfo\nz = zoneinfo.ZoneInfo('" << name << "')\nfor s, ms in [";
    int row = 0;
    for (const auto& [seconds, ms] : instants) {
      times->SetTime(row++, seconds, ms);
      program << "(" << seconds << "," << ms << "),";
    }
    program << "]:\n    t = datetime.datetime.fromtimestamp(s, z)\n"
               "    print(t.strftime('%Y/%m/%d %H:%M:%S') + '.%03d' % ms)\n";
    test::TempFolder dir("zones");
    const std::string script = dir.path() + "/zones.py";
    std::ofstream(script) << program.str();
    int status = -1;
    const std::string output = test::RunCommand("/usr/bin/python3 '" + script + "'", &status);
    ASSERT_EQ(status, 0) << output;
    std::istringstream expected(output);
    for (int i = 0; i < row; ++i) {
      std::string want;
      std::getline(expected, want);
      EXPECT_EQ(times->GetItemText(i), CString(Utf8ToUtf16(want))) << i;
    }
  }
  // No time, or out of range: an empty text.
  times->SetTime(0, -1, 5);
  times->SetTime(1, 100, -1);
  EXPECT_TRUE(times->GetItemText(0).IsEmpty());
  EXPECT_TRUE(times->GetItemText(1).IsEmpty());
  EXPECT_TRUE(times->GetItemText(10).IsEmpty());
  EXPECT_TRUE(times->GetItemText(-1).IsEmpty());
  EXPECT_EQ(times->GetRowKind(10), 0);
  CGSetDateOrder(order);
  CGSetMonthStyle(months);
}

TEST_F(OnOffLabels, EmptyCellsShowTheirLookAndOtherLooksDrawAsLookZero) {
  CGSkSLabelsEx* times = nullptr;
  SheetScreen s(test::SkinnedSheet(Options([&](CGSheetScreen* screen) {
    times = new CGSkSLabelsEx(screen, 1091, CG_STATE_ACTIVE, 1, 192, 1, 12, u"Stop Time");
  })));
  CGApplyLightSkin();
  STimeLabelsStyle style;
  const COLORREF fills[3] = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200)};
  for (int k = 0; k < 3; ++k) {
    style.fill[k] = fills[k];
    style.text[k] = RGB(255, 255, 255);
    for (COLORREF& e : style.edges[k]) e = RGB(0, 0, 0);
  }
  CGSkSLabelsEx::SetStyle(style);
  const int looks[] = {0, 1, 2, 3, 4, 9};
  const int expectedSet[] = {0, 1, 0, 0, 2, 0};
  for (int i = 0; i < 6; ++i) {
    times->SetRowKind(i, looks[i]);
    times->SetTime(i, i % 2 ? -1 : 1782909296, i % 2 ? 0 : -1);
  }
  s.Refresh();
  RECT root;
  times->GetRectInRoot(&root);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(times->GetItemText(i).IsEmpty());
    const POINT p = s.CellPoint(times, i);
    EXPECT_EQ(test::Plain(s.screen.Pixel(p.x, p.y)), fills[expectedSet[i]]);
    EXPECT_EQ(test::Plain(s.screen.Pixel(root.left, p.y)), RGB(0, 0, 0));  // the left edge
  }
}

}  // namespace
}  // namespace ost
