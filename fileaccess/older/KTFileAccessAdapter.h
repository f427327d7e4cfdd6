// CKTFileAccessAdapter: the IFileAccess reader of the display and event files of the oldest
// KT-family recorders (KT100, KT200, RZ100, RZ200, HB100, QW100), in both format versions, over
// the oldest-file library (KtLegacyFile.h).
//
// Open takes the file's family flags from file-kind detection (bit 0 one value per scan, bit 1 a
// minimum and a maximum) and opens the library's handle, which keeps the file open until Close.
// Every other operation asks the library and turns its answer into the common records; the
// library's codes pass through MapKtError. A null argument or no open file gives -1; an index is
// checked against the adapter's own count (25 when outside it; GetChannelInfo -1). Each alarm
// record of the file is shown as two alarms, its rising edge (2k) and its falling edge (2k + 1).
// Reads never go past the scans the file holds: a run that would is cut at the last scan.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/older/KtFamilyFileAccess.h"
#include "fileaccess/older/lib/KtLegacyFile.h"

namespace ost {

class FileKindSource;

class CKTFileAccessAdapter : public CKtFamilyFileAccess {
 public:
  CKTFileAccessAdapter();
  ~CKTFileAccessAdapter() override;
  CKTFileAccessAdapter(const CKTFileAccessAdapter&) = delete;
  CKTFileAccessAdapter& operator=(const CKTFileAccessAdapter&) = delete;

  int32_t Open(const char16_t* path) override;
  // The same over a file's bytes, which the adapter copies (tests and fuzzing).
  int32_t OpenBytes(std::span<const uint8_t> bytes);
  // The same over bytes the adapter takes over, without a copy (a whole file read for it).
  int32_t OpenOwnedBytes(std::vector<uint8_t> bytes);
  // The open for what the file says of itself (the information open): its header blocks, read
  // from the file during the call; the samples are not kept nor parsed, and the damage state
  // is Open's (the whole file's CRCs, summed in stretches).
  int32_t OpenHeaderBlocks(const FileKindSource& file);
  void Close() override;
  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  int32_t GetStartStopCause(_SFAStartStopCause* cause) override;
  int32_t GetBatchInfo(_SFABatchInfo* info) override;
  // 3, also with no file open.
  int32_t GetBatchCommentCount(int32_t* count) override;
  int32_t GetBatchComment(int32_t index, _SFABatchComment* comment) override;
  // 3, also with no file open.
  int32_t GetTextFieldCount(int32_t* count) override;
  int32_t GetTextField(int32_t index, _SFATextField* field) override;
  int32_t ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                            int32_t* scansRead) override;
  int32_t GetMessageCount(int32_t* count) override;
  int32_t GetMessage(int32_t index, _SFAMessageInfo* message) override;
  int32_t GetGroupCount(int32_t* count) override;
  int32_t GetGroupInfo(int32_t group, _SFAGroupInfo* info) override;
  int32_t GetChannelsPerGroup(int32_t* count) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) override;
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override;
  int32_t GetAlarmCount(int32_t* count) override;
  int32_t GetAlarm(int32_t index, _SFAAlarmInfo* alarm) override;
  int32_t ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                 int32_t* scansRead) override;
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;

  // Not in these files: 1.

 private:
  // Keeps the handle of a library open that answered `code`.
  int32_t Adopt(int code, KtLegacyFile* handle);
  int32_t Summary(SKtLegacySummary* summary) const;
  // The scans that can be read from firstScan on, at most scanCount (0 when none).
  int32_t ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available) const;
  template <class CountOp>
  int32_t CheckIndex(int32_t index, CountOp count);

  // The library's information record (KtLegacyGetInfo), pointed to in *info until the next call.
  // A file held in memory cannot change while it is open, so its record is read once and kept
  // with the thread locale and UI language its texts were converted under; a file read from the
  // disk is asked every time.
  int LegacyInfo(const SKtLegacyInfo** info);

  struct InfoCache {
    bool valid = false;
    int code = 0;
    SKtLegacyInfo info{};
    uint32_t locale = 0;
    int uiLanguage = 0;
  };

  uint32_t familyFlags_ = 0;
  KtLegacyFile* handle_ = nullptr;  // owned
  std::vector<uint8_t> bytes_;      // the file's bytes when opened from memory
  InfoCache infoCache_;
};

}  // namespace ost
