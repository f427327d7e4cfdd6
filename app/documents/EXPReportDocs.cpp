// The manual-sample and report documents a parent program opens with a document number.
#include "app/documents/EXPReportDocs.h"

#include "model/document/DocumentPorts.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "screens/ZRRoot.h"
#include "ui/framework/Root.h"

namespace ost {

void CEXPDocumentNumber::Request(const CString& path) {
  if (number_ != 0) return;
  // The frame excludes no framework document of its own for these documents.
  number_ = GetDataDocApplication().ActivateOrForwardFile(path.c_str(), nullptr);
}

bool CEXPDocumentNumber::IsSamePath(const char16_t* path, const CString& documentPath) {
  return path && documentPath.CompareNoCase(path) == 0;
}

void CEXPDocumentNumber::NotifyClosed() const {
  if (number_ != 0) GetDataDocApplication().NotifyFrameDocumentClosed(number_, nullptr);
}

void CEXPDocumentNumber::BringToFront(const CGCore& doc) {
  const auto* root = CGCast<CGRoot>(doc.FindChildByClass(&CGRoot::kClassDesc));
  HWND host = root ? root->GetHostWindow() : nullptr;
  HWND frame = host ? ost::GetParent(host) : nullptr;
  HWND client = frame ? ost::GetParent(frame) : nullptr;
  if (!client) return;
  if (IsIconic(frame)) SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(frame), 0);
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
}

}  // namespace ost
