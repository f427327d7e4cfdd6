// The display-setting sheet as the group editor holds it: 50 rows, its own class record, and an
// Increment button that fills the selected rows with consecutive placeable channels (the
// editor's selectable flags, one byte per channel index, 1 = may be placed).
#pragma once

#include <cstdint>

#include "screens/settings/DisplaySetting.h"

namespace ost {

inline constexpr int kGroupEditorSheetId = 2849;
inline constexpr int kGroupEditorRows = 50;

class CGZRDisplaySetting : public CGDisplaySetting {
  CG_CLASS(CGZRDisplaySetting, CGDisplaySetting)

 public:
  CGZRDisplaySetting(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                     const SDisplaySettingVisibility* visibility, bool digitalType, int fontSize);

  // Builds the 50 rows, sets the font size and puts OnIncrement on the Increment button in place
  // of the sheet's own handler.
  void Setup();
  // The base's table, and the flags (at least `count` bytes, or null: no channel placeable
  // after the first row's).
  void SetChannelTable(int count, CGKtDefaultChSetting* const* table, const uint8_t* selectable);
  const uint8_t* GetSelectableFlags() const { return selectable_; }
  // The Increment over the selected rows.
  void IncrementPlaceable();

 private:
  static void OnIncrement(CGPrimitive* button, int code, void* data);
  const uint8_t* selectable_ = nullptr;
  int setupFontSize_;
};

}  // namespace ost
