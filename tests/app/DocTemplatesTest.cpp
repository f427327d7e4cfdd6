/*
 * Checks how a path finds its document template: MatchDocType rates one filter against a path and
 * the paths already open, and ChooseTemplate turns a list of such ratings into the index of the
 * template to use.
 */
#include <gtest/gtest.h>

#include "app/documents/DocTemplates.h"
#include "tests/support/CStringPrinter.h"

namespace ost {
namespace {

TEST(DocTemplates, ATemplateIsSureOfItsExtensionsWhateverTheirCase) {
  const CString data = u".tsd;.tse";
  struct Case {
    const char16_t* filter;
    const char16_t* path;
    EMatchConfidence expected;
  };
  const Case cases[] = {
      {data, u"/d/B.TSE", EMatchConfidence::kYesAttemptNative},
      {data, u"/d/b.tsd2", EMatchConfidence::kYesAttemptForeign},
      {data, u"/d.v2/plain", EMatchConfidence::kYesAttemptForeign},
      {u".tsd;", u"/d.v2/plain", EMatchConfidence::kYesAttemptNative},  // the empty last piece
      {u"", u"/d/a.tsd", EMatchConfidence::kYesAttemptForeign},
  };
  for (const Case& c : cases) {
    // Starts at 7 so that the -1 below proves the call itself resets the index when no open
    // document matches.
    int open = 7;
    EXPECT_EQ(MatchDocType(c.filter, {}, c.path, open), c.expected)
        << Utf16ToUtf8(c.filter) << " " << Utf16ToUtf8(c.path);
    EXPECT_EQ(open, -1);
  }
  int open = -1;
  EXPECT_EQ(MatchDocType(data, {u"/d/x.tsd", u"/d/a.tsd"}, u"/d/a.tsd", open), EMatchConfidence::kYesAlreadyOpen);
  EXPECT_EQ(open, 1);
  // The differing case rules out the open document, yet the extension still matches, hence native
  // rather than already open.
  EXPECT_EQ(MatchDocType(data, {u"/d/A.tsd"}, u"/d/a.tsd", open), EMatchConfidence::kYesAttemptNative)
      << "paths compare as the file system names them";
  // Empty pieces are kept, the one after the last semicolon too: "a", "", "b", "".
  EXPECT_EQ(SplitExtensions(u"a;;b;").size(), 4u);
  EXPECT_EQ(PathExtension(u"/a.b/c"), u"");
}

TEST(DocTemplates, TheMostSureTemplateOpensAndTheFirstAmongEquals) {
  using E = EMatchConfidence;
  EXPECT_EQ(ChooseTemplate({E::kYesAttemptForeign, E::kYesAttemptNative, E::kYesAttemptNative}), 1);
  EXPECT_EQ(ChooseTemplate({E::kYesAttemptForeign, E::kYesAttemptForeign}), 0);
  EXPECT_EQ(ChooseTemplate({E::kYesAttemptNative, E::kYesAlreadyOpen}), 1);
  // A lone kNoAttempt gives no index, just as an empty list does.
  EXPECT_EQ(ChooseTemplate({E::kNoAttempt}), -1);
  EXPECT_EQ(ChooseTemplate({}), -1);
}

}  // namespace
}  // namespace ost
