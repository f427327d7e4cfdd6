// The print service's monitor ("Print/Convert Operation"): whether the service runs and is busy,
// the execute mode and the number of enabled tasks of the saved settings, and the service's error
// log, refreshed every second; Execute starts the service and Stop, once the service has dropped
// its processed-file caches, stops it.
//
// While the service runs, one polling thread with its own protocol client connects, asks for the
// status and the error log every 1,000 ms and posts kApMonitorRefresh to the dialog; it shares
// the connected flag and the two replies with the UI thread under one lock. StopPolling shuts the
// thread's connection before it waits, so a peer that holds an exchange cannot hold the UI.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/CString.h"
#include "platform/ServiceControl.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"
#include "zezadurar/ServiceProtocol.h"

namespace ost {

class CGSheet;
class CGSheetArray;
class CSheetDispParamManager;

inline constexpr UINT kApMonitorRefresh = 0x470;
inline constexpr int kApMonitorStateId = 1027;
inline constexpr int kApMonitorModeId = 1029;
inline constexpr int kApMonitorTaskCountId = 1031;
inline constexpr int kApMonitorSheetId = 1033;
inline constexpr int kApMonitorExecuteId = 1038;
inline constexpr int kApMonitorStopId = 1039;
inline constexpr int kApMonitorPollMs = 1000;
inline constexpr const char16_t* kApMonitorSheetName = u"Monitor View Sheet";
inline constexpr const char16_t* kApServiceError = u"Service Error";

// The "Execute error" column's text of a record: the result's text, with the full path for 2, 3
// and 5 and the file name for 1, 4 and 6 in brackets; empty for a code outside 0-8.
CString ErrorRecordText(const SAPTaskErrorLog& record);

class CGAPMonitorRoot : public CGSkRoot {
  CG_CLASS(CGAPMonitorRoot, CGSkRoot)

 public:
  explicit CGAPMonitorRoot(CGCore* parent);
  ~CGAPMonitorRoot() override;

  void Build() override;
  void Layout() override;
  int SetFontSize(int size) override;

  // False when a thread already runs or cannot be made. `notify` hears kApMonitorRefresh.
  bool StartPolling(HWND notify);
  void StopPolling();
  bool IsPolling() const { return thread_.joinable(); }
  void ShowServiceState(const SAPStatusBody* status, bool connected);
  void FillErrorLogSheet(const std::vector<SAPTaskErrorLog>& records);
  void RestoreColumnWidths(const CSheetDispParamManager& manager);
  void SaveColumnWidths(CSheetDispParamManager& manager) const;
  void SetMonitorButtons(bool running);
  void OnServiceRefresh();
  void OnExecuteClicked();
  void OnStopClicked();

  int RememberedState() const { return rememberedState_; }
  bool RunningLook() const { return runningLook_; }
  CGSheet* GetSheet() const { return sheet_; }
  CGSheetArray* GetColumn(int i) const { return i >= 0 && i < 4 ? columns_[i] : nullptr; }
  CString TextOf(int id) const;

  // The service manager (null: the system's) and whether the process may start and stop the
  // service (null: IsProcessElevated).
  IServiceControl* serviceControl = nullptr;
  std::function<bool()> isElevated;

 private:
  void PollService();
  IServiceControl& Scm() const { return serviceControl ? *serviceControl : SystemServiceControl(); }
  bool Elevated() const;
  bool ControlService(bool start);

  int fontSize_;
  int rememberedState_ = 0;
  bool runningLook_ = false;
  CGSheet* sheet_ = nullptr;
  CGSheetArray* columns_[4]{};

  std::thread thread_;
  std::atomic<bool> run_{false};
  HWND notify_ = nullptr;
  // Shared with the polling thread.
  mutable std::mutex lock_;
  std::condition_variable stopEvent_;
  bool stopSignalled_ = false;
  int activeSocket_ = -1;
  bool connected_ = false;
  SAPStatusBody status_{};
  std::vector<SAPTaskErrorLog> errors_;
};

class CAPMonitorDlg : public CDialog {
 public:
  explicit CAPMonitorDlg(HWND parent, CSheetDispParamManager* widths = nullptr);
  ~CAPMonitorDlg() override;
  CGAPMonitorRoot* GetMonitorRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CGAPMonitorRoot* root_;
  CSheetDispParamManager* widths_;
};

}  // namespace ost
