// IFramePanel: a floating panel of the main frame, and the frame's panels in their order.
#pragma once

#include <cstddef>

#include "platform/window/Window.h"

namespace ost {

class CGDataDoc;

// The frame's floating panels, in the order the frame keeps them.
enum class EPanel {
  kCursorValues = 0,
  kSuperimposedCursor,
  kStatistics,
  kFileConfiguration,
  kLearningModel,
  kMessageImage
};
inline constexpr size_t kPanelCount = 6;

// A floating panel of the frame (the analysis panels stand behind this).
class IFramePanel {
 public:
  virtual ~IFramePanel() = default;
  virtual HWND Window() const = 0;
  // Its shown flag, cleared by the panel when it closes.
  virtual bool IsShownFlag() const = 0;
  virtual void SetShownFlag(bool shown) = 0;
  virtual void Restore() = 0;
  // Its root told of a change with a document (null for none).
  virtual void Notify(int code, CGDataDoc* doc) {}
  // The statistics and learning-model panels take the document (and the view's window).
  virtual void OpenForDocument(CGDataDoc* doc, HWND view) {}
};

}  // namespace ost
