/*
 * Keeps a list of panes and paints them, with the indicators packed from the right and the message
 * pane taking what is left. SetIndicators builds the list, SetPaneText changes a text by index,
 * and Draw reads the key states afresh and records the pane rectangles, which are therefore empty
 * until the first Draw.
 */
#include "platform/frame/StatusBar.h"

#include "platform/gdi/DC.h"
#include "platform/window/Input.h"
#include "platform/window/VirtualKeys.h"

namespace ost {

CString IndicatorName(UINT id) {
  switch (id) {
    case ID_INDICATOR_CAPS: return u"CAP";
    case ID_INDICATOR_NUM: return u"NUM";
    case ID_INDICATOR_SCRL: return u"SCRL";
    case ID_INDICATOR_KANA: return u"KANA";
    default: return {};
  }
}

namespace {

bool IndicatorOn(UINT id) {
  int vk = 0;
  switch (id) {
    case ID_INDICATOR_CAPS: vk = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: vk = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: vk = VK_SCROLL; break;
    default: return false;
  }
  // The low bit of GetKeyState is the toggle state, not whether the key is held down.
  return (GetKeyState(vk) & 1) != 0;
}

}  // namespace

void CStatusBar::SetIndicators(const std::vector<UINT>& ids) {
  panes_.clear();
  for (UINT id : ids) panes_.push_back({id, id == 0 ? CString() : IndicatorName(id)});
}

bool CStatusBar::SetPaneText(size_t index, const CString& text) {
  if (index >= panes_.size()) return false;
  panes_[index].text = text;
  return true;
}

CString CStatusBar::GetPaneText(size_t index) const { return index < panes_.size() ? panes_[index].text : CString(); }

void CStatusBar::Draw(CDC& dc, const SFrameLook& look, const RECT& bounds) const {
  dc.FillSolidRect(bounds, look.face);
  dc.FillSolidRect(RECT{bounds.left, bounds.top, bounds.right, bounds.top + 1}, look.line);
  dc.SetBkMode(TRANSPARENT);
  rects_.assign(panes_.size(), RECT{});
  // Indicators from the right, each as wide as its name (KANA's width for every pane, as a bar
  // sized by its widest text).
  const int paneWidth = dc.GetTextExtent(u"KANA").cx + 12;
  int right = bounds.right - 4;
  for (size_t i = panes_.size(); i-- > 0;) {
    if (panes_[i].id == 0) continue;
    rects_[i] = RECT{right - paneWidth, bounds.top + 3, right, bounds.bottom - 2};
    right -= paneWidth + 2;
  }
  // A second pass, because the message pane's right edge is known only once the indicators are
  // placed: 312 after those two.
  for (size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i].id == 0) rects_[i] = RECT{bounds.left + 2, bounds.top + 3, right, bounds.bottom - 2};
    const RECT& r = rects_[i];
    dc.FillSolidRect(RECT{r.left, r.top, r.left + 1, r.bottom}, look.line);
    // The message pane is not dimmed. KANA has no key state in IndicatorOn and so is drawn dim.
    const bool dim = panes_[i].id != 0 && !IndicatorOn(panes_[i].id);
    dc.SetTextColor(dim ? look.disabledText : look.text);
    dc.TextOut(r.left + 5, r.top + 1, panes_[i].text);
  }
}

}  // namespace ost
