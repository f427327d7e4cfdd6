// The commands of a data document's windows and what they reach outside the document: the
// command and state ids the views route to the document, the notification and error codes the
// commands use, and the ports through which the document reaches the dialogs, convertors,
// sign-in groups, list root, superimposed display and the main frame's layout. Each port has a
// harmless default (no dialog answers OK, no program is installed), so the model stands without
// the shell; tests put recording stand-ins in their place. Each setter takes a pointer that must
// outlive its use; null returns to the default.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace ost {

class CGDataDoc;

// ---- Command ids of a data document's windows
inline constexpr int kCmdPrintSettings = 30033;
inline constexpr int kCmdSelectAll = 30101;
inline constexpr int kCmdEraseCursor = 30102;
inline constexpr int kCmdNextAlarmCursorA = 30111;
inline constexpr int kCmdPrevAlarmCursorA = 30112;
inline constexpr int kCmdNextAlarmCursorB = 30113;
inline constexpr int kCmdPrevAlarmCursorB = 30114;
inline constexpr int kCmdNextMarkCursorA = 30121;
inline constexpr int kCmdPrevMarkCursorA = 30122;
inline constexpr int kCmdNextMarkCursorB = 30123;
inline constexpr int kCmdPrevMarkCursorB = 30124;
inline constexpr int kCmdAppendMark = 30131;
inline constexpr int kCmdDeleteMark = 30132;
inline constexpr int kCmdResetMark = 30133;
inline constexpr int kCmdAppendMarkNote = 30141;
inline constexpr int kCmdDeleteMarkNote = 30142;
inline constexpr int kCmdDeleteRangeComment = 30151;
inline constexpr int kCmdAppendRangeComment = 30152;
inline constexpr int kCmdAbsoluteTime = 30201;
inline constexpr int kCmdRelativeTime = 30202;
inline constexpr int kCmdDisplayGroupSetting = 30401;
inline constexpr int kCmdShowAlarm = 30403;
inline constexpr int kCmdChannelNameChannel = 30411;
inline constexpr int kCmdChannelNameTagNo = 30412;
inline constexpr int kCmdChannelNameTagComment = 30413;
inline constexpr int kCmdLoopNumber = 30414;
inline constexpr int kCmdLoopTagNo = 30415;
inline constexpr int kCmdLoopTagComment = 30416;
inline constexpr int kCmdPatternName = 30417;
inline constexpr int kCmdPatternNumber = 30418;
inline constexpr int kCmdTwoValueDigits = 30419;
inline constexpr int kCmdTwoValueLabel = 30420;
inline constexpr int kCmdMarkNoteNormal = 30423;
inline constexpr int kCmdMarkNoteCompact = 30424;
inline constexpr int kCmdImageMarkNormal = 30425;
inline constexpr int kCmdImageMarkCompact = 30426;
inline constexpr int kCmdImageMarkSmall = 30427;
inline constexpr int kCmdImageMarkSizeNormal = 30428;
inline constexpr int kCmdImageMarkLarge = 30429;
inline constexpr int kCmdConvertData = 30551;
inline constexpr int kCmdConvertAlarm = 30552;
inline constexpr int kCmdConvertMark = 30553;
inline constexpr int kCmdConvertImageMark = 30554;
inline constexpr int kCmdConvertEvent = 30555;
inline constexpr int kCmdConvertCtrlMode = 30556;
inline constexpr int kCmdConvertCtrlAlarm = 30557;
inline constexpr int kCmdConvertOperationLog = 30558;
inline constexpr int kCmdConvertStatistics = 30560;
inline constexpr int kCmdSettingInformation = 30572;
inline constexpr int kCmdApplySignature = 30581;
inline constexpr int kCmdCopy = 57634;

// ---- Notification codes of the commands
inline constexpr int kNotifyChannelNameChannel = 5;
inline constexpr int kNotifyChannelNameTagComment = 6;
inline constexpr int kNotifyChannelNameTagNo = 7;
inline constexpr int kNotifyCursorA = 8;
inline constexpr int kNotifyCursorB = 9;
inline constexpr int kNotifyGroupsChanged = 10;
inline constexpr int kNotifyShowAlarm = 11;
inline constexpr int kNotifyMarksChanged = 15;
inline constexpr int kNotifyTimeBase = 16;
inline constexpr int kNotifyTwoValueMode = 293;
inline constexpr int kNotifyLayoutApplied = 298;
inline constexpr int kNotifyLoopNameBase = 357;     // + loop name mode 0-2
inline constexpr int kNotifyPatternNameBase = 360;  // + pattern mode 0-1

// ---- Error-box codes of the commands
inline constexpr int kErrorCannotOpen = 4;
inline constexpr int kErrorDiskFull = 7;
inline constexpr int kErrorFileExists = 11;
inline constexpr int kErrorFolderExists = 12;
inline constexpr int kErrorCrcIllegal = 21;
inline constexpr int kErrorAlreadySigned = 22;
inline constexpr int kErrorNoSignatureNumber = 24;
inline constexpr int kErrorSignatureInconsistent = 29;

// What a view learns of a command: whether it is handled here, enabled and checked (-1: the
// command has no check).
struct SCommandState {
  bool handled = false;
  bool enabled = false;
  int checked = -1;
};

// The window a Copy state is asked for.
enum class ECopyWindow { kList, kSheet };

// ---- The Convert dialog's request
struct SConvertRequest {
  int64_t start = 0;
  int64_t end = 0;
  int32_t passedValue = 0;
  int16_t byChannel = 0;
  int16_t firstGroup = 1;  // 1-based
  int16_t lastGroup = 1;
  int16_t firstChannel = 1;  // 1-based
  int16_t lastChannel = 1;
  int16_t fileType = 2;  // 0 and 1 the Excel formats, 2 text
  int16_t additionalInfo = 0;
  int32_t partition = 0;
  int64_t settingA = 0;
  int64_t settingB = 0;
  CString outputPath;
};

// A text or Excel convertor of one conversion. Each conversion answers non-zero on success;
// GetErrorCode then tells why one failed (5 the disk is full).
class IDocConvertor {
 public:
  virtual ~IDocConvertor() = default;
  virtual void SetSettings(int32_t partition, int64_t settingA, int64_t settingB) {}
  virtual int ConvertData(const CString& path, int byChannel, int additionalInfo, int64_t start, int64_t end,
                          int32_t value, const std::vector<int>& channels, int firstGroup, int lastGroup) = 0;
  // Types 1-8: alarm, mark, image-mark, event, control-mode, operation-log, control-alarm and
  // statistics lists.
  virtual int ConvertList(int type, const CString& path) = 0;
  virtual int ConvertStatistics(const CString& path, int16_t first, int16_t last) = 0;
  virtual int GetErrorCode() const = 0;
};

// The Convert dialog (dialog 203) of one conversion type.
class IConvertDialog {
 public:
  virtual ~IConvertDialog() = default;
  // IDOK, or another answer that ends the command.
  virtual int DoModal() = 0;
  virtual void GetRequest(SConvertRequest& request) = 0;
};

// The Display Group Setting dialog (dialog 205): per group, 50 places of a channel number
// (negative for an empty place) and a shown flag.
struct SGroupPlaceRecord {
  int32_t channel = -1;
  int32_t shown = 0;
};
using SGroupPlaces = std::array<SGroupPlaceRecord, 50>;

class IGroupSettingDialog {
 public:
  virtual ~IGroupSettingDialog() = default;
  // The place of each group's Y-axis channel, -1 for none.
  virtual void SetAxisPlaces(const std::array<int32_t, 200>& places) = 0;
  virtual int DoModal() = 0;
  virtual int GetCurrentGroup() const = 0;
  // The records of a group 0-199 as the dialog holds them.
  virtual const SGroupPlaces& GetRecords(int group) const = 0;
  // The dialog's records into the document's groups.
  virtual void ApplyToGroups(CGDataDoc& doc) = 0;
};

// A signature level of a sign-in group: first field -1 while not yet signed.
struct SSignLevelState {
  int32_t first = -1;
};

// The sign-in group of a signing (continuous or batch kind).
class ISigninGroupPort {
 public:
  virtual ~ISigninGroupPort() = default;
  // 0, or -22 inconsistent batch, -14 a file check failed, -1 and -3 file access, other codes.
  virtual int Begin(const std::vector<CString>& paths, int& value) = 0;
  virtual void GetUser(int userIndex, CString& name, CString& id, uint32_t& rights) = 0;
  virtual SSignLevelState GetLevel(int level) = 0;
  virtual int GetFileCount() = 0;
  virtual int GetFileResult(int file, int level) = 0;
  virtual void Finish() = 0;
  virtual void Release() = 0;
  // Removes the group's work folder.
  virtual void RemoveWorkFolder() = 0;
};

// What the authentication dialog (230) answers.
struct SAuthenticateResult {
  int answer = 0;  // IDOK with a user
  int userIndex = -1;
  bool filesChanged = false;
};

// What the Apply Signature dialog answers: the result of its signing run.
inline constexpr int kSigninCancelled = 0;      // no signing run took place
inline constexpr int kSigninSigned = 1;         // the group's single file was signed
inline constexpr int kSigninFailed = 2;         // signing the single file failed
inline constexpr int kSigninSignedSeveral = 3;  // several files; the group holds each outcome

// The superimposed-display document, as a data document tells it of changes.
class IDualDocument {
 public:
  virtual ~IDualDocument() = default;
  virtual void SetRefreshFlags(int a, int b, int c) = 0;
  virtual CGDataDoc* GetSourceDoc(int index) const = 0;
  virtual void SetOtherDocument(bool other) = 0;
  virtual void NotifyChildren(int code) = 0;
};

// A view frame's saved layout: kind (0 graph, 1 circular, 2 sheet, 3 list) and placement.
inline constexpr int kSavedViewCount = 5;
inline constexpr uint32_t kPlacementSetMinPosition = 0x0001;
inline constexpr uint32_t kPlacementRestoreToMaximized = 0x0002;
struct SSavedWindowLayout {
  int32_t count = 0;
  std::array<int32_t, kSavedViewCount> kinds{};
  std::array<WINDOWPLACEMENT, kSavedViewCount> placements{};
  std::vector<uint8_t> frameValues;  // the main frame's own layout values
  friend bool operator==(const SSavedWindowLayout&, const SSavedWindowLayout&) = default;
};

class IDataDocCommandHost {
 public:
  virtual ~IDataDocCommandHost() = default;
  // ---- The list root (list window) of the document
  virtual bool IsListRootInActiveChild(const CGDataDoc& doc) const { return false; }
  virtual int GetListCurrentPage(const CGDataDoc& doc) const { return -1; }
  virtual void SelectAllLogRows(CGDataDoc& doc) {}
  virtual void ClearLogCompareFlag(CGDataDoc& doc) {}
  // Sorts the alarm list (built first when needed) by a key and direction.
  virtual void SortAlarmList(CGDataDoc& doc, int key, int direction) {}
  // The operation log decoded, filtered and sorted (the log manager's FilterAndSort).
  virtual void FilterAndSortOperationLog(CGDataDoc& doc) {}
  virtual bool HasControlSummaries(const CGDataDoc& doc) const { return false; }
  virtual int GetOperationLogCount(const CGDataDoc& doc) const { return 0; }
  virtual bool IsStatisticsAvailable() const { return false; }
  virtual bool UpdateCopyListCommand(const CGDataDoc& doc) const { return false; }
  virtual bool UpdateCopyCursorDataCommand(const CGDataDoc& doc) const { return false; }
  // The application-wide TRIG-mark flag and print colour mode.
  virtual bool GetTrigMarkShow() const { return true; }
  virtual void SetPrintColourMode(int mode) {}
  // ---- Dialogs (IDOK answers go on)
  virtual int ShowPrintSettingDialog(CGDataDoc& doc) { return 0; }
  virtual IGroupSettingDialog* CreateGroupSettingDialog(CGDataDoc& doc, int nameMode, int fontMode) { return nullptr; }
  // Made for a type, with the channel name mode (type 0) and the string id of its title.
  virtual IConvertDialog* CreateConvertDialog(CGDataDoc& doc, int type, int nameMode, int titleId) { return nullptr; }
  // fileType 2 a text convertor, 0 and 1 an Excel one; null when none can be made.
  virtual IDocConvertor* CreateConvertor(CGDataDoc& doc, int fileType) { return nullptr; }
  // The sign-in group of a kind (0 continuous, 1 batch); null when none can be had.
  virtual ISigninGroupPort* GetSigninGroup(int kind) { return nullptr; }
  virtual SAuthenticateResult ShowAuthenticateDialog(ISigninGroupPort& group, int formatClass, int value) { return {}; }
  // Answers kSigninCancelled when no signing run took place (the user cancelled),
  // kSigninSigned, kSigninSignedSeveral (the group holds each file's outcome) or, on a failure,
  // kSigninFailed. `level` comes in as the first level the user may sign and goes out as the
  // level the user signed.
  virtual int ShowSigninDialog(ISigninGroupPort& group, const CString& caption, int userIndex, int& level,
                               CString& texts) {
    return kSigninCancelled;
  }
  virtual void ShowSigninResultDialog(ISigninGroupPort& group, int userIndex, int level, const CString& texts) {}
  // The paths of the batch group of the document's batch key; false without a batch group.
  virtual bool GetBatchMemberPaths(const CGDataDoc& doc, std::vector<CString>& paths) { return false; }
  // ---- The superimposed display and the graph root
  virtual IDualDocument* FindDualDocument() { return nullptr; }
  virtual void StoreGraphState(CGDataDoc& doc) {}
  // ---- The main frame's window layout of a document
  // The current layout of the document's views in window order (up to 5).
  virtual SSavedWindowLayout GetCurrentLayout(const CGDataDoc& doc) const { return {}; }
  // Places a view of the kind (an existing one or a new frame) and activates it.
  virtual void PlaceView(CGDataDoc& doc, int kind, const WINDOWPLACEMENT& placement) {}
  virtual void ApplyFrameLayout(CGDataDoc& doc, const SSavedWindowLayout& layout) {}
  // No saved layout: the graph root keeps the windows, is sized to its window and reset.
  virtual void ResetGraphLayout(CGDataDoc& doc) {}
  virtual void NotifyGraphRoot(CGDataDoc& doc, int code) {}
};

IDataDocCommandHost& GetDataDocCommandHost();
void SetDataDocCommandHost(IDataDocCommandHost* host);

// Tells the superimposed-display document, when one is open, of a change of the document.
void NotifySuperimposedDocument(CGDataDoc* doc, int code);

// The convertors' exponent shortening: blanks trimmed at both ends; when an 'E' has at least
// four characters after it and the second of them is '0', that '0' goes (1.5E+005 -> 1.5E+05).
void ShortenExponentText(CString& text);

// The channels a data conversion lists (bounds 1-based, clamped and put in order): by channel
// every existing index in the range of 0-12199; by group each occupied place of the groups of
// 0-199 in order.
std::vector<int> CollectConvertChannels(const CGDataDoc& doc, bool byChannel, int from, int to);

// The string id that titles the Convert dialog of a conversion type 0-8; 0 for another type.
int GetConvertTitleId(int type);

// The name of the print service, kept in one place.
CString GetPrintServiceName();

}  // namespace ost
