// The trend value axis: dense steps, label formats, and the mapping of values with their
// statuses to rows and back on linear, reversed, logarithmic and clipped axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph/engine/NgYAxis.h"
#include "ui/framework/Channel.h"

namespace ost {
namespace {

// Majors of 1, 2 and 5 times a power of ten are on the ladder. Densities 0 and 1 keep the major;
// each one above goes a rung down, so 5 gives 2, 1, 0.5. The sign is kept, and a major off the
// ladder, such as 3, or zero comes back unchanged.
TEST(NgYAxis, DenseStepsWalkDownTheLadder) {
  struct Row {
    double major;
    double steps[5];  // densities 0..4
  } rows[] = {{1, {1, 1, 0.5, 0.2, 0.1}},      {2, {2, 2, 1, 0.5, 0.2}}, {5, {5, 5, 2, 1, 0.5}},
              {-20, {-20, -20, -10, -5, -2}}, {3, {3, 3, 3, 3, 3}},     {0, {0, 0, 0, 0, 0}}};
  for (const Row& r : rows) {
    for (int density = 0; density <= 4; ++density) {
      EXPECT_DOUBLE_EQ(NgDenseStep(r.major, density), r.steps[density]) << r.major << " density " << density;
    }
  }
}

TEST(NgYAxis, LabelFormatsOfTheRange) {
  // The width must hold the longest end with its sign: "-1.0" takes 4, "-1000" takes 5. Reversed
  // ends give the same format as ordered ones. In exponent form the decimals follow the span
  // against the size of the ends: at 100, three decimals resolve only 0.1, so 100 to 101 gets
  // five.
  struct Row {
    double lower, upper;
    int exponent;
    const char16_t* format;
  } rows[] = {{0, 100, 0, u"%3.0lf"},  {-1, 1, 0, u"%4.1lf"},    {0, 1, 0, u"%3.1lf"},
              {100, 0, 0, u"%3.0lf"},  {-1000, 1000, 0, u"%5.0lf"}, {5, 5, 0, u"%3.0lf"},
              {0, 100, 1, u"%10.3le"}, {100, 101, 1, u"%12.5le"}};
  for (const Row& r : rows) {
    CGNgYAxis axis(nullptr, 1, 3, 0, 0, 20, 101, 0);
    axis.SetExponentFormat(r.exponent);
    axis.SetRange(r.lower, r.upper);
    axis.UpdateLabelFormat();
    EXPECT_EQ(axis.GetLabelFormat(), r.format) << r.lower << ".." << r.upper;
    EXPECT_GE(axis.GetLabelWidth(), 3);
  }
  CGNgYAxis collapsed(nullptr, 1, 3, 0, 0, 20, 101, 0);
  collapsed.SetExpandedState(1);
  collapsed.SetRange(0.0, 100.0);
  collapsed.UpdateLabelFormat();
  EXPECT_EQ(collapsed.GetLabelWidth(), 1);
}

TEST(NgYAxis, MapsValuesAndStatusesToRows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The axis is 101 high, so rows 0 to 100 match the values 0 to 100 one to one. Status is read
  // and written: over and under turn into a far row and are cleared, while a gap leaves row 0 with
  // the no-data status, so a caller must check the status before using the row. Clipping brings
  // far rows to one row outside, -1 or 101. On the logarithmic axis 0.001 to 1000 is six decades,
  // which puts 1 at row 50.
  struct Row {
    const char* name;
    int kind;
    double lower, upper;
    int clip;
    double value;
    int status;
    int y, statusOut;
  } rows[] = {
      {"top", kNgScaleLinear, 0, 100, 0, 100, 0, 0, 0},
      {"middle", kNgScaleLinear, 0, 100, 0, 50, 0, 50, 0},
      {"bottom", kNgScaleLinear, 0, 100, 0, 0, 0, 100, 0},
      {"reversed", kNgScaleLinear, 100, 0, 0, 100, 0, 100, 0},
      {"over", kNgScaleLinear, 0, 100, 0, 5, CG_SAMPLE_OVER, -32768, 0},
      {"under", kNgScaleLinear, 0, 100, 0, 5, CG_SAMPLE_UNDER, 32767, 0},
      {"over reversed", kNgScaleLinear, 100, 0, 0, 5, CG_SAMPLE_OVER, 32767, 0},
      {"no data", kNgScaleLinear, 0, 100, 0, 5, CG_SAMPLE_NO_DATA, 0, CG_SAMPLE_NO_DATA},
      {"not a number is a gap", kNgScaleLinear, 0, 100, 0, nan, 0, 0, CG_SAMPLE_NO_DATA},
      {"far above, limited", kNgScaleLinear, 0, 100, 0, 1e9, 0, -32768, 0},
      {"clipped over", kNgScaleLinear, 0, 100, 1, 5, CG_SAMPLE_OVER, -1, 0},
      {"clipped under", kNgScaleLinear, 0, 100, 1, -50, 0, 101, 0},
      {"equal ends", kNgScaleLinear, 5, 5, 0, 5, 0, 0, 0},
      {"log middle", kNgScaleLog, 0.001, 1000, 0, 1, 0, 50, 0},
      {"log top", kNgScaleLog, 0.001, 1000, 0, 1000, 0, 0, 0},
      {"log zero", kNgScaleLog, 0.001, 1000, 0, 0, 0, 0, CG_SAMPLE_NO_DATA},
      {"log no-value is over", kNgScaleLog, 0.001, 1000, 0, 3.4028234663852886e38, 0, -32768, 0},
      {"log with lower 0", kNgScaleLog, 0, 1000, 0, 1000, 0, 0, 0},
  };
  for (const Row& r : rows) {
    CGNgYAxis axis(nullptr, 1, 3, 0, 0, 20, 101, 0);
    axis.SetScaleKind(r.kind);
    axis.SetClip(r.clip);
    axis.SetRange(r.lower, r.upper);
    // A copy, because the call writes its result over the status passed in.
    int status = r.status;
    EXPECT_EQ(axis.ValueToPixelY(r.value, status), r.y) << r.name;
    EXPECT_EQ(status, r.statusOut) << r.name;
  }
}

TEST(NgYAxis, RowsBackToValuesAndPairs) {
  CGNgYAxis linear(nullptr, 1, 3, 0, 0, 20, 101, 0);
  linear.SetRange(0.0, 100.0);
  double value = 0;
  linear.PixelToValue(25, value);
  EXPECT_DOUBLE_EQ(value, 75.0);
  int a = 7, b = 7, status = 0;
  linear.MinMaxToPixelY(10, 0, 20, CG_SAMPLE_NO_DATA, a, b, status);
  EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
  // The same variable still holds no-data from the call before; the call itself must set it back
  // to 0.
  linear.MinMaxToPixelY(10, 0, 20, 0, a, b, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(a, 90);
  EXPECT_EQ(b, 80);

  CGNgYAxis log(nullptr, 1, 3, 0, 0, 20, 101, 0);
  log.SetScaleKind(kNgScaleLog);
  log.SetRange(0.001, 1000.0);
  log.PixelToValue(50, value);
  EXPECT_NEAR(value, 1.0, 1e-12);
  // Zero has no logarithm, so the minimum goes to the far row below the plot while the maximum
  // still maps; the pair stays drawable.
  log.MinMaxToPixelY(0, 0, 1, 0, a, b, status);  // only one positive
  EXPECT_EQ(status, 0);
  EXPECT_EQ(a, 32767);
  EXPECT_EQ(b, 50);
  // The 7s mark the outputs, to show that a pair without a positive value leaves them alone.
  a = b = 7;
  log.MinMaxToPixelY(0, 0, -1, 0, a, b, status);  // neither: outputs left
  EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
  EXPECT_EQ(a, 7);
  int out = 0;
  // Unlike ValueToPixelY, which turns an under status into a far row, the checked form reports it
  // as no data and returns 0.
  EXPECT_EQ(log.ValueToYChecked(1, CG_SAMPLE_UNDER, out), 0);
  EXPECT_EQ(out, CG_SAMPLE_NO_DATA);
  EXPECT_EQ(log.ValueToYChecked(1, 0, out), 50);
}

}  // namespace
}  // namespace ost
