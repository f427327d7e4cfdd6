// Value entry and digital columns: typed numbers read in the C locale and limited to the range,
// display texts against Python's "%" formatting (also under a German process locale), status
// words, and the alarm marks on screen and on paper.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/framework/RootMaster.h"
#include "ui/sheet/Digitals.h"
#include "ui/sheet/Values.h"

namespace ost {
namespace {

using test::SheetScreen;

// Checks the number reader and formatter directly, then the columns built on them, on screen and
// on a printed page. Expected fixed-point texts come from a Python script, so they do not depend
// on the C++ library under test. The process locale and the colour printing flag are global, and
// the tests that change them set them back. The alarm tests share a fixture with prepared masks,
// bits and statuses, and read single pixels at positions worked out from the mark layout.
TEST(Numbers, TypedTextIsReadThenLimited) {
  struct Case {
    const char16_t* text;
    double minimum, maximum, value;
  };
  // Reading comes first, limiting second. Text that is no number reads as 0 and is then moved into
  // the range, so "abc" in 1 to 5 gives 1. The words nan and inf and the hexadecimal form also
  // read as 0, but a decimal number too large for a double keeps its direction and lands on the
  // limit. A comma counts as the decimal point, and anything after the number is dropped.
  const Case cases[] = {
      {u"\uFF11\uFF12\uFF0E\uFF15", -100, 100, 12.5},  // full-width 12.5
      {u"1,5", -100, 100, 1.5},
      {u"25", -10, 10, 10},
      {u"-1e3", -10, 10, -10},
      {u"  7.25xyz", -10, 10, 7.25},
      {u"abc", 1, 5, 1},
      {u"nan", -10, 10, 0},
      {u"inf", -10, 10, 0},
      {u"-inf", 1, 5, 1},
      {u"0x1p3", -10, 10, 0},
      {u"1e999", -10, 10, 10},
      {u"-1e999", -1e308, 1e308, -1e308},
      {u"", 2, 3, 2},
  };
  for (const Case& c : cases) {
    const double v = CGSheetReadNumber(CString(c.text), c.minimum, c.maximum);
    EXPECT_EQ(v, c.value) << Utf16ToUtf8(c.text);
  }
}

// Python's '%.*f' % (decimals, value) for each case, one per line.
std::vector<std::string> PythonFixed(const std::vector<std::pair<double, int>>& cases) {
  test::TempFolder dir("sheet_numbers");
  const std::string script = dir.path() + "/fixed.py";
  std::ofstream out(script);
  out << "for v, n in [";
  for (auto [v, n] : cases) {
    char number[64];
    // 17 significant digits bring back the same double, so Python rounds exactly the value the
    // formatter gets.
    std::snprintf(number, sizeof number, "%.17g", v);
    out << "(float('" << number << "')," << n << "),";
  }
  out << "]:\n    print('%.*f' % (n, v))\n";
  // The stream lives until the function returns, so it must be closed here, or Python could read
  // an incomplete script.
  out.close();
  std::istringstream lines(test::RunCommand("/usr/bin/python3 " + script));
  std::vector<std::string> texts;
  std::string line;
  while (std::getline(lines, line)) texts.push_back(line);
  return texts;
}

TEST(Numbers, DisplayTextsMatchPythonAndIgnoreTheProcessLocale) {
  // The awkward cases are roundings: 0.125 is an exact tie and gives 0.12, 2.675 is stored
  // slightly low and gives 2.67, 999.9996 carries over to 1000.000, and -0.0 keeps its sign.
  const std::vector<std::pair<double, int>> fixed = {
      {3.14159, 0}, {3.14159, 2}, {-2.5e-3, 4}, {123456.789, 1}, {0.125, 2},
      {1e15, 3},    {-0.0, 1},    {2.675, 2},   {999.9996, 3},   {1.0 / 3, 6},
  };
  // Has to run before the loop changes the locale: PythonFixed uses snprintf, which under the
  // German one would write 3,14 and break the script.
  const std::vector<std::string> python = PythonFixed(fixed);
  // The loop indexes python by the same positions, so a short result must stop the test.
  ASSERT_EQ(python.size(), fixed.size());
  struct Exp {
    double value;
    int decimals;
    const char16_t* text;
  };
  // The exponent is written without a plus sign or leading zeros: 1234.5 gives 1.23E3 where printf
  // would give 1.23E+03.
  const Exp exps[] = {{1234.5, 2, u"1.23E3"}, {0.0000123, 2, u"1.23E-5"}, {-5e100, 1, u"-5.0E100"}};
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    const char* set = std::setlocale(LC_ALL, locale);
    // A null result means that the machine does not have this locale installed.
    ASSERT_NE(set, nullptr);
    for (size_t i = 0; i < fixed.size(); ++i) {
      CString text;
      CGSheetFormatNumber(fixed[i].first, fixed[i].second, 0, &text);
      EXPECT_EQ(Utf16ToUtf8(text.view()), python[i]) << fixed[i].first;
    }
    for (const Exp& e : exps) {
      CString text;
      CGSheetFormatNumber(e.value, e.decimals, 1, &text);
      EXPECT_EQ(text, CString(e.text)) << e.value;
    }
    EXPECT_EQ(CGSheetReadNumber(u"1,5", -10, 10), 1.5);
    CString none;
    // A negative number of decimals is treated as none.
    CGSheetFormatNumber(1234.4, -1, 0, &none);
    EXPECT_EQ(none, CString(u"1234"));
  }
  // The locale belongs to the whole process, so later tests would inherit the German one.
  std::setlocale(LC_ALL, "C");
}

TEST(ValueColumn, RowsBuiltAndAppendedAndTheRange) {
  CGSValues* values = nullptr;
  // One starting value for three rows: the rows after it begin at 0.
  const double initial[] = {1.5};
  SheetScreen s({.rows = 3, .scripted = true, .columns = [&](CGSheetScreen* screen) {
                   values = new CGSValues(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, 0u, -10, 10, 1, initial, nullptr);
                 }});
  // Appends rows 3 and 4. They show "0", without the three decimals of the rows the column was
  // built with.
  s.sheet->InsertRows(-1, 2);
  struct Case {
    int64_t row;
    const char16_t* text;
  };
  for (const Case& c : {Case{0, u"1.500"}, Case{1, u"0.000"}, Case{3, u"0"}, Case{4, u"0"}}) {
    CString text;
    values->GetRowValueText(c.row, &text);
    EXPECT_EQ(text, CString(c.text)) << c.row;
  }
  // Values set from code bypass the range of -10 to 10; the limit applies to what is typed.
  values->SetRowDouble(1, 25);  // stored as given
  double v = 0;
  values->GetRowDouble(1, &v);
  EXPECT_EQ(v, 25);
  // Typed over in the editor: limited to the range.
  s.screen.Click(s.CellPoint(values, 2));
  ASSERT_EQ(s.screen.Scripted()->opened.size(), 1u);
  // The editor opens with the text as displayed, decimals included.
  EXPECT_EQ(s.screen.Scripted()->opened[0].text, CString(u"0.000"));
  s.screen.Scripted()->textEdit->CommitWith(u"25", 0);
  s.screen.Pump();
  values->GetRowDouble(2, &v);
  EXPECT_EQ(v, 10);
}

TEST(DigitalColumn, StatusWords) {
  CGSDigitals* digitals = nullptr;
  SheetScreen s({.rows = 2, .columns = [&](CGSheetScreen* screen) {
                   digitals = new CGSDigitals(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Value");
                 }});
  digitals->SetRowDouble(0, 12.345);
  digitals->SetRowDecimals(0, 2);
  struct Case {
    int status;
    const char16_t* text;
  };
  // Status 0 shows the number, 3 shows nothing and 6 to 12 have words of their own. The others
  // tried here, negative and past the end included, show "- OFF -".
  const Case cases[] = {{0, u"12.35"},   {3, u""},         {6, u"+OVER"},    {7, u"-OVER"},    {8, u"SKIP"},
                        {9, u"ILLEGAL"}, {10, u"LACK"},    {11, u"INVALID"}, {12, u"BURNOUT"}, {1, u"- OFF -"},
                        {5, u"- OFF -"}, {13, u"- OFF -"}, {-4, u"- OFF -"}};
  for (const Case& c : cases) {
    digitals->SetRowStatus(0, c.status);
    CString text;
    digitals->GetRowValueText(0, &text);
    EXPECT_EQ(text, CString(c.text)) << c.status;
  }
}

// Rows: 0 mask 5 with alarm bits 4; 1 status 3 (marks, no text); 2 status 5 (nothing).
struct AlarmSheet {
  // Comes before s, whose callback sets it.
  CGSAlarmDigitals* alarms = nullptr;
  SheetScreen s{{.rows = 3, .columns = [this](CGSheetScreen* screen) {
                   alarms = new CGSAlarmDigitals(screen, 0, CG_STATE_ACTIVE, 1, 90, 1, 12, u"Alarm", 1);
                 }}};
  AlarmSheet() {
    // Mask 5 has bits 0 and 2 set, and the alarm bits 4 are bit 2 alone: mark 0 is watched and
    // quiet, mark 2 is watched and in alarm, marks 1 and 3 are masked out.
    alarms->SetRowAlarmMask(0, 5);
    alarms->SetRowAlarmBits(0, 4);
    alarms->SetRowDouble(0, 1.5);
    alarms->SetRowDecimals(0, 1);
    alarms->SetRowStatus(1, 3);
    alarms->SetRowStatus(2, 5);
    s.Refresh();
  }
};

TEST(AlarmColumn, MarksOnScreen) {
  AlarmSheet a;
  const COLORREF green = RGB(0, 255, 0), grey = RGB(0xC0, 0xC0, 0xC0), red = RGB(255, 0, 0);
  auto markColour = [&](int64_t row, int n) {
    RECT r;
    a.alarms->GetRowRect(row, &r);
    // Marks start 2 pixels in and repeat every 5; the last 2 lands inside the mark. Mark 2 is read
    // at left + 14.
    return a.s.screen.Pixel(r.left + 2 + 5 * n + 2, (r.top + r.bottom) / 2);
  };
  // Green is watched without alarm, red is in alarm, grey is masked out.
  const COLORREF expected[] = {green, grey, red, grey};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(markColour(0, n), expected[n]) << n;
  EXPECT_EQ(markColour(1, 0), green);                  // status 3 keeps its marks
  EXPECT_EQ(markColour(2, 0), RGB(0x5E, 0x5E, 0x5E));  // status 5 draws nothing
  test::ExpectSheetGolden(a.s.screen, "alarm_digitals");
}

TEST(AlarmColumn, MarksOnPaperIgnoreTheMask) {
  AlarmSheet a;
  CGSheet& sheet = *a.s.sheet;
  CBitmap page;
  // A bitmap in memory stands in for the paper, so that pixels can be read back.
  ASSERT_TRUE(page.CreateDIBSection(2000, 1000, 24));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&page);
  dc.FillSolidRect(RECT{0, 0, 2000, 1000}, RGB(255, 255, 255));
  // The print rectangles come first, then the scaled layout, then the page; the row rectangle read
  // further down exists only after these steps.
  a.s.root->SetPrintRect(CGRect64(0, 0, 2000, 1000));
  sheet.SetPrintRect(CGRect64(0, 0, 2000, 1000));
  sheet.ScalePrintLayoutAll(5);
  sheet.SelectPrintPage(0);
  // A global flag, saved here and put back right after painting.
  const bool color = CGIsColorPrint();
  CGSetColorPrint(true);
  CPrintInfo info;
  a.s.sheetScreen->PrintPaint(&dc, &info);
  CGSetColorPrint(color);
  RECT r;
  a.alarms->GetPrintRowRect(0, &r);
  const int W = r.right - r.left, w = 90;
  // The screen sizes of 1, 2 and 4 pixels scaled by printed width over screen width, in whole
  // numbers. For W = 450 they are 5, 10 and 20.
  const int s = W / w, half = 2 * W / w, b = 4 * W / w;
  const COLORREF green = RGB(0, 255, 0), red = RGB(255, 0, 0);
  // Marks 1 and 3, grey on screen, print green because the mask is left out.
  const COLORREF expected[] = {green, green, red, green};
  for (int n = 0; n < 4; ++n) {
    // The middle of mark n. With the sizes above, mark 2 is at 2 + 10 + 2 * 25 + 9 = 71 from the
    // left.
    const int x = r.left + 2 + half + n * (b + s) + (b - 2) / 2;
    EXPECT_EQ(dc.GetPixel(x, (r.top + r.bottom) / 2), expected[n]) << n;
  }
  // Takes the bitmap out of the device context before either is destroyed.
  dc.SelectObject(old);
}

TEST(AlarmColumn, InsertedRowsKeepTheirOwnMasks) {
  // There is no hosted screen here, so the managers are created by hand. Declared first, the
  // master outlives the sheet.
  CGRootMaster master;
  master.CreateManagers();
  CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 300, 200, 1, 16, 3, 16);
  auto* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
  auto* alarms = new CGSAlarmDigitals(screen, 0, CG_STATE_ACTIVE, 1, 0, 1, 12, u"", 1);
  alarms->SetRowAlarmMask(1, 3);
  // Two rows go in at 1, so the old row 1 moves to 3 and takes its mask of 3 along. The new rows
  // start with 15, all four bits set.
  sheet.InsertRows(1, 2);
  EXPECT_EQ(alarms->GetRowAlarmMask(1), 15);
  EXPECT_EQ(alarms->GetRowAlarmMask(2), 15);
  EXPECT_EQ(alarms->GetRowAlarmMask(3), 3);
  // A column of screen width 0 printed: no marks, nothing divided by zero.
  sheet.LayoutAll();
  sheet.SetPrintRect(CGRect64(0, 0, 500, 500));
  sheet.ScalePrintLayoutAll(2);
  CBitmap page;
  ASSERT_TRUE(page.CreateDIBSection(500, 500, 24));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&page);
  CPrintInfo info;
  // Nothing is compared: the mark sizes are scaled by the screen width, which is 0 here, and the
  // call has to return.
  alarms->PrintDraw(&dc, &info);
  dc.SelectObject(old);
}

}  // namespace
}  // namespace ost
