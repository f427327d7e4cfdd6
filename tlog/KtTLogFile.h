// CKtTLogFile: the reader of TLOG (timer log) files, ".ktg".
//
// Layout, big-endian but for the two CRC-16 words (low byte first): a 96-byte header, 8-byte
// settings of the M measurement and then the N math channels, 16-byte tags of the same, R scan
// records of 12 + 2M + 4N bytes, and the CRC of the body (everything between the header and
// those last two bytes). The header's own CRC covers its bytes 0-93 and sits at 94.
//
// Channel indexes: measurement channel i is index i (0 <= i < M), math channel j index 30 + j.
//
// Counts are checked at Open before anything is sized by them: M above 30 (its channels would
// take the math channels' indexes), a negative count, and tables or records the file does not
// hold all fail the open with kTLogReadFailed. A damaged file (a CRC that does not match) still
// opens and reads; CheckCrc is the separate damage check.
//
// Records are read through a read-ahead buffer, so reading them in file order reads the file in
// large pieces and never seeks; the record last read is kept and reading it again costs nothing.
// The CRC check reads a file of up to 64 MiB whole and keeps its bytes until Close, so that the
// records read after it (as a load reads them all) are not read from the file a second time.
// The reader never writes.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/CFile.h"
#include "platform/WinTypes.h"

namespace ost {

// Result codes of the reader.
enum TLogResult : int {
  kTLogDone = 0,
  kTLogBadArgument = -1,        // a channel index or a caller's array that does not fit the file
  kTLogCannotOpen = 0x10001,    // the file cannot be opened
  kTLogReadFailed = 0x10002,    // a read or seek failed or came short; counts the file cannot hold
  kTLogNotOpen = 0x10005,       // no file is open
  kTLogNotTLogFile = 0x10006,   // the first eight bytes are not a TLOG file's
  kTLogBadTime = 0x10007,       // a year of the century 38-79, or a date or time out of range
  kTLogDamaged = 0x10008,       // a CRC does not match
};

// Status of a value, by its raw code.
enum TLogValueStatus : uint8_t {
  kTLogNumber = 0,
  kTLogPlusOver = 1,
  kTLogMinusOver = 2,
  kTLogSkip = 3,
  kTLogIllegal = 4,
  kTLogLack = 5,
  kTLogInvalid = 6,
  kTLogBlackOut = 7,
  kTLogUnknown = 8,
  kTLogBurnout = 9,        // 16-bit 0x7FFA
  kTLogBurnoutLow = 10,    // 16-bit 0x8006
};

inline constexpr int kTLogHeaderSize = 96;
inline constexpr int kTLogMaxMeasurementChannels = 30;
inline constexpr int kTLogMathChannelBase = 30;  // channel index of math channel 0
inline constexpr int kTLogNoRecord = INT32_MIN;  // the buffered record index when none is

// The device code of a file: (byte 0 << 16) | (byte 1 << 8) | byte 5.
inline constexpr int kTLogDeviceQW100 = 0x783080;

// The string id of the model name of a device code (2122, "Unknown", for any other code).
int TLogModelStringId(int deviceCode);
// The English model name of a device code ("Unknown" for any other code).
std::u16string_view TLogModelName(int deviceCode);

// The colour of a palette index (bits 0-6 of a colour byte); black for the indexes 16-127,
// which the palette does not have.
COLORREF TLogPaletteColour(int index);

// Classification of the raw values.
TLogValueStatus TLogStatusOf16(uint16_t raw);
TLogValueStatus TLogStatusOf32(uint32_t raw);

struct STLogHeaderInfo {
  int deviceCode = 0;
  int word8 = 0;              // the uint16 at 8, not interpreted
  int value10 = 0;            // the int16 at 10, not interpreted
  std::u16string serial;      // at most 16 units
  std::u16string message;     // at most 32 units
  int measurementCount = 0;   // M
  int mathCount = 0;          // N
  int recordCount = 0;        // R
  int64_t startTime = 0;      // seconds since 1970
  int startEighths = 0;       // eighths of a second, as stored
  uint8_t noTag = 0;          // non-zero: every tag reads as empty
};

struct STLogChannelInfo {
  COLORREF colour = 0;        // 0 when the channel is off
  uint8_t offFlag = 0;        // 0x80 when the channel is off
  int decimals = 0;           // as stored, sign-extended
  std::u16string unit;        // at most 6 units
  std::u16string tag;         // at most 16 units; empty with the header's no-tag flag
};

// A scan record's fields beside its values.
struct STLogScanInfo {
  uint8_t timerBits = 0;      // bit 0-2 timers 1-3, bit 7 flag S
  int64_t time = 0;           // seconds since 1970
  int eighths = 0;
  uint8_t timerFlags[3] = {};  // per timer: bit 0 flag C, bit 1 flag B
};

class CKtTLogFile {
 public:
  CKtTLogFile() = default;
  ~CKtTLogFile();
  CKtTLogFile(const CKtTLogFile&) = delete;
  CKtTLogFile& operator=(const CKtTLogFile&) = delete;

  // 0 when the first eight bytes of the file (zeros in place of missing ones) identify a TLOG
  // file; kTLogNotTLogFile when they do not; kTLogCannotOpen, kTLogReadFailed.
  static int IsTLogFile(const char16_t* path);
  // The same test on the first bytes of a file (fewer than eight: zeros for the rest).
  static int IsTLogHeader(std::span<const uint8_t> firstBytes);

  // Opens the file and reads its header and the four tables; a failure leaves it closed.
  int Open(const char16_t* path);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // 0 when both CRCs match, kTLogDamaged when one does not (also for a file under 98 bytes,
  // whose CRC positions are not both there).
  int CheckCrc();

  int GetHeader(STLogHeaderInfo& header) const;
  int GetChannelSetting(int channel, STLogChannelInfo& setting) const;

  // Reads record `index` (0 <= index < R) into the record buffer.
  int ReadRecord(int index);
  // Reads record `index` and decodes it: the arrays take at least M and N entries.
  int ReadScan(int index, STLogScanInfo& scan, std::span<double> values, std::span<uint8_t> status,
               std::span<double> mathValues, std::span<uint8_t> mathStatus);

  int MeasurementCount() const { return m_; }
  int MathCount() const { return n_; }
  int RecordCount() const { return r_; }
  int RecordSize() const { return recordSize_; }
  int64_t DataStart() const { return dataStart_; }
  int BufferedRecord() const { return buffered_; }

  // What the reader did since it was opened: positionings (seeks of the file, or of a record in
  // the bytes the CRC check kept) and reads (of the file, or of a record from the kept bytes).
  // Reading records in file order positions once; the record in the buffer is not read again.
  struct SFileActivity {
    int64_t seeks = 0;
    int64_t reads = 0;
  };
  const SFileActivity& FileActivity() const { return activity_; }

  // The largest file the CRC check reads whole and keeps (64 MiB); larger files are checked in
  // pieces and their records read from the file. For tests of both ways.
  void SetKeepLimit(int64_t bytes) { keepLimit_ = bytes; }

  // Time decoding of an 8-byte record time (year of the century, month, day, hour, minute,
  // second, eighths, daylight flag) as standard local time, 3,600 s less with the flag set.
  static int DecodeTime(const uint8_t bytes[8], int64_t& seconds);

 private:
  bool ReadExact(void* out, uint32_t count);
  bool SeekTo(int64_t offset);
  bool FetchSequential(uint8_t* out, uint32_t count);
  int DecodeTimeCached(const uint8_t bytes[8], int64_t& seconds);
  int LoadHour(const uint8_t bytes[8]);

  CFile file_;
  uint8_t header_[kTLogHeaderSize] = {};
  int m_ = 0;
  int n_ = 0;
  int r_ = 0;
  int recordSize_ = 0;
  int64_t dataStart_ = 0;
  uint64_t length_ = 0;
  std::vector<uint8_t> settings_;  // 8 x (M + N)
  std::vector<uint8_t> tags_;      // 16 x (M + N)
  std::vector<double> scale_;      // 10^-decimals per channel, measurement then math
  std::vector<uint8_t> record_;
  const uint8_t* current_ = nullptr;  // the buffered record's bytes: record_ or in kept_
  std::unique_ptr<uint8_t[]> kept_;   // the whole file, after a CRC check that read it whole
  size_t keptSize_ = 0;
  int64_t keepLimit_ = int64_t{64} << 20;
  int buffered_ = kTLogNoRecord;

  // The read-ahead: bytes of the file from chunkStart_, the file positioned at their end.
  std::vector<uint8_t> chunk_;
  int64_t chunkStart_ = 0;
  size_t chunkUsed_ = 0;   // bytes of the chunk already handed out
  size_t chunkFill_ = 0;   // bytes in the chunk

  // The hour of the record time last converted and its seconds at minute 0, second 0.
  uint32_t hourKey_ = 0;
  bool hourKnown_ = false;
  int64_t hourStart_ = 0;

  SFileActivity activity_;
};

}  // namespace ost
