// The marks of a data document on the trend graph: a band above the plot (CGNgMarkManager) whose
// children are the marks (CGNgMark), each a small flag with up to three lines of text (message,
// label, time) whose pointer stands on the band's baseline at the x of the mark's time, or a
// pennant without text. The plot screen asks the band for the marks' vertical lines.
//
// Marks stand on one baseline under the tallest mark. A mark before 1970 stands at the left edge
// of the time axis and always takes part in the mark lines; a mark whose time maps outside the
// axis is neither drawn nor lined but keeps its place. Without a time axis nothing is placed,
// drawn or printed.
#pragma once

#include <cstdint>

#include "graph/engine/NgGraphImage.h"
#include "graph/sources/NgMarkRecords.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "ui/framework/Group.h"

namespace ost {

class CGFont;
class INgTAxis;
class IMarkTimeStrFormater;
class CGNgMark;

inline constexpr int kNgMarkEventDoubleClick = 13;

// The Shift-click hook: (mark, 2, the mark's root).
using NgMarkShiftClickHook = void (*)(CGNgMark* mark, int code, CGPrimitive* root);

class CGNgMarkManager : public CGGroup, public INgMarkLines {
  CG_CLASS(CGNgMarkManager, CGGroup)

 public:
  CGNgMarkManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGNgMarkManager() override;

  // The band paints nothing itself; its marks paint their boxes.
  void Draw(CDC* dc) override {}
  // Only where a point lies in one of the marks.
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;

  // Vertical lines of the placed marks from y1 to y2, in root (page) coordinates.
  void DrawMarkLines(CDC* dc, int y1, int y2) override;
  virtual void GetShownTimeRange(SPreciseTime& from, SPreciseTime& to) const;
  void PrintMarkLines(CDC* dc, int y1, int y2) override;
  // Marks whose colour index lies in 0..count-1 take that colour as their print colour.
  virtual void SetPrintColours(int count, const COLORREF* colours);

  void SetTimeAxis(INgTAxis* axis) { axis_ = axis; }
  INgTAxis* GetTimeAxis() const { return axis_; }
  void SetMarkTimeFormatter(IMarkTimeStrFormater* formatter) { formatter_ = formatter; }
  IMarkTimeStrFormater* GetMarkTimeFormatter() const { return formatter_; }

  // Replaces all marks (a second call reuses the disposed marks from the object stock).
  void SetMarks(int count, const SNgMarkRecord* records);
  // The new mark, null when memory ran out.
  CGNgMark* AddMark(const SNgMarkRecord& record);
  void UpdateMark(const SNgMarkRecord& record);
  void RemoveMarkById(int id);
  void RemoveMarksInRange(const SPreciseTime& from, const SPreciseTime& to);
  // One record per child in child order; `records` holds GetMarkCount() of them.
  void GetMarkRecords(int& count, SNgMarkRecord* records) const;
  int GetMarkCount() const { return count_; }

  int GetMaxMarkHeight();
  // The print counterpart, not cached.
  int GetMaxMarkInnerHeight() const;
  void SetMaxMarkHeight(int height) { maxHeight_ = height; }
  int GetPrintScale() const { return printScale_; }
  void SetPrintScale(int scale) { printScale_ = scale > 0 ? scale : 1; }

 private:
  friend class CGNgMark;
  // Whether a mark takes part in the lines over from..to: shown and inside, or before 1970.
  static bool TakesPart(const CGNgMark& mark, const SPreciseTime& from, const SPreciseTime& to);

  int count_ = 0;
  int maxHeight_ = 20;
  INgTAxis* axis_ = nullptr;
  IMarkTimeStrFormater* formatter_ = nullptr;
  int printScale_ = 1;
};

class CGNgMark : public CGPrimitive {
  CG_CLASS(CGNgMark, CGPrimitive)

 public:
  CGNgMark(CGCore* band, int id, uint32_t state, int x, int y, int width, int height);
  ~CGNgMark() override;

  void Dispose() override;
  void Draw(CDC* dc) override;
  // The band's: a mark is clipped to the band, not to its own box.
  void GetVisibleRect(RECT* out) const override;
  void Layout() override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void GetChildOffset(CGPoint64* out) const override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { message_ = text; }
  using CGPrimitive::SetText;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void GetVisiblePrintRect(RECT* out) const override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  virtual void SetColourIndex(int index) { colourIndex_ = index; }
  virtual int GetColourIndex() const { return colourIndex_; }
  virtual void SetKind(int kind) { kind_ = kind; }
  virtual int GetKind() const { return kind_; }
  virtual void SetPrintColour(COLORREF colour) { printColour_ = colour; }
  virtual COLORREF GetPrintColour() const { return printColour_; }

  void SetRecord(const SNgMarkRecord& record);
  void GetRecord(SNgMarkRecord& out) const;
  const SPreciseTime& GetTime() const { return time_; }
  COLORREF GetColour() const { return colour_; }
  const CString& GetMessage() const { return message_; }
  const CString& GetLabel() const { return label_; }

  // The heights of the current texts on screen and on paper.
  int CalcHeight() const;
  int CalcPrintHeight() const;
  CString GetTimeText() const;
  // The anchor in root coordinates; false when the mark is outside the axis (or there is none).
  bool GetAnchor(POINT* out) const;
  bool GetPrintAnchor(POINT* out) const;

  // Process-wide: the double-click handler (event 13 of every new mark) and the Shift-click hook.
  static void SetMarkHooks(CGEventCallback doubleClick, NgMarkShiftClickHook shiftClick);
  static void ResetHooksForTest();

 private:
  struct Lines;
  CGNgMarkManager* Band() const;
  // The drawn shape: kind 0-3; any other kind (settings files store any) takes the centred box.
  int Shape() const;
  // The shape drawn on screen for the anchor's x and the mark's width: a box that would stand
  // past the band's left (right) edge, where the band cuts it, goes right (left) of its time
  // instead when it fits there; the pointer stays on the time.
  int ShapeInBand(int64_t anchorX, int64_t width) const;
  double HeightFactor() const;
  void UpdateTooltip();
  void MeasureTexts(CDC* dc, bool print, Lines* lines) const;
  void DrawLines(CDC* dc, const Lines& lines, int centreX, int baseline) const;
  // Where the box goes for an anchor (x, y) and a size (w, h), s the print scale (1 on screen).
  static POINT TopLeftFor(int shape, POINT anchor, int64_t w, int64_t h, int s);

  SPreciseTime time_;
  COLORREF colour_ = 0x2FFFFFF;
  int showTime_ = 0;
  int group_ = 0;
  CString message_;
  CString label_;
  LOGFONTW screenFont_{};
  bool hasScreenFont_ = false;
  int kind_ = kNgMarkBoxCentred;
  int colourIndex_ = 0;
  CGFont* printFont_ = nullptr;
  CGFont* smallPrintFont_ = nullptr;
  COLORREF printColour_ = 0x200FF00;
  int64_t printWidth_ = 0;
  int64_t printHeight_ = 0;
};

}  // namespace ost
