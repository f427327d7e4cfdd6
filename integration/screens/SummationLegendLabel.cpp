/*
 * Creates each requested legend label as a two-line label.
 */
#include "integration/screens/SummationLegendLabel.h"

namespace ost {

CGSummationLegendLabel* MakeSummationLegendLabel(CGCore* parent) { return new CGSummationTwoLineLabel(parent); }

}  // namespace ost
