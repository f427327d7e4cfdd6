// The task page's two selection dialogs: "Select Header Item" (the 58 header-item flags and the
// comment of a task's header-item block, on three tabs) and "Select Group" (the 60 print-group
// flags, group n in column (n - 1) mod 5 and row (n - 1) div 5, byte n - 1).
//
//   CAPHeaderItemDialog dialog(owner);
//   dialog.SetHeaderItems(task.HeaderItems);
//   if (dialog.DoModal() == IDOK) dialog.GetHeaderItems(task.HeaderItems);
//
// The views place their elements by the font size mode (Large doubles). UI thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

struct SAPHeaderItemSelect;
class CGSkText;
class CGPageController;
class CGSheetArray;

inline constexpr int kAPHeaderItemFirstToggleId = 1028;  // offsets 0-22: 1028 + offset
inline constexpr int kAPHeaderCommentId = 1051;
inline constexpr int kAPHeaderOkId = 1118;
inline constexpr int kAPHeaderCancelId = 1119;
inline constexpr int kAPHeaderAllId = 1120;
inline constexpr int kAPHeaderNoneId = 1121;
inline constexpr int kAPHeaderCommentChars = 128;
inline constexpr int kAPGroupCount = 60;
inline constexpr int kAPGroupOkId = 1049;
inline constexpr int kAPGroupCancelId = 1050;
inline constexpr int kAPGroupAllId = 1051;
inline constexpr int kAPGroupNoneId = 1052;

// Elements placed at Normal rectangles, scaled by the font size mode on every layout pass.
class CGAPPlacedRoot : public CGSkRoot {
  CG_CLASS(CGAPPlacedRoot, CGSkRoot)

 public:
  explicit CGAPPlacedRoot(CGCore* parent);
  void Layout() override;
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }

 protected:
  // Keeps the element's Normal rectangle (x, y, width, height).
  template <class T>
  T* Placed(T* element, int x, int y, int width, int height) {
    if (element) placed_.push_back({element, RECT{x, y, width, height}});
    return element;
  }

 private:
  std::vector<std::pair<CGPrimitive*, RECT>> placed_;  // x, y, width, height
  int fontSize_;
};

class CGAPHeaderItemRoot : public CGAPPlacedRoot {
  CG_CLASS(CGAPHeaderItemRoot, CGAPPlacedRoot)

 public:
  explicit CGAPHeaderItemRoot(CGCore* parent) : CGAPPlacedRoot(parent) {}
  void Build() override;

  void SetHeaderItems(const SAPHeaderItemSelect& block);
  // The 58 flags as 1 or 0 and the comment, NUL-terminated; the bytes after the flags and the
  // comment's room past its NUL are not written.
  void GetHeaderItems(SAPHeaderItemSelect& block) const;
  // Every toggle of the tab now shown on (1) or off (0).
  void SetCurrentTab(int on);
  CGPrimitive* GetToggle(int offset) const;
  CGSkText* GetComment() const { return comment_; }
  CGPageController* GetPages() const { return pages_; }

 private:
  CGPrimitive* toggles_[58]{};
  CGSkText* comment_ = nullptr;
  CGPageController* pages_ = nullptr;
};

class CAPHeaderItemDialog : public CDialog {
 public:
  explicit CAPHeaderItemDialog(HWND parent);
  ~CAPHeaderItemDialog() override;
  void SetHeaderItems(const SAPHeaderItemSelect& block) { root_->SetHeaderItems(block); }
  void GetHeaderItems(SAPHeaderItemSelect& block) const { root_->GetHeaderItems(block); }
  CGAPHeaderItemRoot* GetHeaderRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGAPHeaderItemRoot* root_;
};

class CGAPSelectGroupRoot : public CGAPPlacedRoot {
  CG_CLASS(CGAPSelectGroupRoot, CGAPPlacedRoot)

 public:
  explicit CGAPSelectGroupRoot(CGCore* parent) : CGAPPlacedRoot(parent) {}
  void Build() override;
  void Layout() override;
  // Byte i + 5 x j to the toggle of column i, row j (non-zero: on).
  void SetGroups(const uint8_t* groups);
  void GetGroups(uint8_t* groups) const;
  void SetAll(int on);
  CGSheetArray* GetToggleColumn(int column) const;

 private:
  CGPrimitive* sheet_ = nullptr;
  CGSheetArray* toggles_[5]{};
};

class CAPSelectGroupDialog : public CDialog {
 public:
  explicit CAPSelectGroupDialog(HWND parent);
  ~CAPSelectGroupDialog() override;
  void SetGroups(const uint8_t* groups) { root_->SetGroups(groups); }
  void GetGroups(uint8_t* groups) const { root_->GetGroups(groups); }
  CGAPSelectGroupRoot* GetGroupRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGAPSelectGroupRoot* root_;
};

}  // namespace ost
