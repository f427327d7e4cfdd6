// CGNgProgress: the load progress box shown in the middle of the trend waveform area while a
// heavy refill reads samples. It shows a title bar, the current channel's label and percentage
// over a segmented gauge, and the overall percentage over a second gauge.
//
// No message loop turns during a refill, so the box paints itself straight into the window:
// Show saves the window area under it (into a memory context made the first time) and draws;
// Paint draws again over that saved area, so the box stays whole even when the graph behind it
// has not been repainted.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CString.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGFont;

struct SNgProgressSkin {
  uint32_t gradientTop = 0xC0E9EEF7;     // ARGB
  uint32_t gradientBottom = 0xC0D3D8E0;  // ARGB
  uint32_t frame = 0xFF999999;           // ARGB
  int gaugeFrameBitmap = 0;
  int gaugeFrameWidth = 0;
  int gaugeFrameHeight = 0;
  int gaugeMargins[4] = {0, 0, 0, 0};
  int segmentBitmap = 0;
  int segmentWidth = 0;
  int segmentHeight = 0;
  int titleBitmap = 0;
  int titleWidth = 0;
  int titleHeight = 0;
  COLORREF textColor = 0;
  int reserved = 0;
};

class CGNgProgress : public CGPrimitive {
  CG_CLASS(CGNgProgress, CGPrimitive)

 public:
  CGNgProgress(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGNgProgress() override;

  void Draw(CDC* dc) override;
  void Paint(CDC* dc) override;
  void SetItemPercent(double percent) { itemPercent_ = percent; }
  void SetTotalPercent(double percent) { totalPercent_ = percent; }
  void SetItemLabel(const CString& text) { itemLabel_ = text; }
  void SetSkinFlag(uint8_t flag) { skinFlag_ = flag; }
  double GetItemPercent() const { return itemPercent_; }
  double GetTotalPercent() const { return totalPercent_; }
  const CString& GetItemLabel() const { return itemLabel_; }
  // Saves the window area under the box and draws the box into the window.
  void Show(CDC* windowDC);
  int GetShowCount() const { return showCount_; }
  int GetPaintCount() const { return paintCount_; }

  // ---- Class-wide skins and texts
  static void SetSkins(const SNgProgressSkin& first, const SNgProgressSkin& second);
  static const SNgProgressSkin& GetSkin(bool first);
  static void SetTitle(const CString& text);
  static void SetTotalLabel(const CString& text);
  // Back to the defaults before the style loaders run (tests).
  static void ResetClassSettings();

  // The text of a line: the label and the truncated percentage, padded so the percentages line
  // up ("%s   %d%%" below 10, "%s  %d%%" up to 99, "%s %d%%" from 100).
  static CString FormatLine(const CString& label, double percent);
  // The width of a gauge's filled part for a line `width` pixels wide: (width - 6) x percent / 100.
  static int GaugeFill(int width, double percent);

 private:
  void DrawLine(CDC* dc, const RECT& line, const CString& text, double percent, const SNgProgressSkin& skin);

  std::unique_ptr<CDC> savedDC_;
  std::unique_ptr<CBitmap> savedBitmap_;
  CBitmap* previousBitmap_ = nullptr;
  SIZE savedSize_{0, 0};
  double itemPercent_ = 0.0;
  double totalPercent_ = 0.0;
  CString itemLabel_;
  uint8_t skinFlag_ = 1;
  int showCount_ = 0;
  int paintCount_ = 0;
};

}  // namespace ost
