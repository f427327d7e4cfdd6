// How well a text colour reads on its background: the contrast ratio of relative luminance and
// the choice of a text colour that stays readable.
#pragma once

#include "platform/WinTypes.h"

namespace ost {

// The contrast ratio of two colours, 1 to 21, from their relative luminance (sRGB channels
// linearised; 0.2126 R + 0.7152 G + 0.0722 B): (lighter + 0.05) / (darker + 0.05).
double ContrastRatio(COLORREF a, COLORREF b);
// The ratio a text needs on its background to stay readable.
inline constexpr double kReadableContrast = 4.5;
// `preferred` when it reads on `background` (kReadableContrast or more), else black or white,
// whichever stands out more.
COLORREF ReadableTextColor(COLORREF preferred, COLORREF background);

}  // namespace ost
