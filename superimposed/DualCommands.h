// The commands of a superimposed display window (menu 144): what each does and when its item is
// enabled and checked. The view asks UpdateDualCommand when the menu shows and runs
// RunDualCommand for a choice; both read the document each time (nothing is cached). Without a
// root the root's commands do nothing and their items keep their state, except where the table
// says otherwise (the time-axis modes show unchecked).
#pragma once

#include <functional>

namespace ost {

class CGDualDoc;
class CGDualGraphRoot;

namespace dualcmd {
inline constexpr int kSave = 57603, kSaveAs = 57604, kPrint = 57607, kPreview = 57609;
inline constexpr int kPrintSettings = 30033, kSelectAll = 30101, kEraseCursor = 30102, kGroupAssignment = 30153;
inline constexpr int kAbsoluteTime = 30201, kRelativeTime = 30202, kAll = 30251, kZoomIn = 30261, kZoomOut = 30262;
inline constexpr int kTimeGrid = 30271, kTimeGridDensity0 = 30272, kTimeGridDensity4 = 30276;
inline constexpr int kIndividual = 30277, kSynchronous = 30278, kAlignWithTime = 30279, kAlignWithFirstData = 30280;
inline constexpr int kFullZone = 30303, kFreeZone = 30306, kYAxisClip = 30307;
inline constexpr int kYGridDensity1 = 30311, kYGridDensity5 = 30315, kScaleFixed = 30320, kScaleDense = 30321;
inline constexpr int kAlarm = 30403, kNameChannel = 30411, kNameTagNo = 30412, kNameTagComment = 30413;
inline constexpr int kDigits = 30419, kLabel = 30420, kThinLine = 30431, kMiddleLine = 30432, kThickLine = 30433;
inline constexpr int kLegend = 30441, kLegendChannel = 30442, kLegendAxis = 30443, kCursorValue = 30446;
inline constexpr int kOpaque = 30447, kTransparent = 30448;
}  // namespace dualcmd

struct SDualCommandState {
  bool handled = false;  // the command is one of the window's
  bool enabled = false;
  bool checked = false;
  bool keep = false;  // leave the item as it is (a root command without a root)
};

// What the commands need of the shell.
struct SDualCommandContext {
  // Either source's data document offers two-value display (the view decides).
  bool twoValueOffered = false;
  // The program-wide Y-axis scale interval mode becomes the value (and the frame's drop-down).
  std::function<void(int)> setProgramScaleMode;
  // The frame's time-grid and Y-grid drop-downs follow a density.
  std::function<void(int)> showTimeGridDensity;
  std::function<void(int)> showYGridDensity;
};

SDualCommandState UpdateDualCommand(int id, CGDualDoc* doc, CGDualGraphRoot* root, const SDualCommandContext& context);
// The command carried out; false when it is not one the root or the document runs here (save,
// print settings, group assignment and the framework's print stay the view's). Print and preview
// answer the range confirmation: false stops them.
bool RunDualCommand(int id, CGDualDoc* doc, CGDualGraphRoot* root, const SDualCommandContext& context);

}  // namespace ost
