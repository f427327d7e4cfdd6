#include "ui/framework/FrameworkText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/CodePage.h"
#include "platform/WideFormat.h"
#include "platform/WideNumber.h"

namespace ost {

namespace {

int g_decimalSeparatorStyle = 0;
int g_dateOrder = 0;
int g_monthStyle = 0;
int g_baseFontSize = 14;
int g_defaultBaseFontSize = 14;
uint32_t g_codePage = 0;

bool IsEastAsian(LANGID language) {
  const uint16_t primary = PRIMARYLANGID(language);
  return primary == LANG_CHINESE || primary == LANG_JAPANESE || primary == LANG_KOREAN;
}

// A pixel position from a double, saturating; 0 for a value that is not a number.
int64_t PixelOf(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// A decimal integer as the C run time reads one: blanks, an optional sign, digits up to the
// first other character; 0 without digits.
int ReadDecimal(const CString& text) {
  int i = 0;
  while (text[i] == u' ' || text[i] == u'\t') ++i;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
  int64_t v = 0;
  for (; text[i] >= u'0' && text[i] <= u'9'; ++i) {
    v = v * 10 + (text[i] - u'0');
    if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  }
  return static_cast<int>(negative ? -v : v);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::tm LocalTimeOf(time_t time) {
  std::tm tm{};
  if (!localtime_r(&time, &tm)) throw CGException(E_INVALIDARG);
  return tm;
}

// The abbreviated month names of the C locale, in capitals.
constexpr const char16_t* kMonthNames[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                             u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};

}  // namespace

// ---- Settings

int CGGetDecimalSeparatorStyle() { return g_decimalSeparatorStyle; }
void CGSetDecimalSeparatorStyle(int style) { g_decimalSeparatorStyle = (style >= 2 || style < 0) ? 0 : style; }
int CGGetDateOrder() { return g_dateOrder; }
void CGSetDateOrder(int order) { g_dateOrder = (order >= 5 || order < 0) ? 0 : order; }
int CGGetMonthStyle() { return g_monthStyle; }
void CGSetMonthStyle(int style) { g_monthStyle = style; }
int CGGetBaseFontSize() { return g_baseFontSize; }
void CGSetBaseFontSize(int size) {
  if (size > 0) g_baseFontSize = size;
}
void CGSetBaseFontSizeForLocale(LANGID language) {
  g_baseFontSize = IsEastAsian(language) ? 12 : g_defaultBaseFontSize;
}
void CGSetDefaultBaseFontSize(int size) { g_defaultBaseFontSize = size; }
uint32_t CGGetCodePage() { return g_codePage; }
void CGSetCodePage(uint32_t codePage) { g_codePage = codePage; }
int CGAdjustFontSizeForLocale(int size) { return IsEastAsian(LANGIDFROMLCID(GetThreadLocale())) ? size : size - 2; }

// ---- Numbers

void CGConvertDecimalSeparator(int style, CString* text) {
  if (style == 0) text->Replace(u',', u'.');
  if (style == 1) text->Replace(u'.', u',');
}

void CGApplyDecimalSeparator(CString* text) { CGConvertDecimalSeparator(g_decimalSeparatorStyle, text); }

void CGMakeExpFormat(int digits, CString* format) {
  *format = digits < 0 ? CString(u"%.0le") : CString(FormatWide(u"%%.%dle", digits));
}

void CGMakeFixedFormat(int digits, CString* format) {
  *format = digits < 0 ? CString(u"%.0lf") : CString(FormatWide(u"%%.%dlf", digits));
}

void CGCompactExponentText(CString* text) {
  text->TrimLeft();
  text->MakeUpper();
  int p = text->Find(u'E');
  if (p < 0) return;
  ++p;
  if (text->GetAt(p) == u'+') {
    text->Delete(p);
  } else if (text->GetAt(p) == u'-') {
    ++p;
  }
  // Up to two leading zeros of the exponent go, but never its last digit: the formatter writes
  // two-digit exponents, so 1E+00 becomes 1E0 as 1E+000 does, and 5E-01 becomes 5E-1.
  const auto isDigit = [&](int at) {
    return at < text->GetLength() && text->GetAt(at) >= u'0' && text->GetAt(at) <= u'9';
  };
  for (int zeros = 0; zeros < 2 && p < text->GetLength() && text->GetAt(p) == u'0' && isDigit(p + 1); ++zeros)
    text->Delete(p);
}

void CGCompactNumberText(CString* text) {
  CGCompactExponentText(text);
  const int e = text->Find(u'E');
  if (e < 0) return;
  const char16_t separator = g_decimalSeparatorStyle == 1 ? u',' : u'.';
  const int s = text->Find(separator);
  if (s < 0 || s >= e - 1) return;
  int i = e - 1;
  while (i > s && text->GetAt(i) == u'0') text->Delete(i--);
  if (i == s) text->Delete(s);
}

void CGNormalizeNumberText(const CString& text, CString* result) {
  std::u16string out = text.str();
  for (char16_t& c : out) {
    if (c >= 0xFF10 && c <= 0xFF19) {
      c = static_cast<char16_t>(u'0' + (c - 0xFF10));
    } else if (c == 0xFF25) {
      c = u'E';
    } else if (c == 0xFF45) {
      c = u'e';
    } else if (c == 0xFF0B) {
      c = u'+';
    } else if (c == 0xFF0C) {
      c = u',';
    } else if (c == 0xFF0D) {
      c = u'-';
    } else if (c == 0xFF0E) {
      c = u'.';
    }
  }
  *result = CString(std::move(out));
}

void CGSecondsToInt64(double seconds, int64_t* out) {
  if (std::isnan(seconds)) {
    *out = 0;
    return;
  }
  double a = std::fabs(seconds);
  if (a >= 9.2e18) {
    *out = seconds < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return;
  }
  // Stepwise, so that the fraction of a large value is cut exactly.
  const int64_t days = static_cast<int64_t>(std::floor(a / 86400));
  a -= static_cast<double>(days) * 86400;
  const int hours = static_cast<int>(std::floor(a / 3600));
  a -= hours * 3600.0;
  const int minutes = static_cast<int>(std::floor(a / 60));
  a -= minutes * 60.0;
  const int secs = static_cast<int>(a);
  const int64_t total = ((days * 24 + hours) * 60 + minutes) * 60 + secs;
  *out = seconds < 0 ? -total : total;
}

int64_t CGValueToPixelX(int64_t extent, double minimum, double maximum, double value) {
  if (minimum == maximum) return 0;
  return PixelOf(std::floor((value - minimum) / (maximum - minimum) * static_cast<double>(extent) + 0.5));
}

int64_t CGValueToPixelY(int64_t extent, double minimum, double maximum, double value) {
  if (minimum == maximum) return 0;
  return PixelOf(std::floor((value - maximum) / (minimum - maximum) * static_cast<double>(extent) + 0.5));
}

// ---- Texts

void CGTruncateText(int inCharacters, uint32_t codePage, int maximum, CString* text) {
  if (inCharacters) {
    if (maximum < text->GetLength()) *text = text->Left(maximum);
    return;
  }
  if (maximum <= 0) return;
  const std::string bytes = WideToMultiByte(codePage, text->view());
  if (bytes.empty() && !text->IsEmpty()) return;  // not convertible
  if (bytes.size() < static_cast<size_t>(maximum)) return;
  const bool utf8 = codePage == CP_UTF8;
  // Walk whole characters; the cut lies before the first one that would end past the limit.
  size_t cut = 0;
  while (cut < bytes.size()) {
    const uint8_t lead = static_cast<uint8_t>(bytes[cut]);
    size_t length = 1;
    if (utf8) {
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else if (IsDBCSLeadByteEx(codePage, lead)) {
      length = 2;
    }
    if (cut + length > static_cast<size_t>(maximum)) break;
    cut += length;
  }
  *text = CString(MultiByteToWide(codePage, std::string_view(bytes.data(), cut)));
}

int CGTextByteLength(int factor, const CString& text) {
  return factor * static_cast<int>(WideToMultiByte(g_codePage, text.view()).size());
}

void CGMakePasswordMask(const CString& text, CString* mask) { *mask = CString(u'*', text.GetLength()); }

void CGGetDataStatusText(int kind, LANGID language, CString* text) {
  static constexpr const char16_t* kWords[9][4] = {
      {u"+OVER", u"+OVER", u"+OVER", u"ПЕРЕП.+"},
      {u"-OVER", u"-OVER", u"-OVER", u"ПЕРЕП.-"},
      {u"SKIP", u"SKIP", u"AUS", u"ПРОПУСК"},
      {u"ILLEGAL", u"ANORMAL", u"ILLEGAL", u"НЕВЕРН."},
      {u"LACK", u"MANQUE", u"FEHLT", u"ОТСУТСТВ"},
      {u"INVALID", u"INVALIDE", u"INVALID", u"НЕВЕРН"},
      {u"- OFF -", u"- OFF -", u"- AUS -", u"- ВЫКЛ -"},
      {u"", u"", u"", u""},
      {u"BURNOUT", u"RUPTURE", u"BURN-OUT", u"Пргар"},
  };
  if (kind < 0 || kind > 8) {
    text->Empty();
    return;
  }
  int column = 0;
  switch (PRIMARYLANGID(language)) {
    case LANG_FRENCH: column = 1; break;
    case LANG_GERMAN: column = 2; break;
    case LANG_RUSSIAN: column = 3; break;
    default: break;
  }
  *text = kWords[kind][column];
}

void CGGetReadyText(LCID locale, CString* text) {
  const LANGID language = LANGIDFROMLCID(locale);
  switch (PRIMARYLANGID(language)) {
    case LANG_CHINESE: *text = SUBLANGID(language) == SUBLANG_CHINESE_SIMPLIFIED ? u"就绪" : u"就緒"; break;
    case LANG_GERMAN: *text = u"Bereit"; break;
    case LANG_FRENCH: *text = u"Prêt"; break;
    case LANG_ITALIAN: *text = u"Pronto"; break;
    case LANG_JAPANESE: *text = u"ﾚﾃﾞｨ"; break;
    case LANG_KOREAN: *text = u"준비"; break;
    case LANG_RUSSIAN: *text = u"Готов"; break;
    default: *text = u"Ready"; break;
  }
}

// ---- Dates

namespace {

// The date of a local time; false (the text untouched) for an order or parts value outside
// their ranges.
bool FormatDateOf(int parts, int order, int monthStyle, const std::tm& tm, std::u16string& out) {
  if (order < 0 || order > 4 || parts < 0 || parts > 2) return false;
  static constexpr char16_t kSeparators[5] = {u'/', u'/', u'/', u'.', u'-'};
  const char16_t s = kSeparators[order];
  // Numbers as printf's "%0<width>d" writes them.
  auto year = [&] { AppendDecimal(out, tm.tm_year + 1900LL, 0, true); };
  auto month = [&] {
    if (monthStyle == 1)
      out += kMonthNames[tm.tm_mon];
    else
      AppendDecimal(out, tm.tm_mon + 1, 2, true);
  };
  auto day = [&] { AppendDecimal(out, tm.tm_mday, 2, true); };
  out.clear();
  switch (parts) {
    case 0:
      if (order == 0)
        year(), out += s, month(), out += s, day();
      else if (order == 1)
        month(), out += s, day(), out += s, year();
      else
        day(), out += s, month(), out += s, year();
      break;
    case 1:
      if (order == 0)
        year(), out += s, month();
      else
        month(), out += s, year();
      break;
    default:
      if (order <= 1)
        month(), out += s, day();
      else
        day(), out += s, month();
      break;
  }
  return true;
}

}  // namespace

void CGFormatDate(int parts, int order, int monthStyle, time_t time, CString* text) {
  const std::tm tm = LocalTimeOf(time);
  std::u16string date;
  if (FormatDateOf(parts, order, monthStyle, tm, date)) *text = CString(std::move(date));
}

void CGFormatDate(int parts, time_t time, CString* text) { CGFormatDate(parts, g_dateOrder, g_monthStyle, time, text); }

void CGFormatDateTimeMs(time_t time, int milliseconds, CString* text) {
  // One conversion for the date and the time of day; the text written digit by digit into a
  // buffer on the stack and assigned into the text's own storage, as this runs for every time
  // a list or a preview shows. The same text FormatDateOf and the time of day give.
  const std::tm tm = LocalTimeOf(time);
  // The longest: a 64-bit year's digits and sign, two 2-digit fields or a month name and the
  // two separators, a blank, three 2-digit fields with their colons, a point and an int's digits
  // and sign.
  char16_t out[64];
  size_t n = 0;
  const auto decimal = [&](long long value, int width) { n += WriteDecimal(out + n, value, width, true); };
  const int order = g_dateOrder;
  if (order >= 0 && order <= 4) {
    static constexpr char16_t kSeparators[5] = {u'/', u'/', u'/', u'.', u'-'};
    const char16_t s = kSeparators[order];
    const auto year = [&] { decimal(tm.tm_year + 1900LL, 0); };
    const auto month = [&] {
      if (g_monthStyle == 1)
        for (const char16_t* m = kMonthNames[tm.tm_mon]; *m; ++m) out[n++] = *m;
      else
        decimal(tm.tm_mon + 1, 2);
    };
    const auto day = [&] { decimal(tm.tm_mday, 2); };
    if (order == 0)
      year(), out[n++] = s, month(), out[n++] = s, day();
    else if (order == 1)
      month(), out[n++] = s, day(), out[n++] = s, year();
    else
      day(), out[n++] = s, month(), out[n++] = s, year();
  }
  out[n++] = u' ';
  decimal(tm.tm_hour, 2);
  out[n++] = u':';
  decimal(tm.tm_min, 2);
  out[n++] = u':';
  decimal(tm.tm_sec, 2);
  out[n++] = u'.';
  decimal(milliseconds, 3);
  text->Empty();
  std::copy(out, out + n, text->GetBuffer(static_cast<int>(n)));
}

void CGReformatDate(int parts, CString* text) {
  CString digits = *text;
  digits.Remove(u'/');
  const int year = ReadDecimal(digits.Mid(0, 4));
  const int month = ReadDecimal(digits.Mid(4, 2));
  const int day = ReadDecimal(digits.Mid(6, 2));
  // A day past the month's end is refused too (the C library would move 31 February into
  // March).
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    throw CGException(E_FAIL);
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;
  const time_t t = std::mktime(&tm);
  if (t == static_cast<time_t>(-1)) throw CGException(E_INVALIDARG);
  CGFormatDate(parts, t, text);
}

void CGApplyMonthStyle(CString* format) {
  if (g_monthStyle == 0) format->Replace(u'b', u'm');
  if (g_monthStyle == 1) format->Replace(u'm', u'b');
}

}  // namespace ost
