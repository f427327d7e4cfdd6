/*
 * Checks how a line of separated text is cut into fields: "a\t" counts two, the empty text one,
 * and an index past the last field gives empty text instead of failing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "reports/documents/RMVDocument.h"

namespace ost {
namespace {

TEST(RMVTSVRecord, Fields) {
  struct Case {
    const char16_t* text;
    int count;
    std::vector<std::u16string> fields;  // fields 0, 1, 2 ...
  };
  const Case cases[] = {
      {u"\tb", 2, {u"", u"b"}},
      {u"a\tb", 2, {u"a", u"b", u"", u""}},
      {u"a\t", 2, {u"a", u""}},
      {u"", 1, {u""}},
      {u"x\t", 2, {u"x", u"", u""}},
  };
  for (const Case& c : cases) {
    const CRMVTSVRecord r{CString(c.text)};
    EXPECT_EQ(r.GetFieldCount(), c.count);
    for (size_t i = 0; i < c.fields.size(); ++i) {
      // Starting from "stale" proves that a field past the end clears the output and does not just
      // leave it alone.
      CString out = u"stale";
      r.GetField(static_cast<int>(i), out);
      EXPECT_EQ(out.str(), c.fields[i]) << i;
    }
  }
  const CRMVTSVRecord copy = CRMVTSVRecord(CString(u"Sum;1;2"));
  EXPECT_EQ(copy.GetField(2, u';'), u"2");
  EXPECT_TRUE(CRMVTSVRecord(CString(u"SUM\t1")).IsKey(u"sum"));
  CString key;
  CRMVTSVRecord().GetKey(key);
  EXPECT_EQ(key, u"");
}

}  // namespace
}  // namespace ost
