/*
 * Runs the server operations of a data set's download as lambdas inside RunInBracket, which opens
 * and closes session and connection around them. DownloadEntry refreshes the file list and then
 * fetches the entry's blocks from it by name; a name not in list_ fails. The file being recorded
 * takes another path: NewLoggingFile makes a lone object that is located, described and read
 * without the list. RefreshFileList and FetchListedFile use proxy_ unchecked, so they must run
 * inside a bracket. The dialog reads the progress values under the main frame lock.
 */
#include "dataserver/FileDownloadMgr.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "foundation/MainFrameServices.h"
#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

constexpr char16_t kDefaultSettingsName[] = u"default.tkt";
// Appended to the full file name: "run1.dat" brings "run1.dat.vkt".
constexpr char16_t kDisplaySettingsSuffix[] = u".vkt";

// A settings file that is not there does not stop the data file it comes with.
bool SettingsFileFailed(int result) { return result != kDSResultOk && result != kDSResultNotAvailable; }

// Disposes a lone file object at the end of a scope.
struct DisposeFile {
  void operator()(CGZRFileSrvDataFile* file) const {
    if (file) file->Dispose();
  }
};
using ScopedFile = std::unique_ptr<CGZRFileSrvDataFile, DisposeFile>;

}  // namespace

CGZRFileDownloadMgr::CGZRFileDownloadMgr(CGCore* parent, int id, const std::u16string& downloadFolder,
                                         const std::u16string& subfolder)
    : CGCore(parent, id), downloadFolder_(downloadFolder), titleId_(IDS_DOWNLOADING), subfolder_(subfolder) {}

CGZRFileDownloadMgr::~CGZRFileDownloadMgr() {
  // The wait comes first because a dialog still polling would read message_ and the progress
  // values while they are torn down.
  WaitUntilDialogReleased();
  proxy_.reset();
  if (loggingFile_) loggingFile_->Dispose();
  loggingFile_ = nullptr;
  message_.clear();
  registry_.Clear();
  // The list is a child: the node's own destructor deletes it. Its files no longer reach the
  // registry, which goes first.
  if (list_) list_->SetLocalFileManager(nullptr);
}

void CGZRFileDownloadMgr::SetLoggingIds(const DSGuid& id1, const DSGuid& id2, int32_t number1, int32_t number2) {
  loggingId1_ = id1;
  loggingId2_ = id2;
  loggingNumber1_ = number1;
  loggingNumber2_ = number2;
}

// Once session and connection stand, `work` alone decides the result; those of Disconnect and
// CloseSession are dropped. Brackets must not nest: OpenSession closes the control connection it
// finds before it makes a new one.
template <class Work>
int CGZRFileDownloadMgr::RunInBracket(bool mayCreateProxy, Work work) {
  if (!proxy_) {
    if (!mayCreateProxy) return kDSResultFailed;
    // The proxy copies params_ here, so a later SetConnectParams does not reach it.
    proxy_.reset(CGNew<CGZRFileSrvProxy>(params_));
    if (!CGCheckAlloc(proxy_.get(), u" (CGZRFileDownloadMgr)")) return kDSResultFailed;
  }
  int result = proxy_->OpenSession();
  if (result != kDSResultOk) return result;
  result = proxy_->Connect();
  if (result == kDSResultOk) {
    result = work();
    proxy_->Disconnect();
  }
  proxy_->CloseSession();
  return result;
}

// Fills a separate list and swaps it in only when names and information have arrived, so a failed
// refresh leaves the former list usable. An empty listing counts as success and also leaves the
// former list in place.
int CGZRFileDownloadMgr::RefreshFileList() {
  CGZRFileSrvDataFileList* list = CGZRFileSrvDataFileList::Create(nullptr, downloadFolder_);
  if (!list) return kDSResultFailed;
  int result = proxy_->ListFiles(*list);
  const int count = list->GetFileCount();
  std::vector<CGZRFileSrvDataFile*> batch;
  for (int start = 0; result == kDSResultOk && start < count;) {
    const int n = list->CollectFiles(start, batch);
    // An empty batch would leave `start` where it is and the loop would not end. Batches are
    // needed because GetFileInfos looks at no more than kDSInfoBatch files per call.
    if (n == 0) break;
    result = proxy_->GetFileInfos(batch);
    start += n;
  }
  if (result != kDSResultOk || count == 0) {
    list->Dispose();
    return result;
  }
  list->BuildSequences();
  if (list_) list_->Dispose();
  list->AppendTo(this);
  list_ = list;
  list_->SetLocalFileManager(&registry_);
  return kDSResultOk;
}

// The settings files go first, so a real failure with one of them ends the call before the data
// file is asked for.
int CGZRFileDownloadMgr::FetchListedFile(CGZRFileSrvDataFile& file, bool withDefaultSettings) {
  const std::u16string& folder = file.GetDownloadFolder();
  int result = proxy_->DownloadFileByName(folder, file.GetName(), kDisplaySettingsSuffix);
  if (SettingsFileFailed(result)) return result;
  if (withDefaultSettings) {
    result = proxy_->DownloadFileByName(folder, kDefaultSettingsName);
    if (SettingsFileFailed(result)) return result;
  }
  return proxy_->ReadServerFile(file);
}

int CGZRFileDownloadMgr::DownloadListedFile(const std::u16string& name, bool ownConnection) {
  if (!proxy_ || !list_) return kDSResultFailed;
  CGZRFileSrvDataFile* file = list_->FindFileByName(name);
  if (!file) return kDSResultFailed;
  // A caller such as DownloadEntry is already inside a bracket and has fetched default.tkt once
  // for the whole entry.
  if (!ownConnection) return FetchListedFile(*file, false);
  return RunInBracket(false, [&] { return FetchListedFile(*file, true); });
}

int CGZRFileDownloadMgr::DownloadEntry(const SOpenFileInfoEntry& entry, bool& cancelled) {
  cancelled = false;
  // The cap keeps the cast from turning a huge block count into a negative maximum.
  const int blocks = static_cast<int>(std::min<uint64_t>(entry.blockCount, INT_MAX));
  {
    CMainFrameLockScope lock;
    maximum_ = blocks;
    position_ = 0;
  }
  progressShown_ = entry.ShowsProgress();
  const int result = RunInBracket(true, [&] {
    int r = RefreshFileList();
    if (r != kDSResultOk) return r;
    ResetProgressFlags();
    // The dialog opens only after the refresh succeeded, so a failed refresh shows none.
    if (progressShown_) ShowProgressDialog(*this);
    r = proxy_->DownloadFileByName(downloadFolder_, kDefaultSettingsName);
    if (SettingsFileFailed(r)) return r;
    r = kDSResultOk;
    for (int i = 0; i < blocks; ++i) {
      const std::u16string name = entry.BlockName(static_cast<size_t>(i));
      if (progressShown_) SetMessage(name);
      r = DownloadListedFile(name, false);
      if (progressShown_) {
        CMainFrameLockScope lock;
        ++position_;
      }
      if (r != kDSResultOk) break;
      // Cancel is looked at only after a file has succeeded: the result stays kDSResultOk and
      // `cancelled` alone tells of the stop.
      if (progressShown_ && IsCancelRequested()) {
        cancelled = true;
        break;
      }
    }
    return r;
  });
  // The position at the maximum lets a dialog close, also after a failure.
  CMainFrameLockScope lock;
  // With 3 blocks and a failure at the second, position_ stands at 2 and is raised to 3 here.
  position_ = maximum_;
  return result;
}

CGZRFileSrvDataFile* CGZRFileDownloadMgr::NewLoggingFile(const DSGuid& secondId) {
  // The name stays empty until LocateLoggingFile puts in the one the server gives.
  CGZRFileSrvDataFile* file = CreateFileSrvDataFile(nullptr, subfolder_.empty() ? downloadFolder_ : subfolder_, u"");
  if (!file) return nullptr;
  file->SetLoggingId1(loggingId1_);
  file->SetLoggingId2(secondId);
  file->SetLoggingNumber1(loggingNumber1_);
  file->SetLoggingNumber2(loggingNumber2_);
  return file;
}

int CGZRFileDownloadMgr::DownloadLoggingFile(std::u16string& fileName) {
  return RunInBracket(true, [&] {
    ScopedFile file(NewLoggingFile(loggingId2_));
    if (!file) return static_cast<int>(kDSResultFailed);
    uint32_t availability = 0;
    int64_t secondValue = 0;
    int r = proxy_->LocateLoggingFile(*file, availability, secondValue);
    if (r != kDSResultOk) return r;
    if (availability != 0) return static_cast<int>(kDSResultNotAvailable);
    {
      CMainFrameLockScope lock;
      maximum_ = 1;
    }
    r = proxy_->GetLoggingFileInfo(*file);
    if (r == kDSResultOk) r = proxy_->ReadLoggingFile(*file, true);
    if (r == kDSResultOk) fileName = file->GetName();
    return r;
  });
}

// The former object is disposed first, so a pointer handed out earlier must not be used after this
// call. A located file with availability 1 gives result 0 and is handed out without its
// information. On failure `file` keeps its value, and `availability` does too unless the file was
// located.
int CGZRFileDownloadMgr::PrepareLoggingFile(const DSGuid& identifier, CGZRFileSrvDataFile*& file,
                                            uint32_t& availability) {
  if (loggingFile_) loggingFile_->Dispose();
  loggingFile_ = NewLoggingFile(identifier);
  if (!loggingFile_) return kDSResultFailed;
  uint32_t available = 0;
  bool located = false;
  const int result = RunInBracket(true, [&] {
    int64_t secondValue = 0;
    int r = proxy_->LocateLoggingFile(*loggingFile_, available, secondValue);
    located = r == kDSResultOk;
    if (r == kDSResultOk && available == 0) r = proxy_->GetLoggingFileInfo(*loggingFile_);
    return r;
  });
  if (located) availability = available;
  if (result == kDSResultOk) file = loggingFile_;
  return result;
}

int CGZRFileDownloadMgr::ReadPreparedLoggingFile() {
  if (!loggingFile_) return kDSResultFailed;
  return RunInBracket(true, [&] { return proxy_->ReadLoggingFile(*loggingFile_, false); });
}

int CGZRFileDownloadMgr::UpdateFileList() {
  return RunInBracket(false, [&] { return RefreshFileList(); });
}

int CGZRFileDownloadMgr::UploadSettingsFile(const std::u16string& path) {
  return RunInBracket(false, [&] { return proxy_->UploadFile(path); });
}

DSGuid CGZRFileDownloadMgr::GetDataSetId() const {
  // Once a proxy exists its own copy counts, since that is what the server was asked with.
  return proxy_ ? proxy_->GetConnectParams().dataSetId : params_.dataSetId;
}

std::u16string CGZRFileDownloadMgr::GetTitleText() const { return params_.serverHostName + u" : " + sourceName_; }

int CGZRFileDownloadMgr::SplitSequence(const DSGuid& sequenceId, const DSGuid& fileId, CGCore* earlier, CGCore* rest) {
  return list_ ? list_->SplitSequenceAt(sequenceId, fileId, earlier, rest) : 0;
}

void CGZRFileDownloadMgr::SetMessage(const std::u16string& text) {
  CMainFrameLockScope lock;
  message_ = text;
}

void CGZRFileDownloadMgr::GetProgressRange(double& minimum, double& maximum) {
  CMainFrameLockScope lock;
  minimum = 0;
  maximum = maximum_;
}

void CGZRFileDownloadMgr::GetProgressPosition(double& position) {
  CMainFrameLockScope lock;
  position = position_;
}

void CGZRFileDownloadMgr::GetProgressTitle(CString& text) {
  text = titleId_ == 0 ? CString() : LoadLangString(titleId_);
}

void CGZRFileDownloadMgr::GetProgressMessage(CDC*, CFont*, int, CString& text) {
  CMainFrameLockScope lock;
  text = message_;
}

}  // namespace ost
