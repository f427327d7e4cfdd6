/*
 * Computes control rectangles from a client size, a scale and a language, and applies small rules
 * to the condition fields. ComputeFileSearchLayout takes its lengths in Normal units and doubles
 * them in Large mode, while the client's width and height enter unscaled for whatever is tied to
 * the right or bottom edge. Nothing is kept between calls, so the whole map is built anew for each
 * size.
 */
#include "search/views/FileSearchLayout.h"

#include <cstdio>
#include <string>

#include "foundation/lang/LanguageManager.h"
#include "search/views/SearchConditionRecords.h"

namespace ost {
namespace {

RECT Rect(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

bool FrenchOrRussian(int language) { return language == kLangFrench || language == kLangRussian; }

}  // namespace

int CurrentUiPrimaryLanguage() {
  // The low ten bits of a language id are its primary language, so regional variants share one
  // layout: 0x0407 gives 7 and 0x040C gives 12.
  CMLLanguageManager* manager = CMLLanguageManager::GetInstance();
  return manager ? (manager->GetCurrentLangId() & 0x3FF) : 0;
}

// The fields start 20 further right in French and Russian: 246 becomes 266, or 492 becomes 532 in
// Large.
int SearchValueLeft(int primaryLanguage, bool large) {
  return (FrenchOrRussian(primaryLanguage) ? 266 : 246) * (large ? 2 : 1);
}

int SearchChannelChoiceWidth(int primaryLanguage, bool large) {
  return (FrenchOrRussian(primaryLanguage) ? 123 : 105) * (large ? 2 : 1);
}

std::map<int, RECT> ComputeFileSearchLayout(SIZE client, bool large, int language) {
  const int k = large ? 2 : 1;
  const int cw = client.cx, ch = client.cy;
  const int V = SearchValueLeft(language, false);  // doubled with the rest below
  const int W = SearchChannelChoiceWidth(language, false);
  std::map<int, RECT> r;
  r[1025] = Rect(0, 0, cw, ch);
  const int ax = 20 * k, ay = 15 * k;
  r[1026] = Rect(ax, ay, cw, 225 * k);
  // Rows: (id, y, width); rows without an id are not listed.
  r[1029] = Rect(ax, ay, cw, 25 * k);
  r[1091] = Rect(ax, ay + 25 * k, 800 * k, 25 * k);
  r[1092] = Rect(ax, ay + 50 * k, 1024 * k, 25 * k);
  r[1030] = Rect(ax, ay + 200 * k, cw, 25 * k);
  // A control of a row: x and width in Normal lengths (doubled in Large), an extra width in
  // client pixels, at the row's y and line.
  auto put = [&](int id, int rowY, int x, int width, int extraX = 0, int extraWidth = 0) {
    r[id] = Rect(ax + x * k + extraX, ay + rowY * k, width * k + extraWidth, 20 * k);
  };
  // Tied to both sides: with a client width of 900 in Normal, x is 20 + 108 = 128 and the width
  // 900 - 203 = 697, so it ends at 825, 15 before control 1032 at 840.
  put(1033, 0, 108, -203, 0, cw);
  put(1032, 0, -80, 40, cw);
  put(1034, 25, 105, 150);
  put(1035, 50, 105, 140);
  put(1036, 50, V, 120);
  put(1037, 50, V + 125, 20);
  put(1038, 50, V + 150, 5);
  put(1039, 50, V + 160, 20);
  put(1093, 50, V + 185, 10);
  put(1040, 50, V + 200, 120);
  put(1041, 50, V + 325, 20);
  put(1042, 50, V + 350, 5);
  put(1043, 50, V + 360, 20);
  put(1044, 50, V + 385, 300);
  put(1045, 75, 105, 20);
  put(1046, 75, 127, W);
  put(1047, 75, V, 185);
  put(1056, 100, 105, 140);
  // The width shrinks as V grows, which keeps the right edge at 535 from the area's left in every
  // language: 246 + 289 or 266 + 269.
  put(1057, 100, V, 535 - V);
  put(1048, 125, 105, 140);
  put(1049, 125, V, 185);
  put(1050, 125, 455, 80);
  put(1094, 125, 545, 200);
  put(1051, 150, 105, 141);
  put(1052, 150, V, 535 - V);
  put(1053, 175, 105, 140);
  put(1054, 175, V, 120);
  put(1055, 175, V + 130, 405 - V);
  put(1095, 175, 545, 200);
  put(1058, 200, 105, 140);
  put(1059, 200, V, 160);
  put(1060, 200, -120, 80, cw);
  // Result area between the conditions and the bottom bar; the page controller fills it.
  r[1027] = Rect(10 * k, 240 * k, cw - 20 * k, ch - 285 * k);
  r[1031] = r[1027];
  // Bottom bar, 30 above the client's bottom edge.
  const int by = ch - 30 * k;
  r[1028] = Rect(0, by, cw, 40 * k);
  // dualX must not fall below 15 + integratedWidth, or controls 1063 and 1064 overlap. The pairs
  // give 215 against 215, 268 against 265 and 318 against 315; Italian moves only the second
  // control.
  int integratedWidth = 200, dualX = 215;
  if (language == kLangGerman || language == kLangFrench) {
    integratedWidth = 250;
    dualX = 268;
  } else if (language == kLangRussian) {
    integratedWidth = 300;
    dualX = 318;
  } else if (language == kLangItalian) {
    dualX = 243;
  }
  r[1063] = Rect(15 * k, by, integratedWidth * k, 20 * k);
  r[1064] = Rect(dualX * k, by, 350 * k, 20 * k);
  r[1061] = Rect(cw - 240 * k, by, 80 * k, 20 * k);
  r[1062] = Rect(cw - 120 * k, by, 80 * k, 20 * k);
  return r;
}

std::vector<int> SearchDependentControls(int toggleId) {
  switch (toggleId) {
    // The "-" label between the dates (1093) stays enabled.
    case 1035: return {1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044};
    case 1045: return {1046, 1047};
    case 1048: return {1049, 1050};
    case 1051: return {1052};
    case 1053: return {1054, 1055};
    case 1056: return {1057};
    case 1058: return {1059};
    default: return {};
  }
}

CString NormalizeLotText(const CString& text) {
  const int value = ParseLotNumber(text);
  // A negative value means that the text holds no usable number, while 0 is a valid lot and gives
  // "0".
  if (value < 0) return CString();
  const std::string digits = std::to_string(value);
  return CString(std::u16string(digits.begin(), digits.end()));
}

DateFields ClampSearchDate(const DateFields& fields) {
  static constexpr DateFields kFirst{1990, 1, 1, 0, 0, 0};
  static constexpr DateFields kLast{2037, 12, 31, 23, 59, 59};
  // The fields are compared as seconds, and both limits are themselves accepted. A date outside is
  // replaced whole, time included: 2038-01-01 08:00:00 becomes 2037-12-31 23:59:59.
  const int64_t seconds = LocalFieldsToSeconds(fields);
  if (seconds < LocalFieldsToSeconds(kFirst)) return kFirst;
  if (seconds > LocalFieldsToSeconds(kLast)) return kLast;
  return fields;
}

}  // namespace ost
