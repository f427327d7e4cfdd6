// The Search Open view's geometry by client size, font-size mode and language, and the rules of
// its handlers: dependent controls, the lot number field and the calendars' limits.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/TextCodec.h"
#include "search/views/FileSearchLayout.h"

namespace ost {
namespace {

// The text holds left and top, then width and height rather than right and bottom, so a rectangle
// from 128,15 to 925,35 reads "128,15 797x20". The expected strings in the geometry tables use the
// same form.
std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

TEST(SearchLayout, ValueFieldsByLanguageAndMode) {
  struct Case {
    int language;
    bool large;
    int v, w;
  } cases[] = {{9, false, 246, 105},   {kLangFrench, false, 266, 123}, {kLangRussian, false, 266, 123},
               {kLangFrench, true, 532, 246}, {kLangGerman, false, 246, 105}, {9, true, 492, 210}};
  for (const Case& c : cases) {
    // Large doubles both values of a language: 246 and 105 become 492 and 210, and the wider
    // French pair 266 and 123 becomes 532 and 246.
    EXPECT_EQ(SearchValueLeft(c.language, c.large), c.v) << c.language;
    EXPECT_EQ(SearchChannelChoiceWidth(c.language, c.large), c.w) << c.language;
    const auto r = ComputeFileSearchLayout(SIZE{1000, 700}, c.large, c.language);
    // The row's own offset scales with the mode too, so the French date field in Large starts at
    // 20 * 2 + 532 = 572.
    const int k = c.large ? 2 : 1;
    // The start date sits at V inside its row, which starts 20 right of the client's edge.
    EXPECT_EQ(r.at(1036).left, 20 * k + c.v) << c.language;
    EXPECT_EQ(r.at(1046).right - r.at(1046).left, c.w) << c.language;
  }
}

TEST(SearchLayout, NormalAndLargeGeometry) {
  // Controls tied to the right or bottom edge follow the client size: 1061 starts at 1000 - 240 =
  // 760, and 1027 is 700 - 285 = 415 high.
  const auto n = ComputeFileSearchLayout(SIZE{1000, 700}, false, 9);
  const struct {
    int id;
    const char* rect;
  } normal[] = {
      {1026, "20,15 1000x225"}, {1033, "128,15 797x20"}, {1032, "940,15 40x20"},  {1034, "125,40 150x20"},
      {1037, "391,65 20x20"},   {1044, "651,65 300x20"}, {1057, "266,115 289x20"}, {1050, "475,140 80x20"},
      {1051, "125,165 141x20"}, {1055, "396,190 159x20"}, {1060, "900,215 80x20"}, {1027, "10,240 980x415"},
      {1028, "0,670 1000x40"},  {1063, "15,670 200x20"}, {1064, "215,670 350x20"}, {1061, "760,670 80x20"},
      {1062, "880,670 80x20"},
  };
  for (const auto& c : normal) EXPECT_EQ(Show(n.at(c.id)), c.rect) << c.id;
  // "..." and "Search" end 20 before the client's right edge.
  EXPECT_EQ(n.at(1032).right, 980);
  EXPECT_EQ(n.at(1060).right, 980);

  // Large doubles the fixed distances but not the client, so a stretching width is not simply
  // twice the normal one: 1033 is 1000 - 203 = 797 wide above and 1920 - 406 = 1514 here.
  const auto l = ComputeFileSearchLayout(SIZE{1920, 1080}, true, 9);
  const struct {
    int id;
    const char* rect;
  } large[] = {
      {1026, "40,30 1920x450"}, {1033, "256,30 1514x40"}, {1032, "1800,30 80x40"}, {1036, "532,130 240x40"},
      {1060, "1720,430 160x40"}, {1027, "20,480 1880x510"}, {1061, "1440,1020 160x40"}, {1062, "1680,1020 160x40"},
  };
  for (const auto& c : large) EXPECT_EQ(Show(l.at(c.id)), c.rect) << c.id;
}

TEST(SearchLayout, LinkToggleWidthsByLanguage) {
  struct Case {
    int language;
    int integratedWidth, dualX;
  } cases[] = {{9, 200, 215},           {kLangGerman, 250, 268}, {kLangFrench, 250, 268},
               {kLangItalian, 200, 243}, {kLangRussian, 300, 318}};
  // The second toggle's left edge cannot be derived from the first one's width alone, which is why
  // the table has both: Italian keeps the English width of 200 but starts 1064 at 243 instead of
  // 215.
  for (const Case& c : cases) {
    const auto r = ComputeFileSearchLayout(SIZE{1000, 700}, false, c.language);
    EXPECT_EQ(r.at(1063).right - r.at(1063).left, c.integratedWidth) << c.language;
    EXPECT_EQ(r.at(1064).left, c.dualX) << c.language;
    const auto big = ComputeFileSearchLayout(SIZE{1000, 700}, true, c.language);
    EXPECT_EQ(big.at(1064).left, 2 * c.dualX) << c.language;
  }
}

TEST(SearchLayout, DateAndTimeOffLeavesTheDashEnabled) {
  // The vectors are compared whole, so a change in the order of the ids fails as well as a missing
  // or extra id.
  const std::vector<int> time = SearchDependentControls(1035);
  EXPECT_EQ(time, (std::vector<int>{1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044}));
  EXPECT_EQ(SearchDependentControls(1045), (std::vector<int>{1046, 1047}));
  EXPECT_EQ(SearchDependentControls(1048), (std::vector<int>{1049, 1050}));
  EXPECT_EQ(SearchDependentControls(1051), (std::vector<int>{1052}));
  EXPECT_EQ(SearchDependentControls(1053), (std::vector<int>{1054, 1055}));
  EXPECT_EQ(SearchDependentControls(1056), (std::vector<int>{1057}));
  EXPECT_EQ(SearchDependentControls(1058), (std::vector<int>{1059}));
  // An id that controls nothing gives an empty list, so a caller can loop over the result without
  // checking the id first.
  EXPECT_TRUE(SearchDependentControls(1034).empty());
}

TEST(SearchLayout, LotTexts) {
  // Leading zeros go, but a text of zeros keeps one. A stray character empties the whole text
  // instead of keeping the digits before it, and so does 2147483648, one more than a 32-bit signed
  // int can hold.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"00012", u"12"}, {u"12x", u""}, {u"", u""}, {u"0", u"0"}, {u"000", u"0"}, {u"2147483648", u""}};
  for (const auto& [typed, kept] : cases) EXPECT_EQ(NormalizeLotText(typed), CString(kept)) << Utf16ToUtf8(typed);
}

TEST(SearchLayout, CalendarsHoldWithinTheirYears) {
  // The value is copied before setenv runs, because setenv may invalidate the pointer from getenv.
  // The flag keeps an unset TZ apart from one set to an empty text.
  const char* tz = std::getenv("TZ");
  const std::string saved = tz ? tz : "";
  const bool hadTz = tz != nullptr;
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  struct Case {
    DateFields in, out;
  } cases[] = {
      {{2038, 1, 19, 0, 0, 0}, {2037, 12, 31, 23, 59, 59}},
      {{1989, 12, 31, 23, 0, 0}, {1990, 1, 1, 0, 0, 0}},
      {{2024, 3, 31, 12, 0, 0}, {2024, 3, 31, 12, 0, 0}},
  };
  for (const Case& c : cases) {
    // A date outside the limits moves to the nearest one: January 2038 becomes the last day of
    // 2037, and the last hour of 1989 becomes the start of 1990. The third date is the day
    // Berlin's clocks go forward, and its noon must come back unshifted.
    const DateFields d = ClampSearchDate(c.in);
    EXPECT_EQ(d.year, c.out.year);
    EXPECT_EQ(d.month, c.out.month);
    EXPECT_EQ(d.day, c.out.day);
    EXPECT_EQ(d.hour, c.out.hour);
  }
  // The environment belongs to the whole process, so later tests would otherwise run in Berlin
  // time. The EXPECT checks above do not leave the function, so this is reached even when they
  // fail.
  if (hadTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  // The C library keeps the zone it last read, so it has to read the restored TZ again.
  tzset();
}

}  // namespace
}  // namespace ost
