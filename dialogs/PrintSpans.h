// The time spans of the Printout Setup dialog: 32 span codes (1 "100ms" to 31 "3months", code 0
// without a text), the six subdivisions of each code (the first always "None"; an item's value
// is code x 6 + position), the 26 grid codes and the 11 circular split codes with the rows their
// sub splits use.
#pragma once

#include <array>

namespace ost {

inline constexpr int kPrintSpanCodes = 32;
inline constexpr int kPrintSubdivisions = 6;
inline constexpr int kPrintGridChoices = 26;
inline constexpr int kCircularSplitChoices = 11;

// The string id of a span code's text; 0 for code 0 or a code out of range.
unsigned PrintSpanTextId(int code);
// The six string ids of a code's subdivisions (all 0 for row 0, for a code that is not used, or
// out of range).
const std::array<unsigned, kPrintSubdivisions>& PrintSubdivisionIds(int code);
// The grid codes and the circular split codes, in list order.
const std::array<int, kPrintGridChoices>& PrintGridCodes();
const std::array<int, kCircularSplitChoices>& CircularSplitCodes();
// The subdivision row a circular split code's sub split uses (16 and any other code: row 12).
int CircularSplitRow(int code);
// The list position of a code among the grid codes or the split codes; -1 when it is none.
int PrintGridIndex(int code);
int CircularSplitIndex(int code);

}  // namespace ost
