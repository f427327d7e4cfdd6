// The least view base, the file-facts view and the empty default view.
#include "app/views/ViewerViews.h"

#include <ctime>

#include "app/views/ViewerDocument.h"
#include "model/document/DataDoc.h"
#include "platform/gdi/DC.h"
#include "platform/window/MessageQueue.h"

namespace ost {
namespace {

// Holds back window resizes for the views built on the base, and lists a document's file facts as
// lines of text. While deferral is on, WM_SIZE messages are queued; switching it off replays only
// the last one. The facts are read from the document again at each draw, so the view keeps no copy
// that could grow stale. Times are written in UTC, whatever the local zone.
CString FormatTime(const SPreciseTime& t) {
  std::time_t seconds = static_cast<std::time_t>(t.seconds);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  CString text;
  text.Format(u"%04d/%02d/%02d %02d:%02d:%02d UTC", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
              parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

}  // namespace

bool CZrViewBase::DeferMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!resizeDeferred_ || message != WM_SIZE) return false;
  resizeQueue_.push_back({wParam, lParam});
  return true;
}

void CZrViewBase::SetResizeDeferred(int value) {
  resizeDeferred_ = value;
  if (value != 0 || resizeQueue_.empty()) return;
  const ResizeMsgParam last = resizeQueue_.back();
  // Flag and queue are cleared before sending, because the message comes back through DeferMessage
  // and would be queued again otherwise.
  resizeQueue_.clear();
  if (hwnd_) SendMessage(hwnd_, WM_SIZE, last.wParam, last.lParam);
}

CString CFileFactsView::GetWindowTitle() const {
  CString title;
  if (const CGDataDoc* data = doc_.GetDataDoc()) data->GetGraphWindowTitle(title);
  return title;
}

std::vector<CString> CFileFactsView::FactLines() const {
  std::vector<CString> lines;
  const CGDataDoc* data = doc_.GetDataDoc();
  if (!data) return lines;
  const CString path = doc_.GetPathName();
  // Without a slash ReverseFind gives -1, so Mid starts at 0 and the whole path is shown.
  lines.push_back(CString(u"File: ") + path.Mid(path.ReverseFind(u'/') + 1));
  lines.push_back(CString(u"Device type: ") + data->GetModelName());
  CString counts;
  counts.Format(u"Channels: %d   Data: %lld", data->GetTotalChannelCount(),
                static_cast<long long>(data->GetDataCount()));
  lines.push_back(counts);
  // An empty file has no first or last time, so its list ends with the counts.
  if (data->GetDataCount() > 0) {
    lines.push_back(CString(u"First data: ") + FormatTime(data->GetStartTime()));
    lines.push_back(CString(u"Last data: ") + FormatTime(data->GetLastDataTime(data->GetDataCount())));
  }
  return lines;
}

void CFileFactsView::OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(look.text);
  int y = content.top + 6;
  for (const CString& line : FactLines()) {
    dc.TextOut(content.left + 6, y, line);
    y += 18;
  }
}

}  // namespace ost
