#include "screens/APMonitor.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentCommands.h"
#include "model/params/LayoutParams.h"
#include "platform/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "screens/DialogParts.h"
#include "screens/ScreenMessages.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"
#include "zezadurar/APSrvProxy.h"
#include "zezadurar/SettingFile.h"

namespace ost {

namespace {

constexpr COLORREF kBackground = 0x25E5E5E;
constexpr COLORREF kText = 0x02000000;
constexpr int kFrameId = 1025;
constexpr int kColumnIds[4] = {1034, 1035, 1036, 1037};
constexpr int kDefaultWidths[4] = {130, 120, 150, 250};
constexpr unsigned kColumnTitles[4] = {33189, 33153, 33102, 33187};
constexpr unsigned kResultTexts[9] = {0, 33181, 33182, 33183, 33184, 33185, 33186, 33214, 33187};

constexpr SDialogPlace kPlaces[] = {
    {kFrameId, 0, 10, 680, 370, 0, 20, 1360, 740},
    {1026, 10, 5, 150, 20, 20, 10, 300, 40},
    {kApMonitorStateId, 160, 5, 150, 20, 320, 10, 300, 40},
    {1028, 10, 30, 150, 20, 20, 60, 300, 40},
    {kApMonitorModeId, 160, 30, 200, 20, 320, 60, 400, 40},
    {1030, 10, 55, 150, 20, 20, 110, 300, 40},
    {kApMonitorTaskCountId, 160, 55, 150, 20, 320, 110, 300, 40},
    {1032, 10, 80, 150, 20, 20, 160, 300, 40},
    {kApMonitorSheetId, 10, 100, 662, 230, 20, 200, 1342, 460},
    {kApMonitorExecuteId, 230, 345, 100, 20, 460, 690, 200, 40},
    {kApMonitorStopId, 350, 345, 100, 20, 700, 690, 200, 40},
};

int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }
CString Colon(unsigned id) { return LoadLangString(id) + u":"; }

CGAPMonitorRoot* RootOf(CGPrimitive* element) { return DialogRootOf<CGAPMonitorRoot>(element); }
void ExecuteClicked(CGPrimitive* element, int, void*) {
  if (auto* root = RootOf(element)) root->OnExecuteClicked();
}
void StopClicked(CGPrimitive* element, int, void*) {
  if (auto* root = RootOf(element)) root->OnStopClicked();
}

CString FileNameOf(const CString& path) {
  const std::u16string_view v = path.view();
  const size_t slash = v.find_last_of(u"/\\");
  return slash == std::u16string_view::npos ? path : CString(std::u16string(v.substr(slash + 1)));
}

void ServiceErrorBox(HWND owner) { MessageBoxEx(owner, CString(kApServiceError), CString(), MB_OK, 0); }

}  // namespace

CString ErrorRecordText(const SAPTaskErrorLog& record) {
  if (record.result > 8) return CString();
  CString text = record.result == 0 ? CString() : LoadLangString(kResultTexts[record.result]);
  const CString path = FieldText(record.filePath);
  switch (record.result) {
    case 2:
    case 3:
    case 5: text += CString(u"(") + path + u")"; break;
    case 1:
    case 4:
    case 6: text += CString(u"(") + FileNameOf(path) + u")"; break;
    default: break;
  }
  return text;
}

CGAPMonitorRoot::CGAPMonitorRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), fontSize_(CGGetBaseFontSize()) {}

CGAPMonitorRoot::~CGAPMonitorRoot() { StopPolling(); }

int CGAPMonitorRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

CString CGAPMonitorRoot::TextOf(int id) const {
  CString text;
  if (auto* e = CGCast<CGPrimitive>(const_cast<CGAPMonitorRoot*>(this)->FindById(id))) e->GetText(&text);
  return text;
}

void CGAPMonitorRoot::Build() {
  if (FindById(kFrameId)) return;
  const int s = Scale();
  const int font = CGGetBaseFontSize();
  auto* frame = CGNew<CGSkGroup>(this, kFrameId, CG_STATE_ACTIVE, 0, 10, 680, 370, 0, 1, kBackground);
  if (!CGCheckAlloc(frame, u" (print/convert operation)")) return;
  const auto label = [&](int id, const CString& text) {
    CGNew<CGSkLabel>(frame, id, CG_STATE_ACTIVE, 0, 0, 10, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kText, font, 0,
                     text.c_str());
  };
  label(1026, Colon(33149));
  label(kApMonitorStateId, LoadLangString(2468));
  label(1028, Colon(33082));
  const SAPSettingImage& image = GlobalSettingImage();
  CString mode = LoadLangString(2249);
  if (image.header.ExecuteMode == kExecuteInterval) {
    static const int hours[8] = {1, 2, 3, 4, 6, 8, 12, 24};
    CString interval;
    for (int i = 0; i < 8; ++i)
      if (image.header.IntervalHours == static_cast<uint32_t>(hours[i])) interval = LoadLangString(33201 + i);
    mode = LoadLangString(33084) + u"(" + interval + u")";
  }
  label(kApMonitorModeId, mode);
  label(1030, Colon(33151));
  CString count;
  count.Format(u"%d", CountEnabledTasks(image));
  label(kApMonitorTaskCountId, count);
  label(1032, LoadLangString(33152));
  sheet_ = CGNew<CGSkSheet>(frame, kApMonitorSheetId, CG_STATE_ACTIVE, 10, 100, 662, 230, 1, 20 * s, 0, 16 * s);
  if (sheet_) {
    sheet_->SetRowHeight(16 * s);
    auto* screen = CGNew<CGSkSheetScreen>(sheet_, 0, CG_STATE_ACTIVE);
    if (auto* v = CGNew<CGSkVScrollBar>(sheet_, 0, 0, 0, 0, 0, 0, 20 * s)) v->CreateParts(1);
    if (auto* h = CGNew<CGSkHScrollBar>(sheet_, 0, 0, 0, 0, 0, 0, 20 * s)) h->CreateParts(1);
    CGNew<CGSkSColumn>(sheet_, 0, CG_STATE_ACTIVE, 30 * s);
    CGNew<CGSkSSingleSelLine>(sheet_, 0, CG_STATE_ACTIVE, 0, 0, 1, font, u"", CG_ALIGN_CENTER, 1, nullptr);
    for (int c = 0; screen && c < 4; ++c) {
      auto* column = CGNew<CGSkSLabels>(screen, kColumnIds[c], CG_STATE_ACTIVE, 1, kDefaultWidths[c] * s, 1, font,
                                        LoadLangString(kColumnTitles[c]).c_str());
      if (!column) continue;
      column->SetWidthLimits(50 * s, (c == 3 ? 600 : 300) * s);
      columns_[c] = column;
    }
  }
  if (auto* b = CGNew<CGSkPushButton>(frame, kApMonitorExecuteId, CG_STATE_ACTIVE, 0, 0, 100, 20, font, 33005u))
    b->AddEventHandler(CG_EVENT_CLICKED, &ExecuteClicked);
  if (auto* b = CGNew<CGSkPushButton>(frame, kApMonitorStopId, CG_STATE_ACTIVE, 0, 0, 100, 20, font, 2468u))
    b->AddEventHandler(CG_EVENT_CLICKED, &StopClicked);
  ApplyUiFontToTree(this);
}

void CGAPMonitorRoot::Layout() {
  PlaceDialogElements(this, kPlaces, std::size(kPlaces), CGFontSizeType::IsNormal());
  CGSkRoot::Layout();
}

void CGAPMonitorRoot::SetMonitorButtons(bool running) {
  if (auto* e = CGCast<CGPrimitive>(FindById(kApMonitorExecuteId))) e->SetState(running ? 1 : 3);
  if (auto* e = CGCast<CGPrimitive>(FindById(kApMonitorStopId))) e->SetState(running ? 3 : 1);
}

void CGAPMonitorRoot::ShowServiceState(const SAPStatusBody* status, bool connected) {
  auto* label = CGCast<CGPrimitive>(FindById(kApMonitorStateId));
  if (!connected || !status) {
    rememberedState_ = 0;
    if (label) label->SetText(LoadLangString(2468));
  } else {
    rememberedState_ = static_cast<int>(status->state);
    const CString text = status->state == 1 ? LoadLangString(33150) : status->state == 2 ? LoadLangString(2270) : CString();
    if (label) label->SetText(text);
  }
  if (auto* frame = CGCast<CGPrimitive>(FindById(kFrameId))) frame->Redraw();
}

void CGAPMonitorRoot::FillErrorLogSheet(const std::vector<SAPTaskErrorLog>& records) {
  if (!sheet_) return;
  const size_t count = std::min<size_t>(records.size(), kMaxErrorRecords);
  sheet_->SetRowCount(static_cast<int64_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const SAPTaskErrorLog& r = records[i];
    if (r.result > 8) continue;
    const auto row = static_cast<int64_t>(i);
    CString time, task;
    time.Format(u"%d/%02d/%02d %02d:%02d:%02d", r.time.wYear, r.time.wMonth, r.time.wDay, r.time.wHour, r.time.wMinute,
                r.time.wSecond);
    task.Format(u"Task%03d", static_cast<int>(r.taskNo) + 1);
    if (columns_[0]) columns_[0]->SetRowText(row, time);
    if (columns_[1]) columns_[1]->SetRowText(row, task);
    if (columns_[2]) columns_[2]->SetRowText(row, FieldText(r.taskName));
    if (columns_[3]) columns_[3]->SetRowText(row, ErrorRecordText(r));
  }
  sheet_->LayoutAll();
  sheet_->Redraw();
}

void CGAPMonitorRoot::RestoreColumnWidths(const CSheetDispParamManager& manager) {
  const int s = Scale();
  int count = 0;
  const std::u16string name(kApMonitorSheetName);
  if (manager.GetColumnCount(name, count) && count == 4) {
    for (int i = 0; i < 4; ++i) {
      int64_t stored = 0;
      if (!columns_[i] || !manager.GetColumnWidth(name, i, stored)) continue;
      columns_[i]->SetState(static_cast<uint32_t>(stored & 0xFFFFFFFF));
      columns_[i]->SetWidth((stored >> 32) * s);
    }
    return;
  }
  for (int i = 0; i < 4; ++i)
    if (columns_[i]) columns_[i]->SetWidth(kDefaultWidths[i] * s);
}

void CGAPMonitorRoot::SaveColumnWidths(CSheetDispParamManager& manager) const {
  const int s = Scale();
  const std::u16string name(kApMonitorSheetName);
  for (int i = 0; i < 4; ++i) {
    if (!columns_[i]) continue;
    // The width (at the Normal size) above, the state in the low half.
    const int64_t stored = ((columns_[i]->GetWidth() / s) << 32) | columns_[i]->GetState();
    manager.SetColumnWidth(name, i, stored);
  }
}

bool CGAPMonitorRoot::StartPolling(HWND notify) {
  if (thread_.joinable()) return false;
  {
    std::lock_guard hold(lock_);
    stopSignalled_ = false;
  }
  notify_ = notify;
  run_ = true;
  try {
    thread_ = std::thread([this] { PollService(); });
  } catch (...) {
    run_ = false;
    return false;
  }
  return true;
}

void CGAPMonitorRoot::PollService() {
  auto proxy = std::make_unique<CAPSrvProxy>();
  const auto publish = [&] {
    std::lock_guard hold(lock_);
    activeSocket_ = proxy->IsConnected() ? proxy->SocketHandle() : -1;
    // A stop that came while the connection was being made shuts it at once.
    if (stopSignalled_ && activeSocket_ >= 0) ::shutdown(activeSocket_, SHUT_RDWR);
  };
  const auto wait = [&] {
    std::unique_lock hold(lock_);
    return stopEvent_.wait_for(hold, std::chrono::milliseconds(kApMonitorPollMs), [&] { return stopSignalled_; });
  };
  while (run_) {
    if (!proxy->IsConnected()) {
      {
        std::lock_guard hold(lock_);
        connected_ = false;
      }
      proxy->ReadPortSetting();
      proxy->Connect();
      publish();
      if (notify_) PostMessage(notify_, kApMonitorRefresh, 0, 0);
    } else {
      {
        std::lock_guard hold(lock_);
        connected_ = true;
      }
      SAPStatusBody status;
      if (run_ && proxy->GetStatus(status)) {
        std::lock_guard hold(lock_);
        status_ = status;
      }
      std::vector<SAPTaskErrorLog> records;
      if (run_ && proxy->GetErrorLog(records)) {
        std::lock_guard hold(lock_);
        errors_ = std::move(records);
      }
      publish();
      if (notify_) PostMessage(notify_, kApMonitorRefresh, 0, 0);
    }
    if (wait()) break;
  }
  if (proxy->KeepAlive()) proxy->Disconnect();
  {
    std::lock_guard hold(lock_);
    activeSocket_ = -1;
  }
  proxy.reset();
}

void CGAPMonitorRoot::StopPolling() {
  if (!thread_.joinable()) return;
  run_ = false;
  {
    std::lock_guard hold(lock_);
    stopSignalled_ = true;
    // An exchange under way ends now instead of at its 30-second limit.
    if (activeSocket_ >= 0) ::shutdown(activeSocket_, SHUT_RDWR);
  }
  stopEvent_.notify_all();
  thread_.join();
  std::lock_guard hold(lock_);
  connected_ = false;
  rememberedState_ = 0;
}

void CGAPMonitorRoot::OnServiceRefresh() {
  bool connected = false;
  SAPStatusBody status{};
  std::vector<SAPTaskErrorLog> errors;
  {
    std::lock_guard hold(lock_);
    connected = connected_;
    status = status_;
    if (connected) errors = errors_;
  }
  if (connected) {
    if (!runningLook_) {
      runningLook_ = true;
      SetMonitorButtons(true);
      Redraw();
    }
    ShowServiceState(&status, true);
    FillErrorLogSheet(errors);
  } else if (runningLook_) {
    runningLook_ = false;
    SetMonitorButtons(false);
    ShowServiceState(nullptr, false);
    Redraw();
  }
}

bool CGAPMonitorRoot::Elevated() const { return isElevated ? isElevated() : IsProcessElevated(); }

bool CGAPMonitorRoot::ControlService(bool start) {
  IServiceControl& scm = Scm();
  const ServiceHandle manager = scm.OpenManager();
  if (!manager) return false;
  const ServiceHandle service =
      scm.OpenService(manager, GetPrintServiceName(), (start ? SERVICE_START : SERVICE_STOP) | SERVICE_QUERY_STATUS);
  const bool done = service && (start ? scm.Start(service) : scm.Stop(service));
  if (service) scm.CloseHandle(service);
  scm.CloseHandle(manager);
  return done;
}

void CGAPMonitorRoot::OnExecuteClicked() {
  if (!Elevated()) {
    ShowScreenMessage(73);
    return;
  }
  if (ShowScreenMessage(61) != IDOK) return;
  if (!IsServiceInstalled(GetPrintServiceName().c_str(), Scm()) || !ControlService(true)) {
    ServiceErrorBox(GetHostWindow());
    return;
  }
  SetMonitorButtons(true);
  Redraw();
  StartPolling(notify_ ? notify_ : GetHostWindow());
}

void CGAPMonitorRoot::OnStopClicked() {
  if (!Elevated()) {
    ShowScreenMessage(73);
    return;
  }
  if (!IsServiceRunning(GetPrintServiceName().c_str(), Scm())) return;
  if (rememberedState_ == 1) {
    ShowScreenMessage(65);
    return;
  }
  if (ShowScreenMessage(74) != IDOK) return;
  int answer = 0;
  {
    CAPSrvProxy proxy;
    if (proxy.Connect() != kProxyConnected || !proxy.ResetCaches(answer)) answer = 0;
    proxy.Disconnect();
  }
  if (answer == 0 || !ControlService(false)) {
    ServiceErrorBox(GetHostWindow());
    return;
  }
  SetMonitorButtons(false);
  Redraw();
  StopPolling();
  runningLook_ = false;
  ShowServiceState(nullptr, false);
}

// ---- The dialog

CAPMonitorDlg::CAPMonitorDlg(HWND parent, CSheetDispParamManager* widths)
    : CDialog(DLG_AP_MONITOR, parent), root_(new CGAPMonitorRoot(CGRootMaster::GetInstance())), widths_(widths) {
  root_->Build();
  ApplyBaseFontSize(root_);
  SetForwarding(DLG_FORWARD_WHEEL);
}

CAPMonitorDlg::~CAPMonitorDlg() {
  root_->StopPolling();
  delete root_;
}

bool CAPMonitorDlg::OnInitDialog() {
  root_->RestoreColumnWidths(widths_ ? *widths_ : GetSheetDispParamManager());
  AttachRoot(root_);
  IServiceControl& scm = root_->serviceControl ? *root_->serviceControl : SystemServiceControl();
  const CString service = GetPrintServiceName();
  if (IsServiceInstalled(service.c_str(), scm) && IsServiceRunning(service.c_str(), scm)) {
    root_->SetMonitorButtons(true);
    root_->StartPolling(GetSafeHwnd());
  } else {
    root_->SetMonitorButtons(false);
  }
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{700, 444} : SIZE{1400, 834};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->LayoutAll();
  CenterWindow();
  SetCaption(33148u);
  ApplyUiFont();
  return true;
}

void CAPMonitorDlg::OnDestroy() {
  root_->StopPolling();
  root_->SaveColumnWidths(widths_ ? *widths_ : GetSheetDispParamManager());
}

bool CAPMonitorDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kApMonitorRefresh) return false;
  root_->OnServiceRefresh();
  *result = 0;
  return true;
}

}  // namespace ost
