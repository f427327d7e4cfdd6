// The window that shows one image mark's picture (the main frame owns it; the image data
// manager hands it out, CImageDataManager::GetImageWindow).
#pragma once

#include "model/document/ImageMarks.h"
#include "platform/TimeZone.h"
#include "platform/WinTypes.h"

namespace ost {

class CImageMarkWindow {
 public:
  virtual ~CImageMarkWindow() = default;
  // The time zone the window writes its time texts in.
  virtual void SetZoneRecord(const TIME_ZONE_INFORMATION& zone) = 0;
  // Shows the image of the key; with an empty anchor rectangle the window keeps its place.
  virtual void ShowImage(const SImageKey& key, const RECT& anchor) = 0;
};

}  // namespace ost
