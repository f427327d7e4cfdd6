// CKTAFileAccessAdapter: the IFileAccess and ISignin reader of the plain and secured KTA files of
// the KT1000-generation recorders, over the KTA readers CKTADVFileAccess and CKTADVSecFileAccess.
//
// Open reads the kind word at byte 8 (big-endian when byte 6 is not 0): 0x03000001 opens a plain
// reader, 0x03000002 a secured one. Every other operation asks the reader and converts its
// outputs into the common records: times {seconds, milliseconds} become SFATime over 1000, texts
// are widened with the code page of the file's language code (which the reader's device
// information tells, so every operation that copies text asks it first), and reader codes pass
// through MapKtFileError (the reader's 2, not supported, becomes 1). A null argument or no reader
// gives -1, an index out of range 25; records are cleared first. Security operations of a plain
// file answer 1.
//
// User records carry the sign-in password data of the user table (the third text): only
// GetUser hands it out, for the sign-in check; copies made on the way are wiped.
#pragma once

#include <memory>

#include "fileaccess/ISignin.h"
#include "fileaccess/older/ImplicitDataStsFileAccess.h"
#include "fileaccess/older/lib/KTADVFileAccessIF.h"

namespace ost {

class CKTAFileAccessAdapter : public CImplicitDataStsFileAccess, public ISignin {
 public:
  CKTAFileAccessAdapter();
  ~CKTAFileAccessAdapter() override;

  // Takes a reader that is already open (a reader opened from bytes, for tests and fuzzing).
  void Attach(std::unique_ptr<CKTADVFileAccessIF> reader);

  int32_t Open(const char16_t* path) override;
  void Close() override;
  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  int32_t GetStartStopCause(_SFAStartStopCause* cause) override;
  int32_t GetBatchInfo(_SFABatchInfo* info) override;
  int32_t GetBatchCommentCount(int32_t* count) override;
  int32_t GetBatchComment(int32_t index, _SFABatchComment* comment) override;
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
  int32_t GetKtaFileValue(int32_t first, int32_t second) override;
  int32_t GetOperationLogCount(int32_t* count) override;
  int32_t GetOperationLog(int32_t index, _SFAOperationLog* log) override;
  int32_t GetOperationLogDetail(int32_t record, int32_t entry, char16_t buffer[kFaOperationLogDetailChars]) override;
  int32_t GetSignatureCount(int32_t* count) override;
  int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) override;
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;

  // ISignin.
  int32_t PrepareSignatureWrite() override;
  int32_t SaveSignatures() override;
  int32_t GetSignTargetInfo(_SFASignTargetInfo* info) override;
  int32_t RecordUserAction(int32_t user) override;
  int32_t AddSignature(int32_t level, const _SFASignatureInfo* signature) override;
  int32_t IsUserCheckOn(int32_t* on) override;
  int32_t GetUserCount(int32_t* count) override;
  int32_t GetUser(int32_t index, _SFAUserInfo* user) override;
  int32_t GetLoginSetting(int32_t* setting) override;
  int32_t IsLoginServerOn(int32_t* on) override;
  int32_t GetLoginServerTexts(int32_t capacity1, char16_t* text1, int32_t capacity2, char16_t* text2) override;
  int32_t GetLoginText(int32_t capacity, char16_t* text) override;
  int32_t GetPasswordServerCount(int32_t* count) override;
  int32_t GetPasswordServer(int32_t index, _SFAPasswordServer* server) override;
  int32_t GetLoginOption(int32_t* option) override;
  int32_t IsCrossRealmOn(int32_t* on) override;
  int32_t GetCrossRealm(int32_t index, _SFACrossRealm* realm) override;
  int32_t GetCrossRealmCount(int32_t* count) override;

  CKTADVFileAccessIF* Reader() const { return reader_.get(); }

 private:
  // The language code of the file's texts, from the reader's device information: asked by every
  // query, it is kept for an attached reader (its bytes are in memory) until the next write.
  int32_t Language(int32_t* language);
  // An index against a count operation of this adapter: 0, the count's failure, or 25.
  template <class CountOp>
  int32_t CheckIndex(int32_t index, CountOp count);
  // The number of scans that can be read from firstScan on: 0 and the count, or the failure
  // (25 for a first scan outside the scans).
  int32_t ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available);

  std::unique_ptr<CKTADVFileAccessIF> reader_;
  struct SKeptLanguage {
    bool keep = false;  // an attached reader
    bool read = false;
    int32_t code = 0;
    int32_t language = 0;
  };
  SKeptLanguage kept_;
};

}  // namespace ost
