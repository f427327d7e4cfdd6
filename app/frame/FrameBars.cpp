// The main tool bar's buttons and the status bar's panes.
#include "app/frame/FrameBars.h"

#include "app/startup/Language.h"
#include "platform/frame/ToolBar.h"

namespace ost {

// Supplies the fixed tables and rules for what the frame's bars hold, and walks a loaded tool bar
// to give its buttons their tips, so the buttons must be in the bar before the tips are set.
const std::vector<int>& MainToolBarButtons() {
  static const std::vector<int> buttons = {57601, 30001, 57603, 0,     57634, 0,     30401, 0,     30131, 30132, 30141,
                                           30142, 30152, 30151, 0,     30403, 30441, 30446, 0,     30261, 30262, 0,
                                           30303, 30304, 30305, 30306, 0,     30310, 30270, 0,     30307, 0,     30501,
                                           30502, 30503, 30504, 30505, 0,     30402, 0,     30506, 30507, 0,     30562,
                                           32982, 0,     30581, 0,     30021, 30023, 30022, 30024, 0,     57607, 57664};
  return buttons;
}

void SetCommandToolTips(CToolBar& bar) {
  for (size_t i = 0; i < bar.GetCount(); ++i) {
    const UINT id = bar.GetButton(i).id;
    if (id == ID_SEPARATOR) continue;
    // A fresh string for each button, so no tip can carry over from the one before.
    CString tip;
    GetCommandToolTip(id, &tip);
    bar.SetToolTip(id, tip);
  }
}

CString DropDownButtonText(int command) {
  if (command == kYGridButton) return u"YGrid";
  if (command == kXGridButton) return u"XGrid";
  return {};
}

std::vector<int> StatusIndicators(uint16_t languageId) {
  std::vector<int> panes = {kIndicatorMessage, kIndicatorCaps, kIndicatorNum, kIndicatorScroll};
  // The low ten bits are the primary language: 0x0409 and 0x0809 both give 9, English, while
  // 0x0411 gives 17 and so the extra pane.
  if ((languageId & 0x3FF) != 9) panes.push_back(kIndicatorKana);
  return panes;
}

}  // namespace ost
