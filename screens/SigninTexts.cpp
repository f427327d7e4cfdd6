/*
 * Splits paths into file name and folder, turns levels and verdicts into words, and cuts a
 * signature comment down to its limit. Nothing is kept between calls, and only the limiter and
 * WipeText change the caller's text. The UTF-8 limit is built in layers: WeightAt weighs one code
 * point, MeasureSignatureComment sums and halves the weights, and LimitSignatureComment removes
 * characters until that measure fits.
 */
#include "screens/SigninTexts.h"

#include <string>

#include "foundation/Wipe.h"
#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"
#include "signature/SigninRecords.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

constexpr size_t kPathPartUnits = 256;

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

CString Blank() {
  // A resource that comes back empty is replaced by one space, so an unknown level or verdict
  // never yields an empty text.
  CString text = LoadLangString(IDS_SIGNIN_BLANK);
  return text.IsEmpty() ? CString(u" ") : text;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The weight of the UTF-8 rule of the code point starting at `i`; `units` its length.
int WeightAt(const std::u16string& s, size_t i, size_t* units) {
  const char16_t c = s[i];
  *units = 1;
  if (IsHigh(c) && i + 1 < s.size() && IsLow(s[i + 1])) {
    *units = 2;
    return 5;
  }
  if (c < 0x80) return c == 0 ? 0 : 2;
  if (c < 0x800) return 3;
  // A lone surrogate would also land here, which is why the limiter drops those before it
  // measures.
  return 4;
}

}  // namespace

CString GetPathFileName(const CString& path) {
  const std::u16string s(path.c_str());
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (IsSeparator(s[i])) start = i + 1;
  std::u16string name = s.substr(start);
  // The last dot splits the name: "a.tar.gz" gives "a.tar" and ".gz", and the dot counts among the
  // extension's 256 units. A path that ends in a separator has an empty name.
  const size_t dot = name.rfind(u'.');
  std::u16string stem = dot == std::u16string::npos ? name : name.substr(0, dot);
  std::u16string ext = dot == std::u16string::npos ? std::u16string() : name.substr(dot);
  if (stem.size() > kPathPartUnits) stem.resize(kPathPartUnits);
  if (ext.size() > kPathPartUnits) ext.resize(kPathPartUnits);
  return CString(stem + ext);
}

CString GetPathFolder(const CString& path) {
  const std::u16string s(path.c_str());
  size_t end = std::u16string::npos;
  for (size_t i = 0; i < s.size(); ++i)
    if (IsSeparator(s[i])) end = i;
  if (end == std::u16string::npos) return CString();
  // The folder with its separator, less the separator; the root keeps its one "/".
  if (end == 0) return CString(s.substr(0, 1));
  return CString(s.substr(0, end));
}

CString GetSignatureLevelText(int level) {
  switch (level) {
    case 0: return LoadLangString(IDS_SIGNIN_LEVEL_1);
    case 1: return LoadLangString(IDS_SIGNIN_LEVEL_2);
    case 2: return LoadLangString(IDS_SIGNIN_LEVEL_3);
    default: return Blank();
  }
}

CString GetVerdictText(int verdict) {
  switch (verdict) {
    case 0: return LoadLangString(IDS_HDR_SIGN_PASS);
    case 1: return LoadLangString(IDS_HDR_SIGN_FAIL);
    default: return Blank();
  }
}

CString SigninLevelName(const SSigninSignature* record, int level) {
  if (record && record->levelNamed != 0 && record->levelName[0] != 0) {
    // The scan is bounded by the array as well as by a zero, so a name that fills levelName
    // completely is still read correctly.
    size_t n = 0;
    while (n < std::size(record->levelName) && record->levelName[n] != 0) ++n;
    return CString(std::u16string(record->levelName, n));
  }
  return GetSignatureLevelText(level);
}

int MeasureSignatureComment(const CString& text) {
  const std::u16string s(text.c_str());
  int sum = 0;
  for (size_t i = 0; i < s.size();) {
    size_t units = 1;
    sum += WeightAt(s, i, &units);
    i += units;
  }
  // Adding 1 rounds the half up: 32 ASCII letters weigh 64 and measure 32, which fits, while 22
  // characters of weight 3 weigh 66 and measure 33.
  return (sum + 1) / 2;
}

void LimitSignatureComment(bool utf8, uint32_t codePage, CString* text) {
  if (!text) return;
  if (!utf8) {
    CGTruncateText(0, codePage, kSigninCommentUnits, text);
    return;
  }
  std::u16string s(text->c_str());
  // A surrogate without its partner is no character: it goes.
  std::u16string kept;
  kept.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) {
      kept.push_back(s[i]);
      kept.push_back(s[++i]);
    } else if (!IsHigh(s[i]) && !IsLow(s[i])) {
      kept.push_back(s[i]);
    }
  }
  while (!kept.empty() && MeasureSignatureComment(CString(kept)) > kSigninCommentUnits) {
    const size_t n = kept.size();
    // A pair goes as a whole, so no lone surrogate is left for the next measurement.
    kept.resize(n >= 2 && IsLow(kept[n - 1]) && IsHigh(kept[n - 2]) ? n - 2 : n - 1);
  }
  *text = CString(kept);
}

void WipeText(CString& text) {
  const int n = text.GetLength();
  // The units are overwritten before Empty, since afterwards the length to wipe is gone.
  if (n > 0) SecureZero(text.GetBuffer(n), static_cast<size_t>(n) * sizeof(char16_t));
  text.Empty();
}

}  // namespace ost
