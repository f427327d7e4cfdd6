// Case mapping over ICU: upper-casing in a locale and caseless matching across scripts.
#include <gtest/gtest.h>

#include "platform/CaseMapping.h"
#include "platform/Locale.h"

namespace ost {
namespace {

// Each row gives text, locale and expected capitals. The same "i" appears under two locales to
// prove that the locale takes part, and sharp s becomes "SS", so the result may be longer than the
// input, unlike CString::MakeUpper.
TEST(CaseMapping, UpperCasesEveryScriptInTheLocale) {
  const LCID english = LocaleNameToLCID(u"en-US");
  const LCID turkish = LocaleNameToLCID(u"tr-TR");
  // Without a Turkish locale the rows that tell the two languages apart would test nothing, so the
  // test stops here.
  ASSERT_NE(turkish, 0u);
  struct Case {
    const char16_t* text;
    LCID locale;
    const char16_t* upper;
  } cases[] = {
      {u"abc xyz", english, u"ABC XYZ"},
      {u"\u0436\u0443\u0440\u043d\u0430\u043b", english, u"\u0416\u0423\u0420\u041d\u0410\u041b"},  // Cyrillic
      {u"\uff41\uff42\uff43", english, u"\uff21\uff22\uff23"},                                      // full-width
      {u"stra\u00dfe", english, u"STRASSE"},                                                        // a longer result
      {u"i", english, u"I"},
      {u"i", turkish, u"\u0130"},                   // dotted capital I in Turkish
      {u"\u65e5\u672c", english, u"\u65e5\u672c"},  // no case: unchanged
      {u"", english, u""},
      {u"a\xd800z", english, u"A\xd800Z"},  // an unpaired surrogate passes through
  };
  for (const Case& c : cases) EXPECT_EQ(ToUpperInLocale(c.text, c.locale), CString(c.upper)) << c.locale;

  ASSERT_TRUE(SetThreadLocale(turkish));
  EXPECT_EQ(ToUpperInThreadLocale(u"i"), CString(u"\u0130"));
  ASSERT_TRUE(SetThreadLocale(english));
  EXPECT_EQ(ToUpperInThreadLocale(u"i"), CString(u"I"));
  // The thread locale outlives the test; putting the default back keeps it from reaching tests
  // that run later on this thread.
  SetThreadLocale(LOCALE_USER_DEFAULT);
}

// Matching has to fold both sides: sharp s folds to "ss", so a six-unit needle matches the seven
// units of "STRASSE". An empty needle is found in any text.
TEST(CaseMapping, ContainsIgnoresCaseAcrossScripts) {
  struct Case {
    const char16_t* text;
    const char16_t* needle;
    bool found;
  } cases[] = {
      {u"Operator Log", u"LOG", true},
      {u"\u041e\u043f\u0435\u0440\u0430\u0442\u043e\u0440", u"\u043e\u041f\u0415\u0420", true},  // Cyrillic
      {u"\uff21\uff22\uff23", u"\uff42", true},  // full-width b in full-width ABC
      {u"STRASSE", u"stra\u00dfe", true},
      {u"abc", u"abd", false},
      {u"abc", u"", true},
      {u"", u"a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContainsIgnoringCase(c.text, c.needle), c.found) << CString(c.needle).str().size();
  // Two spellings with opposite case in every letter must fold to one form.
  EXPECT_EQ(FoldCase(u"\u0416\u0443\u0420"), FoldCase(u"\u0436\u0423\u0440"));
}

}  // namespace
}  // namespace ost
