/*
 * Loads data files into a document and answers the questions of lists, titles and time axes from
 * the result. OpenFile obtains a reader, BuildFromReader fills blocks, channels, groups, marks,
 * link and lists in an order where later steps use earlier ones, and DropFailedBlock undoes a
 * failed attempt. Parameters and settings follow only after a successful open. Many queries choose
 * with Loaded() between the file blocks and the script record. The time conversions rest on the
 * first data number, interval and start time that CopyFileInformation stores, and block, link and
 * download pointers may be null.
 */
#include "model/document/DataDoc.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <new>

#include "foundation/SystemUtil.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/data/RawData.h"
#include "model/document/DocumentPorts.h"
#include "model/memory/MemoryAllocator.h"
#include "model/params/AppSettings.h"
#include "platform/FileDialog.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/PathCompare.h"
#include "platform/Profile.h"
#include "resources/ResourceIds.h"
#include "settings/SettingFile.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

template <size_t N>
CString FieldText(const char16_t (&field)[N]) {
  // The search for the end is bounded by N, so a field filled to its last unit without a
  // terminating zero still gives a text of N units.
  return CString(field, static_cast<int>(WideLength(field, N)));
}

template <class T, class... Args>
T* NewChild(Args&&... args) {
  T* node = CGNew<T>(std::forward<Args>(args)...);
  // Turns a null result into the exception that both open methods catch, so the load steps need no
  // memory check of their own.
  if (!node) throw std::bad_alloc();
  return node;
}

CString NameAndExtension(const char16_t* path) {
  const SPathParts parts = SplitPath(path);
  return parts.name + parts.extension;
}

bool EndsWith(const CString& text, const char16_t* tail) {
  const CString end(tail);
  // Compares exactly, so "X.LKT" does not end with "lkt".
  return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()) == end;
}

}  // namespace

// ---- The script's groups

int SDocScriptGroup::GetChannelCount() const {
  int n = 0;
  for (const CGChannel* c : places_) n += c != nullptr;
  return n;
}

const CGChannel* SDocScriptGroup::GetChannelSetting(int place) const {
  return place >= 0 && place < kGroupPlaces ? places_[static_cast<size_t>(place)] : nullptr;
}

// Keeps the pointer without owning the channel; a place out of range is ignored, and null frees a
// place.
void SDocScriptGroup::SetChannelSetting(int place, const CGChannel* channel) {
  if (place >= 0 && place < kGroupPlaces) places_[static_cast<size_t>(place)] = channel;
}

// ---- Construction

CGDataDoc::CGDataDoc(CGCore* parent, int id, IHostDocument* host, int docNumber, const char16_t* hostName,
                     const char16_t* linkFilePath)
    : CGCommonDoc(parent, id, host, docNumber, hostName, linkFilePath) {
  // Every document hands the sample storage the process's allocator and chip size.
  CGKtChannelRawData::InstallAllocator(&GetPhysicalMemoryAllocator());
  // Starts as the identity: place 0 holds 0, place 1 holds 1, and so on.
  for (int i = 0; i < kDisplayGroups; ++i) channelOrder_[static_cast<size_t>(i)] = i;
}

CGDataDoc::~CGDataDoc() {
  // The link between partners goes both ways. The other side is cleared only while it still points
  // here, so a partner that has since been paired with another document keeps that pairing.
  if (partner_ && partner_->partner_ == this) partner_->partner_ = nullptr;
  partner_ = nullptr;
}

int CGDataDoc::NewDocument() {
  // An existing manager stays, so a repeated call loses no blocks.
  if (!blocks_) blocks_ = NewChild<CGFileBlockManager>(this, 0);
  return 1;
}

// ---- The load

int CGDataDoc::LoadDocument(const char16_t* path) {
  if (!OpenFile(path)) return 0;
  // Has to follow the open: the parameters are read with the tag number flag, which comes from the
  // file.
  LoadParameters();
  // The template in use without a chosen one is "default.tkt" beside the file being opened.
  TemplateFileInfoManager::SetLastDataFolder(SplitPath(path).drive + SplitPath(path).folder);
  // A settings file that cannot be read whole (the load answers 0) is a file without settings,
  // as one that is missing or refused: the data file opens with the defaults, and the status
  // bar says why its saved display is not shown.
  const int settings = LoadSettingsAndLinks(path);
  TakeTrigMarkFlag(GetTrigMarkShow());
  if (groups_) {
    groups_->RefreshAllGroups();
    groups_->SelectFirstGroupWithChannels();
  }
  SetStatusText(LoadLangString(settings == kSettingLoadPartial ? IDS_SETTINGS_FILE_NOT_READ : AFX_IDS_IDLEMESSAGE));
  return 1;
}

int CGDataDoc::OpenFile(const char16_t* path) {
  if (!blocks_) NewDocument();
  IReaderOpener& opener = GetReaderOpener();
  IFileAccess* reader = opener.Open(path);
  if (!reader) return 0;
  // Filled through a reference as soon as the block exists, so the cleanup below knows it even
  // when memory runs out halfway and no result is returned.
  CGFileBlock* made = nullptr;
  int result = 0;
  try {
    result = BuildFromReader(*reader, path, made);
  } catch (const std::bad_alloc&) {
    // Out of memory anywhere in the load: the application shows its own message for it.
    GetDataDocApplication().SetOutOfMemory(true);
    result = 0;
  }
  // Closed before the cleanup, after success, failure and lack of memory alike.
  opener.Close(reader);
  if (!result) DropFailedBlock(made);
  return result;
}

int CGDataDoc::BuildFromReader(IFileAccess& reader, const char16_t* path, CGFileBlock*& made) {
  IDataDocLists& lists = GetDataDocLists();
  ApplyFileDisplayDefaults(reader, path);
  // Must come before the channels: LoadBlockChannels reads bit 0 of the file kind code that is
  // stored here.
  CopyFileInformation(reader);
  made = blocks_->AddFileBlock(reader, path);
  if (!made) return 0;
  currentBlock_ = made;
  if (!LoadBlockChannels(reader, *made)) return 0;
  if (!groups_) groups_ = NewChild<CGGroupDataManager>(this, 0, this, this);
  if (!groups_->LoadGroups(reader)) return 0;
  // A failure up to this point leaves the cleanup to OpenFile, which gets the block through
  // `made`.
  if (!AddImageMarksOfBlock(*made, 0)) return 0;
  blocks_->AppendBlock(made);
  // The bar's times are those of the data numbers, which the document answers once the block
  // is in.
  if (HasImageMarkManager()) RebuildImageBar();

  _SFAFileHeader header;
  ClearRecord(header);
  if (reader.GetFileHeader(&header) != kFaOk) return 0;
  // The opened file's entry is the link manager's once it is made.
  std::unique_ptr<CGLinkFileInfo> opened(CreateLinkFileInfo(nullptr, 0));
  // The smart pointer owns the entry until the manager has been made, so an exception in between
  // frees it.
  if (!opened) throw std::bad_alloc();
  opened->FillFromHeader(header, path, download_ ? kLinkSourceServer : reader.GetSourceKind());
  // A path that fits and still has no entry means memory ran out.
  if (!opened->AddPath(path, 1) && CString(path).GetLength() <= kMaxLinkPathUnits) throw std::bad_alloc();
  opened->SetLoaded(1);
  if (link_) delete link_;
  // Cleared at once, since the allocation below can fail and DropFailedBlock would otherwise
  // delete the old manager a second time.
  link_ = nullptr;
  link_ = CGNew<CGLinkFileManager>(this, 0, opened.get());
  if (!link_) throw std::bad_alloc();
  // The manager owns the entry from here on; nothing between its creation and this release can
  // throw.
  opened.release();

  int32_t logCount = 0;
  const int32_t logAnswer = reader.GetOperationLogCount(&logCount);
  // Three outcomes: a log is loaded, a reader without log support removes the list an earlier file
  // left, and any other answer fails the whole load.
  if (logAnswer == kFaOk) {
    if (!lists.LoadOperationLog(*this, reader)) return 0;
  } else if (logAnswer == kFaNotSupported) {
    lists.DeleteOperationLog(*this);
  } else {
    return 0;
  }
  lists.BuildLists(*this, reader);

  ClearRecord(header);
  // A header that cannot be read this time only leaves out the secured note; the load goes on.
  if (reader.GetFileHeader(&header) == kFaOk) NoteSecuredFile(*made, header.familyCode);
  // A document that belongs to a link file keeps its displayed path instead of taking that of the
  // data file.
  if (GetLinkFilePath().IsEmpty()) SetDisplayPath(path);
  // The key has to be ready before the signature state is updated, because that step hands it to
  // the batch groups.
  PrepareBatchKey(path);
  UpdateSignatureCommandState();

  // Flags are only switched off here, for header items that would print nothing. Batch text fields
  // start at 30 and file comments at 60: batch field 2 with neither title nor text clears item 32.
  // The bound on the index keeps a long list inside the flag array.
  uint8_t* items = print_.GetHeaderItemFlags();
  if (const CGBatchInfo* batch = made->GetBatchInfo()) {
    for (int i = 0; i < batch->GetTextFieldCount() && 30 + i < kPrintHeaderItemCount; ++i) {
      if (!batch->GetTextFieldTitle(i)[0] && !batch->GetTextFieldText(i)[0]) items[30 + i] = 0;
    }
  }
  if (const CGFileComment* comments = made->GetFileComment()) {
    for (int i = 0; i < comments->GetCommentCount() && 60 + i < kPrintHeaderItemCount; ++i) {
      if (!comments->GetCommentTitle(i)[0] && !comments->GetCommentText(i)[0]) items[60 + i] = 0;
    }
  }
  lists.PrepareListSorts(*this);
  return 1;
}

int CGDataDoc::CheckFileStatus() {
  // The answer 1 means that the message was shown; without blocks, or with any other status, it is
  // 0.
  if (!blocks_ || blocks_->GetFileStatus() != 1) return 0;
  GetDataDocApplication().ShowErrorMessage(kErrorFileStatusAbnormal);
  return 1;
}

void CGDataDoc::DropFailedBlock(CGFileBlock* block) {
  currentBlock_ = nullptr;
  if (!block) return;
  // The marks are found by their block, so they have to go while the block still exists.
  if (imageMarks_) imageMarks_->RemoveImagesOfBlock(block);
  block->Dispose();
  // Comes before the count is asked, so that the count does not rest on a cache made while the
  // block was there.
  blocks_->InvalidateCache();
  // With earlier blocks left, the channels, groups and link still serve them and must stay.
  if (blocks_->GetBlockCount() > 0) return;
  // Nothing of a first file that failed stays: no channels, groups or link without a block.
  delete channels_;
  channels_ = nullptr;
  // Without this reset the next open would skip Build on a new, empty channel manager.
  channelsBuilt_ = false;
  delete groups_;
  groups_ = nullptr;
  delete link_;
  link_ = nullptr;
}

int CGDataDoc::OpenFileChannelsOnly(const char16_t* path) {
  IReaderOpener& opener = GetReaderOpener();
  IFileAccess* reader = opener.Open(path);
  // Up to here nothing has been touched, so a file that does not open leaves the old model in
  // place. Past this point the old model is given up, even if the load then fails.
  if (!reader) return 0;
  CGFileBlock* made = nullptr;
  int result = 0;
  try {
    // A fresh model: the streams of old channels would keep the old blocks' manager.
    delete channels_;
    channels_ = nullptr;
    channelsBuilt_ = false;
    delete groups_;
    groups_ = nullptr;
    delete blocks_;
    blocks_ = nullptr;
    currentBlock_ = nullptr;
    blocks_ = NewChild<CGFileBlockManager>(this, 0);
    CopyFileInformation(*reader);
    made = blocks_->AddFileBlock(*reader, path);
    if (made) {
      currentBlock_ = made;
      if (LoadBlockChannels(*reader, *made)) {
        groups_ = NewChild<CGGroupDataManager>(this, 0, this, this);
        if (groups_->LoadGroups(*reader)) {
          // Appended only once channels and groups have loaded. Marks, link, lists and settings
          // are left out of this shorter load.
          blocks_->AppendBlock(made);
          result = 1;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    GetDataDocApplication().SetOutOfMemory(true);
    result = 0;
  }
  opener.Close(reader);
  if (!result && blocks_) DropFailedBlock(made);
  return result;
}

int CGDataDoc::CopyFileInformation(IFileAccess& reader) {
  _SFAFileHeader header;
  _SFADeviceInfo device;
  _SFAChannelCounts counts;
  ClearRecord(header);
  ClearRecord(device);
  ClearRecord(counts);
  // The three records are read before any member changes, so a failure here leaves the earlier
  // values whole.
  if (reader.GetFileHeader(&header) != kFaOk || reader.GetDeviceInfo(&device) != kFaOk ||
      reader.GetChannelCounts(&counts) != kFaOk) {
    return 0;
  }
  int64_t total = 0;
  for (int i = 0; i < 6; ++i) {
    channelCounts_[static_cast<size_t>(i)] = counts.counts[i];
    // A negative count is stored as it came but adds nothing to the total, which is summed in 64
    // bits and then held at INT32_MAX.
    total += counts.counts[i] > 0 ? counts.counts[i] : 0;
  }
  // Bit 0 of the family code adds the fixed number of analysis channels.
  analysisChannelCount_ = (header.familyCode & 0x1) ? kAnalysisChannelCount : 0;
  totalChannelCount_ = static_cast<int>(std::min<int64_t>(total + analysisChannelCount_, INT32_MAX));
  samplingIntervalMs_ = device.scanIntervalMs;
  // This number and the start time below describe the same sample: the trigger scan has the
  // trigger time, and other data numbers are timed from there.
  firstDataNumber_ = device.triggerScan;
  SetStartTime(device.triggerTime.seconds, MillisecondsOf(device.triggerTime));
  timeBase_ = 4;
  modelName_ = FieldText(device.modelName).Left(kModelNameUnits);
  fileKindCode_ = header.familyCode;
  headerText_ = FieldText(header.serialNumber).Left(kHeaderTextUnits);
  SetHasTagNumbers(reader.GetKtaFileValue(0, 0));
  SetHasTagComments(reader.Reserved25());
  if (device.filePeriodSec > 0) display_.SetRoundScale(device.filePeriodSec);
  _SFATimeZone zone;
  ClearRecord(zone);
  // The values above are already stored when the zone cannot be read; only the zone and its flag
  // keep their old state.
  if (reader.GetTimeZone(&zone) != kFaOk) return 0;
  fileZone_ = zone;
  hasFileZone_ = true;
  return 1;
}

void CGDataDoc::ApplyFileDisplayDefaults(IFileAccess& reader, const char16_t* path) {
  // These defaults go into the same display record that the parameters and settings work on later
  // in the load.
  if (reader.GetReaderFamily() == kFaFamilyFenLogger) display_.GetYAxisParam().SetChannelNameMode(1);
  const CString whole(path);
  const int dot = whole.ReverseFind(u'.');
  // Ignores case. A dot in a folder name does no harm: "/a.b/file" yields "b/file", which does not
  // match.
  if (dot >= 0 && whole.Mid(dot + 1).CompareNoCase(u"WLD") == 0) display_.GetTimeAxisParam().SetRelativeTime();
}

void CGDataDoc::NoteSecuredFile(const CGFileBlock& block, uint32_t kindCode) {
  // The family is the top byte and the secured mark the byte below it: 0x07040000 is family 0x07
  // with the mark 4.
  const uint32_t family = kindCode >> 24;
  const bool signingFamily = family == 0x07 || family == 0x08 || family == 0x0A || family == 0x0B ||
                             (family >= 0x11 && family <= 0x14) || family == 0x16;
  const bool secured = ((kindCode >> 16) & 0xFF) == 4;
  const CGBasicFileInfo* info = block.GetBasicFileInfo();
  // Only ever sets the flag, so one such file marks the document and later files do not take the
  // mark away.
  if (signingFamily && secured && info && info->GetRecordMode() == 0) securedFamily_ = 1;
}

// ---- Close and save

int CGDataDoc::CloseDocument() {
  // Does what the base class does and then removes the downloaded copies.
  SaveParameters();
  DeleteDownloadedFiles();
  return 1;
}

int CGDataDoc::SaveDocument(const char16_t* path) {
  IDataDocApplication& app = GetDataDocApplication();
  // The graph's state is taken over first, so that the saved groups match what is on screen. This
  // also happens for a document with a host name, which is then refused without a message.
  if (CGCore* graph = GetViewRoot(EViewRoot::kGraph)) app.StoreGraphStateToGroup(*this, *graph);
  if (HasHostName()) return 0;
  RemoveDuplicateRangeComments();
  const int result = SaveSettingsFile(path);
  if (result)
    SetModifiedFlag(false);
  else
    app.ShowErrorMessage(kErrorCannotWrite);
  return result;
}

int CGDataDoc::SaveModified() {
  IDataDocApplication& app = GetDataDocApplication();
  // A changed window layout counts as a modification only for the active document.
  if (app.GetActiveDocument() == this && app.IsWindowLayoutChanged(*this)) SetModifiedFlag(true);
  if (!IsModified() || !NeedsSavePrompt()) return 1;
  return AskToSaveChanges(GetTitleText());
}

int CGDataDoc::SaveLinkFileAs() {
  CString name = GetFolder();
  // The folder comes without its trailing separator, except for the root, where a second one must
  // not be added.
  if (!name.IsEmpty() && !EndsWith(name, u"/") && !EndsWith(name, u"\\")) name += u"/";
  const CString title = GetOutputFileTitle();
  name += title;
  if (!EndsWith(title, u"lkt")) name += u".lkt";
  SSaveFileRequest request;
  request.proposedName = name;
  request.filter = LoadLangString(IDS_LINK_FILE) + u" " + LoadLangString(IDS_LINK_FILE_FILTER);
  request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  CString chosen;
  if (!SystemSaveFileDialog().Show(request, chosen)) return 0;
  // The extension is judged without regard to case, so "x.LKT" stays as chosen while "x.dat"
  // becomes "x.dat.lkt".
  if (SplitPath(chosen.c_str()).extension.CompareNoCase(u".lkt") != 0) chosen += u".lkt";
  // Measured after the extension was added, and before the document gives up its number, so a
  // refused name changes nothing.
  if (chosen.GetLength() > kMaxPathUnits) return 0;
  GetDataDocApplication().NotifyFrameDocumentClosed(GetDocNumber(), this);
  // The number goes to 0 because a new one is assigned only then, and the path becomes pending
  // because SetPathName accepts a path only in that state.
  SetDocNumber(0);
  SetPathPending(true);
  IHostDocument* host = GetHostDocument();
  if (!host || !host->DoSave(chosen.c_str())) return 0;
  if (GetDocNumber() == 0) RegisterDocNumber();
  SetLinkFilePath(chosen.c_str());
  Notify(kNotifyGeneral, this);
  return 1;
}

void CGDataDoc::SetPathName(const CString& path, int addToRecent) {
  if (!IsPathPending() || !StorePath(path.c_str())) return;
  const IHostDocument* host = GetHostDocument();
  // Differs from the base class in one point: the host can keep the file out of the recent list.
  // Without a host the caller's wish is passed on.
  PassPathToHost(host && !host->IsRecentAllowed() ? 0 : addToRecent);
  SetPathPending(false);
}

// Works whether or not the path is pending and leaves that state alone; the host is told not to
// add the path to the recent files.
void CGDataDoc::SetDisplayPath(const char16_t* path) {
  if (!StorePath(path)) return;
  if (IHostDocument* host = GetHostDocument()) host->SetPathName(GetFullPath(), false);
}

void CGDataDoc::SetDisplayPathUnlessLinked(const char16_t* path) {
  if (GetLinkFilePath().IsEmpty()) SetDisplayPath(path);
}

void CGDataDoc::LoadParameters() {
  // Without a profile the current display, print and convert values stay as they are.
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile()) {
    LoadDocumentParameters(*profile, display_, print_, convert_, HasTagNumbers() != 0);
  }
}

void CGDataDoc::SaveParameters() {
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile()) {
    SaveDocumentParameters(*profile, display_, print_, convert_);
  }
}

bool CGDataDoc::IsSamePath(const char16_t* path) const {
  // The path of a joined file matches as well, so the document is found by any of its blocks.
  return CGCommonDoc::IsSamePath(path) || (blocks_ && path && blocks_->FindBlockByPath(path));
}

void CGDataDoc::RegisterDocNumber() {
  if (!GetLinkFilePath().IsEmpty()) CGCommonDoc::RegisterDocNumber();
  if (!blocks_) return;
  for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
    CGFileBlock* block = blocks_->GetBlock(i);
    // A placeholder gets no number, and a block that has one keeps it, so the method can be called
    // again after files were added.
    if (!block->IsPlaceholder() && block->GetDocNumber() == 0) {
      block->SetDocNumber(GetDataDocApplication().ActivateOrForwardFile(block->GetPath().c_str(), this));
    }
  }
}

// ---- Channels of a load

int CGDataDoc::LoadBlockChannels(IFileAccess& reader, const CGFileBlock& block) {
  if (!channels_) channels_ = NewChild<CGChannelManager>(this, 0);
  if (!channelsBuilt_) {
    // The channel list is built from the first file only; later blocks just add their data. The
    // flag is set after success, so a failed build is tried again.
    if (!channels_->Build(reader, blocks_, (fileKindCode_ & 0x1) != 0)) return 0;
    channelsBuilt_ = true;
  }
  return channels_->LoadFileBlock(reader, block, 0);
}

int CGDataDoc::InsertBlockChannels(IFileAccess& reader, const CGFileBlock& block, int position) {
  // Adds to an existing channel list only. Without one the answer is 0 and nothing is built.
  return channels_ && channelsBuilt_ ? channels_->InsertFileBlock(reader, block, position) : 0;
}

int CGDataDoc::GetSourceChannelCount() const { return channels_ ? channels_->GetChannelCount() : 0; }

CGKtDefaultChSetting* CGDataDoc::GetSourceChannelSetting(int index) const {
  return channels_ ? channels_->GetChannelSetting(index) : nullptr;
}

// ---- Titles

CString CGDataDoc::GetBatchTitle() const {
  const CGBatchInfo* batch = blocks_ ? blocks_->GetLastBatchInfo() : nullptr;
  if (!batch) return CString();
  const CString name = FieldText(batch->GetBatchRecord().batchName);
  const CString lot = batch->GetLotNumberText();
  // Name "Mix" and lot "12" give "Mix-12". A lot without a name gives an empty title, which makes
  // the callers fall back to file names.
  if (!name.IsEmpty() && !lot.IsEmpty()) return name + u"-" + lot;
  return name;
}

CString CGDataDoc::GetFileNamesText() const {
  if (!blocks_ || blocks_->GetBlockCount() == 0) return CString();
  const int n = blocks_->GetFileCount();
  const CString first = NameAndExtension(blocks_->GetFirstBlock()->GetPath().c_str());
  const CString last = NameAndExtension(blocks_->GetLastBlock()->GetPath().c_str());
  if (n <= 1) return first;
  // Two files read "a, b", three or more "a,...,c": only the first and the last are named.
  return first + (n == 2 ? u", " : u",...,") + last;
}

CString CGDataDoc::GetFileRangeText() const {
  if (!blocks_ || blocks_->GetBlockCount() == 0) return CString();
  const CString first = NameAndExtension(blocks_->GetFirstBlock()->GetPath().c_str());
  if (blocks_->GetFileCount() < 2) return first;
  // The form "a-c" names the first and last file.
  return first + u"-" + NameAndExtension(blocks_->GetLastBlock()->GetPath().c_str());
}

CString CGDataDoc::GetDataTitle() const {
  const CString batch = GetBatchTitle();
  return batch.IsEmpty() ? GetFileNamesText() : batch;
}

CString CGDataDoc::GetTitleText() const {
  // A link file's name comes before the batch title, which comes before the data file names.
  if (!GetLinkFilePath().IsEmpty()) return NameAndExtension(GetLinkFilePath().c_str());
  return GetDataTitle();
}

CString CGDataDoc::GetOutputFileTitle() const {
  if (!GetLinkFilePath().IsEmpty()) return NameAndExtension(GetLinkFilePath().c_str());
  const CString batch = GetBatchTitle();
  // Uses the range "a-c" rather than the listed names, and makes it fit for a file name.
  return batch.IsEmpty() ? MakeFileNameSafe(GetFileRangeText()) : batch;
}

bool CGDataDoc::IsWirelessFile() const {
  // Works on a copy, so the stored extension keeps its case; the extension includes its dot.
  CString extension = GetExtension();
  return extension.MakeUpper() == CString(u".TLK");
}

// ---- Signatures and batches

int CGDataDoc::HasOpenSignatureLevel() const {
  const CGSignInfo* sign = blocks_ ? blocks_->GetLastSignInfo() : nullptr;
  if (!sign) return 0;
  _SFASignatureInfo record;
  for (int i = 0; i < sign->GetSignatureCount(); ++i) {
    // A result of -1 marks a level that is not yet signed. One is enough, and only the signature
    // information the manager gives as the last is looked at.
    if (sign->GetSignature(i, record) && record.result == -1) return 1;
  }
  return 0;
}

void CGDataDoc::UpdateSignatureCommandState() {
  if (!blocks_ || blocks_->GetBlockCount() == 0) return;
  const CGBasicFileInfo* info = blocks_->GetLastBasicInfo();
  if (!info) return;
  // A record mode other than 0 lets the document decide alone: it needs an open level, at least
  // one user and no block with a device flag. Mode 0 leaves the decision to the batch group, which
  // looks at the files of all its documents.
  if (info->GetRecordMode() != 0) {
    signatureState_ = HasOpenSignatureLevel() && info->GetUserCount() > 0 && !blocks_->AnyHasDeviceFlag() ? 1 : 0;
    return;
  }
  if (CGBatchGroupMgr* batches = GetDataDocApplication().GetBatchGroupMgr()) batches->AddDocument(batchKey_, *this);
}

int CGDataDoc::IsSameBatch(const char16_t* folder, const char16_t* deviceText, const SFAGuid& batchTime) const {
  const CGBatchInfo* batch = blocks_ ? blocks_->GetLastBatchInfo() : nullptr;
  // A document without batch information is taken to belong to whichever batch is asked about.
  if (!batch) return 1;
  // The key's folder was stored without trailing separators, so the given one is brought to the
  // same form.
  const CString given = WithoutTrailingSeparators(CString(folder));
  return PathsEqual(given.c_str(), batchKey_.folder.c_str()) && CString(deviceText) == headerText_ &&
                 batchTime == batch->GetBatchTime()
             ? 1
             : 0;
}

void CGDataDoc::PrepareBatchKey(const char16_t* path) {
  const CGBatchInfo* batch = blocks_ ? blocks_->GetLastBatchInfo() : nullptr;
  // Without batch information the key keeps its former content.
  if (!batch) return;
  const SPathParts parts = SplitPath(path);
  batchKey_.folder = WithoutTrailingSeparators(parts.drive + parts.folder);
  batchKey_.deviceText = headerText_.Left(kBatchDeviceTextUnits);
  batchKey_.batchTime = batch->GetBatchTime();
}

// ---- The link and downloads

int CGDataDoc::AppendNextDownloadedFile() {
  if (!download_ || !link_) return 0;
  int64_t seconds = 0;
  int32_t ms = 0;
  // The server is asked for the file after the end of the last own member; with no such member the
  // question starts at time zero.
  if (CGCore* own = link_->GetGroup(ELinkGroup::kOwn); own && own->GetLastChild()) {
    CGCast<CGLinkFileInfo>(own->GetLastChild())->GetEndTimeParts(seconds, ms);
  }
  SServerFileRecord record;
  int state = kServerNoFile;
  if (GetDataDocApplication().QueryNextServerFile(*download_, seconds, ms, record, state) != 0) return 0;
  if (state == kServerNoFile) {
    // No further file is a lasting state and is noted in the manager. Any other state without a
    // file changes nothing, so the question can be repeated.
    download_->SetDownloadKind(kDSDownloadNotAvailable);
    return 0;
  }
  if (state != kServerFileReturned) return 0;
  CGLinkFileInfo* info = CreateLinkFileInfo(nullptr, 0);
  if (!info) return 0;
  info->SetFirstDataNumber(record.firstDataNumber);
  // The last number is inclusive: first number 100 with 50 data gives 149.
  info->SetLastDataNumber(record.firstDataNumber + record.dataCount - 1);
  info->SetStartTimeParts(record.startSeconds,
                          static_cast<int32_t>(std::clamp(record.startFraction * 1000.0, 0.0, 999.0)));
  info->SetEndTimeParts(record.endSeconds, static_cast<int32_t>(std::clamp(record.endFraction * 1000.0, 0.0, 999.0)));
  info->SetStartCause(record.startCause);
  info->SetStopCause(record.stopCause);
  info->SetFileSize(record.fileSize);
  info->SetContinuationNumber(record.continuation);
  info->SetSourceKind(kLinkSourceServer);
  info->SetStillRecording(1);
  if (!record.path.IsEmpty()) info->AddPath(record.path.c_str(), 1);
  link_->AppendPendingMember(info);
  return 1;
}

int64_t CGDataDoc::GetReferenceDataNumber() const {
  if (!blocks_) return 0;
  const CGFileBlock* reference = blocks_->GetReferenceBlock();
  const CGBasicFileInfo* info = reference ? reference->GetBasicFileInfo() : nullptr;
  if (!info) return 0;
  // The offset moves the block's own first scan into the numbering of the joined document: scan 10
  // in a block with offset 500 is data number 510.
  return info->GetFirstScan() + blocks_->GetBlockOffset(reference);
}

void CGDataDoc::DeleteDownloadedFiles() {
  if (!download_ || !link_) return;
  const CString folder(download_->GetDownloadFolder().c_str());
  // Without a folder there is nothing to test the paths against, so nothing is deleted.
  if (folder.IsEmpty()) return;
  link_->ForEachMemberPath([&](const CGLinkFileInfo& member, const char16_t* path) {
    if (!member.GetLoaded()) return;
    // For "/d/a.x" this tries "/d/a.x.vkt", then "/d/a.x.lkt", and last the file itself. Members
    // that were never loaded are skipped above.
    for (const char16_t* suffix : {u".vkt", u".lkt", u""}) {
      const CString target = CString(path) + suffix;
      // Only the downloaded copies: a path that resolves outside the download folder stays.
      if (IsPathInsideFolder(target.c_str(), folder.c_str())) DeleteFilePath(target.c_str());
    }
  });
}

bool CGDataDoc::NeedsSavePrompt() const {
  // Only a document of exactly one block that is still being logged closes without the question.
  if (!blocks_ || blocks_->GetBlockCount() != 1) return true;
  return blocks_->GetFirstBlock()->GetLoggingFlag() == 0;
}

bool CGDataDoc::UpdateJoinedFilesCommand() const {
  if (!link_ || link_->IsIncomplete() || !blocks_) return false;
  int recorded = 0;
  for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
    const CGFileBlock* block = blocks_->GetBlock(i);
    recorded += !block->IsPlaceholder() && !block->GetLoggingFlag();
  }
  // Needs at least two finished files; placeholders and files still being logged do not count, and
  // an incomplete link rules the command out beforehand.
  return recorded > 1;
}

void CGDataDoc::AttachDownloadManager(CGZRFileDownloadMgr* manager, int loggingFlag) {
  // The document deletes the manager it replaces, so pointers to the old one are invalid after
  // this call. Passing the same manager again does not delete it, and null just detaches.
  if (download_ && download_ != manager) delete download_;
  download_ = manager;
  if (!manager) return;
  manager->AppendTo(this);
  // The reference block and the opened link entry receive the same flag, so both agree on whether
  // the file is still recording.
  if (CGFileBlock* reference = blocks_ ? blocks_->GetReferenceBlock() : nullptr) reference->SetLoggingFlag(loggingFlag);
  if (CGLinkFileInfo* opened = link_ ? link_->GetOpenedEntry() : nullptr) {
    opened->SetStillRecording(loggingFlag);
    opened->SetSourceKind(kLinkSourceServer);
  }
}

// ---- Time base

double CGDataDoc::GetSamplingIntervalForDivision() const {
  // In seconds, with the interval first held at or above the minimum, so that a file stating 0 ms
  // does not lead to a division by zero.
  return std::max(samplingIntervalMs_, kMinSamplingIntervalMs) / 1000.0;
}

void CGDataDoc::SetStartTime(int64_t seconds, int32_t ms) {
  startSeconds_ = std::clamp<int64_t>(seconds, -kMaxStartSeconds, kMaxStartSeconds);
  startMs_ = ms;
  // Computed from the limited seconds, so all three start fields describe the same moment.
  startTime_ = ms * 0.001 + static_cast<double>(startSeconds_);
}

void CGDataDoc::SplitTimeOfDataNo(int64_t n, int64_t& seconds, int64_t& milliseconds) const {
  // The usual case in 64 bits: every range read asks several times, and a 128-bit division is a
  // library call. The same truncating division, so the same answer as the wide path below.
  int64_t steps = 0, span = 0, origin = 0, total64 = 0;
  // Each builtin answers true on overflow, so the chain stops at the first step that does not fit
  // and the wide path takes over.
  if (!__builtin_sub_overflow(n, firstDataNumber_, &steps) &&
      !__builtin_mul_overflow(int64_t{samplingIntervalMs_}, steps, &span) &&
      !__builtin_mul_overflow(startSeconds_, int64_t{1000}, &origin) &&
      !__builtin_add_overflow(origin, int64_t{startMs_}, &origin) && !__builtin_add_overflow(span, origin, &total64)) {
    // With 500 ms per scan, first number 100 and a start at 1000 s, data number 103 gives 1001500
    // ms, which is 1001 s and 500 ms.
    seconds = total64 / 1000;
    milliseconds = total64 % 1000;
    // Division truncates toward zero, so a time before the epoch leaves a negative rest. A total
    // of -1 ms gives 0 and -1, corrected to -1 s and 999 ms, which keeps the milliseconds within 0
    // to 999.
    if (milliseconds < 0) {
      milliseconds += 1000;
      --seconds;
    }
    return;
  }
  // Otherwise in milliseconds and 128 bits, the seconds held at the limits of int64: the data
  // numbers of notes and marks come from settings files too, and may lie anywhere.
  using Wide = __int128;
  const Wide total = Wide{samplingIntervalMs_} * (Wide{n} - firstDataNumber_) + Wide{startSeconds_} * 1000 + startMs_;
  Wide wholeSeconds = total / 1000;
  Wide ms = total % 1000;
  if (ms < 0) {
    ms += 1000;
    --wholeSeconds;
  }
  // The limits apply to the seconds alone; at a limit the milliseconds still come from the exact
  // total.
  seconds = static_cast<int64_t>(std::clamp<Wide>(wholeSeconds, INT64_MIN, INT64_MAX));
  milliseconds = static_cast<int64_t>(ms);
}

SPreciseTime CGDataDoc::GetTimeOfDataNo(int64_t n) const {
  // A negative data number has no time and yields -1 with 0.0, the same form the batch groups use
  // for an unset time.
  if (n < 0) return SPreciseTime{-1, 0.0};
  int64_t seconds = 0, ms = 0;
  SplitTimeOfDataNo(n, seconds, ms);
  return SPreciseTime{seconds, static_cast<double>(ms) / 1000.0};
}

double CGDataDoc::GetTimeOfDataNoSeconds(int64_t n) const {
  // Both numbers become doubles before the subtraction, so it cannot overflow; very large data
  // numbers lose exactness, which SplitTimeOfDataNo does not.
  return GetSamplingInterval() * (static_cast<double>(n) - static_cast<double>(firstDataNumber_)) + startTime_;
}

// ---- File-wide values

uint32_t CGDataDoc::GetFileKindCode() const { return Loaded() ? fileKindCode_ : script_.fileKindCode; }

// Answers whether a program is available, 1 or 0, and not which one. Families 0x07 and 0x08 need
// no secured mark, the others do: 0x0A040000 asks for server 1, while 0x0A000000 gives 0.
int CGDataDoc::GetConfiguratorKind() const {
  const uint32_t code = fileKindCode_;
  const uint32_t family = code >> 24;
  const bool secured = ((code >> 16) & 0xFF) == 4;
  IDataDocApplication& app = GetDataDocApplication();
  if ((family == 0x0A || family == 0x0B) && secured) return app.IsFileServerAvailable(1) ? 1 : 0;
  if (family == 0x07 || family == 0x08) return app.IsFileServerAvailable(0) ? 1 : 0;
  if (((family >= 0x11 && family <= 0x14) || family == 0x16) && secured) return app.IsFileServerAvailable(2) ? 1 : 0;
  return 0;
}

void CGDataDoc::GetHeaderItems(uint8_t* items) const {
  if (items) std::copy(convert_.headerItems.begin(), convert_.headerItems.end(), items);
}

void CGDataDoc::SetHeaderItems(const uint8_t* items) {
  // Reads kConvertHeaderItemCount bytes, so the caller's array must be at least that long; null is
  // ignored.
  if (items) std::copy(items, items + kConvertHeaderItemCount, convert_.headerItems.begin());
}

CGCore* CGDataDoc::GetViewRoot(EViewRoot kind) const {
  const CGClassDesc* desc = GetViewRootClass(kind);
  return desc ? FindChildByClass(desc) : nullptr;
}

CGCore* CGDataDoc::GetActiveRoot() const {
  // The order decides when several roots exist: graph first, list last.
  for (EViewRoot kind : {EViewRoot::kGraph, EViewRoot::kSheet, EViewRoot::kCircular, EViewRoot::kList}) {
    if (CGCore* root = GetViewRoot(kind)) return root;
  }
  return nullptr;
}

void CGDataDoc::SetStatusText(const CString& text) { GetDataDocApplication().SetStatusText(text); }

void CGDataDoc::SetStatusProgressText(const CString& text, int percent) {
  CString line;
  // "Loading" with 40 becomes "Loading[40%]". The text is passed as an argument, so a percent sign
  // in it is not read as a format.
  line.Format(u"%s[%d%%]", text.c_str(), percent);
  SetStatusText(line);
}

// ---- The lists' queries

bool CGDataDoc::HasFileBlocks() const { return Loaded() || script_.hasFileBlocks; }

bool CGDataDoc::IsTimeZoneFamily() const {
  const uint32_t family = GetFileFamily();
  const bool blockRecorder = (family >= 0x11 && family <= 0x14) || family == 0x16;
  // The block recorder families count only when the file is not a wireless one, which is told by
  // the extension once a file is loaded.
  return blockRecorder && !(Loaded() ? IsWirelessFile() : script_.isWirelessLink);
}

namespace {

template <class Record>
bool Pick(const std::vector<Record>& records, int index, Record& out) {
  // An index out of range leaves the output record untouched.
  if (index < 0 || index >= static_cast<int>(records.size())) return false;
  out = records[static_cast<size_t>(index)];
  return true;
}

}  // namespace

int CGDataDoc::GetAlarmCount() const {
  return Loaded() ? blocks_->GetAlarmCount() : static_cast<int>(script_.alarms.size());
}
bool CGDataDoc::GetAlarm(int index, SDocAlarm& alarm) const {
  return Loaded() ? blocks_->GetAlarm(index, alarm) : Pick(script_.alarms, index, alarm);
}
int CGDataDoc::GetEventCount() const {
  // A negative count from the manager is given as 0, so callers can loop up to it.
  return Loaded() ? std::max(blocks_->GetListACount(), 0) : static_cast<int>(script_.events.size());
}
bool CGDataDoc::GetEvent(int index, SDocEvent& event) const {
  return Loaded() ? blocks_->GetListAItem(index, event) : Pick(script_.events, index, event);
}
int CGDataDoc::GetCtrlAlarmCount() const {
  return Loaded() ? blocks_->GetCtrlAlarmCount() : static_cast<int>(script_.ctrlAlarms.size());
}
bool CGDataDoc::GetCtrlAlarm(int index, SDocCtrlAlarm& alarm) const {
  return Loaded() ? blocks_->GetCtrlAlarm(index, alarm) : Pick(script_.ctrlAlarms, index, alarm);
}
int CGDataDoc::GetCtrlActCount() const {
  return Loaded() ? blocks_->GetCtrlActCount() : static_cast<int>(script_.ctrlActs.size());
}
bool CGDataDoc::GetCtrlAct(int index, SDocCtrlAct& act) const {
  return Loaded() ? blocks_->GetCtrlAct(index, act) : Pick(script_.ctrlActs, index, act);
}

const _SFAPlListCItem* CGDataDoc::FindLoopEntry(int loopNumber, int internal) const {
  // The argument and the stored kind run opposite ways: internal 1 looks for kind 0, anything else
  // for kind 1. The first match wins.
  const int kind = internal == 1 ? 0 : 1;
  for (const _SFAPlListCItem& entry : script_.loopNames) {
    if (entry.loopNumber == loopNumber && entry.loopKind == kind) return &entry;
  }
  return nullptr;
}

void CGDataDoc::GetLoopName(int loopNumber, int internal, CString& name) const {
  if (Loaded()) {
    name = blocks_->GetLoopName(loopNumber, internal == 1);
    return;
  }
  name.Empty();
  if (loopNumber < 0) return;
  if (const _SFAPlListCItem* entry = FindLoopEntry(loopNumber, internal)) {
    name = FieldText(entry->loopName);
    return;
  }
  // A loop without an entry still gets a name, counted from 1: loop 0 is shown as number 1.
  // Comments have no such default and stay empty.
  FormatLangString(&name, internal == 1 ? IDS_DEFAULT_INTERNAL_LOOP_NAME : IDS_DEFAULT_EXTERNAL_LOOP_NAME,
                   loopNumber + 1);
}

void CGDataDoc::GetLoopComment(int loopNumber, int internal, CString& comment) const {
  if (Loaded()) {
    comment = blocks_->GetLoopComment(loopNumber, internal == 1);
    return;
  }
  comment.Empty();
  if (loopNumber < 0) return;
  if (const _SFAPlListCItem* entry = FindLoopEntry(loopNumber, internal)) comment = FieldText(entry->loopComment);
}

int CGDataDoc::GetTotalChannelCount() const {
  // Adds up the six stored counts only, without the analysis channels that totalChannelCount_
  // includes.
  const std::array<int32_t, 6>& counts = Loaded() ? channelCounts_ : script_.channelCounts;
  int64_t total = 0;
  for (int32_t count : counts) total += count > 0 ? count : 0;
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

const CGChannel* CGDataDoc::GetChannelSetting(int index) const {
  if (index < 0 || index >= GetTotalChannelCount()) return nullptr;
  if (Loaded()) return channels_ ? channels_->GetChannelSetting(index) : nullptr;
  // The script's counts and its channel list are separate, so an index within the counts can still
  // lie past the end of the list.
  if (index >= static_cast<int>(script_.channels.size())) return nullptr;
  return script_.channels[static_cast<size_t>(index)];
}

const SDocScriptGroup* CGDataDoc::GetGroup(int index) const {
  if (index < 0 || index >= kDisplayGroups) return nullptr;
  if (!Loaded()) return &script_.groups[static_cast<size_t>(index)];
  // The occupied places of the loaded group, as the lists read a group.
  groupView_ = SDocScriptGroup{};
  if (const CGZRGroupData* group = groups_ ? groups_->GetGroup(index) : nullptr) {
    for (int place = 0; place < kGroupPlaces; ++place) {
      const CGKtChannelSetting* setting = group->GetChannelSetting(place);
      // Unbound places stay null, so the view's channel count gives the occupied places only.
      if (setting && setting->IsBound()) groupView_.SetChannelSetting(place, setting);
    }
  }
  return &groupView_;
}

int CGDataDoc::GetLoopNameMode() const { return Loaded() ? display_.GetLoopNameMode() : script_.loopNameMode; }
int CGDataDoc::GetPatternMode() const { return Loaded() ? display_.GetPatternMode() : script_.patternMode; }
int CGDataDoc::GetChannelNameMode() const {
  return Loaded() ? display_.GetYAxisParam().GetChannelNameMode() : script_.channelNameMode;
}
const STimeAxisParam& CGDataDoc::GetTimeAxisParam() const {
  return Loaded() ? display_.GetTimeAxisParam() : script_.timeAxis;
}

double CGDataDoc::GetTimeOfDataPosition(int64_t position) const {
  if (Loaded()) return GetTimeOfDataNoSeconds(position);
  // In doubles: positions far apart do not overflow.
  return (static_cast<double>(position) - static_cast<double>(script_.triggerPosition)) * script_.samplingInterval +
         script_.triggerSeconds;
}

void CGDataDoc::GetTimeOfDataNoParts(int64_t dataNumber, int64_t& seconds, int& milliseconds) const {
  if (Loaded()) {
    int64_t ms = 0;
    SplitTimeOfDataNo(dataNumber, seconds, ms);
    milliseconds = static_cast<int>(ms);
    return;
  }
  const double t = GetTimeOfDataPosition(dataNumber);
  // The limit lies just below the largest int64 value, so the conversions further down stay
  // defined; a time beyond it, or one that is not finite, reads as 0.
  if (!std::isfinite(t) || std::fabs(t) >= 9.2e18) {
    seconds = 0;
    milliseconds = 0;
    return;
  }
  // Floor keeps the milliseconds positive for negative times: -0.25 s becomes -1 s and 750 ms.
  double whole = std::floor(t);
  double ms = std::round((t - whole) * 1000.0);
  // Rounding can reach a full second: 5.9996 gives 1000 ms, which is carried over to 6 s and 0 ms.
  if (ms >= 1000.0) {
    whole += 1.0;
    ms -= 1000.0;
  }
  seconds = static_cast<int64_t>(whole);
  milliseconds = static_cast<int>(ms);
}

void CGDataDoc::FormatTimeFull(int dateOrder, int monthStyle, const SYSTEMTIME& local, int milliseconds,
                               CString& text) const {
  CString date;
  // Date and milliseconds are always written here, whatever the time axis has switched off;
  // FormatTimeByMode follows those settings.
  FormatDateText(kDateYearMonthDay, dateOrder, monthStyle, local, date);
  CString time;
  FormatTimeOfDay(local, milliseconds, time);
  text = date;
  text += u" ";
  text += time;
}

void CGDataDoc::FormatTimeByMode(int dateOrder, int monthStyle, const SYSTEMTIME& local, int milliseconds,
                                 CString& text) const {
  const STimeAxisParam& axis = GetTimeAxisParam();
  CString date;
  if (!axis.IsDateHidden()) {
    FormatDateText(axis.IsDateFormatMMDD() ? kDateMonthDay : kDateYearMonthDay, dateOrder, monthStyle, local, date);
  }
  CString time;
  switch (axis.GetTimeFormat()) {
    // The shorter forms cut off what they do not show and do not round: 12:30:59 is "12:30".
    case 1: time.Format(u"%02d:%02d", local.wHour, local.wMinute); break;
    case 2: time.Format(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond); break;
    default: FormatTimeOfDay(local, milliseconds, time); break;
  }
  text = date;
  text += u" ";
  text += time;
}

namespace {

// "[-]days hh:mm:ss.mmm", with the days and the milliseconds optional.
void FormatSpan(int64_t spanSeconds, int milliseconds, bool negative, bool withDays, uint32_t timeFormat,
                CString& text) {
  // Subtracting in unsigned arithmetic also gives the right size for the smallest int64 value,
  // whose negation would overflow. The sign shown comes from the flag alone, not from the span.
  const uint64_t span = spanSeconds < 0 ? 0 - static_cast<uint64_t>(spanSeconds) : static_cast<uint64_t>(spanSeconds);
  const uint64_t days = span / 86400;
  // 90061 s is 1 day and 01:01:01. The hours stay below 24 even when the days are left out, so the
  // same span then reads 01:01:01.
  const int hours = static_cast<int>(span % 86400 / 3600);
  const int minutes = static_cast<int>(span % 3600 / 60);
  const int seconds = static_cast<int>(span % 60);
  CString out = negative ? u"-" : u"";
  if (withDays) out.AppendFormat(u"%I64u ", days);
  switch (timeFormat) {
    case 1: out.AppendFormat(u"%02d:%02d", hours, minutes); break;
    case 2: out.AppendFormat(u"%02d:%02d:%02d", hours, minutes, seconds); break;
    default: out.AppendFormat(u"%02d:%02d:%02d.%03d", hours, minutes, seconds, milliseconds); break;
  }
  text = out;
}

}  // namespace

void CGDataDoc::FormatDateTimeMs(int64_t spanSeconds, int milliseconds, bool negative, CString& text) const {
  // Format 3 falls to the default form, the one with milliseconds.
  FormatSpan(spanSeconds, milliseconds, negative, true, 3, text);
}

void CGDataDoc::FormatTimeValueByMode(int64_t spanSeconds, int milliseconds, bool negative, CString& text) const {
  const STimeAxisParam& axis = GetTimeAxisParam();
  FormatSpan(spanSeconds, milliseconds, negative, !axis.IsDateHidden(), axis.GetTimeFormat(), text);
}

// ---- Free helpers

CString GetStatusTypeText(int type) {
  static constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 8};
  if (type < 6 || type > 12) return CString();
  CString text;
  // Types 6 to 12 are mapped through the table: 7 gives kind 1, and 12 gives kind 8 rather than 6.
  // Any other type has an empty text.
  CGGetDataStatusText(kKinds[type - 6], LANGIDFROMLCID(GetThreadLocale()), &text);
  return text;
}

uint64_t GetFileSizeOfPath(const char16_t* path) { return path ? GetFileSize64(path) : 0; }

int64_t LocalTimeRecordToSeconds(const SYSTEMTIME& local, int dstFlag) {
  // A year below 1900 counts as no time and gives 0, whereas years from 1900 to 1969 fail the
  // check below and throw.
  if (local.wYear < 1900) return 0;
  const bool valid = local.wYear >= 1970 && local.wMonth >= 1 && local.wMonth <= 12 && local.wDay >= 1 &&
                     local.wDay <= 31 && local.wHour <= 23 && local.wMinute <= 59 && local.wSecond <= 59;
  if (!valid) throw CGException(E_FAIL);
  std::tm t{};
  t.tm_year = local.wYear - 1900;
  t.tm_mon = local.wMonth - 1;
  t.tm_mday = local.wDay;
  t.tm_hour = local.wHour;
  t.tm_min = local.wMinute;
  t.tm_sec = local.wSecond;
  t.tm_isdst = dstFlag;
  // Interprets the fields in the local zone of the process and carries over days a month does not
  // have, so 31 April becomes 1 May. A negative dstFlag lets the library decide about daylight
  // saving time.
  const std::time_t seconds = std::mktime(&t);
  if (seconds == static_cast<std::time_t>(-1)) throw CGException(E_INVALIDARG);
  return static_cast<int64_t>(seconds);
}

}  // namespace ost
