// The zoom levels of the value-axis zoom control and the range a level gives.
//
// Levels, in table order: 20, 10, 5, 2, 1, -2, -5, -10, -20. Against the axis's reference span
// (the span of the range last applied from its setting record, in decades for a logarithmic
// axis) a level L > 0 shows L times the span, -L a 1/L of it, both measured against the base
// level. The centre value keeps its place: the range shrinks or grows on both sides of it.
//
// Refused (false, outputs untouched): equal or non-finite range ends, a reference span that is
// not positive and finite, a logarithmic range or centre that is not positive, and results
// beyond [-1e16, 1e16] (linear) or [-16, 16] decades (logarithmic).
#pragma once

#include "platform/CString.h"

namespace ost {

inline constexpr int kNgZoomLevels[] = {20, 10, 5, 2, 1, -2, -5, -10, -20};

// The span factor of a level: L for L > 0, 1 / |L| for L < 0 (0 for level 0).
double NgZoomFactor(int level);
// The next level in (smaller) and out (larger); the same level at either end of the table.
int NgZoomStepIn(int level);
int NgZoomStepOut(int level);
// "x%d" with |level| below 2, "x1/%d" from 2 on.
CString NgZoomLevelText(int level);
// The range for `level` over base level `base` about `centre`, from the displayed range
// [lower, upper] and the reference span.
bool NgZoomRange(int level, int base, double centre, double lower, double upper, bool logarithmic,
                 double referenceSpan, double& newLower, double& newUpper);

}  // namespace ost
