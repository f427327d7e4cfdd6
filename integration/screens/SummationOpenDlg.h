// The Integration Data open dialog: the folder of the report or integration report files, a
// data file whose groups and colours are used, and an optional period of dates, written into
// the integration open conditions on OK. The dialog is a shell around one framework screen,
// CGSummationOpenRoot, whose two date fields drop a month calendar down in a popup of their own.
#pragma once

#include <ctime>

#include "model/params/SummationOpenCond.h"
#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Entries.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CalendarDlg;

// Element ids of the screen.
inline constexpr int kSumOpenFolderRowId = 1025;
inline constexpr int kSumOpenFolderTextId = 1026;
inline constexpr int kSumOpenFolderBrowseId = 1027;
inline constexpr int kSumOpenDataRowId = 1028;
inline constexpr int kSumOpenDataTextId = 1029;
inline constexpr int kSumOpenDataBrowseId = 1030;
inline constexpr int kSumOpenPeriodRowId = 1031;
inline constexpr int kSumOpenDateToggleId = 1032;
inline constexpr int kSumOpenFirstDateId = 1033;
inline constexpr int kSumOpenLastDateId = 1034;
inline constexpr int kSumOpenOkId = 1035;
inline constexpr int kSumOpenCancelId = 1036;
inline constexpr int kSumOpenDashLabelId = 1037;
inline constexpr int kSumOpenFolderLabelId = 1038;
inline constexpr int kSumOpenDataLabelId = 1039;
inline constexpr int kSumOpenPeriodLabelId = 1040;

// A date field whose drop-down button opens a CalendarDlg below the field (the popup is made
// with the field when its root has a host, else at the first drop-down).
class CGSkCalendarEx : public CGSkCalendar {
  CG_CLASS(CGSkCalendarEx, CGSkCalendar)

 public:
  // At (x, 0), 120 x 20, a 16-pixel drop-down button.
  CGSkCalendarEx(CGCore* parent, int id, int x, int fontSize);
  ~CGSkCalendarEx() override;

  // Places the popup below the field, sizes it to its calendar, shows it on the field's date.
  virtual void OpenDropDown();
  void HideDropDown();
  CalendarDlg* GetDropDown() const { return dropDown_; }
  // A release over the button strip opens the drop-down; any other hides it and goes on as in
  // any date field.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void BeginEdit() override { OpenDropDown(); }

 private:
  bool MakeDropDown();
  CalendarDlg* dropDown_ = nullptr;
};

class CGSummationOpenRoot : public CGMLLangRoot {
  CG_CLASS(CGSummationOpenRoot, CGMLLangRoot)

 public:
  CGSummationOpenRoot(CGCore* parent, const SIZE& size, HWND dialog);

  // The controls in order, with their handlers.
  void Build() override;
  // The Normal or Large column of the layout.
  void Layout() override;
  // Hides the drop-downs before the click is handled.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;

  // Texts, toggle and dates from the conditions; no events.
  void LoadConditions(const CSummationOpenCondManager& conditions);
  // Folder, data file, date filter and the period: first day 00:00:00 to last day 23:59:59 in
  // local time (stored also with the filter off; start and end are not compared).
  void StoreConditions(CSummationOpenCondManager* conditions) const;
  void HideDropDowns();
  // A day picked in a drop-down: the field with the id takes it when it lies strictly between
  // 1990-01-01 and 2037-12-31 (local midnights).
  void OnCalendarPicked(int id, int64_t picked);

  void OnFolderChanged();
  void OnBrowseFolder();
  void OnBrowseDataFile();
  void OnDateFilterToggled();
  void OnDateChanged(int id);

  CGPrimitive* Widget(int id) const;
  CString TextOf(int id) const;
  // The dialog ends with the result (the shell's OK and Cancel).
  void SetResultHandler(void (*end)(void* context, int result), void* context) {
    end_ = end;
    endContext_ = context;
  }

 private:
  void End(int result);
  void (*end_)(void*, int) = nullptr;
  void* endContext_ = nullptr;
};

class CSummationOpenDlg : public CDialog {
 public:
  // Reads and, on OK, writes `conditions` (the program's own when null).
  explicit CSummationOpenDlg(HWND parent, CSummationOpenCondManager* conditions = nullptr);
  ~CSummationOpenDlg() override;

  CGSummationOpenRoot* GetOpenRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CSummationOpenCondManager* conditions_;
  CGSummationOpenRoot* root_ = nullptr;
};

// Local seconds of a day's time; -1 when the C library cannot place it.
int64_t SummationLocalTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace ost
