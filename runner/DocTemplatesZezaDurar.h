// The runner's document templates: one table, one entry per template, registered in its order.
//
//   130  default document (takes what no other template claims and refuses to open it)
//   141  display and event data files: CViewerDocZezaDurar with the graph view
//   143  the same document's sheet view       (empty string: reached through the view commands)
//   140  the same document's circular view    (empty string)
//   142  the same document's list view        (empty string)
//   138  manual-sample files ".tmn;.kam" with their print-only view
//   139  report files ".tre;.kar;.rbi" with their print-only view
//
// A file goes to the template whose extension list names its extension (letter case aside), the
// first registered among equals; with none it falls to 130 and is not opened. Each entry makes its
// document and, for a document of it, its view; the frame's view commands make the views of an
// open data document through the entries 141, 140, 143 and 142.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/frame/DocManager.h"
#include "runner/TextPrintViews.h"

namespace ost {

class CZrViewZezaDurar;

inline constexpr UINT kZezaDurarDefaultTemplate = 130;
inline constexpr UINT kZezaDurarGraphTemplate = 141;
inline constexpr UINT kZezaDurarSheetTemplate = 143;
inline constexpr UINT kZezaDurarCircularTemplate = 140;
inline constexpr UINT kZezaDurarListTemplate = 142;
inline constexpr UINT kZezaDurarManualTemplate = 138;
inline constexpr UINT kZezaDurarReportTemplate = 139;

struct SZezaDurarTemplate {
  UINT id = 0;
  // A template whose filter extension lists several extensions joined by ';'.
  bool multiExtension = false;
  const char16_t* docString = u"";
  std::function<std::unique_ptr<CDocument>()> makeDocument;
  // The template's view for a document it made; null when the document has none.
  std::function<std::unique_ptr<CZrViewZezaDurar>(CDocument&)> makeView;
};

// The table in registration order.
const std::vector<SZezaDurarTemplate>& ZezaDurarTemplates();
// The entry of a template id; null for an id the runner has no template of.
const SZezaDurarTemplate* FindZezaDurarTemplate(UINT id);
// Registers every entry of the table, in order.
void RegisterZezaDurarTemplates(CDocManager& manager);

}  // namespace ost
