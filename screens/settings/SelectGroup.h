// The Select Group dialog (template 255, "Select Group"): ticks for which of a data document's
// 200 display groups are printed.
//
//   CSelectGroupDlg dialog(owner, groups, selection);   // groups: 200 entries or null;
//                                                       // selection: the print settings' 200 flags
//   if (dialog.DoModal() == IDOK) dialog.GetSelection(selection);
//
// The root (CGSelectGroupRoot, made and built by the constructor) shows the groups in a sheet of
// 5 columns and 40 rows, group i in column i mod 5 and row i div 5: a tick (ids 2048 + column)
// and a label (ids 2058 + column) each. A label shows the group's name, or "Group xx" (xx the
// group number, 01 to 200) without a group table or entry; with both, the tick starts from the
// caller's flag and a group without channels has its tick and label disabled. "Select All" and
// "Clear All" set every tick, disabled ones included. The dialog forwards neither timers, nor
// the wheel, nor sizes.
#pragma once

#include <array>
#include <cstdint>

#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGZRGroupData;
class CGSkSheet;
class CGSheetArray;

inline constexpr int kSelectGroupCount = 200;
inline constexpr int kSelectGroupColumns = 5;
inline constexpr int kSelectGroupRows = 40;
inline constexpr int kSelectGroupSheetId = 2100;
inline constexpr int kSelectGroupTickId = 2048;   // + column
inline constexpr int kSelectGroupLabelId = 2058;  // + column
inline constexpr int kSelectGroupBarId = 1026;
inline constexpr int kSelectGroupOkId = 1027;
inline constexpr int kSelectGroupCancelId = 1028;
inline constexpr int kSelectGroupAllId = 1029;
inline constexpr int kSelectGroupNoneId = 1030;

class CGSelectGroupRoot : public CGSkRoot {
  CG_CLASS(CGSelectGroupRoot, CGSkRoot)

 public:
  // `groups`: 200 entries (an entry may be null), or null. `selection`: 200 flags, or null.
  CGSelectGroupRoot(CGCore* parent, CGZRGroupData* const* groups, const uint8_t* selection);

  void Build() override;
  // The parts at the positions of the font size mode within the root's size.
  void Layout() override;
  // The root keeps its size; the widgets keep the size they were built with.
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }
  // The root takes the client size, lays its tree out and redraws.
  void OnSize(UINT type, int cx, int cy) override;

  // Flag i = 1 when the tick of group i is on.
  void GetSelection(uint8_t* out) const;
  void SetAllTicks(int on);

  CGSkSheet* GetSheet() const { return sheet_; }
  // The tick and label columns 0-4; null otherwise.
  CGSheetArray* GetTickColumn(int column) const;
  CGSheetArray* GetLabelColumn(int column) const;

 private:
  CGZRGroupData* const* groups_;
  const uint8_t* selection_;
  int fontSize_;
  CGSkSheet* sheet_ = nullptr;
  std::array<CGSheetArray*, kSelectGroupColumns> ticks_{};
  std::array<CGSheetArray*, kSelectGroupColumns> labels_{};
};

class CSelectGroupDlg : public CDialog {
 public:
  CSelectGroupDlg(HWND parent, CGZRGroupData* const* groups, const uint8_t* selection);
  ~CSelectGroupDlg() override;

  // 200 flags from the ticks.
  void GetSelection(uint8_t* out) const;
  CGSelectGroupRoot* GetSelectRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGSelectGroupRoot* root_;
};

}  // namespace ost
