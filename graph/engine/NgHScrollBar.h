// CGNgHScrollBar: the trend engine's skinned horizontal scroll bar, working on pixels like its
// base, with its thumb CGNgHBar and arrows CGNgScrollRightButton and CGNgScrollLeftButton. The
// time scroll bar (NgHTScrollBar.h) derives from it.
//
// Skins: two scroll-bar skins are installed process-wide by the style switch (SetSkins); each
// bar and each of its parts carries a skin-set flag that picks the first (true, the default) or
// the second. Every image id is resolved once, when the skins are installed. Image strips hold
// three cells: 0 normal, 1 disabled, 2 pressed.
#pragma once

#include <cstdint>

#include "ui/skin/ArrowButtons.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/Skin.h"

namespace ost {

// Thumb and track frames (thumb first), and one arrow button: its frame, then its arrow strip.
using SNgBarSkin = SSkBarSkin;
using SNgArrowButtonSkin = SSkinButton;
// One scroll-bar skin: the bar, then the left button, then the right button.
using SNgScrollBarSkin = SSkScrollBarSkin;

// The two installed records of one part kind and the pick by a skin-set flag.
template <class Record>
struct CGNgSkinPair {
  CGSkinState<Record> first;
  CGSkinState<Record> second;
  const CGSkinState<Record>& Pick(bool useFirst) const { return useFirst ? first : second; }
  void Reset() {
    first.Reset();
    second.Reset();
  }
};

class CGNgHBar : public CGSkHBar {
  CG_CLASS(CGNgHBar, CGSkHBar)

 public:
  using CGSkHBar::CGSkHBar;
  static CGNgSkinPair<SNgBarSkin>& Skins();

  void SetSkinSet(bool first) { skinSet_ = first; }
  bool GetSkinSet() const { return skinSet_; }
  // The track over the whole bar, then the thumb of the bar's page and position (none while the
  // position lies below the minimum).
  void DrawSkin(CDC* dc, uint32_t state, int dragging) override;

 protected:
  const CGSkinState<SNgBarSkin>& Skin() const { return Skins().Pick(skinSet_); }

 private:
  bool skinSet_ = true;
};

class CGNgScrollRightButton : public CGSkScrollRightButton {
  CG_CLASS(CGNgScrollRightButton, CGSkScrollRightButton)

 public:
  using CGSkScrollRightButton::CGSkScrollRightButton;
  static CGNgSkinPair<SNgArrowButtonSkin>& Skins();

  void SetSkinSet(bool first) { skinSet_ = first; }
  bool GetSkinSet() const { return skinSet_; }
  void DrawNormal(CDC* dc) override;
  void DrawPressed(CDC* dc) override;

 private:
  bool skinSet_ = true;
};

class CGNgScrollLeftButton : public CGSkScrollLeftButton {
  CG_CLASS(CGNgScrollLeftButton, CGSkScrollLeftButton)

 public:
  using CGSkScrollLeftButton::CGSkScrollLeftButton;
  static CGNgSkinPair<SNgArrowButtonSkin>& Skins();

  void SetSkinSet(bool first) { skinSet_ = first; }
  bool GetSkinSet() const { return skinSet_; }
  void DrawNormal(CDC* dc) override;
  void DrawPressed(CDC* dc) override;

 private:
  bool skinSet_ = true;
};

class CGNgHScrollBar : public CGSkHScrollBar {
  CG_CLASS(CGNgHScrollBar, CGSkHScrollBar)

 public:
  CGNgHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t lineStep);

  // The right button, the left button (both repeating every 50 ms) and the thumb bar, each with
  // the frame style and the bar's skin-set flag; nonzero only when all three exist. They are
  // placed by the skinned bar's layout.
  int CreateParts(int frameStyle) override;
  // Stores the flag and hands it to the first part of each kind.
  void SetSkinSet(bool first);
  bool GetSkinSet() const { return skinSet_; }

  // The style switch's installer: the first record becomes every part's first skin set, the
  // second its second set.
  static void SetSkins(const SNgScrollBarSkin& first, const SNgScrollBarSkin& second);
  static void ResetSkins();

 protected:
  // Hands the flag to parts made by a derived bar.
  void PassSkinSet();

 private:
  bool skinSet_ = true;
};

}  // namespace ost
