// CGCommonDoc: the framework document base of every model document of the viewer. It binds the
// framework document to its host document (the shell's document, which also saves and knows
// the modified flag: IHostDocument), keeps the document's path split into parts and its
// title, its document number (the file id a parent program assigned; 0 none) and the host name
// of a document a host program delivered, and makes a document the current one.
//
// Paths and the texts beside them have fields of 260 units: a text that does not fit with its
// terminating zero is refused, never cut.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Document.h"

namespace ost {

// What a model document asks of the shell's document besides the framework's questions.
class IHostDocument : public IShellDocument {
 public:
  virtual bool IsModified() const = 0;
  // The shell's own save of the document to a path; true when saved.
  virtual bool DoSave(const char16_t* path) = 0;
  // Whether files may go to the recent-file list.
  virtual bool IsRecentAllowed() const { return true; }
};

inline constexpr int kMaxPathUnits = 259;
inline constexpr int kRepeaterFirstId = 1072;
inline constexpr int kRepeaterSecondId = 1073;
// The change code that tells views and repeaters "everything may have changed".
inline constexpr int kNotifyGeneral = 4;

class CGCommonDoc : public CGDocument {
  CG_CLASS(CGCommonDoc, CGDocument)

 public:
  CGCommonDoc(CGCore* parent, int id, IHostDocument* host, int docNumber = 0, const char16_t* hostName = nullptr,
              const char16_t* linkFilePath = nullptr);
  ~CGCommonDoc() override;

  // Only while the path is pending (after construction): stores and splits the path, makes the
  // title and passes the path to the host, which does not add it to the recent files when the
  // file does not exist, the document has a host name or the viewer prints or converts; then
  // the path is no longer pending. A path longer than 259 units is refused.
  void SetPathName(const CString& path, int addToRecent) override;
  // Calls the parameter save; 1.
  int CloseDocument() override;
  // The shell's open: the whole load of the path.
  int OpenDocument(const CString& path) override { return LoadDocument(path.c_str()); }
  using CGDocument::SaveDocument;
  // The load of a file; 1 when the document can be shown.
  virtual int LoadDocument(const char16_t* path) { return 0; }
  // Stores the document's settings for the path; 1 when written.
  virtual int SaveDocument(const char16_t* path) { return 0; }
  IHostDocument* GetHostDocument() const { return host_; }

  virtual int NewDocument() { return 1; }
  // Drive, folder, name and extension joined.
  virtual CString GetPathName() const;
  // 1 to go on closing, 0 to stay open: the save question for a modified document.
  virtual int SaveModified();
  virtual void SaveParameters() {}
  virtual void LoadParameters() {}
  // Makes the document the current one and tells the repeaters.
  virtual void Activate(void* data);
  virtual void Deactivate();
  virtual bool IsSamePath(const char16_t* path) const;
  virtual bool IsDocNumber(int number) const { return number != 0 && number == docNumber_; }
  virtual int FindByPath(const char16_t* path) const { return IsSamePath(path) ? docNumber_ : 0; }
  virtual const CString* FindByNumber(int number) const { return IsDocNumber(number) ? &fullPath_ : nullptr; }
  virtual void RegisterDocNumber();
  // The display root among the children; null here.
  virtual CGCore* GetActiveRoot() const { return nullptr; }

  // The modified flag of the host document; a document with a host name is never modified.
  void SetModifiedFlag(bool modified);
  bool IsModified() const;

  int GetDocNumber() const { return docNumber_; }
  void SetDocNumber(int number) { docNumber_ = number; }
  bool IsPathPending() const { return pathPending_ != 0; }
  void SetPathPending(bool pending) { pathPending_ = pending; }
  const CString& GetHostName() const { return hostName_; }
  bool HasHostName() const { return !hostName_.IsEmpty(); }
  const CString& GetLinkFilePath() const { return linkFilePath_; }
  bool SetLinkFilePath(const char16_t* path);
  const CString& GetFullPath() const { return fullPath_; }
  const CString& GetDrive() const { return drive_; }
  // The folder part with the drive, without its trailing separator ("/" stays "/").
  CString GetFolder() const;
  const CString& GetFileName() const { return fileName_; }
  const CString& GetExtension() const { return extension_; }
  // The framework's title forms stay callable beside the stored title.
  using CGDocument::GetTitle;
  const CString& GetTitle() const { return title_; }

  // The document that is current, and the activation data the last Activate stored.
  static CGCommonDoc* GetCurrentDocument();
  static void* GetActivationData();

 protected:
  // Stores and splits the path and makes the title; false for a path that does not fit.
  bool StorePath(const char16_t* path);
  // Passes the path to the host with the recent-file rules.
  void PassPathToHost(int addToRecent);
  // "Save changes to <name>?" with Yes, No and Cancel (Yes and No after a close request): 0 to
  // stay open on Cancel or a failed save, 1 otherwise.
  int AskToSaveChanges(const CString& name);
  void NotifyRepeaters(CGCore* data);

 private:
  IHostDocument* host_;
  int docNumber_;
  int pathPending_ = 1;
  CString hostName_;
  CString linkFilePath_;
  CString fullPath_;
  CString drive_;
  CString folder_;
  CString fileName_;
  CString extension_;
  CString title_;
};

}  // namespace ost
