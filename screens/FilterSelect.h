// The filter selection list of the operation-log filter dialog: one check box per value of a
// filter column (user, kind, operation) from the log manager's filter, a search that narrows
// the visible boxes, and OK writing the ticks back and having the log manager filter again.
#pragma once

#include <vector>

#include "model/opelog/LogManager.h"
#include "platform/LogFont.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {

// The id of the dialog's OK button, which the list enables while a box is ticked.
inline constexpr int CG_FILTER_OK_ID = 1028;
// The filter kinds the list shows (the log filter's columns).
inline constexpr int CG_FILTER_KIND_USER = kLogKeyUser;
inline constexpr int CG_FILTER_KIND_FACTOR = kLogKeyFactor;
inline constexpr int CG_FILTER_KIND_OPERATION = kLogKeyOperation;

// The current UI font as the shell gives it; until one is set, the framework's default face at
// the base font size.
using CGUiLogFontSource = LOGFONTW (*)();
void CGSetUiLogFontSource(CGUiLogFontSource source);
LOGFONTW GetUiLogFont();

// The dialog's OK button under the root: shown and enabled (3) or shown only (1); the root is
// redrawn. Nothing without a root or without the element.
void CGSetOkEnabled(CGPrimitive* root, bool enabled);

// The scroll manager of the list: filled with its background, framed in the same colour.
class CGFilterScrollMgr : public CGScrollManager {
  CG_CLASS(CGFilterScrollMgr, CGScrollManager)

 public:
  using CGScrollManager::CGScrollManager;
  void Draw(CDC* dc) override;
};

class CGSkFilterSelect : public CGScroll {
  CG_CLASS(CGSkFilterSelect, CGScroll)

 public:
  CGSkFilterSelect(CGCore* manager, int id, uint32_t state, CGLogManager* logs)
      : CGScroll(manager, id, state), logs_(logs) {}

  // Stores the kind and builds the boxes from its value set (the earlier boxes go to the
  // object stock and are reused); any kind but user, kind and operation leaves the list empty.
  void SetKind(int kind);
  int GetKind() const { return kind_; }
  bool AnyTicked() const { return ticked_ > 0; }
  int GetTickedCount() const { return ticked_; }
  void SetTickedCount(int n) { ticked_ = n; }
  // Shows the boxes whose caption contains the text, ignoring case in the thread's locale (in
  // any script); an empty text shows every box. Ticks of hidden boxes stay.
  void ShowMatching(const CString& text);
  // The ticks of every box (hidden ones too) back into the value set, each box to the entry of
  // its caption; the kind's filter switch on while a value is hidden; then the log manager
  // filters again (all anew when a value was shown again, else the newly hidden rows go).
  void Apply();

  // Visible boxes (state 3) in a column: x 5 to the widest preferred width (at least the
  // list's width less 26), 20 high at a pitch of 25 from y = 5 (40 at 50 in the Large font
  // mode); the content as high as the pitches.
  void Layout() override;
  void Draw(CDC* dc) override;

  std::vector<CGSkTogIconButton*> Boxes() const;

 private:
  static void OnBoxChanged(CGPrimitive* box, int code, void* data);
  CLogFilter::ValueSet* Values() const;

  CGLogManager* logs_;
  int kind_ = -2;
  int ticked_ = 0;
};

}  // namespace ost
