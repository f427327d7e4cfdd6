// The tool bar's icon-only buttons: a 30 x 30 picture of four frames (off, on, disabled off,
// disabled on) from a strip blended through its mask, with no caption, no fallback picture and
// no pressed frame around a selected radio button. Grouping, toggling and events are the
// skinned bases'.
#pragma once

#include "ui/skin/ToggleButtons.h"

namespace ost {

// The frame of a face: on + 2 when disabled.
int SummationIconFrame(bool on, uint32_t state);

class CGSummationRadioIconButton : public CGSkRadioIconButton {
  CG_CLASS(CGSummationRadioIconButton, CGSkRadioIconButton)

 public:
  // Placed by its radio box at (0, 0), 30 x 30.
  CGSummationRadioIconButton(CGCore* parent, int id, int stripId, int maskId);
  void DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on) override;
};

class CGSummationTogIconButton : public CGSkTogIconButton {
  CG_CLASS(CGSummationTogIconButton, CGSkTogIconButton)

 public:
  // At (x, 10), 30 x 30, off.
  CGSummationTogIconButton(CGCore* parent, int id, int x, int stripId, int maskId);
  void DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on) override;
};

}  // namespace ost
