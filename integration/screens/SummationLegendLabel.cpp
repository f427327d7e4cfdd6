#include "integration/screens/SummationLegendLabel.h"

#include "ui/framework/FrameworkText.h"
#include "ui/framework/Group.h"

namespace ost {

CGSummationLegendLabel* MakeSummationLegendLabel(CGCore* parent) {
  return new CGLabel(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, CG_INHERIT_COLOR, 1, 0x02FFFFFF, CGGetBaseFontSize(),
                     0, u"");
}

}  // namespace ost
