// IDualDocRoot: what the superimposed-display document asks of the display root that shows it.
// The root (a child of the document, made by the document's view) implements it; the document
// finds it among its children and calls it to hand over the candidate names, to read the
// combined data range, to take the view state before a save and to rebuild after a change.
#pragma once

#include "foundation/PreciseTime.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "settings/DualDocument.h"

namespace ost {

class CGPrimitive;

class IDualDocRoot {
 public:
  virtual ~IDualDocRoot() = default;

  // Brings the in-place controls (the source drop-downs) back after an edit or a dialog.
  virtual void ShowInPlaceControls() = 0;
  // The texts of the source drop-downs: "None" first, then one per candidate document.
  virtual void SetCandidateNames(int count, const CString* names) = 0;
  // The union of both sources' data ranges in source 0's time; false when no source has data.
  virtual bool GetCombinedDataRange(SPreciseTime& start, SPreciseTime& end) = 0;
  // The view state the document's file keeps: window starts, alignment offset, Y-axis area
  // width and legend selection, stored into the document.
  virtual void SaveWindowStarts() = 0;
  virtual void SaveAlignOffset() = 0;
  virtual void SaveYAxisAreaWidth() = 0;
  virtual void SaveSelection() = 0;
  // The two sources the root's drop-downs show now.
  virtual void GetChosenSources(SDualSource& first, SDualSource& second) = 0;
  // The group-assignment dialog's file-choice hook; true when handled.
  virtual bool OnSourceFileChosen(CGPrimitive* fileList) = 0;
  // Places the root's child frame and sizes the root to its host window's client area.
  virtual void ApplyFramePlacement(const WINDOWPLACEMENT& placement) = 0;
  // The frame's current placement; false when the root has no frame.
  virtual bool GetFramePlacement(WINDOWPLACEMENT& placement) = 0;
  // A notification meant for the root alone (15: the TRIG-mark display changed).
  virtual void NotifyRoot(int code) = 0;
};

}  // namespace ost
