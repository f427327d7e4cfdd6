// The pages' lists until the File List and Link List sheets are made here: each page gets an
// empty skinned sheet (no columns, no rows), so that the view's selection, "Open" and double
// click already work on whatever sheet a page holds.
#include "search/views/FileSearchRoot.h"
#include "ui/framework/PageController.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

void EmptySheet(CGTabPage* page) {
  auto* sheet = new CGSkSheet(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 1, 16, 0, 16);
  new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
}

}  // namespace

void CGFileSearchRoot::BuildFileListSheet(CGTabPage* page) { EmptySheet(page); }

void CGFileSearchRoot::BuildLinkListSheet(CGTabPage* page) { EmptySheet(page); }

}  // namespace ost
