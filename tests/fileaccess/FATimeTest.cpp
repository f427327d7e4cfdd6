/*
 * Checks a time value made of whole seconds and a fraction, first with hand-worked cases and then
 * against exact arithmetic. In normal form the fraction is below one second, in lowest terms, with
 * a positive denominator and a sign that agrees with the seconds. Operators rewrite their operands
 * into that form, so small helpers take copies and the tests can pass literals. For the final
 * check a Python script is generated from a table of values and run, and its output is read back
 * in the same order as the loops that use it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileaccess/FATime.h"

namespace ost {
namespace {

// Compares the three fields as written. operator== would not do, since it normalises and so finds
// 500/1000 equal to 1/2.
void ExpectTime(const SFATime& actual, int64_t seconds, int32_t numerator, int32_t denominator) {
  EXPECT_EQ(actual.seconds, seconds);
  EXPECT_EQ(actual.numerator, numerator);
  EXPECT_EQ(actual.denominator, denominator);
}

// Takes its argument by value, so the caller's time keeps its written form.
SFATime Normalized(SFATime t) {
  t.Normalize();
  return t;
}

// The operators bring their operands into normal form in place, so literal operands go through
// copies.
bool Eq(SFATime a, SFATime b) { return a == b; }
bool Lt(SFATime a, SFATime b) { return a < b; }
bool Gt(SFATime a, SFATime b) { return a > b; }
bool Ne(SFATime a, SFATime b) { return a != b; }
bool Ge(SFATime a, SFATime b) { return a >= b; }
SFATime Sum(SFATime a, SFATime b) { return a + b; }
SFATime Difference(SFATime a, SFATime b) { return a - b; }
SFATime AbsOf(SFATime a) { return Abs(a); }

TEST(FATime, NormalizeReducesCarriesAndFollowsTheSignOfTheSeconds) {
  ExpectTime(Normalized({0, 0, 0}), 0, 0, 1);
  ExpectTime(Normalized({10, 2000, 1000}), 12, 0, 1);
  ExpectTime(Normalized({5, 1500, 1000}), 6, 1, 2);
  // The value is -5 + 0.3 = -4.7. Seconds are cut toward zero, which leaves -4 and a rest of -7/10
  // with the same sign.
  ExpectTime(Normalized({-5, 300, 1000}), -4, -7, 10);
  // 3 - 0.25 = 2.75: a second is borrowed so that the fraction turns positive like the seconds.
  ExpectTime(Normalized({3, -250, 1000}), 2, 3, 4);
  // With zero seconds the numerator alone carries the sign.
  ExpectTime(Normalized({0, -250, 1000}), 0, -1, 4);
  ExpectTime(Normalized({7, 0, 1000}), 7, 0, 1);
  // A negative denominator moves its sign to the numerator.
  ExpectTime(Normalized({2, 3, -8}), 1, 5, 8);
}

TEST(FATime, WholeSecondFractionsAreCarried) {
  ExpectTime(Normalized({10, 1, 1}), 11, 0, 1);
  ExpectTime(Normalized({10, 1000, 1000}), 11, 0, 1);
  ExpectTime(Normalized({-10, -8, 8}), -11, 0, 1);
  // The carry can also bring the seconds to zero, and the result is then the one form of zero, 0
  // and 0/1.
  ExpectTime(Normalized({-1, 1000, 1000}), 0, 0, 1);
  EXPECT_TRUE(Eq({10, 1, 1}, {11, 0, 1}));
  EXPECT_FALSE(Lt({10, 1, 1}, {11, 0, 1}));

  // 999/1000 + 1/1000 is a full second and must move into the seconds. Left as 5 and 1/1, the sum
  // would compare as less than 6, because seconds are compared first; the checks below cover that.
  const SFATime sum = Sum({5, 999, 1000}, {0, 1, 1000});
  ExpectTime(sum, 6, 0, 1);
  EXPECT_TRUE(Eq(sum, {6, 0, 1000}));
  EXPECT_TRUE(Ge(Sum({5, 999, 1000}, {0, 1, 1000}), {6, 0, 1}));
  EXPECT_FALSE(Lt(Sum({5, 999, 1000}, {0, 1, 1000}), {6, 0, 1}));
  ExpectTime(Sum({0, 1, 2}, {0, 1, 2}), 1, 0, 1);
}

TEST(FATime, ZeroDenominatorDropsTheFraction) {
  ExpectTime(Normalized({3, 5, 0}), 3, 0, 1);
  // The numerator has no influence when the denominator is 0, not even at the int32 limits.
  ExpectTime(Normalized({-2, INT32_MIN, 0}), -2, 0, 1);
  ExpectTime(Normalized({0, INT32_MAX, 0}), 0, 0, 1);
  EXPECT_TRUE(Eq({3, 5, 0}, {3, 0, 1}));
  // The fraction 5/0 is dropped before adding, so this is 3 + 1.5.
  ExpectTime(Sum({3, 5, 0}, {1, 1, 2}), 4, 1, 2);
}

TEST(FATime, ComparisonsBySecondsThenFraction) {
  EXPECT_TRUE(Lt({3, 1, 2}, {3, 2, 3}));
  EXPECT_TRUE(Gt({3, 2, 3}, {3, 1, 2}));
  EXPECT_TRUE(Eq({3, 500, 1000}, {3, 4, 8}));
  EXPECT_TRUE(Ne({3, 500, 1000}, {3, 501, 1000}));
  // Differently written forms of one value are equal: 4.5 s as 3 s + 12/8.
  EXPECT_TRUE(Eq({3, 12, 8}, {4, 500, 1000}));
  // -1.125 against -0.999: the fraction of a negative time pulls it further down, and the seconds
  // decide here.
  EXPECT_TRUE(Lt({-1, -1, 8}, {0, -999, 1000}));
}

// Every comparison and both arithmetic operators bring both operands into normal form in place,
// and Abs its one operand; the fraction comparisons and Negate leave theirs as written.
TEST(FATime, OperatorsNormaliseTheirOperandsInPlace) {
  // Both pairs are one value in two forms: 10 + 2 seconds is 12, and -5 + 0.3 is -4.7. Neither
  // written form is normal, so a missing rewrite is visible.
  const SFATime writtenA{10, 2000, 1000}, normalA{12, 0, 1};
  const SFATime writtenB{-5, 300, 1000}, normalB{-4, -7, 10};
  // The lambdas capture nothing and so convert to plain function pointers. changesA and changesB
  // say which operand must come back in normal form.
  const struct Case {
    const char* what;
    void (*apply)(SFATime& a, SFATime& b);
    bool changesA, changesB;
  } cases[] = {
      {"==", [](SFATime& a, SFATime& b) { (void)(a == b); }, true, true},
      {"!=", [](SFATime& a, SFATime& b) { (void)(a != b); }, true, true},
      {"<", [](SFATime& a, SFATime& b) { (void)(a < b); }, true, true},
      {"<=", [](SFATime& a, SFATime& b) { (void)(a <= b); }, true, true},
      {">", [](SFATime& a, SFATime& b) { (void)(a > b); }, true, true},
      {">=", [](SFATime& a, SFATime& b) { (void)(a >= b); }, true, true},
      {"<=>", [](SFATime& a, SFATime& b) { (void)(a <=> b); }, true, true},
      {"+", [](SFATime& a, SFATime& b) { (void)(a + b); }, true, true},
      {"-", [](SFATime& a, SFATime& b) { (void)(a - b); }, true, true},
      {"Abs", [](SFATime& a, SFATime&) { (void)Abs(a); }, true, false},
      {"Negate", [](SFATime& a, SFATime&) { (void)Negate(a); }, false, false},
      {"FractionLess", [](SFATime& a, SFATime& b) { (void)FractionLess(a, b); }, false, false},
      {"FractionEqual", [](SFATime& a, SFATime& b) { (void)FractionEqual(a, b); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh copies for each case, as the one before may have rewritten its operands.
    SFATime a = writtenA, b = writtenB;
    c.apply(a, b);
    const SFATime& wantA = c.changesA ? normalA : writtenA;
    const SFATime& wantB = c.changesB ? normalB : writtenB;
    ExpectTime(a, wantA.seconds, wantA.numerator, wantA.denominator);
    ExpectTime(b, wantB.seconds, wantB.numerator, wantB.denominator);
  }
  // The results are those of the normal forms.
  SFATime a = writtenA, b = writtenB;
  // 12 - (-4.7) = 16.7. From here on a and b are in normal form, which the checks after it rely
  // on.
  ExpectTime(a - b, 16, 7, 10);
  ExpectTime(a, 12, 0, 1);
  EXPECT_TRUE(a > b);
  SFATime c = writtenB;
  ExpectTime(Abs(c), 4, 7, 10);
  ExpectTime(c, -4, -7, 10);
}

TEST(FATime, AbsAndNegate) {
  ExpectTime(AbsOf({-4, -7, 10}), 4, 7, 10);
  // Normalised first to -4 and -7/10, then both parts change sign. Turning the signs of the
  // written form separately would not give a normal result.
  ExpectTime(AbsOf({-5, 300, 1000}), 4, 7, 10);
  ExpectTime(AbsOf({0, -1, 8}), 0, 1, 8);
  ExpectTime(AbsOf({0, 0, 0}), 0, 0, 1);
  ExpectTime(AbsOf({2, 1, 4}), 2, 1, 4);

  // Negate keeps the written form.
  ExpectTime(Negate({5, 1500, 1000}), -5, -1500, 1000);
  ExpectTime(Negate({0, 0, 0}), 0, 0, 0);
  // INT32_MIN cannot be negated in place; the value is normalised first.
  ExpectTime(Negate({0, INT32_MIN, 1}), 2147483648LL, 0, 1);
  // 2147483648 / 1000 is 2147483 seconds and 648/1000, which reduces to 81/125.
  ExpectTime(Negate({0, INT32_MIN, 1000}), 2147483, 81, 125);
}

TEST(FATime, FractionComparisonsIgnoreSecondsAndDoNotReduce) {
  // The seconds are chosen to contradict the fractions: 9 goes with the smaller fraction, and the
  // two equal halves have 1 and -7. A comparison that looked at the seconds would fail below.
  const SFATime half{1, 1, 2};
  const SFATime halfWritten{-7, 500, 1000};
  const SFATime third{9, 1, 3};
  EXPECT_TRUE(FractionEqual(half, halfWritten));
  EXPECT_FALSE(FractionNotEqual(half, halfWritten));
  EXPECT_TRUE(FractionLess(third, half));
  EXPECT_TRUE(FractionLessOrEqual(third, half));
  EXPECT_TRUE(FractionLessOrEqual(half, halfWritten));
  EXPECT_TRUE(FractionGreater(half, third));
  EXPECT_TRUE(FractionGreaterOrEqual(half, halfWritten));
  EXPECT_FALSE(FractionGreater(half, halfWritten));
  // Unreduced and over-long fractions compare by value: 3/2 > 1/1.
  EXPECT_TRUE(FractionGreater(SFATime{0, 3, 2}, SFATime{0, 1, 1}));
  EXPECT_TRUE(FractionLess(SFATime{0, -1, 2}, SFATime{0, 1, 2}));
  // 1/-2 is -1/2. Multiplying crosswise without regard to the negative denominator would turn the
  // order round.
  EXPECT_TRUE(FractionLess(SFATime{0, 1, -2}, SFATime{0, 1, 2}));
  // Extreme values: 64-bit cross-products.
  EXPECT_TRUE(FractionLess(SFATime{0, INT32_MAX - 1, INT32_MAX}, SFATime{0, INT32_MAX, INT32_MAX - 1}));
}

TEST(FATime, ArithmeticAtTheInt32ExtremesStaysDefined) {
  // With denominator 1 the numerator is whole seconds, so normalising moves the full int32 range
  // into the 64-bit seconds before anything is added.
  const SFATime big{0, INT32_MAX, 1};
  const SFATime low{0, INT32_MIN, 1};
  ExpectTime(Sum(big, big), 2 * int64_t{INT32_MAX}, 0, 1);
  ExpectTime(Sum(low, low), 2 * int64_t{INT32_MIN}, 0, 1);
  ExpectTime(Difference(big, low), int64_t{INT32_MAX} - INT32_MIN, 0, 1);
  // Coprime denominators near 2^31: the exact sum 1/2147483647 + 1/2147483646 has a
  // denominator beyond int32 and is replaced by the closest fraction that fits.
  const SFATime sum = Sum({0, 1, INT32_MAX}, {0, 1, INT32_MAX - 1});
  // The exact sum is about 1/1073741823.25, and the closest fraction with numerator 1 is the
  // expected one.
  ExpectTime(sum, 0, 1, 1073741823);
  // A denominator of INT32_MIN with an odd numerator has no exact int32 form either.
  ExpectTime(Normalized({0, 1, INT32_MIN}), 0, -1, INT32_MAX);
  // A number over itself is one second, also at INT32_MIN, so 4 becomes 5.
  ExpectTime(Normalized({4, INT32_MIN, INT32_MIN}), 5, 0, 1);
}

TEST(FATime, SecondsWrapInsteadOfOverflowing) {
  const SFATime top{INT64_MAX, 0, 1};
  // One second past the largest value comes out as the smallest. INT64_MIN has no positive
  // counterpart and stays itself when negated.
  ExpectTime(Sum(top, {1, 0, 1}), INT64_MIN, 0, 1);
  ExpectTime(Negate({INT64_MIN, 0, 1}), INT64_MIN, 0, 1);
}

// The table check: every value and every pair of values of a set over the denominators 1000 and
// 8 (mixed signs, unreduced, over-long, zero and negative denominators, int32 extremes) against
// exact rational arithmetic by python3's fractions module. In normal form the seconds are the
// value truncated toward zero and the fraction is the rest in lowest terms with a positive
// denominator, which is what Fraction gives; a denominator beyond int32 is limited with
// limit_denominator on the magnitude.
std::vector<SFATime> TableValues() {
  // Five seconds values with 24 fractions each and the 11 extras make 131 values, hence 17161
  // ordered pairs. The work grows with the square, so additions here are felt.
  std::vector<SFATime> values;
  const int64_t seconds[] = {-3, -1, 0, 1, 6};
  const int32_t thousandths[] = {-2500, -1000, -999, -500, -1, 0, 1, 250, 999, 1000, 1001, 1500};
  const int32_t eighths[] = {-17, -8, -7, -4, -1, 0, 1, 3, 4, 7, 8, 9};
  for (int64_t s : seconds) {
    for (int32_t n : thousandths) values.push_back({s, n, 1000});
    for (int32_t n : eighths) values.push_back({s, n, 8});
  }
  // Cases the grid does not reach: negative and zero denominators, int32 limits, and large
  // denominators whose pairs give sums beyond int32.
  const SFATime extras[] = {
      {2, 3, -8},
      {-1, -5, -1000},
      {4, 7, 0},
      {0, 0, 0},
      {0, 1, INT32_MAX},
      {0, -1, INT32_MAX - 1},
      {-2, INT32_MIN, 1000},
      {3, INT32_MAX, INT32_MAX},
      {0, 1, INT32_MIN},
      {1, 1073741823, INT32_MAX},
      {-1, -999999999, 1000000007},
  };
  values.insert(values.end(), std::begin(extras), std::end(extras));
  return values;
}

// Prints three blocks: an N line per value with normal form and magnitude, a P line per ordered
// pair with sum, difference and order, and an F line per pair that has no zero denominator. The
// pairs are computed from the normalised values, as the operators do, and the F lines from the
// fractions as written. Limiting a denominator can round a fraction up to 1, which nf then carries
// into the seconds. The test must read the blocks in this order.
std::string PythonProgram(const std::vector<SFATime>& values) {
  std::ostringstream py;
  py << "import sys\n"
        "from fractions import Fraction as F\n"
        "M = 2**31 - 1\n"
        "def raw(t):\n"
        "    s, n, d = t\n"
        "    return F(s) if d == 0 else s + F(n, d)\n"
        "def nf(v):\n"
        "    s = int(v)\n"
        "    f = v - s\n"
        "    if f.denominator > M:\n"
        "        a = abs(f).limit_denominator(M)\n"
        "        f = a if f > 0 else -a\n"
        "        if abs(f) == 1:\n"
        "            s += int(f)\n"
        "            f = F(0)\n"
        "    return s, f\n"
        "def text(p):\n"
        "    return '%d %d %d' % (p[0], p[1].numerator, p[1].denominator)\n"
        "def cmp(x, y):\n"
        "    return (x > y) - (x < y)\n"
        "vals = [\n";
  for (const SFATime& t : values) py << "    (" << t.seconds << ", " << t.numerator << ", " << t.denominator << "),\n";
  py << "]\n"
        "norm = [sum(nf(raw(t))) for t in vals]\n"
        "out = []\n"
        "for x in norm:\n"
        "    out.append('N %s %s' % (text(nf(x)), text(nf(abs(x)))))\n"
        "for x in norm:\n"
        "    for y in norm:\n"
        "        out.append('P %s %s %d' % (text(nf(x + y)), text(nf(x - y)), cmp(x, y)))\n"
        "for a in vals:\n"
        "    for b in vals:\n"
        "        if a[2] != 0 and b[2] != 0:\n"
        "            out.append('F %d' % cmp(F(a[1], a[2]), F(b[1], b[2])))\n"
        "sys.stdout.write('\\n'.join(out) + '\\n')\n";
  return py.str();
}

// Reads tokens separated by white space, so line breaks carry no meaning and the order of calls
// has to follow the order of printing. At the end of the text Tag() gives an empty string, which
// the checks on the tags catch.
struct ExpectedLines {
  std::istringstream in;
  explicit ExpectedLines(const std::string& text) : in(text) {}
  SFATime Time() {
    SFATime t{};
    in >> t.seconds >> t.numerator >> t.denominator;
    return t;
  }
  int Int() {
    int v = 0;
    in >> v;
    return v;
  }
  std::string Tag() {
    std::string tag;
    in >> tag;
    return tag;
  }
};

std::string Describe(const SFATime& t) {
  return "{" + std::to_string(t.seconds) + ", " + std::to_string(t.numerator) + ", " + std::to_string(t.denominator) +
         "}";
}

// Field by field like ExpectTime, but as a bool, so that the big loop can count failures itself.
bool Same(const SFATime& a, const SFATime& b) {
  return a.seconds == b.seconds && a.numerator == b.numerator && a.denominator == b.denominator;
}

// Brings the ordering to -1, 0 or 1, the form in which the script prints it.
int Sign(std::strong_ordering o) { return o < 0 ? -1 : (o > 0 ? 1 : 0); }

std::string RunPython(const std::string& program) {
  // The process id in the name keeps test processes that run at the same time from sharing one
  // script.
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("fatime_check_" + std::to_string(getpid()) + ".py");
  {
    // The inner block closes the file, so the program is completely on disk before python3 opens
    // it.
    std::ofstream file(script);
    file << program;
  }
  std::string output;
  // If the command cannot be started, the output stays empty, which the caller asserts against.
  if (FILE* pipe = popen(("python3 '" + script.string() + "'").c_str(), "r")) {
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // The script is removed only after this wait for python3 to end.
    pclose(pipe);
  }
  std::filesystem::remove(script);
  return output;
}

TEST(FATime, AgreesWithExactRationalArithmetic) {
  if (std::system("python3 -c 'import fractions' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is absent";
  const std::vector<SFATime> values = TableValues();
  const std::string output = RunPython(PythonProgram(values));
  ASSERT_FALSE(output.empty());
  ExpectedLines expected(output);

  int failures = 0;
  // Counts each failure but prints the first 20, as one wrong rule could fail for thousands of
  // pairs.
  auto check = [&](bool ok, const std::string& what) {
    if (!ok && ++failures <= 20) ADD_FAILURE() << what;
  };

  for (const SFATime& v : values) {
    // If the two sides fall out of step, the tag differs and the test stops here instead of
    // comparing unrelated numbers.
    ASSERT_EQ(expected.Tag(), "N");
    const SFATime wantNormal = expected.Time();
    const SFATime wantAbs = expected.Time();
    check(Same(Normalized(v), wantNormal),
          "Normalize " + Describe(v) + " gave " + Describe(Normalized(v)) + ", exact " + Describe(wantNormal));
    check(Same(AbsOf(v), wantAbs), "Abs " + Describe(v) + " gave " + Describe(AbsOf(v)));
    // Negate keeps the written form, so it is given the normalised value; Eq then compares the two
    // results by value.
    check(Eq(Negate(Normalized(v)), Negate(wantNormal)), "Negate " + Describe(v));
  }
  for (const SFATime& writtenA : values) {
    for (const SFATime& writtenB : values) {
      // Each operator normalises the operands in place; in normal form they stay as they are.
      SFATime a = writtenA, b = writtenB;
      ASSERT_EQ(expected.Tag(), "P");
      const SFATime wantSum = expected.Time();
      const SFATime wantDifference = expected.Time();
      const int wantOrder = expected.Int();
      const std::string pair = Describe(writtenA) + " and " + Describe(writtenB);
      // a and b are rewritten by the first operator, but the value stays the same, so the later
      // checks in this round can go on using them.
      check(Same(a + b, wantSum), "sum of " + pair + " gave " + Describe(a + b) + ", exact " + Describe(wantSum));
      check(Same(a - b, wantDifference),
            "difference of " + pair + " gave " + Describe(a - b) + ", exact " + Describe(wantDifference));
      check(Sign(a <=> b) == wantOrder, "order of " + pair);
      // One expected order settles the six operators together: for 0, ==, <= and >= must hold and
      // the other three must not.
      check((a == b) == (wantOrder == 0) && (a != b) == (wantOrder != 0) && (a < b) == (wantOrder < 0) &&
                (a <= b) == (wantOrder <= 0) && (a > b) == (wantOrder > 0) && (a >= b) == (wantOrder >= 0),
            "comparison operators of " + pair);
    }
  }
  for (const SFATime& a : values) {
    for (const SFATime& b : values) {
      // Must skip the same pairs as the script, which prints no F line for a zero denominator.
      if (a.denominator == 0 || b.denominator == 0) continue;
      ASSERT_EQ(expected.Tag(), "F");
      const int want = expected.Int();
      check(FractionEqual(a, b) == (want == 0) && FractionNotEqual(a, b) == (want != 0) &&
                FractionLess(a, b) == (want < 0) && FractionLessOrEqual(a, b) == (want <= 0) &&
                FractionGreater(a, b) == (want > 0) && FractionGreaterOrEqual(a, b) == (want >= 0),
            "fraction comparison of " + Describe(a) + " and " + Describe(b));
    }
  }
  // Also gives the total when more than the 20 printed failures occurred.
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace ost
