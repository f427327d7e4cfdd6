#include "platform/frame/DocManager.h"

#include <algorithm>
#include <new>

#include "platform/PathCompare.h"

namespace ost {
namespace {

CString ExtensionOf(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  const int dot = path.ReverseFind(u'.');
  if (dot < 0 || dot < slash) return {};
  return path.Mid(dot);
}

}  // namespace

void CDocument::SetPathName(const CString& path, bool) {
  path_ = path;
  title_ = path.Mid(path.ReverseFind(u'/') + 1);
}

void CDocument::AddView(CView* view) {
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CDocument::RemoveView(CView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void CDocument::UpdateAllViews(CView* sender, LPARAM hint) {
  const std::vector<CView*> views = views_;
  for (CView* view : views)
    if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end()) view->OnUpdate(sender, hint);
}

CDocTemplate::CDocTemplate(UINT resourceId, const CString& docString, Factory factory)
    : resourceId_(resourceId), factory_(std::move(factory)) {
  int start = 0;
  for (;;) {
    const int nl = docString.Find(u'\n', start);
    if (nl < 0) {
      docStrings_.push_back(docString.Mid(start));
      break;
    }
    docStrings_.push_back(docString.Mid(start, nl - start));
    start = nl + 1;
  }
}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(); }

bool CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  text.Empty();
  if (size_t(index) >= docStrings_.size()) return false;
  text = docStrings_[size_t(index)];
  return !text.IsEmpty();
}

EMatchConfidence CDocTemplate::MatchDocType(const CString& path, CDocument*& match) {
  match = nullptr;
  for (const auto& doc : documents_) {
    if (PathsEqual(doc->GetPathName(), path)) {
      match = doc.get();
      return EMatchConfidence::kYesAlreadyOpen;
    }
  }
  CString ext;
  if (GetDocString(ext, filterExt) && ExtensionOf(path).CompareNoCase(ext) == 0)
    return EMatchConfidence::kYesAttemptNative;
  return EMatchConfidence::kYesAttemptForeign;
}

CDocument* CDocTemplate::OpenDocumentFile(const CString& path, bool addToRecent) {
  outOfMemory_ = false;
  if (!factory_) return nullptr;
  // Memory running out anywhere in the document's making or reading (a file whose contents ask
  // for more than there is) refuses the open like any file that cannot be read; the program goes
  // on with the documents it had.
  CDocument* raw = nullptr;
  try {
    std::unique_ptr<CDocument> doc = factory_();
    if (!doc) return nullptr;
    doc->template_ = this;
    raw = doc.get();
    // The document is held while it opens, so that it counts among the open ones.
    documents_.push_back(std::move(doc));
    if (!raw->OnOpenDocument(path)) {
      CloseDocument(raw);
      return nullptr;
    }
    raw->SetPathName(path, addToRecent);
    return raw;
  } catch (const std::bad_alloc&) {
    outOfMemory_ = true;
  }
  if (raw) {
    try {
      CloseDocument(raw);
    } catch (const std::bad_alloc&) {
      // Closed and destroyed all the same: CloseDocument lets go of it before closing it.
    }
  }
  return nullptr;
}

void CDocTemplate::CloseDocument(CDocument* doc) {
  auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == doc; });
  if (it == documents_.end()) return;
  std::unique_ptr<CDocument> owned = std::move(*it);
  documents_.erase(it);
  owned->OnCloseDocument();
}

void CDocTemplate::CloseAllDocuments() {
  while (!documents_.empty()) CloseDocument(documents_.back().get());
}

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  if (docTemplate) templates_.push_back(std::move(docTemplate));
}

CDocTemplate* CDocManager::ChooseTemplate(const CString& path, CDocument*& openDocument,
                                          EMatchConfidence& confidence) const {
  CDocTemplate* best = nullptr;
  confidence = EMatchConfidence::kNoAttempt;
  openDocument = nullptr;
  for (const auto& t : templates_) {
    CDocument* match = nullptr;
    const EMatchConfidence answer = t->MatchDocType(path, match);
    if (answer == EMatchConfidence::kNoAttempt || int(answer) <= int(confidence)) continue;
    best = t.get();
    confidence = answer;
    openDocument = match;
  }
  return best;
}

CDocManager::SOpened CDocManager::OpenDocumentFile(const CString& path, bool addToRecent) {
  CDocument* open = nullptr;
  EMatchConfidence confidence;
  CDocTemplate* chosen = ChooseTemplate(path, open, confidence);
  if (!chosen) return {EOpen::kNoTemplate, nullptr};
  if (confidence == EMatchConfidence::kYesAlreadyOpen && open) return {EOpen::kAlreadyOpen, open};
  CDocument* doc = chosen->OpenDocumentFile(path, addToRecent);
  if (doc) return {EOpen::kOpened, doc};
  return {chosen->LastOpenRanOutOfMemory() ? EOpen::kOutOfMemory : EOpen::kRefused, nullptr};
}

std::vector<CDocument*> CDocManager::Documents() const {
  std::vector<CDocument*> docs;
  for (const auto& t : templates_)
    for (const auto& d : t->Documents()) docs.push_back(d.get());
  return docs;
}

bool CDocManager::CloseDocument(CDocument* doc) {
  for (const auto& t : templates_) {
    for (const auto& d : t->Documents()) {
      if (d.get() != doc) continue;
      t->CloseDocument(doc);
      return true;
    }
  }
  return false;
}

void CDocManager::CloseAllDocuments() {
  for (const auto& t : templates_) t->CloseAllDocuments();
}

void CRecentFileList::Add(const CString& path) {
  if (path.IsEmpty() || size_ <= 0) return;
  paths_.erase(std::remove_if(paths_.begin(), paths_.end(), [&](const CString& p) { return PathsEqual(p, path); }),
               paths_.end());
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > size_t(size_)) paths_.resize(size_t(size_));
}

void CRecentFileList::Remove(size_t index) {
  if (index < paths_.size()) paths_.erase(paths_.begin() + std::ptrdiff_t(index));
}

void CRecentFileList::Assign(const std::vector<CString>& paths) {
  paths_.clear();
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) Add(*it);
}

}  // namespace ost
