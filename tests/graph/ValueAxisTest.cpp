// The value axis: tick steps, label formats (judged by Python's % formatting), the value-to-row
// conversion and its statuses, ends without a scale, fitted titles, and the drag with its
// slide-back and its drop on an axis box.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "graph/Axis.h"
#include "graph/AxisBox.h"
#include "graph/GraphDraw.h"
#include "platform/TextCodec.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// Drives value axes through their setters and checks steps, formats, rows and titles against
// tables, and drawing by reading back pixels. Number formatting is compared with Python, which
// gets the same format strings the axis produced. The drag test runs a real screen with simulated
// mouse input and replaces the sleep function, so the slide-back can be counted without waiting.
// Axis numbering, the decimal separator, the sleep hook and the dropped element are shared beyond
// a single axis, so a test that depends on one sets it first.
std::string Narrow(const CString& s) { return Utf16ToUtf8(s.view()); }

TEST(ValueAxis, NiceStepsFollowTheSpan) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double bottom, top;
    double steps[4];
  } cases[] = {
      {0, 1000, {200, 100, 50, 20}},
      {-100, 100, {50, 25, 10, 5}},
      {100, 0, {-20, -10, -5, -2}},
      {0, 3, {0.5, 0.25, 0.1, 0.05}},
      {0, 0.4, {0.1, 0.05, 0.02, 0.01}},
      {5, 5, {0, 0, 0, 0}},
      {nan, 1, {0, 0, 0, 0}},
      {0, inf, {0, 0, 0, 0}},
  };
  // Level 0 is the coarsest step and level 3 the finest. A range that runs downwards gives
  // negative steps, so 100 to 0 starts with -20. Equal or non-finite ends give 0, which callers
  // must not use as a divisor or a loop increment.
  for (const Case& c : cases) {
    CGYAxis axis(nullptr, 0, 3, 0, 0, 5, 101, CG_BLACK);
    axis.SetRange(c.bottom, c.top);
    for (int level = 0; level < 4; ++level) {
      EXPECT_NEAR(axis.GetStep(level), c.steps[level], 1e-12) << c.bottom << ".." << c.top << " level " << level;
    }
  }
  CGYAxis axis(nullptr, 0, 3, 0, 0, 5, 101, CG_BLACK);
  // Only levels 0 to 3 exist; 7 is not taken and the level reads 0.
  axis.SetLabelLevel(7);
  EXPECT_EQ(axis.GetLabelLevel(), 0);
  axis.SetLabelLevel(3);
  EXPECT_EQ(axis.GetLabelLevel(), 3);
}

// Python's % formatting of the same formats (without the length modifier Python has no use for).
std::vector<std::string> PythonFormat(const std::vector<std::pair<std::string, double>>& items) {
  test::TempFolder dir("graph_format");
  const std::string script = dir.path() + "/format.py";
  std::ofstream out(script);
  out << "items = [\n";
  for (const auto& [format, value] : items) {
    char number[64];
    // Seventeen significant digits bring a double back exactly, so Python formats the very same
    // value.
    std::snprintf(number, sizeof number, "%.17g", value);
    out << "  (" << '"' << format << '"' << ", " << number << "),\n";
  }
  // Turns "%4.0lf" into "%4.0f". The brackets keep the padding visible, so " 800" does not lose
  // its leading space.
  out << "]\nfor f, v in items:\n"
         "  t = f.replace('l', '') % float(v)\n"
         "  print('[' + t + ']')\n";
  out.close();
  std::istringstream lines(test::RunCommand("/usr/bin/python3 " + script + " 2>&1"));
  std::vector<std::string> result;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
      result.push_back(line.substr(1, line.size() - 2));
  }
  return result;
}

TEST(ValueAxis, LabelFormatsAndWidthsMatchPythonFormatting) {
  struct Case {
    double bottom, top;
    int exponent;
    const char16_t* format;
    double sample;
  } cases[] = {
      {0, 1000, 0, u"%4.0lf", 800},      {-100, 100, 0, u"%4.0lf", -50}, {0, 1, 0, u"%3.1lf", 0.4},
      {-0.5, 0.5, 0, u"%4.1lf", -0.2},   {0, 0.04, 0, u"%4.2lf", 0.03},  {0, 1000, 1, u"%8.1le", 600},
      {5, 5, 0, u"%1.0lf", 5},           {0, 0, 1, u"%7.0le", 0},        {-2e-5, 3e-5, 1, u"%7.0le", 1e-5},
      {0, 123456, 0, u"%6.0lf", 100000},
  };
  std::vector<std::pair<std::string, double>> judged;
  std::vector<std::string> ours;
  for (const Case& c : cases) {
    CGYAxis axis(nullptr, 0, 3, 0, 0, 5, 200, CG_BLACK);
    axis.SetRange(c.bottom, c.top);
    axis.SetExponentFormat(c.exponent);  // also updates the format
    // The format has to hold both ends and the decimals of the range: -100 needs four places, and
    // 0 to 0.04 needs two decimals, "0.04".
    EXPECT_EQ(Narrow(axis.GetLabelFormat()), Narrow(CString(c.format))) << c.bottom << ".." << c.top;
    if (!c.exponent) {
      int width = 0;
      // Reads the 4 out of "%4.0lf". If the format had no width, width would stay 0 and the
      // comparison would fail.
      std::sscanf(Narrow(axis.GetLabelFormat()).c_str(), "%%%d", &width);
      EXPECT_EQ(axis.GetLabelWidth(), width);
    }
    CString text;
    text.Format(axis.GetLabelFormat().c_str(), c.sample);
    ours.push_back(Narrow(text));
    judged.emplace_back(Narrow(axis.GetLabelFormat()), c.sample);
  }
  const std::vector<std::string> python = PythonFormat(judged);
  // A failed script returns fewer lines, so the counts must agree before the results are paired by
  // index.
  ASSERT_EQ(python.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], python[i]) << judged[i].first;
}

// Exponent labels keep at least one exponent digit (1E+000 becomes 1E0), across signs, zeros,
// values from 1 to 10 and exponents of one, two and three digits.
TEST(ValueAxis, ExponentLabelsKeepTheirLastDigit) {
  // The expected labels use a point, as in 5.5E0, so the separator is fixed before anything is
  // formatted.
  CGSetDecimalSeparatorStyle(0);
  CGYAxis axis(nullptr, 0, 3, 0, 0, 5, 200, CG_BLACK);
  axis.SetRange(0, 1000);
  axis.SetExponentFormat(1);
  // The table relies on one decimal: 1.2345e300 must round to 1.2E300 and 9.994 to 1E1.
  ASSERT_EQ(Narrow(axis.GetLabelFormat()), "%8.1le");
  struct Case {
    double value;
    const char* label;
  } cases[] = {
      {0.0, "0E0"},         {-0.0, "-0E0"},       {1.0, "1E0"},
      {-1.0, "-1E0"},       {5.5, "5.5E0"},       {-3.0, "-3E0"},
      {9.0, "9E0"},         {9.994, "1E1"},       {10.0, "1E1"},
      {-10.0, "-1E1"},      {0.5, "5E-1"},        {-0.25, "-2.5E-1"},
      {100.0, "1E2"},       {150000, "1.5E5"},    {2e-7, "2E-7"},
      {-2.5e-5, "-2.5E-5"}, {1e10, "1E10"},       {-1e-10, "-1E-10"},
      {1e100, "1E100"},     {-1e-100, "-1E-100"}, {1.2345e300, "1.2E300"},
      {7.0, "7E0"},         {1e-9, "1E-9"},
  };
  for (const Case& c : cases) {
    CString label;
    // The label is the printf text without padding, a zero decimal or leading exponent zeros:
    // -2.5e-5 prints as -2.5e-05 and becomes -2.5E-5, while 1.0e+00 becomes 1E0.
    axis.FormatLabel(c.value, label);
    EXPECT_EQ(Narrow(label), c.label) << c.value;
  }
}

TEST(ValueAxis, ValueToRowStatusesAndClamp) {
  // Rows 10..110 for 0..100 (the axis is 101 rows high at y = 10).
  CGYAxis normal(nullptr, 0, 3, 0, 10, 5, 101, CG_BLACK), reversed(nullptr, 0, 3, 0, 10, 5, 101, CG_BLACK);
  // The 101 rows leave 100 steps, one for each unit: 50 lies on row 60 both ways, and 0 on row 110
  // or, reversed, on row 10.
  normal.SetRange(0.0, 100.0);
  reversed.SetRange(100.0, 0.0);
  const double big = CG_LARGEST_FLOAT;
  struct Case {
    double value;
    int status;
    int normalRow, reversedRow, statusOut;
  } cases[] = {
      {big, 3, -32768, 32767, 0}, {-big, 3, 32767, -32768, 0},
      {12, 6, -32768, 32767, 0},  {12, 7, 32767, -32768, 0},
      {50, 0, 60, 60, 0},         {0, 0, 110, 10, 0},
      {100, 0, 10, 110, 0},       {1e300, 0, -32768, 32767, 0},
      {50, 3, 0, 0, 3},           {50, 5, 0, 0, 3},
      {50, 9, 0, 0, 3},
  };
  // Off-scale results are the ends of the 16-bit range, and the reversed axis swaps them. Statuses
  // 6 and 7 mean above and below whatever the value is, and the largest float marks the same with
  // status 3; all of these come back as status 0. An ordinary value with status 3, 5 or 9 gives
  // row 0 and status 3.
  for (const Case& c : cases) {
    int s = c.status;
    EXPECT_EQ(normal.ValueToPixelY(c.value, s), c.normalRow) << c.value << " status " << c.status;
    EXPECT_EQ(s, c.statusOut);
    // The status is both input and output, so it is set again before the second call.
    s = c.status;
    EXPECT_EQ(reversed.ValueToPixelY(c.value, s), c.reversedRow) << c.value << " status " << c.status;
    EXPECT_EQ(s, c.statusOut);
  }
  // Only the print form takes an off-scale value of status 0 to the edge.
  normal.SetPrintRect(CGRect64(0, 20, 10, 221));
  int s = 0;
  EXPECT_EQ(normal.ValueToPrintPixelY(big, s), -32768);
  EXPECT_EQ(s, 0);
  s = 0;
  // The print rectangle has 201 rows from 20, two for each unit, so 50 lies at 20 + 100.
  EXPECT_EQ(normal.ValueToPrintPixelY(50, s), 120);

  normal.SetClamp(1);
  s = 0;
  EXPECT_EQ(normal.ValueToPixelY(200, s), 9) << "above the top: one row above it";
  s = 0;
  EXPECT_EQ(normal.ValueToPixelY(-50, s), 111) << "below the bottom: the rectangle's bottom";
  // The status wins over the value: 0 itself would lie on row 110.
  s = 6;
  EXPECT_EQ(normal.ValueToPixelY(0, s), 9);

  int first = 0, second = 0, status = 0;
  normal.SetClamp(0);
  normal.MinMaxToPixelY(0, 0, 100, 0, first, second, status);
  EXPECT_EQ(first, 110);
  EXPECT_EQ(second, 10);
  EXPECT_EQ(status, 0);
  // One bad end is enough to make the shared status 3, and the rows are not to be used then.
  normal.MinMaxToPixelY(0, 3, 100, 0, first, second, status);
  EXPECT_EQ(status, 3);
}

TEST(ValueAxis, EndsWithoutAScaleDrawNothing) {
  CGRootMaster master;
  master.CreateManagers();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double ends[][2] = {{5, 5}, {0, 0}, {nan, 10}, {-inf, inf}, {0, nan}};
  // Twenty combinations: five pairs of ends, with and without exponent format, linear and
  // logarithmic.
  for (const auto& e : ends) {
    for (int exponent : {0, 1}) {
      for (int kind : {CG_SCALE_LINEAR, CG_SCALE_LOG}) {
        // A new surface for each combination, so ink from one cannot count against the next.
        test::RecordingDC rec(60, 120, RGB(255, 255, 255));
        CGYAxis axis(nullptr, 0, 3, 0, 10, 5, 101, CG_BLACK);
        axis.SetScaleKind(kind);
        axis.SetRange(e[0], e[1]);
        axis.SetExponentFormat(exponent);
        EXPECT_EQ(axis.MeasureLabels(), 0);
        axis.DrawGrid(rec.dc(), 0, 60, RGB(0, 0, 0));
        axis.DrawLabels(rec.dc(), 50, 10, 101, e[0], e[1], axis.GetStep(0), 0, RGB(0, 0, 0), axis.GetFont(),
                        axis.GetLabelFormat());
        // The print form is five pixels wide, and its axis line falls on the last column, x = 4,
        // which the count below leaves out.
        axis.SetPrintRect(CGRect64(0, 10, 5, 111));
        axis.PrintDraw(rec.dc(), nullptr);
        // Only the axis line of the print form may be there.
        int ink = 0;
        for (int y = 0; y < 120; ++y)
          for (int x = 0; x < 60; ++x) ink += rec.dc()->GetPixel(x, y) != RGB(255, 255, 255) && x != 4;
        EXPECT_EQ(ink, 0) << e[0] << ".." << e[1] << " exponent " << exponent << " kind " << kind;
        int s = 0;
        // The row is not compared; the call only has to return when there is no scale to divide
        // by.
        axis.ValueToPixelY(1.0, s);
      }
    }
  }
}

TEST(ValueAxis, FittedTitleDropsPrefixThenTitleThenCaption) {
  CGRootMaster master;
  master.CreateManagers();
  CGPrimitive parent(nullptr, 0, 3, 0, 0, 400, 400);
  // The second child of the same parent is the one under test, hence the W02 in its prefix.
  CGYAxis first(&parent, 0, 3, 0, 0, 5, 100, CG_BLACK), second(&parent, 0, 3, 0, 0, 5, 100, CG_BLACK);
  second.SetText(CString(u"Temp"));
  const CString unit(u"degC");
  second.SetTitle(&unit);
  test::RecordingDC rec(10, 10);
  CGFont* font = CGGetFont(14, 0, 0);
  // The widths are measured in the font that is later passed to GetFittedTitle; with another font
  // the one-pixel limits in the table would mean nothing.
  rec.dc()->SelectObject(CGFont::GetFont(font));
  auto width = [&](const char16_t* text) { return static_cast<int>(rec.dc()->GetTextExtent(CString(text)).cx); };
  CGYAxis::SetAxisNumbering(1);
  struct Case {
    int width;
    const char16_t* expected;
  } cases[] = {
      {width(u"W02:Temp degC"), u"W02:Temp degC"},
      {width(u"W02:Temp degC") - 1, u"Temp degC"},
      {width(u"Temp degC") - 1, u"Temp"},
      {width(u"Temp") - 1, u""},
  };
  // A width that fits exactly keeps the text, and one pixel less drops to the next shorter form.
  for (const Case& c : cases) {
    // Starts with old text, so the last row also shows that the output is emptied when not even
    // the caption fits.
    CString out(u"stale");
    second.GetFittedTitle(rec.dc(), c.width, font, out);
    EXPECT_EQ(Narrow(out), Narrow(CString(c.expected))) << c.width;
  }
  // The numbering is shared by the axes, so turning it off both checks the title without a prefix
  // and leaves the setting off.
  CGYAxis::SetAxisNumbering(0);
  CString out;
  second.GetFittedTitle(rec.dc(), 1000, font, out);
  EXPECT_EQ(Narrow(out), "Temp degC");
}

// A screen with one value axis and an axis box beside it.
class AxisScreen : public CGRoot {
 public:
  explicit AxisScreen(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0) {}
  void Build() override {
    // Covers x 40 to 69 and y 20 to 139, so the presses at (50, 60) hit it; the box starts at x
    // 200.
    axis = new CGYAxis(this, 1, 3, 40, 20, 30, 120, RGB(255, 255, 0));
    box = new CGAxisBox(this, 2, 3, 200, 20, 60, 120, 2);
    for (int i = 0; i < 3; ++i) new CGAxisButton(box, i, 3, 0, 0, 12, 120, RGB(0, 128, 255));
    // The handler captures nothing, so the count has to be a static member.
    box->AddEventHandler(CG_EVENT_DROPPED, [](CGPrimitive*, int, void*) { ++dropped; });
  }
  CGYAxis* axis = nullptr;
  CGAxisBox* box = nullptr;
  static inline int dropped = 0;
};

// Global because the sleep hook below captures nothing.
std::vector<int> g_sleeps;

TEST(ValueAxis, DraggedAxisSlidesBackOrDropsOnABox) {
  test::TestScreen screen({.client = {320, 200}});
  auto* root = screen.Show<AxisScreen>();
  g_sleeps.clear();
  // Records each pause instead of waiting, and keeps the earlier hook for the end of the test.
  CGSleepHook previous = CGSetGraphSleepHook([](int ms) { g_sleeps.push_back(ms); });
  CGRect64 home;
  root->axis->GetRectInRoot(&home);

  screen.Press({50, 60});
  screen.Move({110, 100});
  // The rectangle follows the pointer by the distance from the press: 110 - 50 = 60.
  EXPECT_EQ(CGGetDragRect().left, home.left + 60);
  screen.Release({110, 100});
  // Released away from the box, the axis slides home in 1 to 16 pauses of 15 ms, at most 240 ms,
  // and must end exactly where it began.
  EXPECT_GE(g_sleeps.size(), 1u);
  EXPECT_LE(g_sleeps.size(), 16u);
  for (int ms : g_sleeps) EXPECT_EQ(ms, 15);
  EXPECT_EQ(CGGetDragRect().left, home.left);
  EXPECT_EQ(CGGetDragRect().top, home.top);
  EXPECT_EQ(AxisScreen::dropped, 0);

  g_sleeps.clear();
  // The same point hits the axis again only because the slide brought it home.
  screen.Press({50, 60});
  screen.Move({220, 60});
  screen.Release({220, 60});
  // A drop on the box is taken at once, without a slide.
  EXPECT_TRUE(g_sleeps.empty());
  EXPECT_EQ(AxisScreen::dropped, 1);
  EXPECT_EQ(CGGetDroppedElement(), root->axis);
  // Neither the recording hook nor a pointer to an axis of this screen may outlast the test.
  CGSetGraphSleepHook(previous);
  CGSetDroppedElement(nullptr);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(ValueAxis, LogGridShowsTwoAndFiveOnlyWhenThreeTextHeightsFit) {
  CGRootMaster master;
  master.CreateManagers();
  CGFont* font = CGGetFont(12, 0, 0);
  struct Case {
    int bottom;
    std::vector<int> rows;
  } cases[] = {
      {300, {0, 45, 105, 150, 195, 255, 300}},  // 150 pixels a decade: 1, 2 and 5 of each
      {30, {0, 15, 30}},                        // 15 pixels a decade: the decades alone
  };
  for (const Case& c : cases) {
    test::RecordingDC rec(20, 320, RGB(255, 255, 255));
    CGYAxis axis(nullptr, 0, 3, 0, 0, 5, 100, CG_BLACK);
    // The ends are powers of ten, so 0.0 to 2.0 runs from 1 to 100. With the bottom at 300 a
    // decade is 150 rows: 2 lies at 300 - 150 * 0.301, row 255, and 5 at 300 - 150 * 0.699, row
    // 195.
    axis.DrawLogGrid(rec.dc(), 0, 0, 10, c.bottom, 0.0, 2.0, RGB(0, 0, 0), font);
    std::vector<int> rows;
    for (int y = 0; y < 320; ++y) {
      // Column 5 lies inside the grid's width of 10, so one pixel a row is enough to find each
      // line, from the top down.
      if (rec.dc()->GetPixel(5, y) == RGB(0, 0, 0)) rows.push_back(y);
    }
    EXPECT_EQ(rows, c.rows) << c.bottom;
  }
}

}  // namespace
}  // namespace ost
