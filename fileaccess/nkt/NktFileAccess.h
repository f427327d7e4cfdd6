// CNKTFileAccess: the reader of NKT block files (the display and event data files of the TQ, TN
// and TV recorders and the files of the ZEP Configurator).
//
// Open reads the whole file into block objects; every query is then answered from the blocks.
// The samples of a large file are the exception: their body is passed over once (its CRC
// checked) and its records are read from the file again, through one bounded window (a read
// of every channel together: on a few threads, each with a bounded buffer), as they are asked
// for, so the file stays open while the reader holds them; a file cut short
// meanwhile gives kFaReadFailure for the records it lost. OpenBytes parses bytes already in
// memory the same way, holding everything. The reader also
// implements ISignin for secured files: it answers the sign-in screens from the security blocks,
// adds signatures and log entries to its blocks in memory and writes the file again through its
// secure rewrite (CNKTSecurityFileSerializeHelper).
//
// Times of the blocks (SNKTTime) become SFATime {seconds - time offset, milliseconds, 1000}; texts
// (UTF-8) are widened by the recorder text conversion and cut to the record's field; data
// positions become scan numbers by the file's data kind, less the first data number. Results of
// block accessors are mapped with MapNktBlockError. Products of scan counts, intervals and value
// widths are computed in 64 bits.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "fileaccess/FileAccessBase.h"
#include "fileaccess/ISignin.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/DecodeOnQuery.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "platform/CString.h"
#include "platform/FileIdentity.h"

namespace ost {

class CNKTDataBlock;
class CNKTSecurityFileSerializeHelper;

class CNKTFileAccess final : public CFileAccessBase, public ISignin {
 public:
  CNKTFileAccess();
  ~CNKTFileAccess() override;
  CNKTFileAccess(const CNKTFileAccess&) = delete;
  CNKTFileAccess& operator=(const CNKTFileAccess&) = delete;

  // --- IFileAccess ------------------------------------------------------------------------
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
  int32_t GetOperationLogCount(int32_t* count) override;
  int32_t GetOperationLog(int32_t index, _SFAOperationLog* log) override;
  int32_t GetOperationLogDetail(int32_t record, int32_t entry, char16_t buffer[kFaOperationLogDetailChars]) override;
  // Also the signature count and signature of ISignin.
  int32_t GetSignatureCount(int32_t* count) override;
  int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) override;
  int32_t GetStartStopTimes(_SFAStartStopTimes* times) override;
  int32_t GetImageCount(int32_t* count) override;
  int32_t GetImage(int32_t index, _SFAImageInfo* image) override;
  int32_t ReadImageData(int32_t index, int32_t bufferSize, uint8_t* buffer) override;
  int32_t ReadImageDataEx(int32_t index, int32_t bufferSize, uint8_t* buffer) override;
  int32_t ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                          int32_t* scansRead) override;
  int32_t ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                            int32_t* scansRead) override;
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;
  int32_t GetTimeZone(_SFATimeZone* zone) override;
  int32_t GetCtrlAlarmSumCount(int32_t* count) override;
  int32_t GetCtrlAlarmSum(int32_t index, _SFACtrlAlarmSum* sum) override;
  int32_t GetCtrlActSumCount(int32_t* count) override;
  int32_t GetCtrlActSum(int32_t index, _SFACtrlActSum* sum) override;
  int32_t GetCtrlInfoCount(int32_t* count) override;
  int32_t GetCtrlInfo(int32_t index, _SFACtrlInfo* info) override;
  int32_t GetProgramPatternCount(int32_t* count) override;
  int32_t GetProgramPattern(int32_t index, _SFAProgPattern* pattern) override;
  int32_t GetReaderFamily() override { return kFaFamilyNkt; }
  int32_t GetBackfillCount(int32_t* count) override;
  int32_t GetBackfillInfo(int32_t index, _SFABackfillInfo* info) override;
  // Every channel whose values are plain bytes or of width 2, 4 or 8 is read from each scan
  // record once, a stretch of records at a time; any other, and every one when the file no
  // longer holds the records, through its own reads.
  void ReadChannelsOfScans(int32_t firstScan, int32_t scanCount, SFAChannelScans* channels,
                           int32_t channelCount) override;
  // A call reads its records through the window a stretch at a time, so any count does; this
  // many scans keep the calls few and, for a caller that stores 8,192-byte pieces, the values
  // of a call's scans inside one piece (0 once SetChannelsTogether(false)).
  int32_t ChannelsOfScansStretch() override { return channelsTogether_ ? 2048 : 0; }

  // --- ISignin ----------------------------------------------------------------------------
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

  // --- beside the interfaces --------------------------------------------------------------

  // Parses the bytes of a whole NKT file as Open parses the file (Open keeps the path; this
  // does not change it). Any previous content is freed first.
  int32_t OpenBytes(std::span<const uint8_t> bytes);
  // Parses what the file header needs, as Open does, except that the bodies of the single
  // blocks the header does not read (the sample data among them) are passed over, never read:
  // every block's header, version and need of the key are still checked, so the result is
  // Open's for the same file and GetFileHeader answers as after Open; other queries do not.
  int32_t OpenForHeader(CBlockInput& input);
  // Parses what every query but the samples and the alarms needs, as Open does, except that the
  // bodies of the sample data and alarm blocks are passed over, never read: the result is
  // Open's for the same file when those bodies decode, and the device, header, channel, group,
  // batch, message, signature and time-zone queries answer as after Open. The damage state
  // covers the blocks read; the sample and alarm queries answer as for a file without them.
  // The blocks are checked as Open checks them, but each is decoded when first found.
  int32_t OpenForInformation(CBlockInput& input);

  // The size from which Open reads a sample body from the file as asked instead of holding it
  // (kSamplesOnDemandBytes unless set; 0 reads every sample body so).
  static constexpr uint64_t kSamplesOnDemandBytes = uint64_t{1} << 20;
  void SetSamplesOnDemandFrom(uint64_t bytes) { samplesOnDemandFrom_ = bytes; }
  // The threads a read of every channel together may use on samples read from the file as
  // asked (1: the calling thread alone) and the least bytes of records each of them takes
  // (CNKTSampleDataBlock::SetReadThreads); taken by the next Open. The answers are the same
  // whatever the split. 0 keeps the block's defaults.
  void SetSampleReadThreads(int threads, size_t pieceBytes = 0) {
    sampleReadThreads_ = threads;
    sampleReadPieceBytes_ = pieceBytes;
  }
  // Off: ReadChannelsOfScans makes the single reads one after another (the same answers), and
  // ChannelsOfScansStretch says so.
  void SetChannelsTogether(bool on) { channelsTogether_ = on; }

  // The input correction of a channel: its on flag (0 when no entry matches the channel's key),
  // setting and point count, or the four values of one point. -1 without the channels or the
  // input correction block; otherwise the block layer's results, unmapped (6 for a channel
  // index beyond the channels).
  int32_t GetInputCorrection(int32_t channel, int32_t* on, int32_t* setting, int32_t* pointCount);
  int32_t GetInputCorrectionPoint(int32_t channel, int32_t point, int32_t values[4]);

  // The units and modules of the system architecture: -1 without its block, 25 for a unit or
  // module index beyond the children.
  int32_t GetUnitCount(int32_t* count);
  int32_t GetModuleCount(int32_t unit, int32_t* count);
  int32_t GetModuleInfo(int32_t unit, int32_t module, int32_t values[3], char16_t texts[4][40]);

  // The index-th top-level block (from 0, in file order) whose id, bit 0 cleared, is `id`.
  CFileBlock* FindBlock(uint32_t id, int index = 0) const;
  template <class T>
  T* FindBlockAs(uint32_t id, int index = 0) const {
    return BlockAs<T>(FindBlock(id, index));
  }
  int CountBlocks(uint32_t id) const;
  // Every block, decoded.
  const std::vector<std::unique_ptr<CFileBlock>>& Blocks() const {
    decodes_.AllReady(blocks_);
    return blocks_;
  }

  // The file attribute block exists and has its secured bit set.
  bool IsSecured() const;
  // The recorder file family code of the file (model byte, data kind and secured flags).
  int32_t GetFileKindFlags(uint32_t* flags) const;
  // The time of scan index k: the last scan time less (scan count - 1 - k) scan intervals, in
  // microseconds with borrow; -1 when the seconds would be negative or the data block is missing.
  int32_t TimeOfScan(int64_t scan, SFATime* time) const;
  bool AnyModified() const;
  void ClearAllModified();
  const CString& GetPath() const { return path_; }
  // The file as it was read (or last rewritten by this reader); the rewrite compares it with the
  // file on disk.
  const SFileIdentity& ReadIdentity() const { return readIdentity_; }
  void SetReadIdentity(const SFileIdentity& identity) { readIdentity_ = identity; }
  int32_t GetTimeOffset() const { return timeOffset_; }
  CNKTSecurityFileSerializeHelper& SecureRewrite() { return *rewrite_; }

 private:
  // The record filled field by field; the public queries clear it again when a field turns out
  // not to be supported, so a caller never sees a half-filled record.
  int32_t FillGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info);
  int32_t FillChannelInfo(int32_t channel, _SFAChannelInfo* info);
  // Reads the blocks, finds the key and decodes: the common part of Open and OpenBytes.
  // `decodeLater`: the blocks whose decoding can wait are only checked, and decoded when found.
  int32_t Parse(CBlockInput& input, CBlockFactory& factory, bool decodeLater = false);
  int32_t ReadBlocks(CBlockInput& input, CBlockFactory& factory);
  int32_t DecodeAll(const uint8_t* key, int keyLength, bool later);
  SFATime ToFaTime(const SNKTTime& t) const;
  // The scan number of a pair of data positions at `at` of a record: the data number of the
  // first entry whose data kind is the file's, 0 when neither is, less the first data number.
  static int64_t SelectDataPos(const ByteReader& record, uint64_t at, int dataKind, int64_t firstNumber);
  int32_t GetStorageType(int32_t channel, int32_t* type) const;
  struct SChannelRange {
    int32_t decimals = 0;
    int32_t scaleKind = 1;
    double lower = 0, upper = 0;
    int32_t lowerDecade = 0, upperDecade = 0;
  };
  int32_t GetChannelRange(int32_t channel, SChannelRange& range) const;
  int32_t FindGroupIndex(int32_t group, int32_t* position) const;
  void PlaceTripLines(int32_t group, bool logarithmic, double r1, double r2, double z1, double z2,
                      _SFAScaleMark (&marks)[kFaScaleMarkCount]) const;
  int32_t FetchMessage(int32_t index, uint8_t* copy) const;
  int32_t FetchImage(int32_t index, uint8_t* copy) const;
  int32_t ReadImagePayload(int32_t index, int32_t bufferSize, uint8_t* buffer, bool second) const;
  int32_t ReadStatusWords(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer, int32_t* scansRead,
                          const SNktStatusTable& codes);

  // The values, status codes and status kinds of every channel for the scans the last reads
  // asked. A loader that fills its channels side by side reads the same scans of one channel
  // after another (its status codes, then its values): when a second channel asks the scans
  // the last read asked, every channel's are read in one pass over those records, and the
  // later reads are copied from here (the Ex form of the codes is read on its own).
  struct SValueWindow {
    int32_t first = -1, count = 0, read = 0;
    int32_t channel = -1;   // of the last read of these scans
    bool gathered = false;  // tried: the channels here are those with perScan or codesPerScan
    // Per channel: where its values start in `bytes`, and their bytes a scan (0: not here);
    // where its codes start in `codes`, and their count a scan (0: not here, nor its kinds);
    // its kinds, one a scan, from kindsAt in `kinds`.
    std::vector<size_t> at, perScan;
    std::vector<size_t> codesAt, codesPerScan, kindsAt;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> codes;
    std::vector<uint8_t> kinds;
  };
  // After a read of `channel` that succeeded: notes the scans, or gathers every channel's.
  void NoteRead(int32_t channel, int32_t first, int32_t count, int32_t read);
  // Before a read: with sample records read from the file as asked, any read of scans passes
  // over all their records, so new scans are gathered at once, for every channel.
  void GatherFirst(const CNKTDataBlock& data, int32_t first, int32_t count);
  void GatherWindow(int32_t first, int32_t read);

  std::vector<std::unique_ptr<CFileBlock>> blocks_;
  SValueWindow valueWindow_;
  std::mutex valueWindowLock_;
  CBlockIdIndex index_;  // blocks_ by id, made when they are read
  CDecodeOnQuery decodes_;
  CString path_;
  SFileIdentity readIdentity_;  // of the file as opened or last rewritten
  int32_t timeOffset_ = 0;
  int32_t damage_ = -1;
  uint64_t samplesOnDemandFrom_ = kSamplesOnDemandBytes;
  bool channelsTogether_ = true;
  int sampleReadThreads_ = 0;
  size_t sampleReadPieceBytes_ = 0;
  std::unique_ptr<CNKTSecurityFileSerializeHelper> rewrite_;
};

// The quick header reader: a temporary reader opened for the header alone (OpenForHeader) and
// asked GetFileHeader; the first non-zero result is returned. It reads the headers of the
// file's blocks and the bodies of the few it needs, never the samples, so its cost does not
// grow with the recording. The second form reads a file already open for its detection.
int32_t ReadNktFileHeader(const char16_t* path, _SFAFileHeader* header);
int32_t ReadNktFileHeader(const FileKindSource& file, _SFAFileHeader* header);

}  // namespace ost
