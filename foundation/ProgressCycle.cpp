#include "foundation/ProgressCycle.h"

#include <cmath>

namespace ost {

bool ProgressValuesEqual(double a, double b) { return std::llround(a * 10000.0) == std::llround(b * 10000.0); }

CProgressCycle::~CProgressCycle() {
  if (open_) Close();
}

void CProgressCycle::Show() {
  if (open_) return;
  const int interval = holder_.GetUpdateInterval();
  // The holder is not marked released here: whoever asked for the dialog marked it watched
  // already, and a release now would let a waiting destructor free it under the dialog.
  open_ = true;
  reachedMaximum_ = false;
  if (interval >= 1) {
    timer_.SetInterval(interval);
    timer_.SetListener(this);
    timer_.Start();
  }
  holder_.MarkDialogShown();
}

void CProgressCycle::Cancel() {
  if (open_ && holder_.OnProgressCancel() != 0) Close();
}

void CProgressCycle::Update() {
  if (!open_) return;
  if (reachedMaximum_ && holder_.OnProgressComplete() != 0) {
    Close();
    return;
  }
  double minimum = 0, maximum = 0, position = 0;
  holder_.GetProgressRange(minimum, maximum);
  holder_.GetProgressPosition(position);
  CString title, message;
  holder_.GetProgressTitle(title);
  CDC* dc = nullptr;
  CFont* font = nullptr;
  int width = 0;
  view_.GetMessageArea(dc, font, width);
  holder_.GetProgressMessage(dc, font, width, message);
  view_.ShowProgress(minimum, maximum, position, title, message, holder_.CanCancel() != 0);
  reachedMaximum_ = ProgressValuesEqual(position, maximum);
}

void CProgressCycle::Close() {
  timer_.StopIfRunning();
  open_ = false;
  holder_.MarkDialogReleased();
  view_.CloseProgress();
}

}  // namespace ost
