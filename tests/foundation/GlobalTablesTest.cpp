#include <gtest/gtest.h>

#include <string>

#include "foundation/lang/GlobalTables.h"

namespace ost {
namespace {

std::u16string Title(TimeAxisKind kind, bool elapsed, int64_t span, int format) {
  return SelectTimeAxisTitle(kind, elapsed, span, format);
}

TEST(TimeAxisTitles, SpanBoundaries) {
  const auto engine = TimeAxisKind::TrendEngine, generic = TimeAxisKind::GenericTrend;
  struct Case {
    TimeAxisKind kind;
    int64_t span;
    const char16_t* title;
  } cases[] = {
      {engine, 0, u"[h:m:s]"},       {engine, 3599, u"[h:m:s]"},     {engine, 3600, u"[M/D h:m]"},
      {engine, 86399, u"[M/D h:m]"}, {engine, 86400, u"[Y/M/D]"},    {engine, 2591999, u"[Y/M/D]"},
      {engine, 2592000, u"[Y/M]"},   {generic, 2592000, u"[Y/M/D]"}, {generic, 400LL * 86400, u"[Y/M/D]"},
      {generic, 3600, u"[M/D h:m]"}, {engine, -5, u"[h:m:s]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Title(c.kind, false, c.span, 0), c.title) << c.span;
  EXPECT_EQ(Title(engine, true, 2592000, 2), u"[DAY h:m:s]");
  EXPECT_EQ(Title(generic, true, 10, 2), u"[DAY h:m:s]");
}

TEST(TimeAxisTitles, RowsFollowTheDateFormat) {
  const auto engine = TimeAxisKind::TrendEngine;
  EXPECT_EQ(Title(engine, false, 3600, 1), u"[M/D h:m]");
  EXPECT_EQ(Title(engine, false, 2 * 86400, 1), u"[M/D/Y]");
  const char16_t* dateTime[] = {u"[M/D h:m]", u"[M/D h:m]", u"[D/M h:m]", u"[D.M h:m]"};
  const char16_t* date[] = {u"[Y/M/D]", u"[M/D/Y]", u"[D/M/Y]", u"[D.M.Y]"};
  const char16_t* yearMonth[] = {u"[Y/M]", u"[M/Y]", u"[M/Y]", u"[M.Y]"};
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(Title(engine, false, 7200, f), dateTime[f]);
    EXPECT_EQ(Title(engine, false, 86400, f), date[f]);
    EXPECT_EQ(Title(engine, false, 2592000, f), yearMonth[f]);
  }
  // A setting outside the table reads as the first entry, never past the table.
  EXPECT_EQ(Title(engine, false, 86400, 4), u"[Y/M/D]");
  EXPECT_EQ(Title(engine, false, 86400, -1), u"[Y/M/D]");
}

}  // namespace
}  // namespace ost
