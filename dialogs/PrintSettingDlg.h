// The Printout Setup dialog (template 208, "Printout Setup"): one print parameter record of the
// active data window: the print range (all data, the cursors or two entered times, shown in the
// data's time zone and clamped into 1990-01-01 00:00:00 .. 2037-12-31 23:59:59 there), the
// display groups, one or several pages, line thickness, font size, grid and sub grid, the split
// of circular charts, image-mark occupation, Y-axis columns, legend position, colour mode, the
// two mark colours, Show/Hide and a comment.
//
//   CPrintSettingDlg dialog(owner, &source);   // source: the active window's data (may be null)
//   dialog.SetPrintParam(&record);
//   if (dialog.DoModal() == IDOK) dialog.StorePrintParam();
//
// The record is written only by StorePrintParam; its 72 header-item flags are never touched.
// For a superimposed display the print groups are disabled and stored as mode 0 with all 200
// groups. An entered hour at which daylight saving time starts in the data's zone (an hour that
// does not exist there) moves one hour later.
#pragma once

#include <array>
#include <cstdint>

#include "platform/TimeZone.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class SPrintParam;
class CGDataDoc;
class CGZRGroupData;

// What the dialog reads of the window whose record it edits.
class IPrintSettingSource {
 public:
  virtual ~IPrintSettingSource() = default;
  // A data file window (else a superimposed display).
  virtual bool IsDataFile() const = 0;
  virtual TIME_ZONE_INFORMATION GetTimeZone() const = 0;
  // Whole UTC seconds of the first and the last data ("All"; the first source's data for a
  // superimposed display).
  virtual void GetDataRange(int64_t& start, int64_t& end) const = 0;
  // "All" as the window shows it: the data range, or a superimposed display's full range.
  virtual void GetAllRange(int64_t& start, int64_t& end) const { GetDataRange(start, end); }
  // The cursor A and B times; -1 for a cursor that is not set.
  virtual void GetCursorRange(int64_t& a, int64_t& b) const = 0;
  // The 200 display groups for Select Group (null entries for groups that do not exist).
  virtual CGZRGroupData* const* GetGroups() const { return nullptr; }
};

// The source of a data file window.
class CDataDocPrintSource : public IPrintSettingSource {
 public:
  explicit CDataDocPrintSource(CGDataDoc& doc);
  bool IsDataFile() const override { return true; }
  TIME_ZONE_INFORMATION GetTimeZone() const override;
  void GetDataRange(int64_t& start, int64_t& end) const override;
  void GetCursorRange(int64_t& a, int64_t& b) const override;
  CGZRGroupData* const* GetGroups() const override { return groups_.data(); }

 private:
  CGDataDoc& doc_;
  std::array<CGZRGroupData*, 200> groups_{};
};

// Control ids of the root.
inline constexpr int kPrsRangeId = 1025;
inline constexpr int kPrsTimeGroupId = 1026;
inline constexpr int kPrsStartDateId = 1027;
inline constexpr int kPrsStartHourId = 1028;
inline constexpr int kPrsStartMinuteId = 1030;
inline constexpr int kPrsStartSecondId = 1032;
inline constexpr int kPrsEndDateId = 1033;
inline constexpr int kPrsEndHourId = 1034;
inline constexpr int kPrsEndMinuteId = 1036;
inline constexpr int kPrsEndSecondId = 1038;
inline constexpr int kPrsPageModeId = 1039;
inline constexpr int kPrsLineWidthId = 1040;
inline constexpr int kPrsFontHeightId = 1041;
inline constexpr int kPrsGridId = 1042;
inline constexpr int kPrsSubGridId = 1043;
inline constexpr int kPrsImageOccupationId = 1044;
inline constexpr int kPrsSplitId = 1045;
inline constexpr int kPrsSubSplitId = 1046;
inline constexpr int kPrsYAxisId = 1047;
inline constexpr int kPrsLegendId = 1048;
inline constexpr int kPrsColorModeId = 1049;
inline constexpr int kPrsRecorderMarkId = 1050;
inline constexpr int kPrsViewerMarkId = 1051;
inline constexpr int kPrsCommentId = 1052;
inline constexpr int kPrsGroupModeId = 1053;
inline constexpr int kPrsSelectGroupsId = 1054;
inline constexpr int kPrsShowFlagId = 1055;
inline constexpr int kPrsButtonGroupId = 1079;
inline constexpr int kPrsOkId = 1080;
inline constexpr int kPrsCancelId = 1081;
inline constexpr int kPrsOuterGroupId = 1082;
inline constexpr int kPrsInnerGroupId = 1083;

class CGPrintSettingRoot : public CGSkRoot {
  CG_CLASS(CGPrintSettingRoot, CGSkRoot)

 public:
  CGPrintSettingRoot(CGCore* parent, IPrintSettingSource* source);
  ~CGPrintSettingRoot() override;

  void Build() override;
  void Layout() override;
  int GetFontSize() const { return fontSize_; }
  int SetFontSize(int size) override;

  void SetRecord(SPrintParam* param) { param_ = param; }
  SPrintParam* GetRecord() const { return param_; }
  // The sub-grid and sub-split pages of the record's codes.
  void SelectSubPages();
  void LoadControls();
  void StoreControls();

  // ---- What the controls do
  // Before the range changes (from "Specify Time", the entered times are kept) and after.
  void OnRangeChanging();
  void OnRangeChanged();
  // A control of a date/time group changed.
  void OnTimeEntered(int id);
  void OnPageModeChanged();
  void OnGridChanged();
  void OnSplitChanged();
  void OnSelectGroups();

  // The UTC seconds a date/time group shows (start or end) in the data's zone; -1 without data.
  int64_t GetShownTime(bool end) const { return ReadTime(end); }
  int64_t GetKeptStart() const { return keptStart_; }
  int64_t GetKeptEnd() const { return keptEnd_; }
  const uint8_t* GetGroupFlags() const { return groups_.data(); }
  CGPrimitive* Control(int id) const;

  // The clamping bounds in the data's zone.
  static int64_t MinimumTime(const TIME_ZONE_INFORMATION& zone);
  static int64_t MaximumTime(const TIME_ZONE_INFORMATION& zone);

 private:
  void ShowTimes(int64_t start, int64_t end);
  void ShowTime(bool end, int64_t seconds);
  int64_t ReadTime(bool end) const;
  void EnableTimes(bool enable);
  void EnableGrids(bool enable);
  void SwitchSubList(int listId, int newSet);

  int fontSize_;
  IPrintSettingSource* source_;
  SPrintParam* param_ = nullptr;
  int64_t keptStart_ = -1;
  int64_t keptEnd_ = -1;
  std::array<uint8_t, 200> groups_;
};

class CPrintSettingDlg : public CDialog {
 public:
  // `source` may be null (no data window: the times stay as they are).
  CPrintSettingDlg(HWND parent, IPrintSettingSource* source);
  ~CPrintSettingDlg() override;

  void SetPrintParam(SPrintParam* param);
  void StorePrintParam();
  CGPrintSettingRoot* GetSettingRoot() const { return root_; }

  // What Select... runs: the Select Group dialog over the flags (the 200 groups may be null);
  // true on OK with the new flags. Tests answer for the user here.
  using GroupPicker = bool (*)(HWND owner, CGZRGroupData* const* groups, uint8_t* flags);
  static void SetGroupPicker(GroupPicker picker);
  static bool PickGroups(HWND owner, CGZRGroupData* const* groups, uint8_t* flags);

 protected:
  bool OnInitDialog() override;

 private:
  CGPrintSettingRoot* root_ = nullptr;
};

}  // namespace ost
