// The labels of the integration legend: two-line labels, left-aligned, unfilled, in the base
// font.
#pragma once

#include "integration/screens/SummationTwoLineLabel.h"

namespace ost {

using CGSummationLegendLabel = CGSummationTwoLineLabel;

// Made with id 0, state 3, an empty rectangle, no fill, the parent's background, alignment 1
// (left), the base font size and an empty text.
CGSummationLegendLabel* MakeSummationLegendLabel(CGCore* parent);

}  // namespace ost
