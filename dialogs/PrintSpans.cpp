/*
 * Answers lookups on fixed tables keyed by span code: text ids, subdivision rows and list
 * positions. A circular split code first goes through CircularSplitRow, because several of those
 * codes have no subdivision row of their own; the row it gives is then the code to pass to
 * PrintSubdivisionIds. The tables are built once and never change, so the returned references stay
 * valid.
 */
#include "dialogs/PrintSpans.h"

namespace ost {
namespace {

// The spans' string ids by code.
constexpr unsigned kSpanIds[kPrintSpanCodes] = {
    0,    3482, 3483, 3484, 3485, 3486, 3487, 3488, 3489, 3490, 3491, 3492, 3495, 3496, 3498, 3499,
    3511, 3512, 3513, 3514, 3515, 3516, 3517, 3518, 3524, 3525, 3527, 3530, 3541, 3542, 3543, 3544};

constexpr unsigned kNone = 3203;
constexpr unsigned k50ms = 3481, k20ms = 3480, k10ms = 3479, k5ms = 3478, k2ms = 3477;
constexpr unsigned k100ms = 3482, k200ms = 3483, k500ms = 3484, k1s = 3485, k2s = 3486, k5s = 3487, k10s = 3488;
constexpr unsigned k30s = 3490, k1m = 3491, k2m = 3492, k5m = 3495, k10m = 3496, k30m = 3499;
constexpr unsigned k1h = 3511, k2h = 3512, k3h = 3513, k4h = 3514, k6h = 3515, k12h = 3517;
constexpr unsigned k1d = 3524, k5d = 3526, k10d = 3528, k15d = 3529, k1mo = 3543;

using Row = std::array<unsigned, kPrintSubdivisions>;
// Built on the first call. Codes without a set line (0, 23, 25 and 27 to 29) keep the zeros of
// r{}, so even their first entry is 0 instead of kNone.
const std::array<Row, kPrintSpanCodes>& Rows() {
  static const std::array<Row, kPrintSpanCodes> rows = [] {
    std::array<Row, kPrintSpanCodes> r{};
    auto set = [&](int code, unsigned a, unsigned b, unsigned c, unsigned d, unsigned e) {
      r[code] = Row{kNone, a, b, c, d, e};
    };
    set(1, k50ms, k20ms, k10ms, k5ms, k2ms);
    set(2, k100ms, k50ms, k20ms, k10ms, k5ms);
    set(3, k200ms, k100ms, k50ms, k20ms, k10ms);
    set(4, k500ms, k200ms, k100ms, k50ms, k20ms);
    set(5, k1s, k500ms, k200ms, k100ms, k50ms);
    set(6, k2s, k1s, k500ms, k200ms, k100ms);
    set(7, k5s, k2s, k1s, k500ms, k200ms);
    set(8, k10s, k5s, k2s, k1s, k500ms);
    set(9, k10s, k5s, k2s, k1s, k500ms);
    set(10, k30s, k10s, k5s, k2s, k1s);
    set(11, k1m, k30s, k10s, k5s, k2s);
    set(12, k2m, k1m, k30s, k10s, k5s);
    set(13, k5m, k2m, k1m, k30s, k10s);
    set(14, k10m, k5m, k2m, k1m, k30s);
    set(15, k10m, k5m, k2m, k1m, k30s);
    set(16, k30m, k10m, k5m, k2m, k1m);
    set(17, k1h, k30m, k10m, k5m, k2m);
    set(18, k1h, k30m, k10m, k5m, k2m);
    set(19, k2h, k1h, k30m, k10m, k5m);
    set(20, k3h, k1h, k30m, k10m, k5m);
    set(21, k4h, k2h, k1h, k30m, k10m);
    set(22, 3515, k3h, k1h, k30m, k10m);
    set(24, k12h, k6h, k3h, k1h, k30m);
    set(26, k1d, k12h, k6h, k3h, k1h);
    set(30, k15d, k10d, k5d, k1d, k12h);
    set(31, k1mo, k15d, k10d, k5d, k1d);
    return r;
  }();
  return rows;
}

}  // namespace

unsigned PrintSpanTextId(int code) { return code >= 0 && code < kPrintSpanCodes ? kSpanIds[code] : 0; }

const std::array<unsigned, kPrintSubdivisions>& PrintSubdivisionIds(int code) {
  static const Row empty{};
  return code >= 0 && code < kPrintSpanCodes ? Rows()[code] : empty;
}

// These are exactly the codes that have a row in Rows(); a code added here without a row would
// offer only zero ids.
const std::array<int, kPrintGridChoices>& PrintGridCodes() {
  static const std::array<int, kPrintGridChoices> codes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 26, 30, 31};
  return codes;
}

const std::array<int, kCircularSplitChoices>& CircularSplitCodes() {
  static const std::array<int, kCircularSplitChoices> codes = {16, 17, 20, 21, 22, 23, 24, 25, 27, 28, 29};
  return codes;
}

// Each result is a row that Rows() fills. Code 25, for example, has none itself and borrows row
// 19, which runs from 2 hours down to 5 minutes.
int CircularSplitRow(int code) {
  switch (code) {
    case 17: return 13;
    case 20: return 15;
    case 21:
    case 22: return 16;
    case 23:
    case 24: return 17;
    case 25: return 19;
    case 27:
    case 28:
    case 29: return 24;
    default: return 12;
  }
}

// Position and code drift apart after 22, as the list skips codes: 24 is at position 22, and 23
// gives -1. Check for -1 before using the result as an index.
int PrintGridIndex(int code) {
  const auto& codes = PrintGridCodes();
  for (int i = 0; i < kPrintGridChoices; ++i)
    if (codes[i] == code) return i;
  return -1;
}

// Code 20 gives 2, since 18 and 19 are not in the list.
int CircularSplitIndex(int code) {
  const auto& codes = CircularSplitCodes();
  for (int i = 0; i < kCircularSplitChoices; ++i)
    if (codes[i] == code) return i;
  return -1;
}

}  // namespace ost
