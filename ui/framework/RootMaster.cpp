#include "ui/framework/RootMaster.h"

#include "ui/framework/ResourceCaches.h"
#include "ui/framework/ToolTip.h"

namespace ost {

namespace {

CGRootMaster* g_instance = nullptr;

void ForgetManagerOfInstance(const CGCore* manager) {
  if (g_instance) g_instance->ForgetManager(manager);
}

}  // namespace

void CGDataManager::DeleteAll() {
  while (CGCore* c = GetFirstChild()) delete c;
}

CGStocker::~CGStocker() { ForgetManagerOfInstance(this); }
CGClipboard::~CGClipboard() { ForgetManagerOfInstance(this); }

CGSharedMemoryManager::~CGSharedMemoryManager() { ForgetManagerOfInstance(this); }

void* CGSharedMemoryManager::Open(const CString& name, size_t size, int mode, int* existed) {
  *existed = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGSharedMemory* entry = CGCast<CGSharedMemory>(c);
    if (entry && entry->section.IsOpen() && entry->name == name) {
      *existed = 1;
      return entry->GetView();
    }
  }
  CGSharedMemory* entry = CGNew<CGSharedMemory>(this, 0);
  if (!entry) return nullptr;
  bool before = false;
  if (!entry->section.Open(name, size, mode, &before)) {
    delete entry;
    return nullptr;
  }
  entry->name = name;
  entry->existed = before ? 1 : 0;
  *existed = entry->existed;
  return entry->GetView();
}

void CGSharedMemoryManager::Close(const CString& name) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGSharedMemory* entry = CGCast<CGSharedMemory>(c);
    if (entry && entry->section.IsOpen() && entry->name == name) {
      entry->section.Close();
      entry->name.Empty();
      return;
    }
  }
}

void CGSharedMemoryManager::CloseAll() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGSharedMemory* entry = CGCast<CGSharedMemory>(c)) {
      entry->section.Close();
      entry->name.Empty();
    }
  }
}

CGRootMaster::CGRootMaster(CGCore* parent, int id) : CGCore(parent, id) { g_instance = this; }

CGRootMaster::~CGRootMaster() {
  tooltip_.reset();
  if (g_instance == this) g_instance = nullptr;
  // The children go with CGCore's destructor; nothing may reach the managers meanwhile.
  sharedMemory_ = nullptr;
  fonts_ = nullptr;
  bitmaps_ = nullptr;
  pictures_ = nullptr;
  clipboard_ = nullptr;
  stock_ = nullptr;
}

CGRootMaster* CGRootMaster::GetInstance() { return g_instance; }

void CGRootMaster::CreateManagers() {
  if (!fonts_) fonts_ = CGNew<CGFontManager>(this, 0);
  if (!bitmaps_) bitmaps_ = CGNew<CGBitmapManager>(this, 0);
  if (!clipboard_) clipboard_ = CGNew<CGClipboard>(this, 0);
  if (!stock_) stock_ = CGNew<CGStocker>(this, 0);
  if (!sharedMemory_) sharedMemory_ = CGNew<CGSharedMemoryManager>(this, 0);
  if (!pictures_) pictures_ = CGNew<CGPictureManager>(this, 0);
  if (!tooltip_) {
    tooltip_.reset(CGNew<CToolTip>(this));
    if (tooltip_) tooltip_->Create();
  }
}

void CGRootMaster::SetTooltipFont(const LOGFONTW& logFont) {
  if (tooltip_) tooltip_->SetFont(logFont);
}

void CGRootMaster::SetTooltipText(const CString& text) {
  if (tooltip_) tooltip_->SetText(text);
}

void CGRootMaster::ShowTooltipWindow(int flag) {
  if (tooltip_) tooltip_->Show(flag);
}

CGFont* CGRootMaster::GetFontIndirect(const LOGFONTW& logFont) { return fonts_ ? fonts_->Lookup(logFont) : nullptr; }

CGFont* CGRootMaster::GetFontByFace(const char16_t* face, int height, int style, int escapement) {
  return fonts_ ? fonts_->Lookup(CGMakeFontRecord(face, height, style, escapement)) : nullptr;
}

CGFont* CGRootMaster::GetFont(int height, int style, int escapement) {
  return fonts_ ? fonts_->Lookup(CGMakeFontRecord(nullptr, height, style, escapement)) : nullptr;
}

CGBitmap* CGRootMaster::GetBitmap(int resourceId) { return bitmaps_ ? bitmaps_->Lookup(resourceId) : nullptr; }

CGPicture* CGRootMaster::GetPicture(const CString& path) { return pictures_ ? pictures_->Lookup(path) : nullptr; }

void CGRootMaster::ForgetManager(const CGCore* manager) {
  if (manager == sharedMemory_) sharedMemory_ = nullptr;
  if (manager == fonts_) fonts_ = nullptr;
  if (manager == bitmaps_) bitmaps_ = nullptr;
  if (manager == pictures_) pictures_ = nullptr;
  if (manager == clipboard_) clipboard_ = nullptr;
  if (manager == stock_) stock_ = nullptr;
}

void CGRootMaster::Recycle(CGCore* node) {
  if (!node) return;
  if (!stock_) {
    delete node;
    return;
  }
  const CGClassDesc* kind = node->GetClassDesc();
  CGSubStocker* target = nullptr;
  for (CGCore* c = stock_->GetFirstChild(); c && !target; c = c->GetNextSibling()) {
    CGSubStocker* s = CGCast<CGSubStocker>(c);
    if (s && s->classDesc == kind) target = s;
  }
  if (!target) {
    for (CGCore* c = stock_->GetLastChild(); c && !target; c = c->GetPrevSibling()) {
      CGSubStocker* s = CGCast<CGSubStocker>(c);
      if (s && s->IsEmpty()) target = s;
    }
  }
  if (!target) target = CGNew<CGSubStocker>(stock_, 0);
  // Without a sub-stocker, or for a node that would be parked inside itself (the stock, a
  // sub-stocker, or a node holding them), the node is deleted.
  if (!target || node->IsDescendant(target)) {
    delete node;
    return;
  }
  target->classDesc = kind;
  node->Detach();
  node->AppendTo(target);
}

CGCore* CGRootMaster::TakeFromStock(const CGClassDesc* kind, CGCore* parent) {
  if (!stock_) return nullptr;
  for (CGCore* c = stock_->GetFirstChild(); c; c = c->GetNextSibling()) {
    CGSubStocker* s = CGCast<CGSubStocker>(c);
    if (!s || s->classDesc != kind) continue;
    CGCore* object = s->GetFirstChild();
    if (!object) return nullptr;
    s->PrependTo(stock_);
    object->Detach();
    object->AppendTo(parent);
    return object;
  }
  return nullptr;
}

void* CGRootMaster::OpenSharedMemory(const CString& name, size_t size, int mode, int* existed) {
  *existed = 0;
  return sharedMemory_ ? sharedMemory_->Open(name, size, mode, existed) : nullptr;
}

void CGRootMaster::CloseAllSharedMemory() {
  if (sharedMemory_) sharedMemory_->CloseAll();
}

}  // namespace ost
