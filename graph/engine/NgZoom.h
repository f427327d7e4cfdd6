// CGNgZoom: the pop-up zoom control of a value axis. A white balloon against the axis's right
// edge whose point touches the value that was clicked: a zoom-in button at the top, the level
// text written upward in the middle, a zoom-out button at the bottom. A step in or out (button
// or wheel) gives the axis the range of the new level about the centre value (NgZoomLevels.h);
// a level whose range would pass the limits is refused and nothing changes.
//
// The two skins are process-wide (ResetSkins puts the defaults back, for tests).
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGIconButton;
class CGVLabel;
class CGNgYAxis;

// Image ids and sizes of the zoom-in and the zoom-out button.
struct SNgZoomSkin {
  uint32_t inImage = 0;
  uint32_t inSecondImage = 0;
  uint32_t inWidth = 20;
  uint32_t inHeight = 20;
  uint32_t outImage = 0;
  uint32_t outSecondImage = 0;
  uint32_t outWidth = 20;
  uint32_t outHeight = 20;
};

class CGNgZoom : public CGPrimitive {
  CG_CLASS(CGNgZoom, CGPrimitive)

 public:
  CGNgZoom(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF outline);

  // The two buttons and the level label; their clicks step in and out.
  void Build();
  // Level 1 and base 1 until an axis setting gives others.
  void SetLevel(int level);
  void SetValue(int value) override { SetLevel(value); }
  using CGPrimitive::SetValue;
  void SetLevelAndBase(int level);
  int GetLevel() const { return level_; }
  int GetBaseLevel() const { return base_; }
  const CString& GetLevelText() const { return text_; }
  void SetCentre(double value) { centre_ = value; }
  double GetCentre() const { return centre_; }
  void SetShown(bool shown) { SetState(shown ? CG_STATE_ACTIVE : 0); }
  void SetSkinSet(bool first) { firstSkin_ = first; }
  bool GetSkinSet() const { return firstSkin_; }
  static void SetSkins(const SNgZoomSkin& first, const SNgZoomSkin& second);
  static void ResetSkins();
  const SNgZoomSkin& Skin() const;

  // Right edge at the axis's right edge, vertical centre at the point (axis child coordinates).
  virtual void PlaceAt(const CGPoint64& point, int64_t axisWidth);
  // The axis range of a level about the centre; false (nothing changed) when it is refused.
  bool ApplyLevel(int level);
  // A step in (true) or out; `fromWheel` fires the axis's click event afterwards instead of the
  // layout and repaint of the waveform area.
  bool Step(bool in, bool fromWheel);

  void Draw(CDC* dc) override;
  void Layout() override;
  void SetBackColor(COLORREF color) override {}
  int SetFontSize(int size) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // Only when shown and enabled: a positive delta steps in, any other out; always handled.
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override { return 1; }

  CGIconButton* GetInButton() const { return inButton_; }
  CGIconButton* GetOutButton() const { return outButton_; }
  CGVLabel* GetLabel() const { return label_; }

 private:
  CGNgYAxis* Axis() const;
  void RebuildText();

  int level_ = 1;
  int base_ = 1;
  double centre_ = 0.0;
  COLORREF outline_;
  CString text_;
  CGIconButton* inButton_ = nullptr;
  CGIconButton* outButton_ = nullptr;
  CGVLabel* label_ = nullptr;
  bool firstSkin_ = true;
};

}  // namespace ost
