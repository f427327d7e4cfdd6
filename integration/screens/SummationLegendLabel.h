// The labels of the integration legend: one text line, left-aligned, unfilled, in the base font.
#pragma once

#include "ui/framework/Label.h"

namespace ost {

using CGSummationLegendLabel = CGLabel;

// Made with id 0, state 3, an empty rectangle, no fill, the parent's background, alignment 1
// (left), the base font size and an empty text.
CGSummationLegendLabel* MakeSummationLegendLabel(CGCore* parent);

}  // namespace ost
