/*
 * Finds the list window's copy interface by a dynamic cast, and hands out either the replacement
 * sources last set or a function-local default that takes the image marks from the document.
 */
#include "model/transfer/TransferPorts.h"

#include "model/document/DataDoc.h"

namespace ost {
namespace {

ITransferSources* g_sources = nullptr;

}  // namespace

IListWindowCopy* FindListWindowCopy(const CGDataDoc& doc) {
  return dynamic_cast<IListWindowCopy*>(doc.GetViewRoot(EViewRoot::kList));
}

const CImageDataManager* ITransferSources::GetImageMarks(const CGDataDoc& doc) const {
  return doc.GetImageDataManager();
}

ITransferSources& GetTransferSources() {
  static ITransferSources defaults;
  return g_sources ? *g_sources : defaults;
}

void SetTransferSources(ITransferSources* sources) { g_sources = sources; }

}  // namespace ost
