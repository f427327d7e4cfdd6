// CGDataDoc: the document of one opened recorder data file, or of several files of one
// recording joined as a link. During the load it reads everything it needs from the file
// through the file's reader into objects of its own - the file blocks with their header cache,
// the channels with their settings and sample storage, the 200 display groups, the link of
// files and the lists - and closes the reader: it keeps no reader open. Screens, the trend
// engine and the dialogs then work on the document alone.
//
// Children: the file-block manager (made by NewDocument), the channel manager, the group
// manager and the link manager (made by the load), the lists (made through the document's list
// services) and, for a document from the logging server, its download manager.
//
// The lists' queries (records with their data positions, channels and groups, display modes,
// data times) answer from the loaded file blocks, channels and parameters. A document without
// loaded blocks answers them from its script instead, which some tests of the screens and logs,
// the lists' fuzz target and benchmark write directly; the lists' own tests load documents.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "dataserver/FileDownloadMgr.h"
#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/IFileAccess.h"
#include "foundation/PreciseTime.h"
#include "model/base/ListSortStatusManager.h"
#include "model/blocks/DocRecords.h"
#include "model/blocks/FileBlockManager.h"
#include "model/data/ChannelManager.h"
#include "model/document/BatchGroups.h"
#include "model/document/CommonDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "model/document/EditMarks.h"
#include "model/document/Groups.h"
#include "model/document/ImageMarks.h"
#include "model/document/LinkFileManager.h"
#include "model/document/MarkNotes.h"
#include "model/params/DisplayParams.h"
#include "model/params/DocumentParams.h"
#include "model/params/PrintParam.h"
#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "platform/TimeZone.h"
#include "platform/WinTypes.h"
#include "ui/framework/Channel.h"

namespace ost {

class CImageDataManager;
class CSettingFile;

inline constexpr int kGroupPlaces = 50;
inline constexpr int kDisplayGroups = 200;
// Divisions by the sampling interval take at least this (a file may state an interval of 0).
inline constexpr int32_t kMinSamplingIntervalMs = 1;
// The farthest start time from 1970 a document takes, in whole seconds either way: its value in
// milliseconds fits in 64 bits (a file's stored time may be anything its 64 bits hold).
inline constexpr int64_t kMaxStartSeconds = INT64_MAX / 1000 - 1;
inline constexpr int kHeaderTextUnits = 40;
inline constexpr int kBatchDeviceTextUnits = 64;
inline constexpr int kModelNameUnits = 24;

// A display group as a script writes it: 50 places, each empty or holding a channel (not owned).
class SDocScriptGroup {
 public:
  // Occupied places.
  int GetChannelCount() const;
  // The channel of a place 0-49; null for an empty place or another place.
  const CGChannel* GetChannelSetting(int place) const;
  void SetChannelSetting(int place, const CGChannel* channel);

 private:
  std::array<const CGChannel*, kGroupPlaces> places_{};
};

// What a document without loaded file blocks answers the lists.
struct SDataDocScript {
  bool hasFileBlocks = false;
  // The kind code of the first file (family byte in bits 24-31) and whether the document is a
  // ".TLK" link of files retrieved wirelessly.
  uint32_t fileKindCode = 0;
  bool isWirelessLink = false;
  // The zone in which data times are shown.
  TIME_ZONE_INFORMATION zone{};
  // The time of data position p is (p - triggerPosition) x samplingInterval + triggerSeconds.
  int64_t triggerPosition = 0;
  double samplingInterval = 1.0;
  double triggerSeconds = 0.0;

  std::vector<SDocAlarm> alarms;
  std::vector<SDocEvent> events;
  std::vector<SDocCtrlAlarm> ctrlAlarms;
  std::vector<SDocCtrlAct> ctrlActs;
  // The loop-name entries of the last file block.
  std::vector<_SFAPlListCItem> loopNames;

  // The six per-kind channel counts of the file (-1 for a kind the file does not have) and the
  // channel settings by index (not owned; null where a channel has none).
  std::array<int32_t, 6> channelCounts{-1, -1, -1, -1, -1, -1};
  std::vector<const CGChannel*> channels;
  std::array<SDocScriptGroup, kDisplayGroups> groups{};

  // Display settings: loop name mode (0 number, 1 first loop text, 2 second), pattern mode (0
  // number, 1 name), channel name mode (0 channel number, 1 tag number, 2 tag comment).
  int loopNameMode = 0;
  int patternMode = 0;
  int channelNameMode = 0;
  STimeAxisParam timeAxis;
};

// The document's windows as the settings files keep them: the view kind (0 graph, 1 circular,
// 2 sheet, 3 list) and placement of at most four windows.
// What a document downloaded through an open-file-info hand-over keeps of the file's header:
// the value at offset 1792, the download folder id (696), the three 16-byte values at 1800, 1816
// and 1832, and the measurement id (1752) it was downloaded for (all zero in list mode).
struct SDownloadAttributes {
  uint32_t value1792 = 0;
  DSGuid folderId{};
  std::array<DSGuid, 3> values{};
  DSGuid measurementId{};
};

class CGDataDoc : public CGCommonDoc, public IChannelSource {
  CG_CLASS(CGDataDoc, CGCommonDoc)

 public:
  explicit CGDataDoc(CGCore* parent = nullptr, int id = 0, IHostDocument* host = nullptr, int docNumber = 0,
                     const char16_t* hostName = nullptr, const char16_t* linkFilePath = nullptr);
  ~CGDataDoc() override;

  // ---- The document's life
  // Makes the file-block manager; 1.
  int NewDocument() override;
  // The whole load; 1 when the document can be shown.
  int LoadDocument(const char16_t* path) override;
  // Opens the data file and builds the document from it; the reader is closed in every case.
  int OpenFile(const char16_t* path);
  // Run by the document's owner after a successful open: a file that reports itself damaged
  // shows error 76 ("File status is abnormal."); the document stays open. 1 when it was shown.
  int CheckFileStatus();
  // The reduced load of the integration document: blocks, channels and groups only.
  int OpenFileChannelsOnly(const char16_t* path);
  // The file-wide values of a reader; 0 (nothing changed) when the header, the device record or
  // the channel counts cannot be read, 0 also when the reader has no time zone (all else set).
  int CopyFileInformation(IFileAccess& reader);
  // Before the file block is made: FEN logger files name channels by tag; ".WLD" files show
  // relative time.
  void ApplyFileDisplayDefaults(IFileAccess& reader, const char16_t* path);
  // The secured-family flag of a secured batch file of the families that sign.
  void NoteSecuredFile(const CGFileBlock& block, uint32_t kindCode);
  // The link file, the template or the display settings beside the data file. Answers the last
  // load's result: 1 applied, -1 none or refused, 0 when a read ended in a file error or left
  // part of the file out; every result leaves a document that can be shown.
  int LoadSettingsAndLinks(const char16_t* path);
  // Saves the profile values and removes downloaded copies; 1.
  int CloseDocument() override;
  // Stores the display settings beside the files; 1 when written.
  int SaveDocument(const char16_t* path) override;
  int SaveModified() override;
  // Asks for a link file name and saves the link; 1 when saved.
  int SaveLinkFileAs();
  void SaveAs() override { SaveLinkFileAs(); }
  void SetPathName(const CString& path, int addToRecent) override;
  // The "Parameter DataDoc" values of the profile.
  void LoadParameters() override;
  void SaveParameters() override;
  bool IsSamePath(const char16_t* path) const override;
  void RegisterDocNumber() override;

  // ---- Channels and groups of a load
  // Made and built once, then the block's samples loaded; 0 on failure.
  int LoadBlockChannels(IFileAccess& reader, const CGFileBlock& block);
  int InsertBlockChannels(IFileAccess& reader, const CGFileBlock& block, int position);

  // ---- Paths and titles
  // Stores, splits and shows the path as SetPathName does, whether or not the path is pending,
  // and passes it to the host without adding it to the recent files.
  void SetDisplayPath(const char16_t* path);
  void SetDisplayPathUnlessLinked(const char16_t* path);
  CString GetTitleText() const;
  CString GetDataTitle() const;
  CString GetOutputFileTitle() const;
  CString GetBatchTitle() const;
  CString GetFileNamesText() const;
  CString GetFileRangeText() const;
  bool IsWirelessFile() const;

  // ---- Signatures and batches
  // The Apply Signature enabling flag: for a batch file through the batch groups, otherwise
  // from the file's own signatures.
  void UpdateSignatureCommandState();
  void SetSignatureCommandState(int flag) { signatureState_ = flag; }
  int GetSignatureCommandState() const { return signatureState_; }
  // 1 when the last file's signatures have a level not yet signed.
  int HasOpenSignatureLevel() const;
  // 1 when the last file block has no batch information, or the folder (trailing separators
  // dropped), device text and batch time are those of the document's batch.
  int IsSameBatch(const char16_t* folder, const char16_t* deviceText, const SFAGuid& batchTime) const;
  const SBatchKey& GetBatchKey() const { return batchKey_; }
  int IsSecuredFamily() const { return securedFamily_; }

  // ---- The link and downloads
  // For a server document: asks for the next server file and appends it to the members still
  // to load; 1 when one was appended.
  int AppendNextDownloadedFile();
  // The reference file's first data number plus its block's start data number.
  int64_t GetReferenceDataNumber() const;
  // For a server document: every loaded member's settings, link and data file that lies in the
  // download folder is deleted.
  void DeleteDownloadedFiles();
  // False for a document of exactly one file that is still being recorded.
  bool NeedsSavePrompt() const;
  // Enables the joined-files command when the link is complete and joins several recorded files.
  bool UpdateJoinedFilesCommand() const;
  // Attaches the download manager of a server document (the one before is deleted).
  void AttachDownloadManager(CGZRFileDownloadMgr* manager, int loggingFlag);
  CGZRFileDownloadMgr* GetDownloadManager() const { return download_; }
  bool HasDownloadManager() const { return download_ != nullptr; }
  void SetDownloadAttributes(const SDownloadAttributes& attributes) { downloadAttributes_ = attributes; }
  const SDownloadAttributes& GetDownloadAttributes() const { return downloadAttributes_; }
  // Whether the document was downloaded for this measurement (never for the zero id).
  bool IsDownloadedForMeasurement(const DSGuid& id) const {
    return !IsZeroGuid(id) && downloadAttributes_.measurementId == id;
  }
  CGLinkFileManager* GetLinkFileManager() const { return link_; }

  // ---- Time base
  double GetSamplingInterval() const { return samplingIntervalMs_ / 1000.0; }
  // The interval for divisions (at least 1 ms), in seconds.
  double GetSamplingIntervalForDivision() const;
  int32_t GetSamplingIntervalMs() const { return samplingIntervalMs_; }
  double GetStartSeconds() const { return startMs_ * 0.001 + static_cast<double>(startSeconds_); }
  // The seconds are held within kMaxStartSeconds either way.
  void SetStartTime(int64_t seconds, int32_t ms);
  int64_t GetFirstDataNumber() const { return firstDataNumber_; }
  int64_t GetDataCount() const { return blocks_ ? blocks_->GetDataCount() : 0; }
  // The time of a data number: interval x (n - first data number) + start, in 64 bits; seconds
  // -1 for a negative n.
  SPreciseTime GetTimeOfDataNo(int64_t n) const;
  double GetTimeOfDataNoSeconds(int64_t n) const;

  // ---- File-wide values
  uint32_t GetFileKindCode() const;
  uint32_t GetFileFamily() const { return GetFileKindCode() >> 24; }
  const CString& GetHeaderText() const { return headerText_; }
  const CString& GetModelName() const { return modelName_; }
  const std::array<int32_t, 6>& GetChannelCounts() const { return channelCounts_; }
  int GetAnalysisChannelCount() const { return analysisChannelCount_; }
  int GetTotalChannelCountWithAnalysis() const { return totalChannelCount_; }
  int GetTimeBaseConstant() const { return timeBase_; }
  bool HasFileTimeZone() const { return hasFileZone_; }
  const _SFATimeZone& GetFileTimeZone() const { return fileZone_; }
  int HasTagNumbers() const { return hasTagNumbers_; }
  void SetHasTagNumbers(int value) { hasTagNumbers_ = value; }
  int HasTagComments() const { return hasTagComments_; }
  void SetHasTagComments(int value) { hasTagComments_ = value; }
  // Whether the configuration program of the document's family is installed.
  int GetConfiguratorKind() const;

  // ---- Owned objects and records
  CGFileBlockManager* GetFileBlockManager() const { return blocks_; }
  CGChannelManager* GetChannelManager() const { return channels_; }
  CGGroupDataManager* GetGroupDataManager() const { return groups_; }
  CGFileBlock* GetCurrentBlock() const { return currentBlock_; }
  CDisplayParamManager& GetDisplayParams() { return display_; }
  const CDisplayParamManager& GetDisplayParams() const { return display_; }
  SPrintParam& GetPrintParamRecord() { return print_; }
  SConvertChoices& GetConvertChoices() { return convert_; }
  void GetHeaderItems(uint8_t* items) const;
  void SetHeaderItems(const uint8_t* items);
  CGDataDoc* GetPartner() const { return partner_; }
  void SetPartner(CGDataDoc* partner) { partner_ = partner; }
  // The view root of a kind among the children, or null.
  CGCore* GetViewRoot(EViewRoot kind) const;
  CGCore* GetActiveRoot() const override;

  // The main frame's status bar; the second form writes "%s[%d%%]".
  void SetStatusText(const CString& text);
  void SetStatusProgressText(const CString& text, int percent);

  // ---- What the marks, notes, comments, image marks and settings files give the load. A
  //      document without them answers as for a file without such content.
  // Every message of every file block becomes an edit mark.
  virtual int LoadMarksFromFiles();
  // The image marks of a block taken in at a data-number offset; the image-mark manager is made
  // with the first block whose reader has image marks.
  virtual int AddImageMarksOfBlock(CGFileBlock& block, int64_t offset);
  virtual bool HasImageMarkManager() const { return imageMarks_ != nullptr; }
  virtual void RebuildImageBar();
  // The edit marks take the application's TRIG-mark flag.
  virtual void TakeTrigMarkFlag(int flag);
  virtual void ClearEditMarks();
  // The members of a link file are added and the link re-read; 1 when done.
  virtual int LoadLinkMembers(CSettingFile& linkFile);
  // Reads a settings, link or template file: 1 read, -1 missing or not valid, 0 a file error.
  virtual int ReadSettingsFile(CSettingFile& file, const char16_t* path, const char16_t* extension);
  virtual void RemoveDuplicateRangeComments();

  // ---- Settings files (".vkt" beside each data file, ".lkt" link files, ".tkt" templates)
  // The settings object of one read or write; null when it cannot be made.
  virtual std::unique_ptr<CSettingFile> MakeSettingFile();
  // Reads the template path in use unchanged and, when it reads, applies its display settings
  // (no cursors, no lists). The read's answer.
  int LoadTemplate(CSettingFile& file);
  // Writes the display settings of the files: a link file for a path ending in "lkt", else the
  // ".vkt" of every file of a link that changed and of the reference file, or of the one file.
  // 1 when every file was written (or nothing needed writing), 0 when any write or send failed.
  virtual int SaveSettingsFile(const char16_t* path);
  // Command "Save Template...": asks for a ".tkt" path and writes the display settings as a
  // template; a failed write shows "Can't write to file.". 1 when written.
  int SaveTemplateCommand();
  // A link member's ".vkt" read and its marks added at the data offset (1 when the file read
  // and held marks, else 0), or its image-mark states applied (1 when the file read, else 0).
  int ApplyMemberMarks(const char16_t* memberPath, int64_t offset);
  int ApplyMemberImageStates(const char16_t* memberPath);

  // What the document hands a settings object and takes back from one.
  // The display settings; with cursors also cursor A and B (a template carries none). The
  // document of the active window first takes its windows' current layout as its saved layout.
  void FillSettingsFile(CSettingFile& file, bool withCursors = false);
  void ApplyDisplaySettings(const CSettingFile& file, bool withCursors);
  // The print parameters and the print-header item flags (whole seconds of the print range).
  void FillPrintSettings(CSettingFile& file) const;
  void ApplyPrintSettings(const CSettingFile& file);
  // A whole file: display settings with cursors, marks, notes, comments and image states.
  void ApplySettingsFile(CSettingFile& file);
  // Cursor A and B relative to first when inside first..last, else -1; a missing one takes the
  // other's place.
  void StoreCursorRange(CSettingFile& file, int64_t first, int64_t last) const;
  // The marks, notes, comments and image states of first..last (relative to first); every note
  // when allNotes is set, with data numbers unchanged.
  void StoreListsOfRange(CSettingFile& file, const CGFileBlock* block, int64_t first, int64_t last, bool allNotes);
  void StoreAnalysisTables(CSettingFile& file) const;
  void ApplyAnalysisTables(const CSettingFile& file);

  // ---- The 200 AI analysis rows: target group, model name (at most 32 characters in a slot of
  // 34) and state. Settings files carry the groups and the names.
  int GetAnalysisRowGroup(int row) const;
  void SetAnalysisRowGroup(int row, int group);
  CString GetAnalysisRowModel(int row) const;
  void SetAnalysisRowModel(int row, const CString& name);
  int GetAnalysisRowState(int row) const;
  void SetAnalysisRowState(int row, int state);
  // Rows targeting the group whose state is 1 (shown) become 3: their group's channels changed.
  void MarkAnalysisGroupChanged(int group);
  // After the document's data are updated: rows with state 1 (shown) become 4.
  void PromoteGroupStates();
  void StoreLinkHeader(CSettingFile& file) const;
  // The current group, the groups' names and values and the display settings of their 50
  // places; on applying, the places are bound to the document's channels by channel name
  // (by file-channel index in files older than 0x03080100).
  void StoreGroupSettings(CSettingFile& file) const;
  void ApplyGroupSettings(const CSettingFile& file);
  // The windows the document had when its settings were last stored or read (count 0..4).
  const SSavedWindowLayout& GetSavedWindowLayout() const { return savedLayout_; }
  void SetSavedWindowLayout(const SSavedWindowLayout& layout);
  // The stored marks added at the offset: a mark without a time takes its data number's time,
  // colours follow the GUI style.
  void ApplyMarks(const CSettingFile& file, int64_t offset);
  // The stored image states given to the images of a block (of every file block for null); the
  // images themselves were taken in with their block.
  void ApplyImageStates(const CSettingFile& file, const CGFileBlock* block);
  // The image-mark manager of the document; null until a file with image marks was added.
  virtual CImageDataManager* GetImageDataManager() const { return imageMarks_.get(); }
  // Sends a written settings file to the data server for a server document; 1 sent or not
  // needed, 0 when the send failed.
  virtual int SendSettingsFileToServer(const CString& path);

  // ---- The channels as the places of the groups bind to them
  int64_t GetSourceDataCount() const override { return GetDataCount(); }
  int GetSourceChannelCount() const override;
  CGKtDefaultChSetting* GetSourceChannelSetting(int index) const override;

  // ---- The lists' queries
  SDataDocScript& Script() { return script_; }
  const SDataDocScript& Script() const { return script_; }
  CListSortStatusManager& GetListSortStatus() { return sortStatus_; }
  const CListSortStatusManager& GetListSortStatus() const { return sortStatus_; }
  bool HasFileBlocks() const;
  // True for the families 0x11 to 0x14 and 0x16 when the document is no wireless link.
  bool IsTimeZoneFamily() const;
  // Document-wide records; each getter answers false (and leaves its output) outside 0 to
  // count - 1.
  int GetAlarmCount() const;
  bool GetAlarm(int index, SDocAlarm& alarm) const;
  int GetEventCount() const;
  bool GetEvent(int index, SDocEvent& event) const;
  int GetCtrlAlarmCount() const;
  bool GetCtrlAlarm(int index, SDocCtrlAlarm& alarm) const;
  int GetCtrlActCount() const;
  bool GetCtrlAct(int index, SDocCtrlAct& act) const;
  // The name of the loop-name entry of that number and kind (internal 1: kind 0, else kind 1);
  // empty for a negative number; without an entry "INT.LP%02d" or "EXT.LP%02d" of number + 1.
  void GetLoopName(int loopNumber, int internal, CString& name) const;
  // The comment of that entry; empty without one.
  void GetLoopComment(int loopNumber, int internal, CString& comment) const;
  // The sum of the six per-kind counts, a count of -1 (or below) counting 0.
  int GetTotalChannelCount() const;
  // The channel setting of a channel index; null outside 0 to count - 1 or without one.
  const CGChannel* GetChannelSetting(int index) const;
  // Display group 0-199 as its occupied places; null for any other index.
  const SDocScriptGroup* GetGroup(int index) const;
  int GetLoopNameMode() const;
  int GetPatternMode() const;
  int GetChannelNameMode() const;
  const STimeAxisParam& GetTimeAxisParam() const;
  // The pixel widths of the "Absolute Time" and "Relative Time" headings + 20, which the list
  // screen measures with the base font.
  int GetAbsoluteTimeHeadingWidth() const { return absoluteHeadingWidth_; }
  int GetRelativeTimeHeadingWidth() const { return relativeHeadingWidth_; }
  void SetTimeHeadingWidths(int absolute, int relative) {
    absoluteHeadingWidth_ = absolute;
    relativeHeadingWidth_ = relative;
  }
  void GetTimeZoneInformation(TIME_ZONE_INFORMATION& zone) const;
  // Seconds of a data position.
  double GetTimeOfDataPosition(int64_t position) const;
  // The same as whole seconds (toward minus infinity) and milliseconds (rounded; a rounding to
  // 1000 carries into the seconds); 0 and 0 for a time that is no number or beyond 64 bits.
  void GetTimeOfDataNoParts(int64_t dataNumber, int64_t& seconds, int& milliseconds) const;

  // The date (year, month and day in the order, month by number or with month style 1 by
  // name), a blank and "hh:mm:ss.mmm".
  void FormatTimeFull(int dateOrder, int monthStyle, const SYSTEMTIME& local, int milliseconds, CString& text) const;
  // The date and time by the time-axis formats: the date (none, month and day for MMDD, else
  // year, month and day), a blank (also before an empty date), then "hh:mm", "hh:mm:ss", or
  // "hh:mm:ss.mmm" (time format 3, none or any other).
  void FormatTimeByMode(int dateOrder, int monthStyle, const SYSTEMTIME& local, int milliseconds, CString& text) const;
  // A time span: whole days, a blank, "hh:mm:ss.mmm"; '-' in front when negative.
  void FormatDateTimeMs(int64_t spanSeconds, int milliseconds, bool negative, CString& text) const;
  // A time span by the time-axis formats: the days and a blank unless the date is hidden, then
  // "hh:mm", "hh:mm:ss" or "hh:mm:ss.mmm" as above; '-' in front when negative.
  void FormatTimeValueByMode(int64_t spanSeconds, int milliseconds, bool negative, CString& text) const;

  // ---- Time texts (data times in the data's or the PC's zone, by the document's formats)
  // A time display mode word chooses the base in bits 12-15 (0x1000 absolute, 0x2000 relative);
  // another base leaves the text as it is.
  void FormatDataTime(int64_t seconds, int milliseconds, uint32_t mode, int dateOrder, int monthStyle, CString& text,
                      bool full) const;
  // The same with absolute times in the PC's zone and the application's date settings.
  void FormatDataTimeLocal(int64_t seconds, int milliseconds, uint32_t mode, CString& text, bool full) const;
  void FormatTimeByModeLocal(int64_t seconds, int milliseconds, CString& text) const;
  void FormatTimeFullLocal(int64_t seconds, int milliseconds, CString& text) const;
  // 1 absolute, 2 relative, else 0.
  int GetTimeBaseCode() const;
  // The time of a data number as text (nothing for a time before 1970 in whole milliseconds).
  void GetTimeTextOfDataNo(int64_t n, uint32_t mode, int dateOrder, int monthStyle, CString& text) const;
  void GetTimeTextOfDataNoLocal(int64_t n, uint32_t mode, CString& text) const;
  // The time of a data number as a wall time of the zone that GetTimeZoneInformation answers.
  SYSTEMTIME GetLocalTimeOfDataNo(int64_t n) const;

  // ---- Document queries: data numbers and times
  double MsToSeconds(int32_t ms) const { return ms * 0.001; }
  double GetStartFraction() const { return startMs_ * 0.001; }
  void GetSecondsOfDataNo(int64_t n, int64_t& seconds, int& milliseconds) const {
    GetTimeOfDataNoParts(n, seconds, milliseconds);
  }
  // |time(b) - time(a)| as whole seconds and eighths, or milliseconds.
  void GetDataNoSpan(int64_t a, int64_t b, int64_t& seconds, int& eighths) const;
  void GetDataNoSpanMs(int64_t a, int64_t b, int64_t& seconds, int& milliseconds) const;
  // count x sampling interval as seconds and milliseconds.
  void GetCountDuration(int64_t count, int64_t& seconds, int& milliseconds) const;
  SPreciseTime GetStartTime() const { return GetTimeOfDataNo(0); }
  SPreciseTime GetLastDataTime(int64_t count) const { return GetTimeOfDataNo(count - 1); }
  // The data number nearest to a time among 0 .. count - 1 (of two equally near the earlier);
  // -1 for a count of 0 and a time at or after the start.
  int64_t GetDataNoAtTime(int64_t count, const SPreciseTime& time) const {
    return GetDataNoAtTime(count, time, nullptr);
  }
  // The same, with the time of the data number answered in `at` when it is not null (the range
  // reads then need not work it out again).
  int64_t GetDataNoAtTime(int64_t count, const SPreciseTime& time, SPreciseTime* at) const;
  int64_t GetDataNoAtTimeAll(const SPreciseTime& time) const { return GetDataNoAtTime(GetDataCount(), time); }
  // Whether the nearest data number lies on the time (to 0.1 ms).
  bool IsTimeOnDataPoint(int64_t count, const SPreciseTime& time) const;
  // The data number on the time, or -1.
  int64_t GetDataNoAtExactTime(const SPreciseTime& time) const;
  bool IsTimeInDataRange(int64_t count, const SPreciseTime& time) const;
  // How many data numbers have a time in [from, to].
  int64_t CountDataBetween(const SPreciseTime& from, const SPreciseTime& to) const;
  // The first data number in [low, high] whose wall time in the zone is not before the target.
  int64_t FindDataNoByLocalTime(int64_t low, int64_t high, const TIME_ZONE_INFORMATION& zone,
                                const SYSTEMTIME& target) const;

  // ---- Document queries: ranges and windows (window times in seconds since 1970)
  SPreciseTime GetCursorATime() const;
  SPreciseTime GetCursorBTime() const;
  void GetCursorTimes(SPreciseTime& first, SPreciseTime& second) const;
  // The print parameters, their unset start or end filled first.
  SPrintParam& GetPrintParam();
  void SetDefaultPrintRange();
  void SetPrintRangeTimes(const SPreciseTime& start, const SPreciseTime& end);
  void GetPrintRangeTimes(SPreciseTime& start, SPreciseTime& end) const;
  // As GetPrintRangeTimes, given times moved onto the data (not in the print or convert modes).
  void GetPrintRangeTimesSnapped(SPreciseTime& start, SPreciseTime& end) const;
  void GetStatisticsRange(SPreciseTime& start, SPreciseTime& end) const;
  void SetStatisticsRange(const SPreciseTime& start, const SPreciseTime& end);
  // Seconds shown by a graph of that width: whole pixels per datum where a division holds 500
  // data or more.
  double GetDisplaySpan(int width) const;
  void GetGroupDisplayRange(int width, double& start, double& end) const;
  void GetCursorCenteredRange(int width, double& start, double& end) const;
  void GetCursorFitRange(int width, double& start, double& end, bool centreOnB) const;
  // Keeps a window of the span inside the data.
  void ClampDisplayRange(double& start, double& end, double span) const;
  // The cursor targets of the Left and Right moves: the previous or next change of the status
  // of the channel on the current group's Y axis; -1 when there is none.
  int64_t FindPrevStatusChange(int64_t n) const;
  int64_t FindNextStatusChange(int64_t n) const;

  // ---- Document queries: groups, header rows, families, titles
  // Places 0-49 of the group holding a channel of the file.
  int CountGroupChannels(int group) const;
  int GetFirstFreePlace(int group) const;
  int GetCurrentGroupIndex() const;
  void GetGroupLabel(int group, CString& number, CString& name) const;
  int GetHeaderItemRowCount() const;
  void GetChannelHeaderShape(int mode, int& a, int& b, int& c) const;
  bool IsKtpFamily() const;
  bool IsKt1000Family() const;
  bool IsBlockRecorderFamily() const;
  bool IsPcSoftFamily() const;
  bool IsZyFamily() const;
  // A block-structured or PC-software file not retrieved wirelessly: its own zone can be used.
  bool UsesFileTimeZone() const;
  int GetFormatClass() const;
  int IsDisplayData() const;
  int IsManualStartBatch() const;
  int IsManualStopBatch() const;
  // The graph, sheet, circular and list window titles in the current language.
  void GetGraphWindowTitle(CString& title) const;
  void GetSheetWindowTitle(CString& title) const;
  void GetCircularWindowTitle(CString& title) const;
  void GetListWindowTitle(CString& title) const;

  // The operation log of the last file read again (the families whose files are signed on
  // the recorder), and every file's signatures; each reader opened is closed again.
  void RefreshLogs();
  void RefreshSignatures();
  // After a signing: this document's refresh, then that of every other open document of the
  // same batch (for a batch file only); the signature form also re-reads the batch group.
  void RefreshLogsOfBatch();
  void RefreshSignaturesOfBatch();
  void UpdateSignatureCommandStateAgain() { UpdateSignatureCommandState(); }

  // ---- Document queries: the data's time range, paths, roots, downloads, the partner
  // Start and end as seconds and milliseconds, and whether the range is final: a continuous
  // file answers its first and last data (flag 1), a batch file its batch group's times and
  // completeness. Only the flag (0) is written without files; nothing for an unknown group.
  void GetDataTimeRange(int64_t& startSeconds, int& startMs, int64_t& endSeconds, int& endMs, int& flag) const;
  void GetCountDurationSeconds(int64_t count, int64_t& seconds, int& milliseconds) const {
    GetCountDuration(count, seconds, milliseconds);
  }
  // The last file's path for the KT100P/KT200P families, else the first's; false (and the
  // buffer left) without files or for a path too long for the buffer.
  bool GetFilePath(char16_t (&path)[kMaxPathUnits + 1]) const;
  CGCore* GetGraphRoot() const { return GetViewRoot(EViewRoot::kGraph); }
  CGCore* GetSheetRoot() const { return GetViewRoot(EViewRoot::kSheet); }
  CGCore* GetCircularRoot() const { return GetViewRoot(EViewRoot::kCircular); }
  CGCore* GetListRoot() const { return GetViewRoot(EViewRoot::kList); }
  // 1 while the download manager of a server document follows an active download link.
  int IsDownloadedLink() const;
  // IsDownloadedLink and the link's download time is the time.
  int IsDownloadTime(const SPreciseTime& time) const;
  // Unpairs the partner: its link's partner range is cleared and both pointers go.
  void DetachPartner();
  // Set while this document opens a partner, and on the partner while it is opened.
  int IsPartnerOpener() const { return partnerOpener_; }
  void SetPartnerOpener(int flag) { partnerOpener_ = flag; }
  int IsOpenedAsPartner() const { return openedAsPartner_; }
  void SetOpenedAsPartner(int flag) { openedAsPartner_ = flag; }

  // ---- Data-number shifts when files are inserted
  void ShiftDataNumbersFrom(int64_t position, int64_t count);
  void ShiftAllDataNumbers(int64_t count);
  // The marks, notes, comments and image marks from a position (every one for a negative one).
  virtual void ShiftMarkDataNumbers(int64_t position, int64_t count);
  // Append Mark after its dialog's OK: a viewer mark at cursor A with the dialog's text, type
  // and show-time choice, of every group or of the current one, appended at the time given
  // (the PC's clock); the document is modified and the file holding cursor A gets its
  // marks-changed flag. 0 when cursor A is not placed or the mark duplicates one.
  int AppendMark(const char16_t* text, bool allGroups, int32_t type, int32_t showTime, int64_t nowSeconds,
                 int32_t nowMilliseconds);
  // The edit marks of the files and of the user.
  CGEditMarkDataManager& GetEditMarkManager() { return *editMarks_; }
  const CGEditMarkDataManager& GetEditMarkManager() const { return *editMarks_; }

  // ---- Mark notes and range comments (of the current display group; between the cursors)
  CGMarkNoteDataManager& GetMarkNoteManager() { return *markNotes_; }
  const CGMarkNoteDataManager& GetMarkNoteManager() const { return *markNotes_; }
  CGRangeCommentDataMgr& GetRangeCommentManager() { return *rangeComments_; }
  const CGRangeCommentDataMgr& GetRangeCommentManager() const { return *rangeComments_; }
  // A new note at cursor A with the default title and comment; the block holding cursor A gets
  // its notes-changed flag.
  CGMarkNoteData* AppendMarkNote();
  // A comment over the cursors' range with the default text; the blocks it touches get their
  // comments-changed flag.
  CGRangeCommentData* AppendRangeComment();
  // The comments over the cursors' range (asking which when several); the number removed.
  int DeleteRangeComments();
  bool HasMarkNotesInGroup() const;
  void RemoveMarkNotesBetweenCursors();
  // The notes between the cursors removed, the blocks that held some flagged first.
  void DeleteMarkNotes();
  // Every note shown normal (1) or compact (0); the document is modified only when a note
  // changed, which the answer tells.
  bool SetMarkNotesExpanded(int32_t value);
  // The current group's notes and their new flags for the graph; the flags are cleared after,
  // so a note counts as new only until it was first shown.
  int GetNotesForGraph(std::vector<SMarkNoteRecord*>& notes, std::vector<int32_t>& newFlags);
  // The member's ".vkt" notes (comments) taken in at the offset; 1 when the file was read.
  int ApplyMemberNotes(const char16_t* memberPath, int64_t offset);
  int ApplyMemberComments(const char16_t* memberPath, int64_t offset);

  // ---- Joining files: members before the first file, after the last one or into a gap. A
  //      document holds at most kMaxDocumentData data; a document with a host name takes none.
  // A link entry for a candidate file of this recording, or null (not of the recording, or
  // its header cannot be read). The caller owns it.
  CGLinkFileInfo* MakeLinkEntry(const char16_t* path) const;
  // A link entry for a file the data server lists (its local copy's path, data numbers, times,
  // causes and ids; source kind 3; open-ended when the server still records it), or null when
  // memory ran out or the path is too long. The caller owns it.
  static CGLinkFileInfo* MakeServerLinkFileInfo(const CGZRFileSrvDataFile& file);
  // Files of the signing families whose gaps stand between members: the link search merges
  // their candidates with gap entries instead of chaining them.
  virtual bool IsEventLinkMode() const { return securedFamily_ != 0; }
  // Set while this document opens the recording's other series: the link search keeps its
  // files (cleared before an ordinary refresh).
  bool AcceptsOtherSeries() const { return partnerRequest_ != 0; }
  // Set on a partner while it is refreshed from the first document's other-series files.
  bool TakesLinksFromPartner() const { return partnerCall_ != 0; }
  // 1 when the entry (null: the first next candidate, the first previous candidate, the last
  // pending own entry) fits without exceeding the limit.
  int CanAddNext(const CGLinkFileInfo* entry = nullptr) const;
  int CanAddPrevious(const CGLinkFileInfo* entry = nullptr) const;
  int CanFillGap(const CGLinkFileInfo* entry = nullptr) const;
  // The limit flag, the progress finished and, outside the print modes, error 18.
  void ReportTooManyData();
  // One member from candidate path i of the entry; 1 when added. std::bad_alloc passes on
  // after the blocks made were given up.
  int AddPreviousMember(CGLinkFileInfo& entry, int pathIndex);
  int AddNextMember(CGLinkFileInfo& entry, int pathIndex);
  int AppendMember(CGLinkFileInfo& entry, int pathIndex);
  int ReplaceLoggingBlock(CGLinkFileInfo& entry, int pathIndex);
  int FillGapMember(CGLinkFileInfo& entry, int pathIndex);
  // The first candidate of a side (or the last pending entry) through each of its paths; 1
  // when one was taken in.
  int AddPreviousLinkedFile(int notify, int show);
  int AddNextLinkedFile(int notify, int show);
  int FillNextGap(int notify, int show);
  int AddAllLinked();
  int AddAllNextAndFill();
  int AddNextLinkedFiles(int count);
  int AddPreviousLinkedFiles(int count);
  int AddNextFromList(const std::vector<CString>& paths);
  int AddPreviousFromList(const std::vector<CString>& paths);
  int LinkAll();
  int LinkFileList(const std::vector<CString>& paths);
  int OpenPartner();
  int ReloadLinkFiles();
  int ReloadLinkFilesChecked();
  void SetLinkSearched(int flag);
  // Where the link's files lie: "<server host> : <source name>" for a data-server document,
  // else the folder of the document's file (without its trailing separator).
  CString GetLinkFolder() const;
  // Data-server documents: the member's file fetched unless it is local; 0 done.
  int DownloadMember(CGLinkFileInfo& entry, int pathIndex);
  // The channels' calibration values from the reader's channel records; 0 on a failed read,
  // which leaves every value as it was.
  int RefreshCalibration(IFileAccess& reader);
  // The same in two steps: the values read (each file channel's setting and value), then taken.
  using SCalibrationValues = std::vector<std::pair<CGKtDefaultChSetting*, int32_t>>;
  int ReadCalibration(IFileAccess& reader, SCalibrationValues& values) const;
  void ApplyCalibration(const SCalibrationValues& values);
  // The members a link file names: `before` previous, then `after` next files, with the
  // progress from 20 members on; 1 (a member that cannot be added is left out).
  int AddLinkFileMembers(int64_t before, int64_t after);
  // The link commands: a member before the first file or after the last one.
  int LinkPreviousCommand();
  int LinkNextCommand();
  bool UpdateLinkPreviousCommand() const;
  bool UpdateLinkNextCommand() const;
  // Logging Waveform Display: a server document in logging mode takes every next file.
  int LoggingWaveformDisplay();
  bool UpdateLoggingWaveformDisplay() const;
  int IsLinkLimitReached() const { return linkLimit_; }
  int IsLinkCancelled() const { return linkCancelled_; }
  CLinkProgress& GetLinkProgress() { return *linkProgress_; }
  // ---- Commands of the document's windows and their states (DocumentCommands.h)
  // Runs a command routed to the document; false for a command it does not handle.
  bool OnDocumentCommand(int id);
  // Whether a command is enabled and checked; the Copy state depends on the window.
  SCommandState GetCommandState(int id, ECopyWindow window = ECopyWindow::kList) const;
  void SelectAll();
  void EraseCursors();
  // The cursor to the next or previous change of the alarm state of the Y-axis channel; no
  // move when there is none.
  void NextAlarmCursorA();
  void PrevAlarmCursorA();
  void NextAlarmCursorB();
  void PrevAlarmCursorB();
  // The cursor to the next or previous mark of the current group (or of every group).
  void NextMarkCursorA();
  void PrevMarkCursorA();
  void NextMarkCursorB();
  void PrevMarkCursorB();
  // Among the marks of the current group and of group -1 (every mark for a negative group):
  // the nearest data number above (below) n; n itself when there is none.
  int64_t NextMarkDataNo(int64_t n) const;
  int64_t PrevMarkDataNo(int64_t n) const;
  // The search of both: the nearest above n when `above`, else the nearest below.
  int64_t NearestMarkDataNo(int64_t n, bool above) const;
  void DeleteMarks();
  void ResetMarks();
  void ReloadMarks();
  void RemoveMarksBetweenCursors();
  void DeleteMarkNotesCommand();
  void SetAbsoluteTime();
  void SetRelativeTime();
  void ToggleShowAlarm();
  // Channel name mode 0 channel, 1 tag number, 2 tag comment; nothing when already set.
  void SetChannelNameModeCommand(int mode);
  void SetLoopNameMode(int mode);
  void SetPatternNameMode(int mode);
  void SetTwoValueModeCommand(int mode);
  void SetMarkNoteNormal();
  void SetMarkNoteCompact();
  // The main frame's TRIG Mark toggle and style change.
  void SetTrigMarkShow(int flag);
  void ApplyMarkStyleColours(int style);
  // The current GUI style: the display background of the style and the viewer marks' colours
  // (before the document is told of a style change, and when a screen of it is made).
  void TakeGuiStyle();
  void SetImageMarkNormal();
  void SetImageMarkCompact();
  // The image-mark manager for the commands: the document's own; null while it holds none.
  virtual CImageDataManager* GetCommandImageMarks() const { return GetImageDataManager(); }
  bool HasAlarmInData() const;
  bool HasImageMarks() const;
  int GetImageMarkSize() const;
  void SetImageMarkSize(int size);
  void ResortAlarmListByChannel();
  bool UpdateSettingInformationCommand() const { return GetConfiguratorKind() != 0; }
  // Starts the configuration program of the file's family without waiting, handed the data
  // range (CommandLines.h); 1 when started, else 0 after error 35.
  int StartConfigurator();
  // ---- Other programs and document commands (DataDocPrograms.cpp)
  int ShowPrintSettings();
  void ShowDisplayGroupSetting();
  // The Convert command of a type 0-8; 1 when an output was written.
  int ConvertTo(int type);
  // 0 done, -1 no convertor, else the convertor's error code.
  int RunConvert(int type, const SConvertRequest& request);
  // 0 done, 4 the old output cannot be deleted, 1 the conversion failed.
  int ConvertToFile(int type, const SConvertRequest& request);
  void ApplySignature();
  // The hardware configurator's "/diff" of two settings of a log entry: its first two child
  // lines after their tab, the header text and the entry's value, each one argument; 1 when
  // started, else 0 after error 35 (when not installed, the log's compare flag is cleared first).
  int StartSettingsComparison(const CString* childLines, int childCount, int32_t value);
  void RestoreWindowLayout();
  // Compares the main frame's layout with the saved one; marks the document modified when
  // they differ. True when they differ.
  bool IsWindowLayoutChanged();
  SSavedWindowLayout& GetSavedWindowLayout() { return savedLayout_; }
  int IsWindowLayoutKnown() const { return layoutKnown_; }
  // ---- Append Mark and Edit Mark through the mark dialog (MarkDialog.h)
  // Command "Append Mark...": the dialog with an empty text, every group, type 2 and no time;
  // on OK the mark is appended at cursor A and the views are told (15). 1 when a mark was added.
  int AppendMark();
  // The dialog with the mark's values; on OK its group, text, type and time display change, the
  // views are told (15), the document is modified and the mark's file gets its marks-changed
  // flag. 1 when the mark changed.
  int EditMark(int32_t markId);
  // The marks-changed flag of the file block holding a data number.
  void SetMarksChangedAt(int64_t n);

 private:
  int layoutKnown_ = 0;
  int imageMarkSize_ = 0;

 private:
  // Whether the lists' queries answer from loaded file blocks (else from the script).
  bool Loaded() const { return blocks_ && blocks_->GetBlockCount() > 0; }
  const _SFAPlListCItem* FindLoopEntry(int loopNumber, int internal) const;
  // Steps 2-17 of the file's load with the reader open; 0 on failure.
  int BuildFromReader(IFileAccess& reader, const char16_t* path, CGFileBlock*& made);
  void DropFailedBlock(CGFileBlock* block);
  void PrepareBatchKey(const char16_t* path);
  // interval x (n - first data number) + start, as whole seconds (toward minus infinity) and
  // milliseconds, in checked arithmetic: a sum past 64 bits of milliseconds gives the seconds
  // held at the limits of int64.
  void SplitTimeOfDataNo(int64_t n, int64_t& seconds, int64_t& milliseconds) const;

  CGFileBlockManager* blocks_ = nullptr;
  CGChannelManager* channels_ = nullptr;
  bool channelsBuilt_ = false;
  CGGroupDataManager* groups_ = nullptr;
  CGLinkFileManager* link_ = nullptr;
  CGZRFileDownloadMgr* download_ = nullptr;
  SDownloadAttributes downloadAttributes_;
  CGFileBlock* currentBlock_ = nullptr;
  CGDataDoc* partner_ = nullptr;
  int partnerOpener_ = 0;
  int absoluteHeadingWidth_ = 0;
  int relativeHeadingWidth_ = 0;
  int openedAsPartner_ = 0;

  CDisplayParamManager display_;
  CListSortStatusManager sortStatus_;
  SPrintParam print_;
  SConvertChoices convert_;

  uint32_t fileKindCode_ = 0xFFFFFFFF;
  CString headerText_;
  std::array<int32_t, 6> channelCounts_{0, 0, -1, -1, -1, -1};
  int analysisChannelCount_ = 0;
  int totalChannelCount_ = 0;
  int32_t samplingIntervalMs_ = 0;
  int64_t firstDataNumber_ = -1;
  int64_t startSeconds_ = 0;
  int32_t startMs_ = 0;
  double startTime_ = 0.0;
  CString modelName_;
  int timeBase_ = 0;
  bool hasFileZone_ = false;
  _SFATimeZone fileZone_{};
  int hasTagNumbers_ = 0;
  int hasTagComments_ = 0;
  int securedFamily_ = 0;
  SBatchKey batchKey_;
  int signatureState_ = 0;
  std::array<int32_t, kDisplayGroups> groupStates_{};
  std::array<int32_t, kDisplayGroups> channelOrder_{};
  // The analysis table's records after the channel order, kept as the settings files carry them.
  std::vector<uint8_t> analysisRecords_;
  SSavedWindowLayout savedLayout_;
  SPreciseTime statisticsStart_{-1, -1.0};
  SPreciseTime statisticsEnd_{-1, -1.0};

  SDataDocScript script_;
  std::unique_ptr<CGEditMarkDataManager> editMarks_ = std::make_unique<CGEditMarkDataManager>();
  std::unique_ptr<CGMarkNoteDataManager> markNotes_ = std::make_unique<CGMarkNoteDataManager>();
  std::unique_ptr<CGRangeCommentDataMgr> rangeComments_ = std::make_unique<CGRangeCommentDataMgr>();
  std::unique_ptr<CImageDataManager> imageMarks_;
  mutable SDocScriptGroup groupView_;

  // ---- Joining files
  int WaitForSearch();
  int AddLinkedFile(ELinkGroup side, int notify, int show);
  int LinkSideCommand(ELinkGroup side);
  bool UpdateLinkSideCommand(ELinkGroup side) const;
  bool SideMayGrow(ELinkGroup side) const;
  int AddFromSide(ELinkGroup side, int64_t count);
  int AddAllCandidates(bool withPrevious);
  void FinishLinking();
  void StartLinkProgress(int64_t total);
  void NotifyMembersChanged();
  CGFileBlock* MakeGapPlaceholder(int64_t length, int gapFlag);
  void TakeMemberMarks(const CGFileBlock& block, int64_t offset, bool reverse, const CString& path);
  // The common start of taking in a member from path i of the entry, before a previous file
  // (kPrevious), after the last one (kNext) or into a gap (kOwn): nothing for a document with a
  // host name or without blocks; the size check, which reports too many data when it fails;
  // the download of a data-server document's file (not for a gap); then the path, and the
  // reader opened for it (null when any step refused), which the caller closes.
  IFileAccess* OpenMember(CGLinkFileInfo& entry, int pathIndex, ELinkGroup side, CString& path);
  // A joined member's operation log taken in (the default sort no longer applies).
  void TakeMemberOperationLog(IFileAccess& reader);
  // A member's operation log taken in and its samples joined to the channels in front of the
  // others (mode 1) or behind them (0). Its calibration values, where its family takes them on
  // that side, are read first and set only once the samples joined. 0 when a step fails, the
  // channels and calibration values then as they were.
  int JoinMemberSamples(IFileAccess& reader, CGFileBlock& member, int mode);
  // The common end of a join, once the member's block is in place at `offset`: the signature
  // command, the lists, the member's marks (reversed for a member in front), its image marks
  // and image states. 0 when its image marks cannot be added.
  int FinishMemberJoin(IFileAccess& reader, CGFileBlock& member, int64_t offset, bool inFront, const CString& path);
  bool IsOpenElsewhere(const char16_t* path) const;
  int linkLimit_ = 0;
  int linkProgressShown_ = 0;
  int linkCancelled_ = 0;
  int partnerCall_ = 0;
  int partnerRequest_ = 0;
  std::unique_ptr<CLinkProgress> linkProgress_ = std::make_unique<CLinkProgress>();
};

// The localised status word of the status types 6-12 (status kinds 0, 1, 2, 3, 4, 5, 8) in the
// thread locale's language; empty for any other type.
CString GetStatusTypeText(int type);
// The size of an existing file; 0 when it cannot be read.
uint64_t GetFileSizeOfPath(const char16_t* path);
// Seconds since 1970 of a broken-down local time: 0 for a year below 1900; a valid time from
// 1970 on with the daylight flag; CGException(E_INVALIDARG) for an unconvertible one and
// CGException(E_FAIL) for any other value.
int64_t LocalTimeRecordToSeconds(const SYSTEMTIME& local, int dstFlag);
// The wall time of a time in the zone; the fraction rounded to milliseconds, 1000 carried into
// the seconds.
SYSTEMTIME ToZoneLocalTime(const TIME_ZONE_INFORMATION& zone, const SPreciseTime& time);
// Year, month, day, hour, minute, second, then milliseconds (the weekday aside): -1, 0 or 1.
int CompareLocalTimes(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Every character a file name cannot hold becomes '_', and so does a full stop in front.
CString MakeFileNameSafe(CString text);

}  // namespace ost
