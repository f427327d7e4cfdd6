// Which document template opens a path.
#include "app/documents/DocTemplates.h"

#include "platform/PathCompare.h"

namespace ost {

// The result always holds at least one piece: a text without ';' comes back whole, and ".tsd;"
// gives ".tsd" and an empty piece.
std::vector<CString> SplitExtensions(const CString& text) {
  std::vector<CString> pieces;
  int start = 0;
  for (;;) {
    const int semicolon = text.Find(u';', start);
    if (semicolon < 0) {
      pieces.push_back(text.Mid(start));
      return pieces;
    }
    pieces.push_back(text.Mid(start, semicolon - start));
    start = semicolon + 1;
  }
}

CString PathExtension(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  const int dot = path.ReverseFind(u'.');
  // A dot before the last slash belongs to a folder: in "/a.b/file" the dot is at 2 and the slash
  // at 4, so the extension is empty.
  if (dot < 0 || dot < slash) return {};
  return path.Mid(dot);
}

EMatchConfidence MatchDocType(const CString& filterExt, const std::vector<CString>& openPaths, const CString& path,
                              int& openIndex) {
  openIndex = -1;
  // Open documents are compared before the extension, so a path already open wins even when its
  // extension is not in the filter.
  for (size_t i = 0; i < openPaths.size(); ++i) {
    if (PathsEqual(openPaths[i], path)) {
      openIndex = int(i);
      return EMatchConfidence::kYesAlreadyOpen;
    }
  }
  if (filterExt.IsEmpty()) return EMatchConfidence::kYesAttemptForeign;
  const CString extension = PathExtension(path);
  for (const CString& piece : SplitExtensions(filterExt))
    if (extension.CompareNoCase(piece) == 0) return EMatchConfidence::kYesAttemptNative;
  return EMatchConfidence::kYesAttemptForeign;
}

int ChooseTemplate(const std::vector<EMatchConfidence>& answers) {
  int best = -1;
  for (size_t i = 0; i < answers.size(); ++i) {
    if (answers[i] == EMatchConfidence::kNoAttempt) continue;
    // Strictly greater keeps the earlier of two equal answers; this relies on the enumerators
    // rising with sureness.
    if (best < 0 || int(answers[i]) > int(answers[size_t(best)])) best = int(i);
  }
  return best;
}

}  // namespace ost
