// CGNgCursorValue: the box next to a cursor head that shows one channel's name and its value at
// the cursor time: one value ("Val:"), or the maximum and minimum of a min/max sample, or the
// status word of a value outside the measurable range ("-OVER" below, "+OVER" otherwise, in the
// thread locale's language). This holds the box's reading, its texts and its place; the panel
// drawing is built on it.
#pragma once

#include <cstdint>

#include "graph/sources/NgChannel.h"
#include "platform/CString.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGNgCursorValue : public CGPrimitive {
  CG_CLASS(CGNgCursorValue, CGPrimitive)

 public:
  CGNgCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  void SetChannel(CGNgChannel* channel) { channel_ = channel; }
  CGNgChannel* GetChannel() const { return channel_; }
  void SetColour(COLORREF colour) { colour_ = colour; }
  void SetLabelKind(int kind) { labelKind_ = kind; }
  void SetShown(int shown) { SetState(shown ? CG_STATE_ACTIVE : 0); }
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

 private:
  CGNgChannel* channel_ = nullptr;
  int labelKind_ = 0;
  COLORREF colour_ = 0x02FFFFFF;
  bool side_ = true;
  int64_t anchorX_ = 0, anchorY_ = 0;
  bool twoStateTexts_ = false;
  int width_;
  CString title_, valueText_, maximumText_;
};

}  // namespace ost
