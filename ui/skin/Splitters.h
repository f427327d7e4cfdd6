// The skinned splitters, spreaders and progress bar.
//
// A splitter stands between its two neighbours in its parent's child ring (the previous one
// before it, left or above; the next one after it) and is dragged along its axis to give one
// of them more room, within the smallest sizes each may keep. While it is dragged a 3-pixel
// dotted tracker band shows where it would go; one tracker is shown at a time (the previous is
// restored from the back buffer first) and the repaint after the release removes the last. The
// drag start and the tracker rectangle are process-wide (the framework's drag rectangle).
#pragma once

#include "ui/framework/Spreader.h"
#include "ui/skin/Skin.h"

namespace ost {

class CGSkSplitter : public CGPrimitive {
  CG_CLASS(CGSkSplitter, CGPrimitive)

 public:
  CGSkSplitter(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int style, int firstMinimum,
               int secondMinimum)
      : CGPrimitive(parent, id, state, x, y, width, height),
        firstMinimum_(firstMinimum),
        secondMinimum_(secondMinimum),
        style_(style) {}

  void Draw(CDC* dc) override { DrawSplitter(dc, GetEffectiveState(), 0); }
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // Fires event 6.
  void OnAction() override;

  virtual void DrawTracker(CDC* dc, const CGPoint64& point);
  virtual void DrawSplitter(CDC* dc, uint32_t state, int pressed) {}
  virtual void SetMinSizes(int first, int second) {
    firstMinimum_ = first;
    secondMinimum_ = second;
  }
  virtual void GetMinSizes(int* first, int* second) const {
    *first = firstMinimum_;
    *second = secondMinimum_;
  }
  virtual void GetTrackRect(const CGPoint64& point, CGRect64* out) {}
  virtual void GetTrackRectRECT(const CGPoint64& point, RECT* out);
  // How far the splitter may go back (lower, 0 or less) and forward (upper, 0 or more).
  virtual void GetDragLimits(int64_t* lower, int64_t* upper) {}
  virtual int64_t ClampOffset(int64_t current, int64_t pressed, int64_t lower, int64_t upper) { return 0; }
  virtual void MoveBy(int64_t offset) {}

  int GetStyle() const { return style_; }
  // The point where the last drag began (parent coordinates of the splitter dragged).
  static CGPoint64 GetDragStart();
  static void ResetDrag();

 protected:
  // The minimums with a negative one stored back as 0.
  void NormalizeMinimums();
  // The neighbours in the child ring, null when they are not elements.
  CGPrimitive* PreviousPane() const;
  CGPrimitive* NextPane() const;
  int firstMinimum_;
  int secondMinimum_;

 private:
  bool IsDragged() const;
  int style_;
};

// The grip: frame n of the strip (0 normal, 1 disabled, 2 pressed), its middle part once,
// centred along the bar, its cap rows stretched to both ends. `vertical` exchanges the axes.
void CGSkDrawGrip(CDC* dc, CGPrimitive* element, const SSkinFrame& grip, const CGSkinImageBitmaps& bitmaps,
                  uint32_t state, int pressed, bool vertical);

// Between elements side by side, dragged left and right.
class CGSkHSplitter : public CGSkSplitter {
  CG_CLASS(CGSkHSplitter, CGSkSplitter)
  CG_SKIN_RECORD(SSkSplitterSkin)

 public:
  using CGSkSplitter::CGSkSplitter;
  void OnMouseEnter(const CGPoint64& point) override;
  void DrawSplitter(CDC* dc, uint32_t state, int pressed) override;
  void GetTrackRect(const CGPoint64& point, CGRect64* out) override;
  void GetDragLimits(int64_t* lower, int64_t* upper) override;
  int64_t ClampOffset(int64_t current, int64_t pressed, int64_t lower, int64_t upper) override;
  void MoveBy(int64_t offset) override;
};

// Between stacked elements, dragged up and down.
class CGSkVSplitter : public CGSkSplitter {
  CG_CLASS(CGSkVSplitter, CGSkSplitter)
  CG_SKIN_RECORD(SSkSplitterSkin)

 public:
  using CGSkSplitter::CGSkSplitter;
  void OnMouseEnter(const CGPoint64& point) override;
  void DrawSplitter(CDC* dc, uint32_t state, int pressed) override;
  void GetTrackRect(const CGPoint64& point, CGRect64* out) override;
  void GetDragLimits(int64_t* lower, int64_t* upper) override;
  int64_t ClampOffset(int64_t current, int64_t pressed, int64_t lower, int64_t upper) override;
  void MoveBy(int64_t offset) override;
};

class CGSkLeftSpreader : public CGLeftSpreader {
  CG_CLASS(CGSkLeftSpreader, CGLeftSpreader)
  CG_SKIN_RECORD(SSkSpreaderSkin)

 public:
  using CGLeftSpreader::CGLeftSpreader;
  void DrawNormal(CDC* dc) override { DrawGrip(dc, GetEffectiveState(), 0); }
  void DrawPressed(CDC* dc) override { DrawGrip(dc, GetEffectiveState(), 1); }
  virtual void DrawGrip(CDC* dc, uint32_t state, int pressed);
};

class CGSkRightSpreader : public CGRightSpreader {
  CG_CLASS(CGSkRightSpreader, CGRightSpreader)
  CG_SKIN_RECORD(SSkSpreaderSkin)

 public:
  using CGRightSpreader::CGRightSpreader;
  void DrawNormal(CDC* dc) override { DrawGrip(dc, GetEffectiveState(), 0); }
  void DrawPressed(CDC* dc) override { DrawGrip(dc, GetEffectiveState(), 1); }
  virtual void DrawGrip(CDC* dc, uint32_t state, int pressed);
};

// A position between a minimum and a maximum as a row of skin image tiles in a skin frame. A
// position above the maximum stays stored and is drawn as the maximum.
class CGSkProgressBar : public CGPrimitive {
  CG_CLASS(CGSkProgressBar, CGPrimitive)
  CG_SKIN_RECORD(SSkProgressBarSkin)

 public:
  // Minimum and maximum are the smaller and the larger of a and b; the position is kept as given.
  CGSkProgressBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, double a, double b,
                  double position);

  void Draw(CDC* dc) override;
  // Position = max(value, minimum).
  void SetValue(double value) override;
  using CGPrimitive::SetValue;
  // The position is not changed.
  void SetRange(double a, double b) override;
  using CGPrimitive::SetRange;
  int GetValue(double* out) const override {
    *out = position_;
    return CG_VALUE_OK;
  }
  using CGPrimitive::GetValue;
  virtual int GetRange(double* minimum, double* maximum) const {
    *minimum = minimum_;
    *maximum = maximum_;
    return 0;
  }
  // Position = min(position + delta, maximum), then at least the minimum.
  virtual void Step(double delta);

 private:
  double minimum_;
  double maximum_;
  double position_;
};

}  // namespace ost
