// CGNgDataManager: the display buffers of one plot screen, one per bound channel in channel
// order, and the load progress box they report to while a refill reads samples.
//
// UpdateBuffers is the update before a paint: when the visible range or the binding changed
// since the last update it refills every buffer, showing the progress box first when the load is
// heavy (more than 1,000,000 samples to read for a full refill, 5,000,000 for a shift), and
// afterwards calls the process-wide after-long-load hook (which throws away the input queued
// meanwhile). The start of the previous load decision is kept per manager, so plot screens do
// not disturb each other's decision.
//
// IDataClipRectCalculator: how a painter asks its plot screen for the rectangle its data may
// cover.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/sources/NgChannel.h"
#include "platform/WinTypes.h"
#include "ui/framework/RootMaster.h"

namespace ost {

class CGNgProgress;
class INgTAxis;

class IDataClipRectCalculator {
 public:
  virtual ~IDataClipRectCalculator() = default;
  virtual void CalcDataClipRect(RECT& rect, INgTAxis* timeAxis) = 0;
};

// Called with the plot screen after a heavy refill.
using NgAfterLongLoadHook = void (*)(CGCore* screen);

inline constexpr int64_t kNgHeavyFullRefill = 1000000;
inline constexpr int64_t kNgHeavyShift = 5000000;

class CGNgDataManager : public CGDataManager {
  CG_CLASS(CGNgDataManager, CGDataManager)

 public:
  explicit CGNgDataManager(CGCore* parent = nullptr, int id = 0) : CGDataManager(parent, id) {}

  // A parked trend buffer from the root master's stock, else a new one; null (after the
  // out-of-memory box) when memory runs out.
  virtual CGNgTrendDataBuff* CreateBuffer();
  // Disposes every buffer, then one cleared buffer per entry (null: a buffer without channel).
  void BindChannels(int count, CGNgChannel* const* channels);
  CGNgDataBuff* GetBuffer(int i) const;
  int GetBufferCount() const { return GetChildCount(); }
  void SetLabelKind(int kind);

  // ---- Progress
  void SetProgressBar(CGNgProgress* bar) { progress_ = bar; }
  CGNgProgress* GetProgressBar() const { return progress_; }
  // Progress base = i x 100 / count; the bar's label becomes buffer i's label; both percentages 0.
  void BeginItem(int i);
  void SetProgress(double percent);
  void PaintProgress();
  void ShowProgress(bool show);
  void ResetProgress();
  double GetProgressBase() const { return progressBase_; }

  // ---- The update before a paint
  // Refills the buffers for [start, end] over `width` pixels unless the range is the one of the
  // last update and nothing was bound since. `shown` are the channels of the shown painters,
  // whose samples decide whether the load is heavy. Answers whether anything was refilled.
  bool UpdateBuffers(const SPreciseTime& start, const SPreciseTime& end, int width,
                     std::span<const CGNgChannel* const> shown, CGCore* screen);
  // Whether the last update that refilled was heavy, and the samples it counted.
  bool WasLastUpdateHeavy() const { return lastHeavy_; }
  int64_t GetLastLoadCount() const { return lastLoadCount_; }
  // Makes the next update refill even when the range is unchanged.
  void Invalidate() { bound_ = true; }

  static void SetAfterLongLoadHook(NgAfterLongLoadHook hook);
  static NgAfterLongLoadHook GetAfterLongLoadHook();

 private:
  double progressBase_ = 0.0;
  CGNgProgress* progress_ = nullptr;
  bool bound_ = true;
  bool updated_ = false;
  SPreciseTime lastStart_;
  SPreciseTime lastEnd_;
  bool hasPreviousStart_ = false;
  SPreciseTime previousStart_;
  bool lastHeavy_ = false;
  int64_t lastLoadCount_ = 0;
};

}  // namespace ost
