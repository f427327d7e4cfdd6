// CKTADVSecFileAccess: the KTA reader of secured KTA files.
//
// Open reads the whole file into block objects and closes it (state 1, loaded). BeginEdit opens
// the file for reading and writing, others denied writing (state 2, editing), and reads it
// again when it has grown since it was read; ClearUserLock, ClearUserPermission, AddOperationLog
// and AddSignature change blocks in memory; EndEdit writes the file back when anything changed,
// through a temporary file in the same folder that then replaces the data file, and returns to
// state 1.
// A failed re-read or write-back closes the reader (state 0).
#pragma once

#include <functional>

#include "fileaccess/older/lib/KTADVFileAccessIF.h"
#include "fileaccess/older/lib/KTADVSecuredFile.h"
#include "platform/AtomicFile.h"
#include "platform/CFile.h"
#include "platform/CString.h"
#include "platform/FileIdentity.h"

namespace ost {

class CKTADVSecFileAccess : public CKTADVFileAccessIF {
 public:
  enum State { kClosed = 0, kLoaded = 1, kEditing = 2 };

  CKTADVSecFileAccess();
  ~CKTADVSecFileAccess() override;

  int32_t GetFileHeader(SKtaFileHeaderInfo* header) override;
  int32_t Open(const char16_t* path) override;
  // Loads from the file's bytes already read (no file is kept; editing is not possible).
  int32_t OpenBytes(std::span<const uint8_t> bytes);
  // The result of OpenBytes and, when it opens, the values of GetFileHeader, without keeping
  // the file: the blocks' CRCs are not checked (no CRC fails an open or changes a header value).
  static int32_t ReadHeaderValues(std::span<const uint8_t> bytes, SKtaFileHeaderInfo* header);
  int32_t GetDeviceInfo(SKtaDeviceInfo* info) override;
  int32_t GetChannelCounts(SKtaChannelCounts* counts) override;
  int32_t GetGroupCounts(SKtaGroupCounts* counts) override;
  int32_t GetStartStopInfo(SKtaStartStopInfo* info) override;
  int32_t GetBatchInfo(SKtaBatchInfo* info) override;
  int32_t GetTextFieldCount() override;
  int32_t GetTextFieldRecord(int32_t index, SKtaTextFieldRecord* field) override;
  int32_t GetTextField(int32_t index, SKtaTextField* field) override;
  int32_t GetBatchCommentCount() override;
  int32_t GetBatchCommentRecord(int32_t index, SKtaBatchCommentRecord* comment) override;
  int32_t GetBatchComment(int32_t index, SKtaBatchComment* comment) override;
  int32_t GetSampleInfo(SKtaSampleInfo* info) override;
  int32_t GetMessageCount(int32_t* count) override;
  int32_t GetMessage(int32_t index, SKtaMessage* message) override;
  int32_t GetMessageEx(int32_t index, SKtaMessage* message) override;
  int32_t GetGroupInfo(int32_t group, SKtaGroupInfo* info) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, SKtaGroupChannel* channel) override;
  int32_t GetChannelInfo(int32_t channel, SKtaChannelInfo* info) override;
  int32_t ReadChannelValues(int32_t channel, int32_t first, int32_t which, int32_t count, uint8_t* values,
                            int64_t* seconds, int32_t* milliseconds, bool exact) override;
  int32_t ReadAlarmStatus(int32_t channel, int32_t first, int32_t count, uint8_t* bytes) override;
  int32_t GetAlarm(int32_t index, SKtaAlarm* alarm) override;
  int32_t HasChannelAltNames(int32_t* flag) override;
  int32_t GetChannelAltName(int32_t channel, char text[17]) override;
  int32_t HasChannelComments(int32_t* flag) override;
  int32_t GetChannelComment(int32_t channel, char text[33]) override;
  int32_t GetFreeText(std::vector<uint8_t>* text) override;
  int32_t GetExtraValue(int32_t index, uint32_t* value) override;
  int32_t GetExtraSampleNumber(int64_t* number) override;

  int32_t BeginEdit() override;
  int32_t EndEdit() override;
  int32_t GetHeaderBlockValue(uint32_t* value) override;
  int32_t GetUserCount(int32_t* count) override;
  int32_t GetUserEx(int32_t index, SKtaUser* user) override;
  int32_t GetUser(int32_t index, SKtaUser* user) override;
  int32_t ClearUserLock(int32_t index) override;
  int32_t ClearUserPermission(int32_t index) override;
  int32_t GetOperationLogCount(int32_t* count) override;
  int32_t GetOperationLog(int32_t index, SKtaLogEntry* entry) override;
  int32_t GetOperationLogDetail(int32_t index, int32_t detail, SKtaLogDetail* out) override;
  int32_t AddOperationLog(uint32_t type, const char* user, const uint8_t* detail, int32_t detailLength) override;
  int32_t GetSignatureCount(int32_t* count) override;
  int32_t GetSignature(int32_t entry, SKtaSignature* signature) override;
  int32_t AddSignature(int32_t entry, int32_t result, int64_t seconds, const char* name, const char* comment) override;
  int32_t IsUserCheckOn(int32_t* flag) override;
  int32_t IsLoginServerOn(int32_t* flag) override;
  int32_t GetLoginSetting(uint32_t* value) override;
  int32_t GetLoginServerTexts(std::string* first, std::string* second) override;
  int32_t GetLoginText(std::string* text) override;
  int32_t GetLoginOption(uint32_t* value) override;
  int32_t GetPasswordServerCount(int32_t* count) override;
  int32_t GetPasswordServer(int32_t index, SKtaPasswordServer* server) override;
  int32_t GetSettingsIdentity(SKtaSettingsIdentity* identity) override;
  int32_t GetConfigSize(int32_t* size) override;
  int32_t GetConfigData(int32_t* size, uint8_t* buffer) override;

  State GetState() const { return state_; }
  // For tests: makes steps of the write-back fail (see CAtomicFile), and fixes the time that
  // new log entries are stamped with.
  void SetWriteFailureHook(CAtomicFile::FailureHook hook) { failureHook_ = std::move(hook); }
  void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

 private:
  // The state check and the block an operation needs: 0 and the block, or 11 / 3.
  template <class T>
  int32_t Need(uint32_t id, T*& block) const;
  int32_t NeedData(CKTADataBlock*& block) const { return Need(kKtaDataBlockId, block); }
  int32_t ReadFile(std::span<const uint8_t> bytes);
  int32_t WriteBack();
  bool TextField(const CKTADataBlock& data, int32_t index, KtaTextField* field) const;
  int64_t Now() const;

  State state_ = kClosed;
  CString path_;
  uint64_t size_ = 0;
  SFileIdentity readIdentity_;  // of the file as last read or saved
  CFile editFile_;
  CKTADVSecuredFile contents_;
  int16_t languageCode_ = 0;
  CAtomicFile::FailureHook failureHook_;
  std::function<int64_t()> clock_;
};

}  // namespace ost
