// CKTAFile: the object over one plain KTA data file, a KTA data image stored as a file of its
// own (KtaImage.h).
//
// Open reads the whole file into memory, checks each section's version and size rules (each
// section has its own failure code), verifies every CRC (a mismatch only sets the CRC error word
// to 14), keeps the channel-number map and the alarm records, and then answers records, texts,
// samples and alarm states from the bytes. The file itself is closed again before Open returns.
// The byte order is the data header's byte 6 (non-zero: big-endian), the time form its word at
// 52 (non-zero: epoch time).
//
// Results: 0 done; the failure codes below; -1 for an index or sample range outside the data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/older/lib/KtaImage.h"

namespace ost {

// Result codes of the file object.
enum : int32_t {
  kKtaFileOk = 0,
  kKtaFileCannotOpen = 1,
  kKtaFileReadFailure = 2,  // a read failed, or a value lies outside its sample record
  kKtaFileMissing = 3,      // the asked text, value or record is not in the file
  kKtaFileBadHeader = 4,    // magic, byte 4, kind word or size of the data header
  kKtaFileHeaderVersion = 5,
  kKtaFileChannelVersion = 6,  // 6-12: version (or structure) of the channel table, group
  kKtaFileGroupVersion = 7,    // table, message table, batch record, sample information,
  kKtaFileMessageVersion = 8,  // alarm table and sample data
  kKtaFileBatchVersion = 9,
  kKtaFileSampleInfoVersion = 10,
  kKtaFileAlarmVersion = 11,
  kKtaFileSampleDataVersion = 12,
  kKtaFileNoChannel = 13,     // a channel number of no kind, or no channel for a number
  kKtaFileCrcError = 14,      // the CRC error word only
  kKtaFileNoAlarmTable = 15,  // opened for the header values only
  kKtaFileOptionalVersion = 16,
  kKtaFileOutOfRange = -1,
};

class CKTAFile {
 public:
  CKTAFile();
  virtual ~CKTAFile();
  CKTAFile(const CKTAFile&) = delete;
  CKTAFile& operator=(const CKTAFile&) = delete;

  // Reads and checks the file; with `headerOnly` reading stops after the sample information.
  int32_t Open(const char16_t* path, bool headerOnly);
  // The same over bytes already read.
  int32_t OpenBytes(std::vector<uint8_t> bytes, bool headerOnly);
  // OpenBytes for the header values only over the first bytes of a file, which stay the
  // caller's: they are checked where they lie, and only those up to the end of the sample
  // information, all that such an open reads, are copied and kept.
  int32_t OpenHeaderLead(std::span<const uint8_t> bytes);
  void CloseFile();
  // The checks of OpenBytes over bytes that stay the caller's: its result code, and on success
  // the layout, byte order and time form of a view over the bytes. No CRC is checked (a CRC
  // error fails no open) and nothing is kept.
  static int32_t CheckBytes(std::span<const uint8_t> bytes, bool headerOnly, KtaImageLayout& layout, bool& big,
                            KtaTimeForm& form);

  int32_t GetDataHeader(KtaDataHeader* header) const;
  // At most 8 characters and the NUL.
  int32_t GetModelName(char name[9]) const;
  int32_t GetChannelCount() const;
  int32_t GetChannel(int32_t position, KtaChannelRecord* channel) const;
  void GetChannelKindCounts(int32_t* measured, int32_t* computed, int32_t* external) const;
  int32_t FindChannel(int32_t number) const;
  int32_t GetGroupCount() const;
  int32_t GetPlacesPerGroup() const;
  int32_t GetGroup(int32_t position, KtaGroupRecord* group) const;
  uint64_t GetGroupMask() const;
  int32_t GetMessageCount() const;
  int32_t GetMessage(int32_t position, KtaMessageRecord* message) const;
  int32_t GetBatchRecord(KtaBatchRecord* batch) const;
  int32_t GetTextFieldCount() const;
  int32_t GetTextField(int32_t index, KtaTextField* field) const;
  int32_t GetFreeText(std::vector<uint8_t>* text) const;
  bool HasChannelComments() const;
  bool HasChannelAltNames() const;
  int32_t GetChannelComment(int32_t position, char text[33]) const;
  int32_t GetChannelAltName(int32_t position, char text[17]) const;
  int32_t GetFourValue(int32_t index, uint32_t* value) const;
  int32_t FindLogScale(int32_t number, KtaLogScaleRecord* record) const;
  bool HasLogScaleTable() const;
  int32_t GetSampleInfo(KtaSampleInfo* info) const;
  int32_t GetAlarmCount() const;
  int32_t GetAlarm(int32_t index, KtaAlarmRecord* alarm) const;
  int32_t GetAlarmStatus(int32_t number, int32_t first, int32_t count, uint8_t* out) const;
  int32_t GetStartStates(int32_t number) const;
  int32_t ReadSamples(int32_t first, int32_t half, int32_t width, int32_t offset, int32_t count, uint8_t* values,
                      int64_t* seconds, int32_t* milliseconds) const;
  int32_t ReadSampleValues(int32_t first, int32_t width, int32_t offset, int32_t count, uint8_t* values,
                           int64_t* seconds, int32_t* milliseconds) const;
  int32_t GetCrcError() const { return crcError_; }

  bool IsOpen() const { return open_; }
  bool BigEndian() const { return big_; }
  KtaTimeForm TimeForm() const { return form_; }
  // The decoding view of the loaded image (only while open).
  KtaImageView View() const { return KtaImageView(bytes_, layout_, big_, form_); }

 private:
  void CheckCrcs();
  // The rest of an open once the bytes are kept and their layout is known.
  // Forgets the file open before and what was read of it; then the open reads the bytes.
  void StartOpen(bool headerOnly);
  void FinishOpen();
  void LoadAlarms();
  // The nodes of one channel position's list of one level, in file order: the sample index
  // relative to the first sample and whether the event is an "on".
  struct Node {
    int32_t sample;
    int16_t event;
  };
  std::vector<Node> AlarmList(int32_t position, int level) const;

  std::vector<uint8_t> bytes_;
  KtaImageLayout layout_;
  bool open_ = false;
  bool headerOnly_ = false;
  bool big_ = false;
  KtaTimeForm form_ = KtaTimeForm::Epoch;
  std::array<int16_t, 500> map_;
  int32_t crcError_ = 0;
  std::vector<uint32_t> listRecords_;  // alarm records of known channels, in file order
  std::vector<uint32_t> alarmTable_;   // the same without the records before the first sample
};

}  // namespace ost
