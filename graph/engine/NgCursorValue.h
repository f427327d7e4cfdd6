// CGNgCursorValue: the box next to a cursor head that shows one channel's name and its value at
// the cursor time: one value ("Val:"), or the maximum and minimum of a min/max sample, or the
// status word of a value outside the measurable range ("-OVER" below, "+OVER" otherwise, in the
// thread locale's language). On screen it is a small panel with a vertical gradient, a colour
// mark, the title cut with an ellipsis when too wide, and the value rows; on paper a white box
// with a black frame.
//
// Skins: two SNgCursorValueSkin records installed process-wide (SetSkins); the box's skin-set
// flag picks one. The extended box (NgCursorValueEx.h) derives from this one.
#pragma once

#include <cstdint>

#include "graph/sources/NgChannel.h"
#include "platform/CString.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGFont;

// ARGB colours of the panel: gradient top, gradient bottom, frame.
struct SNgCursorValueSkin {
  uint32_t gradientTop = 0;
  uint32_t gradientBottom = 0;
  uint32_t frame = 0;
};

class CGNgCursorValue : public CGPrimitive {
  CG_CLASS(CGNgCursorValue, CGPrimitive)

 public:
  CGNgCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  void SetChannel(CGNgChannel* channel) { channel_ = channel; }
  CGNgChannel* GetChannel() const { return channel_; }
  void SetColour(COLORREF colour) { colour_ = colour; }
  void SetLabelKind(int kind) { labelKind_ = kind; }
  void SetShown(int shown) { SetState(shown ? CG_STATE_ACTIVE : 0); }
  COLORREF GetColour() const { return colour_; }
  void SetSkinSet(bool first) { skinSet_ = first; }
  bool GetSkinSet() const { return skinSet_; }
  void SetPrintBoxMode(int mode) { printBoxMode_ = mode; }
  int GetPrintBoxMode() const { return printBoxMode_; }
  // Alpha of the three colours of the record this box uses: int((1 - percent / 100) x 255).
  void SetTransparency(int percent);
  static void SetSkins(const SNgCursorValueSkin& first, const SNgCursorValueSkin& second);
  static const SNgCursorValueSkin& GetSkin(bool first);
  static void ResetSkins();
  // Whether values 0 and 1 of a step-drawn channel show its state texts (the cursor's flag).
  void SetTwoStateTexts(bool on) { twoStateTexts_ = on; }
  // The channel's data kind; 0 without a channel. Kind 2 makes a two-line box.
  int GetChannelKind() const { return channel_ ? channel_->GetDataKind() : 0; }

  void SetReading(bool rightSide, int64_t anchorX, int64_t anchorY, int minimumStatus, int maximumStatus,
                  double minimum, double maximum);
  void SetReading(bool rightSide, int64_t anchorX, int64_t anchorY, int status, double value);
  const CString& GetTitle() const { return title_; }
  const CString& GetValueText() const { return valueText_; }
  const CString& GetMaximumText() const { return maximumText_; }
  bool IsRightSide() const { return side_; }

  // The text of a value with the channel's notation and decimals and the value status.
  CString FormatValue(int notation, int decimals, int status, double value) const;
  virtual int GetNotation() const { return channel_ ? channel_->GetNotation() : 0; }
  virtual int GetDecimalPlaces() const { return channel_ ? channel_->GetDecimals() : 0; }

  // Height 45 for min/max samples, else 30, beside the anchor on the box's side.
  void Layout() override;
  void Draw(CDC* dc) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  CGFont* GetFont() const override { return font_; }
  // Nothing is clipped to the box on paper.
  void GetVisiblePrintRect(RECT* out) const override;
  // The print font and rectangle at the print scale beside the print anchor.
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  int64_t GetAnchorX() const { return anchorX_; }
  int64_t GetAnchorY() const { return anchorY_; }
  int GetBoxWidth() const { return width_; }

 protected:
  void SetSide(bool right) { side_ = right; }
  void SetAnchor(int64_t x, int64_t y) {
    anchorX_ = x;
    anchorY_ = y;
  }
  CGFont* GetPrintFont() const { return printFont_; }
  void SetPrintFontEntry(CGFont* font) { printFont_ = font; }
  static SNgCursorValueSkin& SkinRecord(bool first);
  // The gradient panel with its frame over the rectangle.
  static void DrawPanel(CDC* dc, const RECT& r, const SNgCursorValueSkin& skin);
  // A number text with the configured decimal separator (status words stay as they are).
  static CString Shown(const CString& text);

 private:
  CGNgChannel* channel_ = nullptr;
  int labelKind_ = 0;
  COLORREF colour_ = 0x02FFFFFF;
  bool side_ = true;
  int64_t anchorX_ = 0, anchorY_ = 0;
  bool twoStateTexts_ = false;
  int width_;
  CString title_, valueText_, maximumText_;
  CGFont* font_ = nullptr;
  CGFont* printFont_ = nullptr;
  bool skinSet_ = true;
  int printBoxMode_ = 0;
};

}  // namespace ost
