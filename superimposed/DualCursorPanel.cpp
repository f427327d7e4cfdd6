#include "superimposed/DualCursorPanel.h"

namespace ost {

namespace {

CDualCursorDialog* g_dialog = nullptr;

}  // namespace

CGCursorInfoGroup::CGCursorInfoGroup(CGCore* parent, int id, int source)
    : CGGroup(parent, id, 3, 0, 0, 0, 0), source_(source) {}

void CGCursorInfoGroup::PrepareForPrint(int flag, CGDualDoc* document) {
  printForm_ = flag;
  printDocument_ = flag ? document : nullptr;
  ++prepares_;
}

SIZE CGCursorInfoGroup::GetPrintSize(int scale) const {
  const int k = scale < 1 ? 1 : scale;
  return SIZE{baseSize_.cx * k, baseSize_.cy * k};
}

CGDualCursorRoot::CGDualCursorRoot(CGCore* parent, int id, HWND host) : CGRoot(parent, id, 3, host, 0) {
  for (int i = 0; i < 2; ++i) groups_[i] = new CGCursorInfoGroup(this, i, i);
}

CGCursorInfoGroup* CGDualCursorRoot::GetGroup(int source) const {
  return source == 0 || source == 1 ? groups_[source] : nullptr;
}

void CGDualCursorRoot::SetPrintMode(int flag, CGDualDoc* document) {
  for (CGCursorInfoGroup* group : groups_) group->PrepareForPrint(flag, document);
}

void CGDualCursorRoot::OnNotify(int code, void* data) {
  if (code == 4 && !data) {
    document_ = nullptr;
    for (CGCursorInfoGroup* group : groups_) {
      if (group->IsInPrintForm()) group->PrepareForPrint(0, nullptr);
    }
  }
  CGRoot::OnNotify(code, data);
}

CDualCursorDialog::CDualCursorDialog() : root_(new CGDualCursorRoot(nullptr, 0, nullptr)) {}
CDualCursorDialog::~CDualCursorDialog() {
  if (g_dialog == this) g_dialog = nullptr;
  delete root_;
}

void CDualCursorDialog::PrepareForPrint(int flag, CGDualDoc* document) {
  if (shown_) root_->SetPrintMode(flag, document);
}

SIZE CDualCursorDialog::GetGroupPrintSize(int source, int scale) const {
  const CGCursorInfoGroup* group = root_->GetGroup(source);
  return group ? group->GetPrintSize(scale) : SIZE{0, 0};
}

void CDualCursorDialog::SetPage(int page) {
  for (int i = 0; i < 2; ++i) root_->GetGroup(i)->SetPage(page);
}

void CDualCursorDialog::PlaceForPrint(const RECT& rect, int scale) {
  printRect_ = rect;
  printScale_ = scale < 1 ? 1 : scale;
}

void CDualCursorDialog::PrintPage(CDC*, int page) { SetPage(page); }

CDualCursorDialog* GetDualCursorDialog() { return g_dialog; }
void SetDualCursorDialog(CDualCursorDialog* dialog) { g_dialog = dialog; }

}  // namespace ost
