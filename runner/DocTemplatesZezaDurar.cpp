/*
 * Builds the runner's template table once and serves it to two users: the document manager, which
 * gets each entry's id, string and document maker, and the frame, which looks entries up by id and
 * calls their view makers. The four data entries share one document maker and differ in the view
 * they build. Manual and report entries build their view on the report document held by the file's
 * own document.
 */
#include "runner/DocTemplatesZezaDurar.h"

#include "app/documents/TSVReportDocs.h"
#include "app/documents/ViewerDoc.h"
#include "runner/PrintViews.h"
#include "runner/ViewerDocZezaDurar.h"

namespace ost {
namespace {

// The document strings: "\n<type>\n<new name>\n<filter name>\n<filter extensions>\n<registry id>".
constexpr const char16_t* kDefaultDocString = u"\nDefault\nDefault\nDefault File(*.*)\n.*\n";
// The filter text names .tsd alone, but the field after it decides which extensions the template
// claims. The other three data entries have an empty string, so this one claims these extensions
// for all four.
constexpr const char16_t* kDisplayDocString =
    u"\nDisplay\nDisplay\nDisplay File(*.tsd)\n"
    u".tsd;.tse;.tds;.tev;.kld;.ksd;.kse;.kds;.kev;.kad;.kae;.kbd;.kbe;.pds;.pev;.yxe;.rld;.fen;.WLD;.WLC;.tsef;.tlk\n"
    u"Ktvw.Document\n";
constexpr const char16_t* kManualDocString = u"\nManual\nManual\nManual Sample File(*.tmn)\n.tmn;.kam\n";
constexpr const char16_t* kReportDocString = u"\nReport\nReport\nReport File(*.tre)\n.tre;.kar;.rbi\n";

SPendingDocument& NoPendingDocument() {
  static SPendingDocument none;
  return none;
}

std::unique_ptr<CDocument> MakeDataDocument() {
  auto doc = std::make_unique<CViewerDocZezaDurar>();
  doc->SetAddToRecent(0);
  return doc;
}

// Null when the document is not a viewer document. MakeDataView passes that null on to the view's
// constructor and still returns a view, unlike MakeReportView, which returns none.
CGDataDoc* DataOf(CDocument& document) {
  auto* viewer = dynamic_cast<CViewerDocBase*>(&document);
  return viewer ? viewer->GetDataDoc() : nullptr;
}

// A data document's view of one kind.
template <class View>
std::unique_ptr<CZrViewZezaDurar> MakeDataView(CDocument& document) {
  return std::make_unique<View>(DataOf(document));
}

// A report or manual-sample file's print-only view, on the shell's document of its kind.
template <class View>
std::unique_ptr<CZrViewZezaDurar> MakeReportView(CDocument& document) {
  auto* report = dynamic_cast<CKtvwTSVDocBase*>(&document);
  // The frame accepts a null view: it then keeps the title and shows nothing.
  if (!report || !report->GetReportDocument()) return nullptr;
  return std::make_unique<View>(report->GetReportDocument());
}

std::vector<SZezaDurarTemplate> MakeTable() {
  std::vector<SZezaDurarTemplate> table;
  // The view maker is empty here, and calling an empty std::function throws, so callers test
  // makeView first.
  table.push_back({kZezaDurarDefaultTemplate, false, kDefaultDocString,
                   [] { return std::make_unique<CKtvwDefaultDoc>(NoPendingDocument()); }, nullptr});
  table.push_back({kZezaDurarGraphTemplate, true, kDisplayDocString, MakeDataDocument,
                   MakeDataView<CViewerGraphViewZezaDurar>});
  table.push_back({kZezaDurarSheetTemplate, true, u"", MakeDataDocument, MakeDataView<CViewerSheetViewZezaDurar>});
  table.push_back(
      {kZezaDurarCircularTemplate, true, u"", MakeDataDocument, MakeDataView<CViewerCircularViewZezaDurar>});
  table.push_back({kZezaDurarListTemplate, true, u"", MakeDataDocument, MakeDataView<CViewerListViewZezaDurar>});
  table.push_back({kZezaDurarManualTemplate, true, kManualDocString,
                   [] { return std::make_unique<CKtvwTSVManualDoc>(); }, MakeReportView<CKtvwTSVManualViewZezaDurar>});
  table.push_back({kZezaDurarReportTemplate, true, kReportDocString,
                   [] { return std::make_unique<CKtvwTSVReportDoc>(); }, MakeReportView<CKtvwTSVReportViewZezaDurar>});
  return table;
}

}  // namespace

const std::vector<SZezaDurarTemplate>& ZezaDurarTemplates() {
  // Built on first use and const from then on, so the entry pointers that FindZezaDurarTemplate
  // hands out stay valid and need no release.
  static const std::vector<SZezaDurarTemplate> table = MakeTable();
  return table;
}

const SZezaDurarTemplate* FindZezaDurarTemplate(UINT id) {
  for (const SZezaDurarTemplate& entry : ZezaDurarTemplates())
    if (entry.id == id) return &entry;
  return nullptr;
}

void RegisterZezaDurarTemplates(CDocManager& manager) {
  for (const SZezaDurarTemplate& entry : ZezaDurarTemplates()) {
    // Entries with an empty string also take the multi-extension class. The view maker is not
    // registered; it is reached through the table.
    if (entry.multiExtension)
      manager.AddDocTemplate(std::make_unique<CMultiExtDocTemplate>(entry.id, entry.docString, entry.makeDocument));
    else
      manager.AddDocTemplate(std::make_unique<CDocTemplate>(entry.id, entry.docString, entry.makeDocument));
  }
}

}  // namespace ost
