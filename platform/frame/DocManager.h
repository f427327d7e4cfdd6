// The document/view layer: documents, their templates, the document manager that picks the
// template of a path, and the recent-file list.
//
// Opening a path. Every template answers how sure it is of the path (MatchDocType); the manager
// takes the most sure answer and, among equal answers, the template registered first. A path
// already open in a document answers "already open" with that document, which is then only
// activated. Otherwise the chosen template makes a new document, which opens the path
// (OnOpenDocument); a document that refuses is destroyed again.
//
// Views hear of their document's changes through UpdateAllViews; the document's owner (the main
// frame) routes commands to the active document first (OnCmdMsg, OnUpdateCmdUI).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/frame/Menu.h"

namespace ost {

class CDocTemplate;

enum class EMatchConfidence : int {
  kNoAttempt = 0,
  kMaybeAttemptForeign = 1,
  kMaybeAttemptNative = 2,
  kYesAttemptForeign = 3,
  kYesAttemptNative = 4,
  kYesAlreadyOpen = 5,
};

// A view of a document: it hears the document's changes.
class CView {
 public:
  virtual ~CView() = default;
  virtual void OnUpdate(CView* sender, LPARAM hint) {}
};

class CDocument {
 public:
  CDocument() = default;
  virtual ~CDocument() = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // Reads the path into the document; false refuses it.
  virtual bool OnOpenDocument(const CString& path) { return true; }
  // Called once before the document is destroyed.
  virtual void OnCloseDocument() {}
  // Whether the document may close (a modified one asks to save); true by default.
  virtual bool SaveModified() { return true; }
  virtual void SetPathName(const CString& path, bool addToRecent);
  virtual CString GetPathName() const { return path_; }
  const CString& GetTitle() const { return title_; }
  void SetTitle(const CString& title) { title_ = title; }
  virtual bool IsModified() const { return modified_; }
  virtual void SetModifiedFlag(bool modified) { modified_ = modified; }

  // Commands routed to the document: true when it handled the command.
  virtual bool OnCmdMsg(UINT id) { return false; }
  // A command's state; a command the document does not know stays untouched.
  virtual void OnUpdateCmdUI(CCmdUI& ui) {}

  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return views_; }
  void UpdateAllViews(CView* sender, LPARAM hint = 0);

  CDocTemplate* GetDocTemplate() const { return template_; }

 private:
  friend class CDocTemplate;
  CDocTemplate* template_ = nullptr;
  CString path_;
  CString title_;
  bool modified_ = false;
  std::vector<CView*> views_;
};

class CDocTemplate {
 public:
  using Factory = std::function<std::unique_ptr<CDocument>()>;
  // `docString` in the resource's form: "\n<type>\n<new name>\n<filter name>\n<filter ext>\n
  // <registry id>\n<registry name>".
  CDocTemplate(UINT resourceId, const CString& docString, Factory factory);
  virtual ~CDocTemplate();
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  // A piece of the document string; false when it is missing or empty.
  bool GetDocString(CString& text, DocStringIndex index) const;
  UINT GetResourceId() const { return resourceId_; }

  // A path already open in a document of this template: kYesAlreadyOpen with it. Otherwise
  // kYesAttemptNative when the path's extension equals the filter extension (letter case
  // aside), else kYesAttemptForeign.
  virtual EMatchConfidence MatchDocType(const CString& path, CDocument*& match);

  // Makes a document that opens the path; null (nothing kept) when it refuses or cannot be
  // made, also when memory runs out (std::bad_alloc) while it is made or opens.
  // `addToRecent` goes to its SetPathName.
  CDocument* OpenDocumentFile(const CString& path, bool addToRecent);
  // Whether the last OpenDocumentFile failed for want of memory.
  bool LastOpenRanOutOfMemory() const { return outOfMemory_; }
  // OnCloseDocument, then the document is destroyed.
  void CloseDocument(CDocument* doc);
  const std::vector<std::unique_ptr<CDocument>>& Documents() const { return documents_; }
  void CloseAllDocuments();

 private:
  UINT resourceId_;
  std::vector<CString> docStrings_;
  Factory factory_;
  std::vector<std::unique_ptr<CDocument>> documents_;
  bool outOfMemory_ = false;
};

class CDocManager {
 public:
  // Templates in the order they are asked; the manager owns them.
  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  const std::vector<std::unique_ptr<CDocTemplate>>& Templates() const { return templates_; }

  // The template of a path (the best answer, the first registered among equals) and, for an
  // open path, its document; null when every template answers kNoAttempt.
  CDocTemplate* ChooseTemplate(const CString& path, CDocument*& openDocument, EMatchConfidence& confidence) const;

  // kOutOfMemory: refused because memory ran out while the document was made or opened.
  enum class EOpen { kOpened, kAlreadyOpen, kRefused, kNoTemplate, kOutOfMemory };
  struct SOpened {
    EOpen result;
    CDocument* document;
  };
  SOpened OpenDocumentFile(const CString& path, bool addToRecent);

  // Every open document, template by template.
  std::vector<CDocument*> Documents() const;
  // The document's template closes it; false for a document the manager does not hold.
  bool CloseDocument(CDocument* doc);
  void CloseAllDocuments();

 private:
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
};

// The recent-file list: at most `size` paths, newest first; a path added again moves to the
// front (paths compare as the file system does).
class CRecentFileList {
 public:
  explicit CRecentFileList(int size) : size_(size) {}
  void Add(const CString& path);
  void Remove(size_t index);
  void Assign(const std::vector<CString>& paths);
  const std::vector<CString>& Paths() const { return paths_; }
  int Size() const { return size_; }

 private:
  int size_;
  std::vector<CString> paths_;
};

}  // namespace ost
