// CGKtTLogDoc: the framework document of one TLOG file (.ktg). The load reads the whole file
// through the TLOG reader and closes it again: the header values, the channel settings and every
// record, the records grouped by the three timers (a record may belong to several). Beside the
// file's contents the document keeps what the screen, Convert Data and File Information change:
// the display modes, the current timer with a saved scroll position per timer, the per-timer
// selection and file type of Convert Data, the eleven print flags and the comment. The modes
// live in the profile section "Parameter KtTLogDoc" and, with the rest, in the settings file
// beside the TLOG file.
//
// Helpers: CKtTLogChannelSetting (the channels' colours, off/hidden bytes, decimals, units and
// tags), CKtTLogTimer (one timer's records in file order) and CKtTLogScanData (one record).
// Channel indexes: measurement channel i is i (0 <= i < M), math channel j is 30 + j.
// UI thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "model/document/CommonDoc.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "tlog/KtTLogFile.h"
#include "tlog/KtTLogSettingsFile.h"

namespace ost {

class CGKtTLogRoot;
class IRootHostView;

inline constexpr int kTLogTimerCount = 3;
// Id of the TLOG screen's sheet.
inline constexpr int kTLogSheetId = 1280;

// Notifications of the document to its screens.
inline constexpr int kTLogNotifyShowTimer = 4;
inline constexpr int kTLogNotifyNameChannel = 5;
inline constexpr int kTLogNotifyNameTag = 6;

// Indexes of the print flags, in the order the settings file stores them.
enum ETLogPrintFlag {
  kTLogInfoFileName = 0,
  kTLogInfoDeviceType,
  kTLogInfoSerialNo,
  kTLogInfoFileMessage,
  kTLogInfoMeasCh,
  kTLogInfoMathCh,
  kTLogInfoIntervalUp,
  kTLogInfoStart,
  kTLogInfoDamageCheck,
  kTLogInfoTimerNo,
  kTLogInfoComment,
};

// Bits of CGKtTLogDoc::GetFlags.
inline constexpr int kTLogFlagS = 1;
inline constexpr int kTLogFlagC = 2;
inline constexpr int kTLogFlagB = 4;

// The off/hidden byte of a channel that is off; bits 0-2 hide it in timer 1-3.
inline constexpr uint8_t kTLogChannelOff = 0x80;

class CKtTLogChannelSetting {
 public:
  struct SChannel {
    COLORREF colour = 0;
    uint8_t hidden = 0;  // 0x80 off, bits 0-2 hidden in timer 1-3
    int decimals = 0;
    CString unit;
    CString tag;
  };

  CKtTLogChannelSetting() = default;
  virtual ~CKtTLogChannelSetting() = default;

  // Reads every channel's setting from an open file: the measurement channels from the last
  // down to the first, then the math channels likewise. The reader's code of the first failure,
  // else 0. Counts below 0 count as 0.
  int Load(CKtTLogFile& file, int m, int n);
  // Sets the counts; every channel default (tests and the load).
  void Reset(int m, int n);

  int GetMeasCount() const { return static_cast<int>(meas_.size()); }
  int GetMathCount() const { return static_cast<int>(math_.size()); }
  // Null for an index of no channel.
  SChannel* Find(int channel);
  const SChannel* Find(int channel) const;

 private:
  std::vector<SChannel> meas_;
  std::vector<SChannel> math_;
};

class CKtTLogScanData {
 public:
  CKtTLogScanData() = default;
  virtual ~CKtTLogScanData() = default;

  // Reads record `index` of an open file into this record; the reader's code (0 done).
  int Load(CKtTLogFile& file, int index, const CKtTLogChannelSetting* settings);
  // Sizes the value arrays (tests and the load).
  void Reset(int m, int n, const CKtTLogChannelSetting* settings);

  // The status text when `useStatusText` is set and the status is not 0, else the value with
  // the channel's decimal places (0 for negative ones) and the configured decimal separator.
  CString GetValueText(int channel, bool useStatusText) const;
  // Mode 5 month and day, 10 the full date (the configured order and month style), 15 the full
  // date year first with numeric months; other modes empty. `room` counts the terminating zero.
  void GetDateText(CString* text, int room, int mode) const;
  // Local time: mode 1 "0.mmm", 5 hours and minutes, 8 with seconds, 12 with milliseconds;
  // other modes empty.
  void GetTimeText(CString* text, int room, int mode) const;
  static CString GetStatusText(int status);

  uint8_t GetStatus(int channel) const;
  double GetValue(int channel) const;

  uint8_t timerBits = 0;
  uint8_t timerFlags[kTLogTimerCount] = {};
  time_t time = 0;
  int eighths = 0;
  std::vector<double> measValues;
  std::vector<uint8_t> measStatus;
  std::vector<double> mathValues;
  std::vector<uint8_t> mathStatus;
  const CKtTLogChannelSetting* settings = nullptr;
};

class CKtTLogTimer {
 public:
  CKtTLogTimer() = default;
  virtual ~CKtTLogTimer() = default;
  int GetCount() const { return static_cast<int>(records_.size()); }
  // Null outside the timer.
  CKtTLogScanData* Get(int i) const {
    return i >= 0 && i < GetCount() ? records_[static_cast<size_t>(i)] : nullptr;
  }
  void Clear() { records_.clear(); }
  void Reserve(size_t n) { records_.reserve(n); }
  void Add(CKtTLogScanData* record) { records_.push_back(record); }

 private:
  std::vector<CKtTLogScanData*> records_;
};

class CGKtTLogDoc : public CGCommonDoc, public ITLogSettingsDocument {
  CG_CLASS(CGKtTLogDoc, CGCommonDoc)

 public:
  CGKtTLogDoc(CGCore* parent, int id, IHostDocument* host, int docNumber = 0, const char16_t* hostName = nullptr);
  ~CGKtTLogDoc() override;

  // ---- Life cycle
  // Reads the file; true when the document can be shown (a damaged file loads too).
  virtual bool Load(const char16_t* path);
  // After a successful load: a damaged file shows error 76.
  void CheckDamaged();
  // Writes the settings file of the path unless the document came from a host. False, after
  // error 2 is shown, when it could not be written (also for a path too long to have one), so
  // the document stays modified and the settings are not lost at close.
  virtual bool SaveSettings(const char16_t* path);
  virtual void ReadProfile();
  virtual void WriteProfile();
  // The common document's forms of the four.
  int LoadDocument(const char16_t* path) override { return Load(path) ? 1 : 0; }
  int SaveDocument(const char16_t* path) override { return SaveSettings(path) ? 1 : 0; }
  void LoadParameters() override { ReadProfile(); }
  void SaveParameters() override { WriteProfile(); }
  using CGCommonDoc::SaveDocument;

  // Code 4 first shows the current timer on the sheet, then every view hears the code.
  void Notify(int code, void* data) override;
  // The sheet (id 1280) below the document gets the current timer's rows and its saved scroll
  // position; nothing without a screen.
  void ShowTimer();
  // A TLOG screen for a view, built and notified with code 4; null when memory ran out.
  CGKtTLogRoot* CreateRoot(HWND host, IRootHostView* view, int id = 0, uint32_t state = 3, int flag = 0);
  // The root of this document's views, or null.
  CGKtTLogRoot* GetRoot() const;

  // ---- Modes
  // When it differs: stored, the saved scroll positions cleared, the views told 5 (channel) or
  // 6 (tag).
  void SetChannelNameMode(int mode);
  void SetDisplayModes(int nameMode, int iconMode, int dateMode, int timeMode, int digits);
  void SetDateMode(int mode) { dateMode_ = mode; }
  void SetTimeMode(int mode) { timeMode_ = mode; }
  void SetDataNoDigits(int digits) { digits_ = digits; }
  void SetFlagIconMode(int mode) { iconMode_ = mode; }
  int GetChannelNameMode() const { return nameMode_; }
  int GetDateMode() const { return dateMode_; }
  int GetTimeMode() const { return timeMode_; }
  int GetDataNoDigits() const { return digits_; }
  int GetFlagIconMode() const { return iconMode_; }
  // Notifies 4, then repaints the sheet of the TLOG screen at once.
  void RedrawRowHeader();

  // ---- Channels
  // Non-zero when the channel is hidden in the timer (-1: the current timer).
  int IsChannelHidden(int timer, int channel) const;
  void CountValidChannels(int timer, int* meas, int* math) const;
  // Mode 0 "CH%02d" of channel + 1 (width 12), 1 the tag (width 16), others empty (width 0);
  // -1 the document's mode. False for an index of no channel.
  bool GetChannelLabel(int channel, CString* text, int* width, int mode = -1) const;
  const CKtTLogChannelSetting& GetChannelSetting() const { return channels_; }
  CKtTLogChannelSetting& GetChannelSetting() { return channels_; }

  // ---- Records
  const CKtTLogTimer& GetTimer(int timer) const;
  // The timer's record (-1: the current timer); null outside it.
  const CKtTLogScanData* GetScan(int record, int timer = -1) const;
  // Bit 2 flag B, bit 1 flag C, bit 0 flag S of a record of the timer (-1: the current one).
  int GetFlags(int record, int timer = -1) const;
  // The largest record count of the three timers.
  int GetMaxScanCount() const;
  int GetRecordCount() const { return static_cast<int>(records_.size()); }

  // ---- Current timer and its scroll positions
  int GetCurrentTimer() const { return currentTimer_; }
  void SetCurrentTimer(int timer) {
    if (timer >= 0 && timer < kTLogTimerCount) currentTimer_ = timer;
  }
  void SaveScrollPos(int timer, int64_t x, int64_t y);
  void GetScrollPos(int timer, int64_t* x, int64_t* y) const;

  // ---- Convert Data and File Information values
  bool IsTimerSelected(int timer) const;
  void SetTimerSelected(int timer, bool selected);
  int GetFileType() const { return fileType_; }
  void SetFileType(int type) { fileType_ = type; }
  int GetPrintFlag(int item) const;
  void SetPrintFlag(int item, int flag);
  // The tag-comment-row flag of Convert Data (the twelfth information flag).
  int GetTagCommentRow() const { return tagCommentRow_; }
  void SetTagCommentRow(int flag) { tagCommentRow_ = flag; }
  const CString& GetComment() const { return comment_; }
  void SetComment(const CString& comment) { comment_ = comment; }

  // ---- Header values
  int GetDamageState() const { return damage_; }
  int GetDeviceCode() const { return deviceCode_; }
  const CString& GetDeviceTypeText() const { return deviceType_; }
  const CString& GetSerialNo() const { return serialNo_; }
  const CString& GetFileMessage() const { return fileMessage_; }
  int GetMeasCount() const { return m_; }
  int GetMathCount() const { return n_; }
  int GetIntervalUp() const { return r_; }
  time_t GetStartTime() const { return startTime_; }
  int GetStartEighths() const { return startEighths_; }
  uint8_t GetNoTagFlag() const { return noTag_; }

  // The tail of a load, also for records made elsewhere: the records taken in file order (the
  // channel settings sized by `m` and `n` unless they already are), then the timers grouped,
  // the skipped channels marked and the selection flags set. False without records.
  bool AdoptRecords(int m, int n, std::vector<CKtTLogScanData> records);
  void SetHeaderValues(int damage, int deviceCode, const CString& serial, const CString& message, time_t start,
                       int eighths, uint8_t noTag);

  // ---- The settings file's side (the header forms are the file's own)
  STLogSettings FillSettingsBody() const override;
  void ApplySettings(const STLogSettings& settings) override;

 protected:
  // Reads R records in file order; false for R below 1 or the first failed read.
  bool LoadScanData(CKtTLogFile& file, int count);
  // Each timer's channels with a SKIP value in any of its records get the timer's bit.
  void MarkSkippedChannels();
  void GroupTimers();
  void SelectTimersWithRecords();

 private:
  int damage_ = 0;
  int deviceCode_ = 0;
  CString deviceType_;
  CString serialNo_;
  CString fileMessage_;
  int m_ = 0;
  int n_ = 0;
  int r_ = 0;
  time_t startTime_ = 0;
  int startEighths_ = 0;
  uint8_t noTag_ = 0;
  CString comment_;
  CKtTLogChannelSetting channels_;
  CKtTLogTimer timers_[kTLogTimerCount];
  uint8_t selected_[kTLogTimerCount] = {};
  int nameMode_ = 0;
  int iconMode_ = 1;
  int dateMode_ = 10;
  int timeMode_ = 12;
  int digits_ = 4;
  int printFlags_[kTLogPrintFlagCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int tagCommentRow_ = 1;
  int fileType_ = 1;
  int currentTimer_ = 0;
  int64_t scrollX_[kTLogTimerCount] = {};
  int64_t scrollY_[kTLogTimerCount] = {};
  std::vector<CKtTLogScanData> records_;
};

}  // namespace ost
