// CGNgYAxisScrlMgr: the value-axis strip of a waveform area, a scroll manager holding the axes'
// scroll area (CGNgYAxisScreen, with the value-axis manager inside) and a skinned horizontal bar
// under it for when the axes are wider than the strip. Its forwarders reach the manager and do
// nothing (or answer 0) while the area or the manager is missing.
#pragma once

#include <cstdint>

#include "graph/sources/NgDisplayRecords.h"
#include "ui/framework/Scroll.h"

namespace ost {

class CGNgYAxisManager;
class CGNgYAxisScreen;
class IGraphFactory;

class CGNgYAxisScrlMgr : public CGScrollManager {
  CG_CLASS(CGNgYAxisScrlMgr, CGScrollManager)

 public:
  CGNgYAxisScrlMgr(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frame,
                   int barThickness);

  virtual void BuildPartsWithFactory(IGraphFactory* factory, int axisCount);
  // The scroll area with the manager and its axes, then the bar and its buttons.
  virtual void BuildParts(int axisCount);
  CGNgYAxisScreen* GetScreen() const;
  CGNgYAxisManager* GetManager() const;

  void Draw(CDC* dc) override {}
  void Layout() override;
  void SetForeColor(COLORREF color) override;
  void SetBackColor(COLORREF color) override;
  // A shown bar moves by one line step a notch; answers 1.
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  void ScalePrintLayout(int scale) override;

  // Runs the manager's print layout at the scale: the print right edge of column 0 plus 5 and
  // that of the column at the print limit (0 each without such an axis).
  void GetAxisExtents(int scale, int64_t* first, int64_t* second);
  int64_t GetAxesWidth();
  void SetFirstAxis(int index);
  void SetAxesState(int level);
  void SetAxisGridDensity(int index, int level);
  void SetAxisSettings(int count, const SNgYAxisSetting* records);
  void GetAxisSettings(int count, SNgYAxisSetting* records);
  void GetAxisSetting(int index, SNgYAxisSetting& record);
  void SetDisplayKind(int kind);
  void SetScaleMode(int mode);
  void SetClip(int clip);
  void SetPrintLineWidth(int width);
  void SetPrintColumnCount(int limit);
  void SetPrintOffset(int64_t offset);
  void SetSkinSet(bool first);
};

}  // namespace ost
