// What the main frame's bars hold: the main tool bar's buttons in order and the status bar's
// indicator panes by language (the menus are in FrameMenus.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/frame/Menu.h"

namespace ost {

class CToolBar;

inline constexpr int kToolBarSeparator = 0;
inline constexpr int kYGridButton = 30310;
inline constexpr int kXGridButton = 30270;

// Command ids of the main tool bar in order; kToolBarSeparator for a separator. The two grid
// buttons are replaced by their drop-down buttons "YGrid" and "XGrid".
const std::vector<int>& MainToolBarButtons();
// The drop-down button's text of a command, empty for the others.
CString DropDownButtonText(int command);

// Gives every button of the bar the tip of its command's text in the current language (empty
// for a command without one).
void SetCommandToolTips(CToolBar& bar);

// The status bar's panes: the message pane, CAPS, NUM, SCRL and, for any language but English,
// KANA. `languageId` is a Windows language id; its primary language decides.
std::vector<int> StatusIndicators(uint16_t languageId);
inline constexpr int kIndicatorMessage = 0;
inline constexpr int kIndicatorCaps = 59137;
inline constexpr int kIndicatorNum = 59138;
inline constexpr int kIndicatorScroll = 59139;
inline constexpr int kIndicatorKana = 59142;

}  // namespace ost
