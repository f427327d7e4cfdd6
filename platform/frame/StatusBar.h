// The status bar: a message pane that takes the rest of the width, then indicator panes at the
// right (CAPS, NUM, SCRL, KANA), drawn by this layer. An indicator shows its text in the text
// colour while its key state is on and greyed while it is off.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "platform/frame/FrameLook.h"
#include "platform/window/WindowMessages.h"

namespace ost {

class CDC;

inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;
inline constexpr UINT ID_INDICATOR_KANA = 59142;
inline constexpr int kStatusBarHeight = 22;

class CStatusBar {
 public:
  // The panes in order; ID_SEPARATOR (0) is the message pane. The texts are emptied, but
  // indicators show their names.
  void SetIndicators(const std::vector<UINT>& ids);
  size_t GetCount() const { return panes_.size(); }
  UINT GetItemID(size_t index) const { return index < panes_.size() ? panes_[index].id : 0; }
  bool SetPaneText(size_t index, const CString& text);
  CString GetPaneText(size_t index) const;
  // The window text: the message pane's text.
  void SetText(const CString& text) { SetPaneText(0, text); }

  void Draw(CDC& dc, const SFrameLook& look, const RECT& bounds) const;
  // The rectangles of the panes as last drawn.
  const std::vector<RECT>& PaneRects() const { return rects_; }

 private:
  struct SPane {
    UINT id;
    CString text;
  };
  std::vector<SPane> panes_;
  mutable std::vector<RECT> rects_;
};

// The name an indicator shows ("CAP", "NUM", "SCRL", "KANA"), empty for other ids.
CString IndicatorName(UINT id);

}  // namespace ost
