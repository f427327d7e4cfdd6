// CGGraphCursor: two vertical data cursors (a first and a second sample position) inside the
// plot area. A click puts both at the clicked sample; a drag moves one of them (the first,
// unless Ctrl was held at the press), so the pair marks a range. Each cursor is a 1-pixel line
// with a small circle on every visible waveform. While dragged the cursor draws straight onto
// the window and keeps the back buffer free of the moving line; beyond the plot's edges the
// graph scrolls on a 50 ms timer.
#pragma once

#include <cstdint>

#include "ui/framework/Primitive.h"

namespace ost {

class CGGraphScreen;
class CGTrendAxis;

inline constexpr COLORREF CG_CURSOR_LINE_COLOR = 0x02FFFF00;
inline constexpr COLORREF CG_CURSOR_CIRCLE_COLOR = 0x0200FFFF;

class CGGraphCursor : public CGPrimitive {
  CG_CLASS(CGGraphCursor, CGPrimitive)

 public:
  CGGraphCursor(CGCore* parent, int id, uint32_t state);
  ~CGGraphCursor() override;
  void Detach() override;

  virtual void DrawBoth(CDC* dc);
  virtual void DrawAtFirst(CDC* dc) { DrawLine(dc, first_); }
  virtual void DrawAtSecond(CDC* dc) { DrawLine(dc, second_); }
  virtual void EraseLine(CDC* window, CDC* back, int64_t index);
  virtual void DrawLine(CDC* dc, int64_t index);
  virtual void PrintLines(CDC* dc);

  void Draw(CDC* dc) override;
  void FillBackground(CDC* dc) override;
  void CopyToWindow() override;
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void Layout() override;
  void ScalePrintLayout(int scale) override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnTimer(int id) override;
  virtual COLORREF GetPrintColor() const;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  // XToIndex of the time axis, -1 taken as 0, at most data count - 1.
  int64_t IndexAt(int64_t x) const;
  int64_t GetFirst() const { return first_; }
  int64_t GetSecond() const { return second_; }
  void SetFirst(int64_t index) { first_ = index; }
  void SetSecond(int64_t index) { second_ = index; }
  int64_t GetDataCount() const { return dataCount_; }
  void SetDataCount(int64_t count) { dataCount_ = count; }

  // The process-wide drag state (for tests and for derived cursors).
  static int MovingPosition();
  static int64_t LastMouseX();
  static void ResetDragState();

 private:
  CGGraphScreen* Plot() const;
  CGTrendAxis* TimeAxis() const;
  int64_t& Moving();
  // The back buffer repainted under both lines, then the window updated from it.
  void RepaintBack();
  void DrawOnWindow(int64_t index);
  void EraseOnWindow(int64_t index);

  int64_t second_ = -1;
  int64_t first_ = -1;
  int64_t dataCount_ = 0;
};

}  // namespace ost
