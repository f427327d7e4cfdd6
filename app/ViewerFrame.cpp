/*
 * Runs the viewer's main window, where window messages, document opens, painting and requests from
 * other processes meet. Procedure finds the frame through the window's user data and passes
 * messages on to Handle. An open resolves the path, matches it against kTemplates, loads a
 * CGDataDoc and appends it to documents_, into which active_ is an index. Errors are posted, so an
 * open returns before its box appears. Create comes before UseProfile and ServeChannel, since
 * without a window the first restores no placement and the second watches no descriptor.
 */
#include "app/ViewerFrame.h"

#include <poll.h>
#include <sys/stat.h>

#include <ctime>

#include "app/DocTemplates.h"
#include "app/FrameBars.h"
#include "app/FrameProfile.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "platform/Locale.h"
#include "platform/PathCompare.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "settings/DualSettingFile.h"
#include "settings/SettingFile.h"

namespace ost {
namespace {

// The two templates registered so far, in their order: the default document first (it takes
// no extension and opens nothing), then the display data document.
struct STemplate {
  int id;
  const char16_t* filterExt;
  bool opensData;
};
// OpenDocumentFile pushes one answer for each row, in order, so answers[i] belongs to
// kTemplates[i] and the chosen index is valid for both.
constexpr STemplate kTemplates[] = {
    {130, u"", false},
    {141,
     u".tsd;.tse;.tds;.tev;.kld;.ksd;.kse;.kds;.kev;.kad;.kae;.kbd;.kbe;.pds;.pev;.yxe;.rld;.fen;.WLD;.WLC;.tsef;.tlk",
     true},
};

constexpr int kMenuBarHeight = 20;
constexpr int kToolBarHeight = 26;
constexpr int kStatusBarHeight = 22;
constexpr int kPaneTitleHeight = 20;

// The two looks of "GUI Style": window face, text, pane background, captions, buttons.
struct SLook {
  COLORREF face, text, pane, caption, activeCaption, button, workspace, line;
};
constexpr SLook kLightLook = {RGB(240, 240, 240), RGB(0, 0, 0),       RGB(255, 255, 255), RGB(200, 214, 232),
                              RGB(153, 180, 209), RGB(120, 144, 176), RGB(171, 171, 171), RGB(180, 180, 180)};
constexpr SLook kDarkLook = {RGB(45, 45, 48),  RGB(230, 230, 230), RGB(51, 51, 51), RGB(63, 63, 70),
                             RGB(0, 122, 204), RGB(110, 130, 160), RGB(30, 30, 30), RGB(90, 90, 90)};

// gmtime_r counts from the start of 1970, so 86400 seconds give "1970/01/02 00:00:00 UTC". tm_year
// counts from 1900 and tm_mon from 0, hence the two additions.
CString FormatTime(const SPreciseTime& t) {
  std::time_t seconds = static_cast<std::time_t>(t.seconds);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  CString text;
  text.Format(u"%04d/%02d/%02d %02d:%02d:%02d UTC", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
              parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// A path that cannot be converted or looked up counts as no folder, so callers need a separate
// test that the file exists. stat follows links, so a link to a folder is a folder here.
bool IsFolder(const CString& path) {
  std::string utf8;
  struct stat st {};
  return PathToUtf8(path.view(), utf8) && stat(utf8.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

struct CViewerFrame::SDocument {
  std::unique_ptr<CGDataDoc> doc;
  CString path;
};

// What the data documents ask of the application: the error box, the batch groups, the
// documents open.
class CViewerFrame::CApplicationPort : public IDataDocApplication {
 public:
  // The port is registered for as long as it lives: documents reach the frame through it, so it
  // has to exist before the first one is made.
  explicit CApplicationPort(CViewerFrame& frame) : frame_(frame) { SetDataDocApplication(this); }
  ~CApplicationPort() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override { return frame_.errors_.Show(code); }
  CGBatchGroupMgr* GetBatchGroupMgr() override { return &batches_; }
  // The pointers stay owned by documents_ and hold only until their document closes. A document
  // still loading is not among them, because it is appended after its load succeeds.
  std::vector<CGDataDoc*> GetOpenDataDocs() const override {
    std::vector<CGDataDoc*> docs;
    for (const auto& d : frame_.documents_) docs.push_back(d->doc.get());
    return docs;
  }

 private:
  CViewerFrame& frame_;
  CGBatchGroupMgr batches_;
};

CViewerFrame::CViewerFrame() : port_(std::make_unique<CApplicationPort>(*this)) {}

CViewerFrame::~CViewerFrame() {
  if (server_) UnwatchFileDescriptor(server_->Descriptor());
  // After a normal close hwnd_ still holds the old handle, so IsWindow decides whether there is
  // anything left to destroy.
  if (hwnd_ && IsWindow(hwnd_)) {
    // With the user data cleared, Procedure sends the messages of this destroy to DefWindowProc.
    // Handle therefore sees no WM_DESTROY and posts no quit message, which is why the descriptor
    // is unwatched above and not left to that case.
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // Documents go before the port their close reports to.
  documents_.clear();
}

bool CViewerFrame::Create(RECT placement) {
  const CString className = MainWindowClassName();
  WNDCLASS existing;
  // The class is registered once; a second frame finds it and reuses it.
  if (!GetClassInfo(className, existing)) {
    WNDCLASS cls;
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = &CViewerFrame::Procedure;
    cls.background = kLightLook.face;
    cls.lpszClassName = className.c_str();
    if (!RegisterClass(cls)) return false;
  }
  hwnd_ = CreateWindowEx(0, className, u"Ostrevan", WS_OVERLAPPEDWINDOW, placement.left, placement.top,
                         placement.right - placement.left, placement.bottom - placement.top, nullptr, 0, nullptr);
  if (!hwnd_) return false;
  // Messages sent during CreateWindowEx find no frame and get the default handling. From here on
  // they reach Handle.
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  // errors_ takes its window first, because postedErrors_ is built from it on the next line.
  errors_ = CErrorMessage(hwnd_);
  postedErrors_ = std::make_unique<CPostedErrorBoxes>(errors_);
  ShowWindow(hwnd_, SW_SHOW);
  return true;
}

LRESULT CViewerFrame::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CViewerFrame*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT CViewerFrame::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(hwnd_);
      if (dc.IsValid()) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        Paint(dc, client);
      }
      return 0;
    }
    case kMsgShowError: return postedErrors_ ? postedErrors_->OnShowErrorMessage(int(wParam), nullptr) : 1;
    case kMsgCloseViewer: CloseRequest(); return 1;
    case kMsgChannelReady:
      if (server_) {
        server_->ServePending([this](const SChannelMessage& m) { return DispatchViewerMessage(*this, m); });
        // Serving can set closing_ through a close request, so the state is tested again before
        // the descriptor is watched for the next message. A closing frame asks for no more.
        if (server_ && !closing_) WatchFileDescriptor(server_->Descriptor(), POLLIN, hwnd_, kMsgChannelReady);
      }
      return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY:
      if (server_) UnwatchFileDescriptor(server_->Descriptor());
      server_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
  }
}

// The pointer is kept for the writing in OnClose, so the profile must outlive the window. A null
// profile leaves the recent list and placement as they are.
void CViewerFrame::UseProfile(CWinAppProfile* profile, bool writeBack) {
  profile_ = profile;
  writeBack_ = writeBack;
  if (!profile_) return;
  recent_ = LoadRecentFiles(*profile_, kRecentFileCount);
  if (hwnd_) {
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(hwnd_, &placement)) {
      // The window's present placement is read first, so the restore starts from a filled
      // structure.
      RestoreWindowPlacement(*profile_, placement);
      SetWindowPlacement(hwnd_, &placement);
    }
  }
}

void CViewerFrame::OnClose() {
  // Set before anything else, so that AcceptsCopyData refuses other processes while the close is
  // under way.
  closing_ = true;
  if (!IsWindowEnabled(hwnd_)) {
    // A modal window is up: cancel it and try again, a bounded number of times, so that one
    // that ignores the cancel cannot keep the close going round for ever.
    HWND popup = GetLastActivePopup(hwnd_);
    if (popup && popup != hwnd_) SendMessage(popup, WM_COMMAND, WPARAM(IDCANCEL), 0);
    // With a limit of 20, tries 1 to 20 post WM_CLOSE again. Try 21 resets the count, clears
    // closing_ and leaves the frame open and accepting messages again.
    if (++closeRetries_ > kMaxCloseRetries) {
      closeRetries_ = 0;
      closing_ = false;
      return;
    }
    PostMessage(hwnd_, WM_CLOSE, 0, 0);
    return;
  }
  closeRetries_ = 0;
  // Written before DestroyWindow, since the placement can only be read from a window that still
  // exists.
  if (profile_ && writeBack_) {
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(hwnd_, &placement)) SaveWindowPlacement(*profile_, placement);
    SaveRecentFiles(*profile_, recent_);
  }
  DestroyWindow(hwnd_);
}

// The frame does not own the server: it watches the descriptor and drops the pointer at
// WM_DESTROY, so the caller keeps the server alive until then.
void CViewerFrame::ServeChannel(CChannelServer* server) {
  server_ = server;
  if (server_ && hwnd_) WatchFileDescriptor(server_->Descriptor(), POLLIN, hwnd_, kMsgChannelReady);
}

void CViewerFrame::PostError(int code) {
  // Kept even when there is no window to post to, so LastPostedError answers either way.
  lastPostedError_ = code;
  if (hwnd_) PostMessage(hwnd_, kMsgShowError, WPARAM(code), 0);
}

void CViewerFrame::AddRecentFile(const CString& path) {
  // Without a slash the result is -1, and Mid(0) then takes the whole path as the name.
  const int slash = path.ReverseFind(u'/');
  // Temporary files of the frame's own commands never enter the list.
  if (path.Mid(slash + 1).Left(3) == u"~!~") return;
  for (auto it = recent_.begin(); it != recent_.end(); ++it) {
    if (*it == path) {
      recent_.erase(it);
      break;
    }
  }
  // The old entry is gone by now, so reopening a listed file moves it to the front without a
  // duplicate. With eight entries held, a new path makes nine and the resize drops the oldest.
  recent_.insert(recent_.begin(), path);
  if (recent_.size() > size_t(kRecentFileCount)) recent_.resize(kRecentFileCount);
}

EOpenResult CViewerFrame::OpenDocumentFile(const CString& given, bool addToRecentFiles) {
  if (given.IsEmpty() || IsFolder(given) || !IsExistingFile(given)) {
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  // The comparisons below and the stored document path use the resolved form.
  const CString path = ResolvePath(given);
  if (PathExtension(path).CompareNoCase(u".lkt") == 0) {
    for (size_t i = 0; i < documents_.size(); ++i) {
      if (PathsEqual(documents_[i]->path, path)) {
        active_ = int(i);
        return EOpenResult::kAlreadyOpen;
      }
    }
    return OpenLinkSettings(path);
  }
  if (PathExtension(path).CompareNoCase(u".ovd") == 0) {
    // The superimposed display reads its settings file first; the display itself is not built
    // yet, so even a file that reads opens nothing.
    CDualSettingFile settings;
    settings.Load(path);
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  std::vector<CString> openPaths;
  for (const auto& d : documents_) openPaths.push_back(d->path);
  std::vector<EMatchConfidence> answers;
  int openIndex = -1;
  // Only a template that opens data is given the open paths, so a match index can come only from
  // such a row; openIndex keeps it for the already-open case.
  for (const STemplate& t : kTemplates) {
    int index = -1;
    answers.push_back(MatchDocType(t.filterExt, t.opensData ? openPaths : std::vector<CString>{}, path, index));
    if (index >= 0) openIndex = index;
  }
  const int chosen = ChooseTemplate(answers);
  // No document is made here, so a pending number and host stay held for a later open.
  if (chosen >= 0 && answers[size_t(chosen)] == EMatchConfidence::kYesAlreadyOpen) {
    active_ = openIndex;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, true);
    return EOpenResult::kAlreadyOpen;
  }
  if (chosen < 0 || !kTemplates[chosen].opensData) {
    // The default document opens no file.
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  auto entry = std::make_unique<SDocument>();
  entry->path = path;
  // Copied because the pending number is cleared before the load, while a failed load still has to
  // report it.
  const uint32_t number = pendingNumber_;
  entry->doc = std::make_unique<CGDataDoc>(nullptr, 0, nullptr, int(pendingNumber_),
                                           pendingHost_.IsEmpty() ? nullptr : pendingHost_.c_str(),
                                           pendingLinkFile_.IsEmpty() ? nullptr : pendingLinkFile_.c_str());
  pendingLinkFile_.Empty();
  // Only the first document made afterwards takes them, whether its file loads or not.
  pendingNumber_ = 0;
  pendingHost_.Empty();
  int loaded = 0;
  // Cleared before the load so that a flag left by an earlier one cannot choose this one's error
  // code. A bad_alloc sets it again and then takes the same path as a refused load.
  GetDataDocApplication().SetOutOfMemory(false);
  try {
    entry->doc->NewDocument();
    loaded = entry->doc->LoadDocument(path);
  } catch (const std::bad_alloc&) {
    GetDataDocApplication().SetOutOfMemory(true);
    loaded = 0;
  }
  if (!loaded) {
    const bool outOfMemory = GetDataDocApplication().IsOutOfMemory();
    GetDataDocApplication().SetOutOfMemory(false);
    PostError(outOfMemory ? kErrorInsufficientMemory : kErrorCannotRead);
    // The parent numbered a file that did not open: it is closed as far as the parent knows.
    entry.reset();
    // The failed entry was never in documents_, so the number is held back only if another open
    // document carries it.
    ReportClosedNumber(number);
    return EOpenResult::kFailed;
  }
  documents_.push_back(std::move(entry));
  active_ = int(documents_.size()) - 1;
  if (addToRecentFiles) AddRecentFile(path);
  if (hwnd_) InvalidateRect(hwnd_, nullptr, true);
  return EOpenResult::kOpened;
}

// Works together with OpenDocumentFile, which calls it for a link file and is called back for the
// data file. The link path travels between them in pendingLinkFile_, which the constructor of the
// new document receives.
EOpenResult CViewerFrame::OpenLinkSettings(const CString& path) {
  CSettingFile settings;
  if (settings.Load(path) != 1) {
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  const CString name(settings.LinkHeader().fileName);
  // For "/d/a.lkt" the slash is at 2 and the folder is "/d/", so a stored "b.tsd" becomes
  // "/d/b.tsd". A stored "../b.tsd" is refused for its slash.
  const int slash = path.ReverseFind(u'/');
  const CString folder = path.Left(slash + 1);
  // The stored name comes from the file: only a plain name of a file beside the link file.
  const bool plain = !name.IsEmpty() && name.Find(u'/') < 0 && name.Find(u'\\') < 0 && name != u"." && name != u"..";
  CString dataFile;
  dataFile.Format(u"%s%s%s", u"", folder.c_str(), name.c_str());
  if (!plain || !IsPathInsideFolder(dataFile, folder) || !IsExistingFile(dataFile)) {
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  pendingLinkFile_ = path;
  const EOpenResult result = OpenDocumentFile(dataFile, true);
  // If the data file was already open no document took the link path; emptying it keeps it from
  // reaching a later, unrelated one.
  pendingLinkFile_.Empty();
  return result;
}

// Callers must have taken the document out of documents_ first, or the search finds it and nothing
// is sent. Number 0 means that no parent gave one.
void CViewerFrame::ReportClosedNumber(uint32_t number) {
  if (number == 0 || !toParent_) return;
  for (size_t i = 0; i < documents_.size(); ++i)
    if (DocumentNumber(i) == number) return;
  toParent_(kMsgDocumentClosedToParent, number);
}

void CViewerFrame::CloseDocument(size_t index) {
  if (index >= documents_.size()) return;
  // Read before the erase, which destroys the document that holds it.
  const uint32_t number = DocumentNumber(index);
  documents_.erase(documents_.begin() + std::ptrdiff_t(index));
  // Keeps active_ within the list: closing the last of three while it is active turns 2 into 1,
  // and closing the only document gives -1.
  if (active_ >= int(documents_.size())) active_ = int(documents_.size()) - 1;
  ReportClosedNumber(number);
  if (hwnd_) InvalidateRect(hwnd_, nullptr, true);
}

void CViewerFrame::SetPendingDocument(uint32_t number, const CString& hostName) {
  pendingNumber_ = number;
  pendingHost_ = hostName;
}

// The number was given to the document as an int; the cast brings back the unsigned value the
// parent knows.
uint32_t CViewerFrame::DocumentNumber(size_t index) const {
  return index < documents_.size() ? uint32_t(documents_[index]->doc->GetDocNumber()) : 0;
}

CString CViewerFrame::DocumentHostName(size_t index) const {
  return index < documents_.size() ? documents_[index]->doc->GetHostName() : CString();
}

std::vector<CString> CViewerFrame::DocumentLines(size_t index) const {
  std::vector<CString> lines;
  if (index >= documents_.size()) return lines;
  const CGDataDoc& doc = *documents_[index]->doc;
  CString title;
  doc.GetGraphWindowTitle(title);
  lines.push_back(title);
  const CString& path = documents_[index]->path;
  lines.push_back(CString(u"File: ") + path.Mid(path.ReverseFind(u'/') + 1));
  lines.push_back(CString(u"Device type: ") + doc.GetModelName());
  CString counts;
  counts.Format(u"Channels: %d   Data: %lld", doc.GetTotalChannelCount(), static_cast<long long>(doc.GetDataCount()));
  lines.push_back(counts);
  // An empty document has no first or last time to ask for, so its pane ends after the counts.
  if (doc.GetDataCount() > 0) {
    lines.push_back(CString(u"First data: ") + FormatTime(doc.GetStartTime()));
    lines.push_back(CString(u"Last data: ") + FormatTime(doc.GetLastDataTime(doc.GetDataCount())));
  }
  return lines;
}

void CViewerFrame::Paint(CDC& dc, const RECT& client) {
  const SLook& look = GetGuiStyle() == kGuiStyleDark ? kDarkLook : kLightLook;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  dc.FillSolidRect(client, look.face);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(look.text);
  CFont* font = StockFont(DEFAULT_GUI_FONT);
  CFont* old = font ? dc.SelectObject(font) : nullptr;

  // Menu bar.
  int x = 8;
  for (const CString& popup : MainMenuPopups()) {
    const CString shown = MenuTextShown(popup);
    dc.TextOut(x, 3, shown);
    x += dc.GetTextExtent(shown).cx + 16;
  }
  // Main tool bar: a 16 x 16 placeholder a button, a gap a separator, the grid drop-downs as text.
  int top = kMenuBarHeight;
  dc.FillSolidRect(RECT{0, top, width, top + 1}, look.line);
  x = 6;
  for (int command : MainToolBarButtons()) {
    // Buttons stop where the next would not fit. At width 100, plain buttons start at 6, 29, 52
    // and 75; the next would start at 98 and ends the row.
    if (x + 24 > width) break;
    if (command == kToolBarSeparator) {
      dc.FillSolidRect(RECT{x + 2, top + 4, x + 3, top + kToolBarHeight - 4}, look.line);
      x += 6;
      continue;
    }
    const CString dropDown = DropDownButtonText(command);
    if (!dropDown.IsEmpty()) {
      dc.TextOut(x + 2, top + 6, dropDown);
      x += dc.GetTextExtent(dropDown).cx + 8;
      continue;
    }
    dc.FillSolidRect(RECT{x + 3, top + 5, x + 19, top + 21}, look.button);
    x += 23;
  }
  // Document panes, cascaded.
  top += kToolBarHeight;
  const int bottom = height - kStatusBarHeight;
  dc.FillSolidRect(RECT{0, top, width, bottom}, look.workspace);
  for (size_t i = 0; i < documents_.size(); ++i) {
    const int offset = int(i) * 24;
    // Each pane starts 24 further right and down but keeps the same right and bottom edges, so
    // panes shrink. At height 600 the first is 516 high and the twentieth 60; the next, at 36,
    // ends the loop, as all after it would be smaller still. Later panes cover earlier ones, and
    // active_ changes only the caption colour.
    RECT pane{8 + offset, top + 8 + offset, width - 8, bottom - 8};
    if (pane.right - pane.left < 80 || pane.bottom - pane.top < 60) break;
    dc.FillSolidRect(pane, look.pane);
    dc.FillSolidRect(RECT{pane.left, pane.top, pane.right, pane.top + kPaneTitleHeight},
                     int(i) == active_ ? look.activeCaption : look.caption);
    const std::vector<CString> lines = DocumentLines(i);
    int y = pane.top + 3;
    for (size_t l = 0; l < lines.size(); ++l) {
      dc.TextOut(pane.left + 6, y, lines[l]);
      // The first step clears the caption strip: lines start 3, 29 and 47 below the pane's top,
      // then every 18.
      y += l == 0 ? kPaneTitleHeight + 6 : 18;
    }
  }
  // Status bar: the message pane and the indicator panes of the thread's language, right to left.
  dc.FillSolidRect(RECT{0, bottom, width, height}, look.face);
  dc.FillSolidRect(RECT{0, bottom, width, bottom + 1}, look.line);
  dc.TextOut(6, bottom + 4, u"Ready");
  const std::vector<int> panes = StatusIndicators(LANGIDFROMLCID(GetThreadLocale()));
  int right = width - 6;
  for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
    const char16_t* name = *it == kIndicatorCaps     ? u"CAP"
                           : *it == kIndicatorNum    ? u"NUM"
                           : *it == kIndicatorScroll ? u"SCRL"
                           : *it == kIndicatorKana   ? u"KANA"
                                                     : nullptr;
    // An indicator without a name here takes no room, so its neighbours close up.
    if (!name) continue;
    // At width 800 a name 30 wide moves right from 794 to 754: its divider stands at 752 and its
    // text runs from 757 to 787.
    right -= dc.GetTextExtent(name).cx + 10;
    dc.FillSolidRect(RECT{right - 2, bottom + 3, right - 1, height - 3}, look.line);
    dc.TextOut(right + 3, bottom + 4, name);
  }
  // The stock font must not stay selected once the caller's DC ends.
  if (old) dc.SelectObject(old);
}

void CViewerFrame::OpenFromParent(const SOpenFileRecord& record) {
  // The record's number and host go to the document it opens; an empty host clears the one held.
  SetPendingDocument(record.documentNumber, record.hostName);
  ShowWindowRequest(SW_RESTORE);
  OpenDocumentFile(record.path, record.addToRecentFiles != 0);
  // If the file was already open under another number, no document matches and the one the open
  // made active stays so; the window still comes forward.
  BringDocumentNumberToFront(record.documentNumber);
}

// Sets no pending number or host, unlike OpenFromParent.
void CViewerFrame::OpenFromViewer(const SOpenFileRecord& record) {
  ShowWindowRequest(SW_RESTORE);
  OpenDocumentFile(record.path, record.addToRecentFiles != 0);
}

void CViewerFrame::ProcessOpenFileInfo(const CString&) {
  // The open-file-info files are read by a later part of the shell; until then nothing opens.
}

void CViewerFrame::BringDocumentNumberToFront(uint32_t number) {
  if (!hwnd_) return;
  // Number 0 only raises the window. If several documents share a number the last becomes active,
  // as the loop runs to the end.
  if (number != 0) {
    for (size_t i = 0; i < documents_.size(); ++i)
      if (DocumentNumber(i) == number) active_ = int(i);
    InvalidateRect(hwnd_, nullptr, true);
  }
  if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  SetForegroundWindow(hwnd_);
}

void CViewerFrame::ShowWindowRequest(int showCommand) {
  // Restoring only when minimised keeps a maximised window from shrinking to its normal size.
  if (hwnd_ && (showCommand != SW_RESTORE || IsIconic(hwnd_))) ShowWindow(hwnd_, showCommand);
}

void CViewerFrame::CloseRequest() {
  closing_ = true;
  // Posted, not called, so the sender gets its answer before the window goes.
  if (hwnd_) PostMessage(hwnd_, WM_CLOSE, 0, 0);
}

}  // namespace ost
