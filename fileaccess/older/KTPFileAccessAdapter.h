// CKTPFileAccessAdapter: the IFileAccess and ISignin reader of the secured display and event
// files of the KT100P and KT200P recorders, over the sectioned file object CPplParamFile, which
// reads the whole file into memory at Open and closes it again.
//
// The data operations are those of the PL adapter over the file's data image (CKtImageFileAccess),
// with the file's renumbering of scans applied by the sectioned file object (scans count in the
// combined numbering; scans between two combined pieces read as no-data values). Each alarm record
// is shown as three alarms: its occurrence (3k), its acknowledgement (3k + 1) and its release
// (3k + 2); a group or place outside the layout gives -1. The file's codes pass through
// MapKtFileError (its 11, section missing or no update open, becomes 10). A null argument or no
// open file gives -1, an index outside the adapter's own count 25.
//
// Signing: PrepareSignatureWrite opens the file for the update (others may read it, not write
// it), AddSignature and RecordUserAction change the sections in memory, SaveSignatures writes the
// file again through a temporary file that then replaces it; a failed save leaves the file as it
// was. Of the login management the file has only the user table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/ISignin.h"
#include "fileaccess/older/KtImageFileAccess.h"
#include "fileaccess/older/lib/PplParamFile.h"

namespace ost {

class CKTPFileAccessAdapter : public CKtImageFileAccess, public ISignin {
 public:
  CKTPFileAccessAdapter();
  ~CKTPFileAccessAdapter() override;

  int32_t Open(const char16_t* path) override;
  // The same over a file's bytes (tests and fuzzing); such a file cannot be saved.
  int32_t OpenBytes(std::span<const uint8_t> bytes);
  // The same over bytes it takes over (the information open's read of the file).
  int32_t OpenOwnedBytes(std::vector<uint8_t> bytes);
  void Close() override;
  // 0 with a count of 0 when the file has no operation log.
  int32_t GetOperationLogCount(int32_t* count) override;
  int32_t GetOperationLog(int32_t index, _SFAOperationLog* log) override;
  // 0 with a count of 0 when the file has no signature table (also for ISignin).
  int32_t GetSignatureCount(int32_t* count) override;
  int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) override;

  // Not in these files: 1.

  // ISignin.
  int32_t PrepareSignatureWrite() override;
  // 0 done; -1 when the new file could not replace the old one (the old one is kept).
  int32_t SaveSignatures() override;
  int32_t GetSignTargetInfo(_SFASignTargetInfo* info) override;
  int32_t RecordUserAction(int32_t user) override;
  int32_t AddSignature(int32_t level, const _SFASignatureInfo* signature) override;
  int32_t IsUserCheckOn(int32_t* on) override;
  int32_t GetUserCount(int32_t* count) override;
  int32_t GetUser(int32_t index, _SFAUserInfo* user) override;
  // 3.
  int32_t GetLoginSetting(int32_t* setting) override;
  // 0.
  int32_t IsLoginServerOn(int32_t* on) override;
  // 0 with the result 1.
  int32_t IsCrossRealmOn(int32_t* on) override;
  // Not in these files: 1.
  int32_t GetLoginServerTexts(int32_t capacity1, char16_t* text1, int32_t capacity2, char16_t* text2) override;
  int32_t GetLoginText(int32_t capacity, char16_t* text) override;
  int32_t GetPasswordServerCount(int32_t* count) override;
  int32_t GetPasswordServer(int32_t index, _SFAPasswordServer* server) override;
  int32_t GetLoginOption(int32_t* option) override;
  int32_t GetCrossRealm(int32_t index, _SFACrossRealm* realm) override;
  int32_t GetCrossRealmCount(int32_t* count) override;

  // The open file object (tests fix its clock and make its saves fail).
  CPplParamFile* Reader() const { return reader_.get(); }

 private:
  int32_t Adopt(std::unique_ptr<CPplParamFile> reader, int code);
  template <class CountOp>
  int32_t CheckIndex(int32_t index, CountOp count);

  bool HasSource() const override { return reader_ != nullptr; }
  int SourceSummary(SKtDataFileInfo* summary) const override;
  int SourceHeader(SKtFileHeader* header, int64_t* recordingValue, uint32_t* recordingTime) const override;
  int SourceBatchInfo(SKtBatchInfo* info) const override;
  int SourceBatchComment(int index, SKtBatchComment* comment, bool withTime) const override;
  int SourceChannel(int channel, SKtChannelInfo* info) const override;
  int SourceGroup(int group, SKtGroup* out) const override;
  int SourceGroupChannel(int group, int place, SKtGroupChannel* out) const override;
  int SourceAlarm(int index, SKtAlarmRecord* record) const override;
  int SourceMessage(int index, SKtMessage* message) const override;
  int SourceValues(int series, int32_t first, int32_t count, void* buffer, int32_t* read) const override;
  int SourceTimes(int32_t first, int32_t count, int64_t* seconds, int32_t* eighths, int32_t* read) const override;
  int SourceStatus(int channel, int32_t first, int32_t count, uint8_t* buffer, int32_t* written) const override;
  int SourceDataKind() const override;
  // Every number up to the last one a combined piece covers.
  int64_t SourceScanLimit(const SKtDataFileInfo& summary) const override;
  int32_t SourceSecurity(_SFADeviceInfo* info) const override;

  std::unique_ptr<CPplParamFile> reader_;
};

}  // namespace ost
