// The frame's further-document kinds and the port of the integration data open dialog.
#include "app/shell/FrameDocuments.h"

#include "model/document/CommonDoc.h"
#include "model/document/DataDoc.h"

namespace ost {
namespace {

IIntegrationOpenDialog* integrationOpenDialog = nullptr;

}  // namespace

void CFrameChildDocument::NotifyFramework(int code) {
  if (CGCommonDoc* doc = GetFrameworkDoc()) doc->Notify(code, nullptr);
}

CGDataDoc* CKtvwTLogDoc::GetDataDoc() const { return CGCast<CGDataDoc>(GetFrameworkDoc()); }

void CDualDocument::NotifyFramework(int code) {
  if (IFrameDualDoc* dual = GetDualDoc()) dual->Notify(code);
}

IIntegrationOpenDialog* GetIntegrationOpenDialog() { return integrationOpenDialog; }
void SetIntegrationOpenDialog(IIntegrationOpenDialog* dialog) { integrationOpenDialog = dialog; }

}  // namespace ost
