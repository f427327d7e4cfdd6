// The conversion specifications of printf-style texts, and the check that keeps a translated
// format from breaking the arguments its callers pass.
#include <cstring>

#include "foundation/lang/LangStrings.h"

namespace ost {

namespace {

bool IsFlag(char16_t c) { return c == u' ' || c == u'#' || c == u'+' || c == u'-' || c == u'0'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool StartsWith(const char16_t* p, const char16_t* prefix) {
  while (*prefix) {
    if (*p++ != *prefix++) return false;
  }
  return true;
}

}  // namespace

void CollectFormatSpecs(const char16_t* text, std::vector<CString>& specs) {
  specs.clear();
  if (!text) return;
  const char16_t* p = text;
  while (*p) {
    if (*p != u'%') {
      ++p;
      continue;
    }
    if (p[1] == u'%') {
      p += 2;
      continue;
    }
    const char16_t* start = p++;
    while (*p && IsFlag(*p)) ++p;
    while (*p && IsDigit(*p)) ++p;
    if (*p == u'*') ++p;
    if (*p == u'.') {
      ++p;
      while (*p && IsDigit(*p)) ++p;
      if (*p == u'*') ++p;
    }
    for (const char16_t* prefix : {u"I32", u"I64", u"ll", u"I", u"L", u"h", u"w", u"l"}) {
      if (StartsWith(p, prefix)) {
        p += std::char_traits<char16_t>::length(prefix);
        break;
      }
    }
    if (*p) ++p;  // the type character, whatever it is
    specs.emplace_back(start, static_cast<int>(p - start));
  }
}

bool CheckFormatSpecs(const char16_t* a, const char16_t* b) {
  std::vector<CString> specsA, specsB;
  CollectFormatSpecs(a, specsA);
  CollectFormatSpecs(b, specsB);
  return specsA == specsB;
}

}  // namespace ost
