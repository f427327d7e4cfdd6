// CGRMVBlockRoot: what the demand-monitor and integration screens share. Both show the serial
// number and start time above tab pages that each hold the vertical display (id 1027) and the
// horizontal display (id 1028) of a file's time blocks, and print the shown display with the
// scaled layout, the horizontal one on a body narrower than 400 x s at a reduced scale.
// Each screen builds its pages and fills its sheets from its own document.
#pragma once

#include "reports/screens/RMVRoot.h"

namespace ost {

class CGPageController;

// The ids of the two displays on every page of these screens.
inline constexpr int kRMVBlockVerticalSheet = 1027;
inline constexpr int kRMVBlockHorizontalSheet = 1028;

class CGRMVBlockRoot : public CGRMVRoot {
  CG_CLASS(CGRMVBlockRoot, CGRMVRoot)

 public:
  using CGRMVRoot::CGRMVRoot;

  // The main container 5 pixels inside the root on every side.
  void Layout() override;
  // 278 a redraw; 295 texts, font sizes and fonts again (and a full layout where the screen
  // asks for one) and a redraw; 326 and 327 the font-size step; 279 and 280 the start time and
  // the sheets again; anything else also reaches the framework, 4 then re-laying out for the
  // fonts.
  void OnNotify(int code, void* data) override;
  // The pages of the shown display of the current tab (0 without one).
  int GetPageCount(CDC* dc) override;
  // The scaled layout; the horizontal display shown on a narrow body at the reduced scale.
  void Print(CDC* dc, CPrintInfo* info) override;

  CGPageController* GetPageController() const;

 protected:
  // The start-time label in the current date format.
  virtual void UpdateStartTimeLabel() = 0;
  // The sheets filled from `sender` when it is the screen's document.
  virtual void RefreshSheets(CGCore* sender) = 0;
  // Whether a language switch lays the whole tree out again after the new sizes.
  virtual bool LayoutAfterLanguage() const { return false; }
};

// The print scale of a demand or integration page: s, or with the horizontal display shown on a
// body narrower than s x 400 the body width / 400, at least 1.
int RMVReducedScale(int bodyWidth, int scale, bool horizontalShown);

}  // namespace ost
