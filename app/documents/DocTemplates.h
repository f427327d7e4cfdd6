// Which document template opens a path: each template answers how sure it is, the document
// manager takes the most sure, and the first registered among equals.
//
// A multi-extension template lists its extensions in its filter-extension text joined by ';'
// (".tsd;.tse"); a path whose extension equals one of them (letter case aside) is native to it.
// A path already open in one of its documents is answered "already open" with that document.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/frame/DocManager.h"

namespace ost {

// Every piece between ';', in order; the piece after the last ';' too, even when empty.
std::vector<CString> SplitExtensions(const CString& text);
// The path's extension from the last '.' of its file name; empty when the name has none.
CString PathExtension(const CString& path);

// How sure a template with `filterExt` and the open documents `openPaths` is of `path`;
// `openIndex` is the matching open document (-1 when none).
EMatchConfidence MatchDocType(const CString& filterExt, const std::vector<CString>& openPaths, const CString& path,
                              int& openIndex);

// The index of the most sure answer, the first among equals; -1 when every answer is
// kNoAttempt or there is none.
int ChooseTemplate(const std::vector<EMatchConfidence>& answers);

}  // namespace ost
