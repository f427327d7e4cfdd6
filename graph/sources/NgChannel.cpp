/*
 * Answers three label kinds with fixed texts; any other kind leaves the caller's string unchanged.
 */
#include "graph/sources/NgChannel.h"

namespace ost {

void CGNgChannel::GetLabel(int kind, CString* text) const {
  switch (kind) {
    case CG_LABEL_NAME: *text = u"CH001"; break;
    case CG_LABEL_TAG_NO: *text = u"TagNo001"; break;
    case CG_LABEL_COMMENT: *text = u"TagComment001"; break;
    default: break;
  }
}

}  // namespace ost
