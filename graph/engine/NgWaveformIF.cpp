/*
 * Connects a waveform area to its value-axis strip: calls go to the scroll manager, while the axis
 * lookups and the display kind are read from the manager inside it. The strip may be absent.
 * Setters then do nothing and getters answer null or 0, so callers can use an area before its
 * parts are built.
 */
#include "graph/engine/NgWaveformIF.h"

#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"

namespace ost {

CGNgWaveformIF::CGNgWaveformIF(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               uint32_t margin, int filled)
    : CGRowColumn(parent, id, state, x, y, width, height, margin, filled, 0x025E5E5E, 1, 1) {}

// The main part is left alone here, because this class holds it without owning it.
CGNgWaveformIF::~CGNgWaveformIF() {
  delete yAxes_;
  yAxes_ = nullptr;
}

CGNgYAxisManager* CGNgWaveformIF::GetYAxisManager() const { return yAxes_ ? yAxes_->GetManager() : nullptr; }

int64_t CGNgWaveformIF::GetYAxisAreaWidth() const { return yAxes_ ? yAxes_->GetWidth() : 0; }

void CGNgWaveformIF::SetYAxisAreaWidth(int64_t width) {
  if (yAxes_) yAxes_->SetWidth(width);
}

CGNgYAxis* CGNgWaveformIF::GetYAxisAt(int i) const {
  const CGNgYAxisManager* m = GetYAxisManager();
  return m ? m->GetAxis(i) : nullptr;
}

int CGNgWaveformIF::GetYAxisCount() const {
  const CGNgYAxisManager* m = GetYAxisManager();
  return m ? m->GetAxisCount() : 0;
}

int CGNgWaveformIF::GetDisplayKind() const {
  const CGNgYAxisManager* m = GetYAxisManager();
  return m ? m->GetDisplayKind() : 0;
}

void CGNgWaveformIF::SetDisplayKind(int kind) {
  if (yAxes_) yAxes_->SetDisplayKind(kind);
}

void CGNgWaveformIF::SetClip(int clip) {
  if (yAxes_) yAxes_->SetClip(clip);
}

void CGNgWaveformIF::SetAxisSettings(int count, const SNgYAxisSetting* records) {
  if (yAxes_) yAxes_->SetAxisSettings(count, records);
}

// Without a strip the caller's records stay as they were, so they should be initialised before the
// call.
void CGNgWaveformIF::GetAxisSettings(int count, SNgYAxisSetting* records) {
  if (yAxes_) yAxes_->GetAxisSettings(count, records);
}

void CGNgWaveformIF::SetGridDensity(int level) {
  if (yAxes_) yAxes_->SetAxesState(level);
}

// Needs no strip, since the callback is process-wide and serves the axes of all areas.
void CGNgWaveformIF::SetYAxisSheetCallback(CGNgYAxisSheetCallback callback) { CGNgYAxis::SetSheetCallback(callback); }

}  // namespace ost
