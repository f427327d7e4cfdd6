/*
 * Owns the display buffers as child objects and drives their refill before a paint. BindChannels
 * rebuilds the children, and UpdateBuffers then estimates the load, shows the progress box if it
 * is heavy, and refills the buffers one after another. While a buffer refills it calls back into
 * SetProgress and PaintProgress, which scale its percentage by the base that BeginItem set, so
 * BeginItem has to run before each Refill. The progress box is optional, and the progress methods
 * do without it.
 */
#include "graph/engine/NgDataManager.h"

#include <algorithm>
#include <limits>

#include "graph/engine/NgProgress.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

NgAfterLongLoadHook gAfterLongLoad = nullptr;

// Both operands are non-negative where this is called, so an overflow can only go upwards and the
// maximum is the right bound.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<int64_t>::max() : sum;
}

}  // namespace

void CGNgDataManager::SetAfterLongLoadHook(NgAfterLongLoadHook hook) { gAfterLongLoad = hook; }
NgAfterLongLoadHook CGNgDataManager::GetAfterLongLoadHook() { return gAfterLongLoad; }

CGNgTrendDataBuff* CGNgDataManager::CreateBuffer() {
  return CGTakeOrNew<CGNgTrendDataBuff>(this, 0, u" (display buffer)");
}

void CGNgDataManager::BindChannels(int count, CGNgChannel* const* channels) {
  DeleteChildren();
  for (int i = 0; channels && i < count; ++i) {
    CGNgTrendDataBuff* buffer = CreateBuffer();
    if (!buffer) continue;
    // A buffer taken from stock may still hold points of an earlier use; clearing it makes the
    // next refill a full one.
    buffer->Clear();
    buffer->SetChannel(channels[i]);
  }
  bound_ = true;
}

CGNgDataBuff* CGNgDataManager::GetBuffer(int i) const {
  if (i < 0 || i >= GetChildCount()) return nullptr;
  return CGCast<CGNgDataBuff>(GetChild(i));
}

void CGNgDataManager::SetLabelKind(int kind) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* buffer = CGCast<CGNgDataBuff>(c)) buffer->SetLabelKind(kind);
  }
}

void CGNgDataManager::BeginItem(int i) {
  const int count = GetBufferCount();
  // Buffer 2 of 4 starts at 50 percent. The count is 0 when UpdateBuffers ends with no buffers
  // bound, hence the guard.
  progressBase_ = count > 0 ? static_cast<double>(i * 100) / count : 0.0;
  if (!progress_) return;
  CString label;
  if (CGNgDataBuff* buffer = GetBuffer(i)) buffer->GetLabel(&label);
  progress_->SetItemLabel(label);
  progress_->SetItemPercent(0.0);
  progress_->SetTotalPercent(0.0);
}

void CGNgDataManager::SetProgress(double percent) {
  if (!progress_) return;
  const int count = std::max(GetBufferCount(), 1);
  progress_->SetItemPercent(percent);
  // Halfway through buffer 2 of 4, the total is 50 / 4 + 50 = 62.5 percent.
  progress_->SetTotalPercent(percent / count + progressBase_);
}

// The box paints inside a drawing pass of its root, through the root's window context.
void CGNgDataManager::PaintProgress() {
  if (!progress_) return;
  CGRoot* root = CGGetRoot(progress_);
  if (!root) return;
  CDC* window = root->BeginDraw();
  if (window) progress_->Paint(window);
  // Runs even when BeginDraw returned no context, so the drawing pass is closed on every path that
  // opened it.
  root->EndDraw();
}

void CGNgDataManager::ShowProgress(bool show) {
  if (!progress_) return;
  progress_->SetState(show ? CG_STATE_ACTIVE : 0);
  // Hiding changes just the state; nothing is painted here.
  if (!show) return;
  CGRoot* root = CGGetRoot(progress_);
  if (!root) return;
  CDC* window = root->BeginDraw();
  if (window) progress_->Show(window);
  root->EndDraw();
}

void CGNgDataManager::ResetProgress() {
  if (!progress_) return;
  progress_->SetItemPercent(0.0);
  progress_->SetTotalPercent(0.0);
}

bool CGNgDataManager::UpdateBuffers(const SPreciseTime& start, const SPreciseTime& end, int width,
                                    std::span<const CGNgChannel* const> shown, CGCore* screen) {
  if (updated_ && !bound_ && PreciseTimeEqual(start, lastStart_) && PreciseTimeEqual(end, lastEnd_)) return false;

  // The heavy-load decision: the whole range when any buffer refills fully, else the strip
  // between the previous decision's start and the new one.
  bool full = GetBufferCount() == 0;
  const double spp = NgSecondsPerPixel(start, end, width);
  for (int i = 0; i < GetBufferCount() && !full; ++i) {
    const CGNgDataBuff* buffer = GetBuffer(i);
    // A buffer without a channel reads nothing; each other one is asked with its own widening.
    if (!buffer || !buffer->GetChannel()) continue;
    double interval = buffer->GetSampleInterval();
    // Must match the widening in the buffer's own Refill, or NeedsFullRefill would compare ranges
    // of different lengths and the load estimate would be off. The first test also rejects NaN.
    if (!(interval > 0.0) || !(interval < std::numeric_limits<double>::infinity())) interval = 0.0;
    full = buffer->NeedsFullRefill(spp, PreciseTimeSubSeconds(start, interval), PreciseTimeAddSeconds(end, interval));
  }
  SPreciseTime countFrom = start, countTo = end;
  if (!full && hasPreviousStart_) {
    // Ordered so that the strip runs forward in time for either scroll direction: a start moving
    // from 100 s to 130 s, or back, counts 100..130.
    countFrom = PreciseTimeLess(previousStart_, start) ? previousStart_ : start;
    countTo = PreciseTimeLess(previousStart_, start) ? start : previousStart_;
  }
  previousStart_ = start;
  hasPreviousStart_ = true;
  int64_t samples = 0;
  for (const CGNgChannel* channel : shown) {
    if (channel) samples = SaturatingAdd(samples, std::max<int64_t>(channel->CountSamplesBetween(countFrom, countTo), 0));
  }
  lastLoadCount_ = samples;
  // 3,000,000 samples are heavy for a full refill but not for a shift. A count equal to the limit
  // isn't heavy.
  lastHeavy_ = samples > (full ? kNgHeavyFullRefill : kNgHeavyShift);

  if (lastHeavy_) ShowProgress(true);
  for (int i = 0; i < GetBufferCount(); ++i) {
    BeginItem(i);
    if (CGNgDataBuff* buffer = GetBuffer(i)) buffer->Refill(start, end, width);
  }
  BeginItem(0);
  ShowProgress(false);
  lastStart_ = start;
  lastEnd_ = end;
  updated_ = true;
  bound_ = false;
  // Called after the range is recorded and the binding flag cleared, so an update for the same
  // range made from inside the hook returns at once.
  if (lastHeavy_ && gAfterLongLoad) gAfterLongLoad(screen);
  return true;
}

}  // namespace ost
