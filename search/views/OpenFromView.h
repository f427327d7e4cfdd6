// The view's "Open" (and a double click on a row): the first selected row of the page in front
// opened with the view's link toggles, after the conditions on the screen were stored; a result
// that opened ends the dialog hosting the view with IDOK.
#pragma once

#include <cstdint>

namespace ost {

class CFileSearchCondManager;
class CGFileSearchRoot;

void OpenSearchResult(CGFileSearchRoot& view, int64_t row, CFileSearchCondManager& conditions);
// The same on the program's stored conditions.
void OpenSearchResult(CGFileSearchRoot& view, int64_t row);

}  // namespace ost
