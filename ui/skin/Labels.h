// The skinned labels: plain, cut with dots, shortened path, button face, time and span labels,
// and the holder that shows a time or a span label in one place. Behaviour other than drawing
// is the framework labels'; the colours come from the skin.
#pragma once

#include <cstdint>

#include "platform/TimeZone.h"
#include "ui/framework/Label.h"
#include "ui/skin/Skin.h"

namespace ost {

// A label in the skin's text colour, filled with the skin's BackColor when its fill mode is 1;
// not shown-and-enabled along its path it is drawn engraved on its inherited background, as
// the plain label draws it. The label's own colours are not used while it is enabled.
class CGSkLabel : public CGLabel {
  CG_CLASS(CGSkLabel, CGLabel)
  CG_SKIN_RECORD(SSkLabelSkin)

 public:
  using CGLabel::CGLabel;
  void Draw(CDC* dc) override;

 protected:
  // Draws `text` in place of the label's text, as Draw does.
  void DrawLabelText(CDC* dc, const CString& text);
  // The rectangle in root coordinates shrunk by the margin.
  RECT TextRect() const;
};

// A text wider than the label is cut to the longest beginning that fits the text rectangle's
// width less 6, and three 1-pixel dots follow it; a text that fits is drawn whole.
class CGSkOmitLabel : public CGSkLabel {
  CG_CLASS(CGSkOmitLabel, CGSkLabel)

 public:
  using CGSkLabel::CGSkLabel;
  void Draw(CDC* dc) override;
};

// A path label: drawn shortened to the label's width (CGShortenPathToFit); the label keeps the
// full path.
class CGSkFilePathLabel : public CGSkLabel {
  CG_CLASS(CGSkFilePathLabel, CGSkLabel)

 public:
  CGSkFilePathLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin, int filled,
                    COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle,
                    const char16_t* text)
      : CGSkLabel(parent, id, state, x, y, width, height, margin, filled, backColor, alignment, textColor, fontSize,
                  fontStyle, text) {}
  void Draw(CDC* dc) override;
};

// A flat button face: the static face colour of the button labels with the skin's border
// strips, frame 0 (enabled) or 1 of the Face image stretched inside, the text centred.
class CGSkButtonLabel : public CGButtonLabel {
  CG_CLASS(CGSkButtonLabel, CGButtonLabel)
  CG_SKIN_RECORD(SSkButtonLabelSkin)

 public:
  using CGButtonLabel::CGButtonLabel;
  void Draw(CDC* dc) override;
  virtual void DrawFace(CDC* dc, uint32_t effectiveState);
};

// The date over the time in a framed box, in its own time zone (the computer's at first).
// The two lines are the text up to its line feed and after it; a text without one is drawn
// whole on both lines.
class CGSkTimeLabel : public CGTimeLabel {
  CG_CLASS(CGSkTimeLabel, CGTimeLabel)
  CG_SKIN_RECORD(SSkEntrySkin)

 public:
  CGSkTimeLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fractionDigits);
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone) { timeZone_ = zone; }
  const TIME_ZONE_INFORMATION& GetTimeZone() const { return timeZone_; }
  void Draw(CDC* dc) override;

 private:
  TIME_ZONE_INFORMATION timeZone_{};
};

// The port of the UTC time label of the chart views (CGSkUtcTimeLabel, built above this layer
// in graph/overlays): the time-label manager hands the time through SetUtcTime to the first
// child of this kind.
class CGSkUtcTimeLabelPort : public CGSkTimeLabel {
  CG_CLASS(CGSkUtcTimeLabelPort, CGSkTimeLabel)

 public:
  using CGSkTimeLabel::CGSkTimeLabel;
  // Stores the time (seconds since 1970) and the fraction of a second and formats the text.
  virtual void SetUtcTime(int64_t time, double fraction) = 0;
};

// A framed, right-aligned span.
class CGSkSpanLabel : public CGSpanLabel {
  CG_CLASS(CGSkSpanLabel, CGSpanLabel)
  CG_SKIN_RECORD(SSkEntrySkin)

 public:
  using CGSpanLabel::CGSpanLabel;
  void Draw(CDC* dc) override;
};

// Holds one time label and one span label in the same place and shows one of them. It draws
// and prints nothing itself.
class CGTimeLabelManager : public CGLabel {
  CG_CLASS(CGTimeLabelManager, CGLabel)

 public:
  CGTimeLabelManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  void Draw(CDC* dc) override {}
  void PrintDraw(CDC* dc, CPrintInfo* info) override {}
  // Every label child at (0, 0) with the manager's size (the print size when printing).
  void Layout() override;
  void ScalePrintLayout(int scale) override;
  // To the first time label child and the first span label child.
  void SetText(const CString& text) override;
  using CGLabel::SetText;
  // Set: the span label shown (state 3) and the time label hidden (0); clear: the reverse.
  void ShowSpan(int show);
  // The time to the first UTC time label child (CGSkUtcTimeLabelPort); the span as "%D %H:%M:%S" (days, hours,
  // minutes, seconds; "%H:%M:%S" below one day) with "." and the three-digit milliseconds to
  // the first span label child. A negative span is shown as its size after a minus sign.
  void SetTimes(int64_t time, int milliseconds, int64_t span, int spanMilliseconds);
  // The span text SetTimes shows.
  static CString FormatSpan(int64_t span, int spanMilliseconds);
};

}  // namespace ost
