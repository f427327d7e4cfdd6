// CGDualDispGroup: the display-group selector of one waveform of the superimposed view, two
// drop-down lists by which the user picks a first and a second selection; the owner fills both
// lists and reads the chosen values. Built in two rows (the legend list's form) or in one row
// with a caption (the distribution screen's form).
//
// The lists' handlers are process-wide and reach the selectors built after they are set. A
// selector whose lists were never built answers 0 for the first and -1 for the last value.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGSkComboBoxEx;
class CGSkLabel;

inline constexpr int kNgFirstListId = 1025;
inline constexpr int kNgLastListId = 1026;

class CGDualDispGroup : public CGPrimitive {
 public:
  static constexpr CGClassDesc kClassDesc{"CGGroupSelectCtrl", &CGPrimitive::kClassDesc};
  const CGClassDesc* GetClassDesc() const override { return &kClassDesc; }

  CGDualDispGroup(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // Two rows: the first list (id 1025, shown and enabled) over the last list (id 1026, shown,
  // not enabled), each `width` x 20.
  virtual void BuildParts(int width);
  // One row: an 80-pixel caption, the first list at x 90 (200 wide) and the last list at x 300
  // (100 wide, without a handler).
  void BuildRow();

  static void SetFirstListHandler(CGEventCallback handler);
  static void SetLastListHandler(CGEventCallback handler);

  int GetFirstValue() const;
  int GetLastValue() const;
  // The first list's items; enabled with at least one item, else shown but not enabled.
  void SetFirstState(int count, const CString* texts);
  void SelectFirstValue(int value);
  // The last list's items and values; enabled when there are items. With none the list is
  // emptied and left shown but not enabled.
  void SetPartState(int count, const CString* texts, const int* values);
  // Selects that value in the last list; a negative value disables the list.
  void SetLastState(int value);

  CGSkComboBoxEx* GetFirstList() const { return first_; }
  CGSkComboBoxEx* GetLastList() const { return last_; }

  // Rows of 20 pixels (40 in the Large font size mode): the two lists one under the other.
  void Layout() override;
  // The caption label's text, when the selector has one.
  void SetText(const CString& text) override;
  using CGPrimitive::SetText;

 private:
  CGSkComboBoxEx* MakeList(int id, uint32_t state, int x, int y, int width, CGEventCallback handler);

  CGSkComboBoxEx* first_ = nullptr;
  CGSkComboBoxEx* last_ = nullptr;
  CGSkLabel* caption_ = nullptr;
};

}  // namespace ost
