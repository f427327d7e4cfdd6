// CKTADVFileAccessIF: the interface of the two KTA readers, CKTADVFileAccess over plain KTA files
// and CKTADVSecFileAccess over secured KTA files. The KTA adapter reads either through it.
//
// Thirty operations every reader gives (GetFileHeader to GetExtraSampleNumber), then
// twenty-nine of the secured file with defaults: GetHeaderBlockValue answers 0 and writes
// nothing, every other default answers 2 (not supported).
//
// Result codes: KtaResult below. The plain file object's own codes (8 and 9) are passed on as
// they stand, and the KTA adapter turns every code into a reader result (MapKtFileError).
//
// Texts are NUL-terminated recorder bytes in buffers of the sizes given (n bytes hold at most
// n - 1 characters). Times are {seconds since 1970 UTC, milliseconds}. Sample numbers of
// messages and alarms are handed out relative to the first sample.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fileaccess/older/lib/KTADVBlocks.h"
#include "fileaccess/older/lib/KtaTime.h"

namespace ost {

// Result codes of both KTA readers.
enum KtaResult : int32_t {
  kKtaOk = 0,
  // The item does not exist (an index or sample range outside the data, a text or record
  // missing); the plain reader also answers it while it has no file, BeginEdit without a file
  // and a rewrite that cannot begin or be committed too.
  kKtaNoItem = 1,
  // Not supported by this reader; from Open: the file's structure is not acceptable.
  kKtaNotSupported = 2,
  // A block the operation needs is not in the file (secured), or a missing item (plain).
  kKtaNoBlock = 3,
  kKtaFileFailure = 5,         // a file failure while reading or writing
  kKtaAlreadyOpen = 6,         // Open on an open secured reader
  kKtaCannotOpen = 7,          // the file cannot be opened or read
  kKtaReadFailure = 8,         // a read of the file failed, or a value lies outside its record
  kKtaNotInFile = 9,           // the asked text, value or record is not in the file (plain)
  kKtaNotEditing = 11,         // the secured reader is not loaded, or not editing for a write
  kKtaBadUser = 14,            // a user entry cannot be read
  kKtaBadLogEntry = 15,        // an operation log entry cannot be read
  kKtaBadSignature = 17,       // a signature entry cannot be read
  kKtaAlreadySigned = 18,      // the signature entry is already signed
  kKtaBadPasswordServer = 19,  // a password-server entry cannot be read
};

struct SKtaFileHeaderInfo {
  char headerText[17];
  int64_t firstSample;
  int64_t lastSample;
  SKtaTime startTime;
  SKtaTime lastTime;
  uint32_t fileKindFlags;  // 0x10000 plain, 0x40000 secured; + data kind 1 or 2; family in the top byte
  uint32_t valueD;
  int32_t valueG;
  int32_t valueH;
  uint8_t value24[16];  // the data header's 16-byte value at 24, its integers in host order
  uint32_t valueA;
};

struct SKtaDeviceInfo {
  char modelName[9];
  uint32_t valueA;
  int32_t valueB;
  uint32_t valueC;
  int32_t fourthValue;
  int32_t valueF;
  int32_t valueG;
  int32_t valueH;
  char deviceText[51];
  int32_t languageCode;
  int32_t damaged;
};

struct SKtaChannelCounts {
  int32_t total, measured, computed, external;
};

struct SKtaGroupCounts {
  int32_t groups, placesPerGroup;
};

struct SKtaStartStopInfo {
  int32_t startCause, stopCause;
  char startUser[21];
  char stopUser[21];
  int32_t batchFlag;
  int32_t constantOne;
};

struct SKtaBatchInfo {
  char batchName[33];
  uint32_t lotNumber;
  int32_t batchValue;
};

// The 56-byte text-field record: title, then text.
struct SKtaTextFieldRecord {
  char title[24];
  char text[32];
};

struct SKtaTextField {
  char title[21];
  char text[31];
};

struct SKtaBatchCommentRecord {
  SKtaTime time;
  char title[24];
  char text[56];
};

struct SKtaBatchComment {
  SKtaTime time;
  char title[21];
  char text[51];
};

struct SKtaSampleInfo {
  int64_t firstSample;
  int64_t lastSample;
  int64_t referenceOffset;  // reference sample - first sample
  SKtaTime referenceTime;   // computed
  int32_t intervalMs;
  uint32_t samples;
  int32_t entries;
  int32_t alarms;
  int32_t constantFour;
};

struct SKtaMessage {
  uint32_t valueA, valueB;
  SKtaTime storedTime;
  int64_t relativeSample;
  int64_t groupMask;  // -1 when the message covers every group
  int16_t kind, valueC;
  char text[33];
  char user[21];
  uint32_t valueD;
  SKtaTime computedTime;  // the time of its sample
};

struct SKtaGroupInfo {
  int32_t groupValue;
  int32_t inUse;
  int32_t placesUsed;
  char name[17];
};

struct SKtaGroupChannel {
  int32_t channelIndex;  // -1 for an empty place
  int32_t present;
  double lower, upper;
  int32_t lowestRaw, highestRaw;
  int32_t markOn[4];
  double markValue[4];
  uint32_t markColor[4];
  uint32_t color;
  int32_t flagK;
  int32_t logarithmic;
};

struct SKtaChannelInfo {
  int32_t numberKind;  // 0 measured, 1 computed, 2 external (0 also for no kind)
  int32_t valueKind;   // 0 16-bit, 1 32-bit, 3 float, 4 8-byte
  int32_t flag800;
  char name[12];  // "CH%03d"
  char tag[17];
  char unit[7];
  int32_t decimals;
  double lower, upper;
  uint32_t color;
  int32_t logarithmic;
  int32_t scaleKind;  // 1 linear, 3 logarithmic, 4 and 5 line-log
  int32_t lowerInt, upperInt;
  int32_t valueJ;
  int32_t valueI;
};

struct SKtaAlarm {
  int32_t channelIndex;  // -1 when the alarm names no channel of the file
  SKtaTime time;
  int64_t relativeSample;
  int16_t event, levelBits, type, flag;
};

struct SKtaSettingsIdentity {
  uint32_t configId;
  char name[17];
};

struct SKtaCrossRealm {
  int32_t value;
  char realm[129];
  char server[129];
};

class CKTADVFileAccessIF {
 public:
  virtual ~CKTADVFileAccessIF();

  virtual int32_t GetFileHeader(SKtaFileHeaderInfo* header) = 0;
  virtual int32_t Open(const char16_t* path) = 0;
  virtual int32_t GetDeviceInfo(SKtaDeviceInfo* info) = 0;
  // GetDeviceInfo's result and, when it succeeds, its languageCode alone; a reader that keeps
  // the code answers without making the rest of the record.
  virtual int32_t GetLanguageCode(int32_t* language);
  virtual int32_t GetChannelCounts(SKtaChannelCounts* counts) = 0;
  virtual int32_t GetGroupCounts(SKtaGroupCounts* counts) = 0;
  virtual int32_t GetStartStopInfo(SKtaStartStopInfo* info) = 0;
  // GetStartStopInfo's result and, when it succeeds, its batchFlag alone.
  virtual int32_t GetBatchFlag(int32_t* flag);
  virtual int32_t GetBatchInfo(SKtaBatchInfo* info) = 0;
  // The count itself, not a result code.
  virtual int32_t GetTextFieldCount() = 0;
  virtual int32_t GetTextFieldRecord(int32_t index, SKtaTextFieldRecord* field) = 0;
  virtual int32_t GetTextField(int32_t index, SKtaTextField* field) = 0;
  // The count itself, not a result code.
  virtual int32_t GetBatchCommentCount() = 0;
  virtual int32_t GetBatchCommentRecord(int32_t index, SKtaBatchCommentRecord* comment) = 0;
  virtual int32_t GetBatchComment(int32_t index, SKtaBatchComment* comment) = 0;
  virtual int32_t GetSampleInfo(SKtaSampleInfo* info) = 0;
  virtual int32_t GetMessageCount(int32_t* count) = 0;
  virtual int32_t GetMessage(int32_t index, SKtaMessage* message) = 0;
  virtual int32_t GetMessageEx(int32_t index, SKtaMessage* message) = 0;
  virtual int32_t GetGroupInfo(int32_t group, SKtaGroupInfo* info) = 0;
  virtual int32_t GetGroupChannel(int32_t group, int32_t place, SKtaGroupChannel* channel) = 0;
  virtual int32_t GetChannelInfo(int32_t channel, SKtaChannelInfo* info) = 0;
  // Raw values of half `which` (0 first, 1 second; only in value-pair files) of `count`
  // samples from `first`, packed at the channel's width in host order into `values` (may be
  // null). With `exact` each sample's stored time stamp goes to seconds/milliseconds, else the
  // computed time of sample `first` only (into the first element). 1 when the samples are not
  // all there.
  virtual int32_t ReadChannelValues(int32_t channel, int32_t first, int32_t which, int32_t count, uint8_t* values,
                                    int64_t* seconds, int32_t* milliseconds, bool exact) = 0;
  // One byte a sample, bits 0-3 set while alarm levels 1-4 are active.
  virtual int32_t ReadAlarmStatus(int32_t channel, int32_t first, int32_t count, uint8_t* bytes) = 0;
  virtual int32_t GetAlarm(int32_t index, SKtaAlarm* alarm) = 0;
  virtual int32_t HasChannelAltNames(int32_t* flag) = 0;
  virtual int32_t GetChannelAltName(int32_t channel, char text[17]) = 0;
  virtual int32_t HasChannelComments(int32_t* flag) = 0;
  virtual int32_t GetChannelComment(int32_t channel, char text[33]) = 0;
  virtual int32_t GetFreeText(std::vector<uint8_t>* text) = 0;
  virtual int32_t GetExtraValue(int32_t index, uint32_t* value) = 0;
  virtual int32_t GetExtraSampleNumber(int64_t* number) = 0;

  virtual int32_t BeginEdit();
  virtual int32_t EndEdit();
  virtual int32_t GetHeaderBlockValue(uint32_t* value);
  virtual int32_t GetUserCount(int32_t* count);
  virtual int32_t GetUserEx(int32_t index, SKtaUser* user);
  virtual int32_t GetUser(int32_t index, SKtaUser* user);
  virtual int32_t ClearUserLock(int32_t index);
  virtual int32_t ClearUserPermission(int32_t index);
  virtual int32_t GetOperationLogCount(int32_t* count);
  virtual int32_t GetOperationLog(int32_t index, SKtaLogEntry* entry);
  virtual int32_t GetOperationLogDetail(int32_t index, int32_t detail, SKtaLogDetail* out);
  virtual int32_t AddOperationLog(uint32_t type, const char* user, const uint8_t* detail, int32_t detailLength);
  virtual int32_t GetSignatureCount(int32_t* count);
  virtual int32_t GetSignature(int32_t entry, SKtaSignature* signature);
  virtual int32_t AddSignature(int32_t entry, int32_t result, int64_t seconds, const char* name, const char* comment);
  virtual int32_t IsUserCheckOn(int32_t* flag);
  virtual int32_t IsLoginServerOn(int32_t* flag);
  virtual int32_t GetLoginSetting(uint32_t* value);
  virtual int32_t GetLoginServerTexts(std::string* first, std::string* second);
  virtual int32_t GetLoginText(std::string* text);
  virtual int32_t GetLoginOption(uint32_t* value);
  virtual int32_t GetPasswordServerCount(int32_t* count);
  virtual int32_t GetPasswordServer(int32_t index, SKtaPasswordServer* server);
  virtual int32_t GetSettingsIdentity(SKtaSettingsIdentity* identity);
  virtual int32_t GetConfigSize(int32_t* size);
  virtual int32_t GetConfigData(int32_t* size, uint8_t* buffer);
  virtual int32_t IsCrossRealmOn(int32_t* flag);
  virtual int32_t GetCrossRealm(int32_t index, SKtaCrossRealm* realm);
  virtual int32_t GetCrossRealmCount(int32_t* count);
};

// Reads the first bytes of a file (others may read and write it): 0, 7 when it cannot be
// opened, 2 when it is shorter than `length`, 8 when the read fails.
int32_t ReadKtaLeadBytes(const char16_t* path, uint8_t* bytes, uint32_t length);

// The header values of a plain or secured KTA file without keeping a reader: the kind word at
// byte 8 (big-endian when byte 6 is 1) chooses the reader, which is opened and asked for its
// GetFileHeader. A plain file is read only as far as its header values reach (its first bytes,
// in growing stretches, up to the sample information); a secured file, whose data block holds
// them, is read whole. 7 when the file cannot be opened, 2 when it is shorter than 24 bytes or
// of another kind, 8 when the read fails, else the reader's result.
int32_t ReadKtaFileHeader(const char16_t* path, SKtaFileHeaderInfo* header);

// Reads up to n bytes at an offset of a file into out; answers how many (fewer only at the end
// of the file or on a failure).
using KtaFileReader = std::function<size_t(uint64_t offset, uint8_t* out, size_t n)>;
// The same over a file of `size` bytes read through `read` (a file already open elsewhere).
int32_t ReadKtaFileHeader(uint64_t size, const KtaFileReader& read, SKtaFileHeaderInfo* header);
// The result of ReadKtaFileHeader over a file whose bytes are all at hand, and on success its
// fileKindFlags alone: a plain file is judged where its bytes lie, without copying them or
// decoding the header's other values.
int32_t ReadKtaFileKindFlags(std::span<const uint8_t> file, uint32_t* flags);
// The same from the first bytes of a longer file: true with the flags when it is a plain file
// whose header values lie within them, for ReadKtaFileHeader then succeeds over the whole file
// with these flags (more bytes change nothing its walk read); false decides nothing.
bool ReadKtaPlainKindFlagsFromLead(std::span<const uint8_t> lead, uint32_t* flags);

// The records both readers build the same way from the decoded sections.
uint32_t KtaFileKindFlags(uint32_t kindWord, uint32_t dataKind, uint32_t modelCode);
void KtaFillChannelInfo(const KtaChannelRecord& channel, SKtaChannelInfo* info);
// A group place: `channel` is the place's channel at `position`, null for an empty place or a
// number without a channel.
void KtaFillGroupChannel(const KtaChannelRecord* channel, const KtaGroupRecord& group, int32_t position,
                         SKtaGroupChannel* out);
void KtaFillGroupInfo(const KtaGroupRecord& group, uint32_t placesPerGroup, SKtaGroupInfo* info);
void KtaFillMessage(const KtaMessageRecord& message, int64_t firstSample, uint64_t allGroups, SKtaTime computed,
                    SKtaMessage* out);
void KtaFillAlarm(const KtaAlarmRecord& alarm, int32_t channelIndex, int64_t firstSample, SKtaAlarm* out);
void KtaFillStartStop(const KtaBatchRecord& batch, SKtaStartStopInfo* info);
void KtaFillBatchInfo(const KtaBatchRecord& batch, SKtaBatchInfo* info);
void KtaFillTextField(const KtaTextField& field, SKtaTextField* out);
void KtaFillTextFieldRecord(const KtaTextField& field, SKtaTextFieldRecord* out);
void KtaFillBatchComment(const KtaBatchComment& comment, SKtaBatchComment* out);
void KtaFillBatchCommentRecord(const KtaBatchComment& comment, SKtaBatchCommentRecord* out);
void KtaFillSampleInfo(const KtaSampleInfo& info, SKtaTime referenceTime, int32_t alarms, SKtaSampleInfo* out);
void KtaFillHeaderValues(const KtaDataHeader& header, SKtaFileHeaderInfo* out);
void KtaFillDeviceValues(const KtaDataHeader& header, SKtaDeviceInfo* out);

}  // namespace ost
