// CGZRFileDownloadMgr: brings the data files of one data set from the data server into the
// download folder, and keeps serving the document opened from them (downloads of linked files,
// refreshes of the file list, reading more of a file being recorded, uploads of settings files).
//
// It owns the proxy (made from the connection parameters on first use and kept), the current
// file list (a child node, replaced by every successful refresh) and the registry of completed
// local copies. Every server operation runs in the same bracket:
//
//   OpenSession (its failure is the result) -> Connect -> [the work -> Disconnect] -> CloseSession
//
// where the work runs only when Connect answered 0, and the result is the first failure of
// Connect or of the work. Results are the proxy's (0, the mapped server results, -999); the
// settings files "default.tkt" and "<name>.vkt" that answer -6 (not there) never stop the data
// file they come with.
//
// The manager is the progress holder of the download dialog: position, maximum and message are
// read and written under the main frame lock, the flags under the holder's own; its destructor
// waits until no dialog polls it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataserver/ConnectParams.h"
#include "dataserver/FileSrvProxy.h"
#include "dataserver/LocalDataFileMgr.h"
#include "dataserver/OpenFileInfoReader.h"
#include "dataserver/ServerFiles.h"
#include "foundation/PreciseTime.h"
#include "foundation/Progress.h"
#include "ui/framework/Core.h"

namespace ost {

// Download kinds: a listed file handed over by the logging program, one the document found
// not available yet, a file being recorded.
inline constexpr int kDSDownloadListed = 0;
inline constexpr int kDSDownloadNotAvailable = 1;
inline constexpr int kDSDownloadLogging = 2;
// The state of a followed recording while its download link is active.
inline constexpr int kDSLinkActive = 2;

class CGZRFileDownloadMgr : public CGCore, public CProgressHolderBase {
  CG_CLASS(CGZRFileDownloadMgr, CGCore)

 public:
  // `downloadFolder` holds the data set's files; `subfolder` (empty: the download folder) the
  // file being recorded.
  CGZRFileDownloadMgr(CGCore* parent, int id, const std::u16string& downloadFolder,
                      const std::u16string& subfolder = {});
  // Waits until no progress dialog polls the manager, then deletes the proxy and the file being
  // recorded and forgets the registry (the files on disk stay).
  ~CGZRFileDownloadMgr() override;

  // ---- Set by the application right after construction
  void SetConnectParams(const SFileSrvConnectParams& params) { params_ = params; }
  void SetSourceName(const std::u16string& name) { sourceName_ = name; }
  void SetLoggingIds(const DSGuid& id1, const DSGuid& id2, int32_t number1, int32_t number2);
  void SetDownloadKind(int kind) { kind_ = kind; }

  // ---- Server operations
  // Downloads every file of one open-file-info entry with its settings files, after a refresh
  // of the file list; with a progress dialog when the entry's version value asks for one.
  // `cancelled` tells whether the dialog's cancel stopped it.
  int DownloadEntry(const SOpenFileInfoEntry& entry, bool& cancelled);
  // Finds, describes and downloads the file being recorded (with the proxy's progress dialog);
  // -6 when the server reports it not available. `fileName` receives its name.
  int DownloadLoggingFile(std::u16string& fileName);
  // Downloads one listed file with its settings files: inside the caller's bracket, or in its
  // own (then "default.tkt" too). -999 without a proxy, a list or such a file.
  int DownloadListedFile(const std::u16string& name, bool ownConnection);
  // Refreshes the file list; needs the proxy of an earlier download.
  int UpdateFileList();
  // Makes a new object for the file being recorded (identified by `identifier`) and fetches its
  // information; hands it out on result 0 (it stays owned by the manager).
  int PrepareLoggingFile(const DSGuid& identifier, CGZRFileSrvDataFile*& file, uint32_t& availability);
  int ReadPreparedLoggingFile();
  // Sends a settings file to the server; needs the proxy of an earlier download.
  int UploadSettingsFile(const std::u16string& path);

  // ---- Queries
  const std::u16string& GetDownloadFolder() const { return downloadFolder_; }
  int GetDownloadKind() const { return kind_; }
  bool HasLoggingId() const { return !IsZeroGuid(loggingId1_); }
  bool ShowsProgress() const { return progressShown_; }
  DSGuid GetDataSetId() const;
  // "<server host> : <source name>".
  std::u16string GetTitleText() const;
  // The current list's SplitSequenceAt; 0 without a list.
  int SplitSequence(const DSGuid& sequenceId, const DSGuid& fileId, CGCore* earlier, CGCore* rest);
  CGZRFileSrvDataFileList* GetFileList() const { return list_; }
  // The state of the followed recording (kDSLinkActive while its download link is active) and
  // the time of the link's download, kept for the document that shows it.
  int GetLinkState() const { return linkState_; }
  void SetLinkState(int state) { linkState_ = state; }
  bool IsLinkActive() const { return linkState_ == kDSLinkActive; }
  const SPreciseTime& GetLinkDownloadTime() const { return linkDownloadTime_; }
  void SetLinkDownloadTime(const SPreciseTime& time) { linkDownloadTime_ = time; }
  CGZRFileSrvProxy* GetProxy() const { return proxy_.get(); }
  CZRLocalDataFileMgr& GetRegistry() { return registry_; }

  // ---- Progress (the dialog's side)
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;  // "Downloading..."
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

 private:
  // Runs `work` inside the server bracket. Without a proxy, one is made only when allowed.
  template <class Work>
  int RunInBracket(bool mayCreateProxy, Work work);
  int RefreshFileList();
  int FetchListedFile(CGZRFileSrvDataFile& file, bool withDefaultSettings);
  CGZRFileSrvDataFile* NewLoggingFile(const DSGuid& secondId);
  void SetMessage(const std::u16string& text);

  std::unique_ptr<CGZRFileSrvProxy> proxy_;
  CGZRFileSrvDataFileList* list_ = nullptr;  // a child
  CZRLocalDataFileMgr registry_;
  std::u16string downloadFolder_;
  std::u16string sourceName_;
  SFileSrvConnectParams params_;
  // Under the main frame lock.
  int position_ = 0;
  std::u16string message_;
  int maximum_ = 1;
  unsigned titleId_;
  bool progressShown_ = false;
  // The file being recorded (a lone node owned here).
  CGZRFileSrvDataFile* loggingFile_ = nullptr;
  DSGuid loggingId1_{};
  DSGuid loggingId2_{};
  int32_t loggingNumber1_ = 0;
  int32_t loggingNumber2_ = 0;
  int kind_ = kDSDownloadListed;
  int linkState_ = 0;
  SPreciseTime linkDownloadTime_{-1, 0.0};
  std::u16string subfolder_;
};

}  // namespace ost
