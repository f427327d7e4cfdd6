// Comment Print Settings (template 236): ten comment-box titles, each with a check box that
// enables its edit, and the box size in millimetres (10 to 30, with up/down arrows).
//
// CSealDialog is the model with its data exchange: the controls' values (SSealControls) are
// filled from the members and read back with the checks of the library's data exchange. A read
// that fails shows the library's message and keeps the dialog open: a title longer than 16
// characters "Enter no more than 16 characters.", a size that is not a whole number "Enter an
// integer.", a size outside 10 to 30 "Enter an integer between 10 and 30.". A click on a check
// box reads everything back the same way, then enables each title by its box. CGSealRoot is the
// view that shows and edits the controls.
#pragma once

#include <array>
#include <cstdint>

#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

inline constexpr int kSealEntries = 10;
inline constexpr int kSealTitleChars = 16;
inline constexpr int kSealMinSize = 10;
inline constexpr int kSealMaxSize = 30;
inline constexpr int kSealDefaultSize = 15;
inline constexpr int kSealFirstEditId = 19360;
inline constexpr int kSealFirstCheckId = 19370;
inline constexpr int kSealSizeEditId = 19380;
inline constexpr int kSealSpinId = 19381;

inline constexpr unsigned kParseIntText = 0xF110;         // "Enter an integer."
inline constexpr unsigned kParseIntRangeText = 0xF112;    // "Enter an integer between %1 and %2."
inline constexpr unsigned kParseStringSizeText = 0xF114;  // "Enter no more than %1 characters."

// The application's comment-box settings: ten check flags, ten titles, the box size.
struct SSealSettings {
  std::array<uint32_t, kSealEntries> checks{};
  std::array<CString, kSealEntries> comments;
  uint32_t fieldSize = 0;
};

// What the dialog's controls hold.
struct SSealControls {
  std::array<CString, kSealEntries> titles;
  std::array<int, kSealEntries> checks{};
  std::array<bool, kSealEntries> titleEnabled{};
  CString sizeText;
  // The spin control's range.
  int spinLower = 0;
  int spinUpper = 100;
};

class CGSealRoot;

class CSealDialog : public CDialog {
 public:
  // The flags and titles are copied; a size outside 10 to 30 becomes 15.
  CSealDialog(const SSealSettings& settings, HWND parent);
  ~CSealDialog() override;

  // A record of the members.
  SSealSettings GetSettings() const;
  const CString& GetTitle(int i) const { return titles_[i]; }
  int GetCheck(int i) const { return checks_[i]; }
  int GetSize() const { return size_; }

  // ---- Data exchange
  // Members into the controls (the edits limited to 16 characters for typing, their texts kept).
  void FillControls();
  // The controls into the members, in the exchange's order; false at the first value refused,
  // after its message.
  bool ReadControls();
  // A click on check box i (the control already toggled): read back, then enable the titles.
  void OnCheckClicked(int i);
  // The arrows: the size one up or down within the spin range.
  void OnSpin(int delta);

  // OK: the read back, and the end with IDOK only when it was accepted.
  void PressOk() { OnOK(); }

  SSealControls& Controls() { return controls_; }
  CGSealRoot* GetSealRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void EnableTitles();

  std::array<CString, kSealEntries> titles_;
  std::array<int, kSealEntries> checks_{};
  int size_ = kSealDefaultSize;
  SSealControls controls_;
  CGSealRoot* root_ = nullptr;
};

// The view: the "Comment Box Title" group with the ten check boxes and edits, the size edit
// with its arrows and "(mm)", OK and Cancel, laid out as the template (dialog units of Arial 9).
class CGSealRoot : public CGSkRoot {
  CG_CLASS(CGSealRoot, CGSkRoot)

 public:
  CGSealRoot(CGCore* parent, CSealDialog* dialog);
  void Build() override;
  // The elements take the controls' values.
  void ShowControls();
  // The controls take the elements' texts.
  void ReadElements();
  CSealDialog* GetDialog() const { return dialog_; }

 private:
  CSealDialog* dialog_;
};

}  // namespace ost
