// IImageWindow: the window that shows one image mark's picture enlarged (the main frame owns it;
// the image marks and the graph's pictures reach it only through this interface).
#pragma once

#include "platform/TimeZone.h"
#include "platform/WinTypes.h"

namespace ost {

class CGNgImageInfo;
class CGNgImageInfoGroup;

class IImageWindow {
 public:
  virtual ~IImageWindow() = default;
  // Shows the entry's picture (the entry stays its image manager's). With a rectangle that is not
  // empty (screen coordinates) the picture area covers it exactly; an empty one keeps the place.
  virtual void Show(CGNgImageInfo* entry, const RECT& screenRect) = 0;
  // The zone the title writes its times in (a copy is kept).
  virtual void SetTimeZone(const TIME_ZONE_INFORMATION& zone) = 0;
  // The image manager (the entries' group) is going away: when the shown entry is one of its,
  // the window hides and forgets it without telling the manager.
  virtual void HideIfShowing(const CGNgImageInfoGroup* owner) {}
  // The image manager's marks changed (its bar was rebuilt, its zone may differ): when the shown
  // entry is one of its, the window titles it again.
  virtual void RefreshIfShowing(const CGNgImageInfoGroup* owner) {}
};

}  // namespace ost
