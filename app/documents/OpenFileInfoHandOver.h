// The open-file-info hand-over of the logging program: the data server to connect to and either
// a list of data files or one measurement to show. The files are downloaded into the run's
// download folder, opened, and keep their download manager, so that the documents can fetch
// newer data later.
//
// File names come from the file and the server: each is joined to its folder only when it is a
// plain name (JoinLocalPath). The download folder of a data set is a GUID level below
// GetDownloadFolder(); at exit the GUID levels that this run made are removed with everything in
// them, and levels that were there before (another viewer's downloads) are kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dataserver/FileInfo.h"
#include "dataserver/OpenFileInfoReader.h"
#include "platform/CString.h"
#include "platform/SystemTime.h"

namespace ost {

class CGDataDoc;
struct HWND__;
using HWND = HWND__*;

// The logging program's window and the time of its request, from the header: the window's
// handle at 1792 (32 bits, 0 none) and the time at 1800 (a SYSTEMTIME, eight 16-bit fields).
HWND HandOverLoggerWindow(const CZROpenFileInfoReader& reader);
SYSTEMTIME HandOverRequestTime(const CZROpenFileInfoReader& reader);

// Error box codes of the hand-over.
inline constexpr int kErrorHandOverNotFound = 27;  // string 6018 "%s File is not found."
inline constexpr int kErrorHandOverDownload = 40;  // "Failed to download file from the server."
inline constexpr int kErrorHandOverOpen = 3;

// The user's roaming application data folder, "Ostrevan" and "DownloadFile", with a trailing
// separator; with a GUID its text form as a further level.
std::string GetDownloadFolder();
std::string GetDownloadFolder(const DSGuid& id);

// What the hand-over asks of the application.
class IHandOverHost {
 public:
  virtual ~IHandOverHost() = default;
  // Opens a downloaded file; the data document that results (null when none) and whether it was
  // open already (only asked with `checkOpen`).
  virtual CGDataDoc* OpenDownloadedFile(const CString& path, bool checkOpen, bool& wasOpen) = 0;
  virtual std::vector<CGDataDoc*> OpenDataDocs() = 0;
  virtual void ActivateDocument(CGDataDoc& doc) = 0;
  // The error box now (`text` stands in for the code's message when not empty) or posted.
  virtual void ShowError(int code, const CString& text) = 0;
  virtual void PostError(int code) = 0;
  // The main frame's acceptance of copy-data messages.
  virtual void SetCopyDataAccepted(bool accepted) = 0;
  // The link-file panel hears that the document was bound.
  virtual void NotifyLinkFilePanel(CGDataDoc& doc) {}
  // The document keeps the logging program's window (null: none) and the time of its request:
  // its learning-model window then offers the Reflect page, and the answers go to that window.
  virtual void RecordRequester(CGDataDoc& doc, HWND logger, const SYSTEMTIME& requestTime) {}
};

// The host on the application's ports (the main frame's error box, documents and link shell).
class CApplicationHandOverHost : public IHandOverHost {
 public:
  explicit CApplicationHandOverHost(std::function<void(bool)> setCopyDataAccepted)
      : setCopyDataAccepted_(std::move(setCopyDataAccepted)) {}
  CGDataDoc* OpenDownloadedFile(const CString& path, bool checkOpen, bool& wasOpen) override;
  std::vector<CGDataDoc*> OpenDataDocs() override;
  void ActivateDocument(CGDataDoc& doc) override;
  void ShowError(int code, const CString& text) override;
  void PostError(int code) override;
  void SetCopyDataAccepted(bool accepted) override;
  void NotifyLinkFilePanel(CGDataDoc& doc) override;
  // Through the document's analysis (nothing without one).
  void RecordRequester(CGDataDoc& doc, HWND logger, const SYSTEMTIME& requestTime) override;

 private:
  std::function<void(bool)> setCopyDataAccepted_;
};

class COpenFileInfoHandOver {
 public:
  // `downloadRoot`: the folder the data sets' levels go in (empty: GetDownloadFolder()).
  explicit COpenFileInfoHandOver(IHandOverHost& host, std::string downloadRoot = {});
  // Removes the download levels this run made.
  ~COpenFileInfoHandOver();
  COpenFileInfoHandOver(const COpenFileInfoHandOver&) = delete;
  COpenFileInfoHandOver& operator=(const COpenFileInfoHandOver&) = delete;

  // Reads the file (which the reader deletes) and hands it over: 1 when the mode returned 0.
  int ProcessOpenFileInfo(const char16_t* path);
  // The same from a reader already filled; the mode's result (0 done).
  int ProcessReader(const CZROpenFileInfoReader& reader);

  // Whether an open-file-info file was handled in this run.
  bool WasProcessed() const { return processed_; }
  // The GUID levels this run made, in the order made.
  const std::vector<std::string>& MadeFolders() const { return made_; }
  // Deletes them with everything in them (done at destruction).
  void RemoveMadeFolders();

 private:
  int MeasurementMode(const CZROpenFileInfoReader& reader);
  int ListMode(const CZROpenFileInfoReader& reader);
  // Makes a folder (and its parents); a level that was not there is remembered.
  bool MakeFolder(const std::string& folder);
  void ShowErrorBlockingCopyData(int code, const CString& text = CString());

  IHandOverHost& host_;
  std::string root_;
  bool processed_ = false;
  std::vector<std::string> made_;
};

}  // namespace ost
